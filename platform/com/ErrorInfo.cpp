// The calling thread's current error object. A server publishes one just before it returns a
// failure; the client takes it right after the failing call. Each thread has its own, so an
// error on one thread can never describe a call on another.

#include "ComRuntime.h"
#include "ErrorObject.h"

#include <memory>
#include <new>

namespace {

thread_local ComPtr<IErrorInfo> CurrentErrorInfo;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo)
{
    if (!pperrinfo) return E_POINTER;
    // The object starts with the one reference handed to the caller.
    auto* object = new (std::nothrow) TErrorObject;
    *pperrinfo = object;
    return object ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(DWORD /*dwReserved*/, IErrorInfo* perrinfo)
{
    // AddRef before the old one goes, in case they are the same object.
    if (perrinfo) perrinfo->AddRef();
    CurrentErrorInfo = ComPtr<IErrorInfo>::Attach(perrinfo);
    return S_OK;
}

HRESULT GetErrorInfo(DWORD /*dwReserved*/, IErrorInfo** pperrinfo)
{
    if (!pperrinfo) return E_POINTER;
    *pperrinfo = CurrentErrorInfo.Detach();
    return *pperrinfo ? S_OK : S_FALSE;
}

void ClearErrorInfo()
{
    CurrentErrorInfo.Reset();
}

HRESULT SetErrorDescription(HRESULT hr, std::string_view Description, REFGUID Iid,
                            std::string_view Source)
{
    try {
        ComPtr<ICreateErrorInfo> create;
        if (FAILED(CreateErrorInfo(create.Out()))) return hr;
        const std::u16string description = Utf8ToUtf16(Description);
        const std::u16string source = Utf8ToUtf16(Source);
        create->SetGUID(Iid);
        create->SetDescription(description.c_str());
        create->SetSource(source.c_str());
        ComPtr<IErrorInfo> info;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.Out()))))
            SetErrorInfo(0, info.Get());
    } catch (const std::bad_alloc&) {
        // The failure code still reaches the caller; only its description is lost.
    }
    return hr;
}
