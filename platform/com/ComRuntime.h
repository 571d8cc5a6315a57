#pragma once

// The COM runtime that client and servers share (one shared library, so the per-thread error
// object and the string allocator are the same on both sides): wide strings, error objects,
// creation of in-process servers by class id, and the client-side check that turns a failing
// HRESULT into an exception.

#include "ComBase.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#define TARVO_COM_API __attribute__((visibility("default")))

// ---- wide strings (BSTR) ----
TARVO_COM_API BSTR SysAllocString(const OLECHAR* s);
// Copies len characters of s (zeros when s is null); embedded NULs are kept.
TARVO_COM_API BSTR SysAllocStringLen(const OLECHAR* s, UINT len);
// Copies len bytes of s (zeros when s is null); the length prefix counts bytes.
TARVO_COM_API BSTR SysAllocStringByteLen(const char* s, UINT len);
TARVO_COM_API void SysFreeString(BSTR s);
TARVO_COM_API UINT SysStringLen(BSTR s);
TARVO_COM_API UINT SysStringByteLen(BSTR s);

// UTF-8 <-> UTF-16 (invalid sequences become U+FFFD).
TARVO_COM_API std::u16string Utf8ToUtf16(std::string_view s);
TARVO_COM_API std::string Utf16ToUtf8(std::u16string_view s);
TARVO_COM_API BSTR SysAllocStringUtf8(std::string_view s);
TARVO_COM_API std::string BstrToUtf8(BSTR s);  // null reads as ""

// Owns one BSTR, the wide string of the server interface; frees it on destruction.
class TARVO_COM_API WideString {
public:
    WideString() = default;
    explicit WideString(std::string_view Utf8) : FStr(SysAllocStringUtf8(Utf8)) {}
    WideString(const WideString&) = delete;
    WideString& operator=(const WideString&) = delete;
    WideString(WideString&& o) noexcept : FStr(std::exchange(o.FStr, nullptr)) {}
    WideString& operator=(WideString&& o) noexcept
    {
        if (this != &o) {
            SysFreeString(FStr);
            FStr = std::exchange(o.FStr, nullptr);
        }
        return *this;
    }
    ~WideString() { SysFreeString(FStr); }

    BSTR Get() const { return FStr; }
    // Frees what is held and hands out the slot for an [out] BSTR argument.
    BSTR* Out()
    {
        SysFreeString(FStr);
        FStr = nullptr;
        return &FStr;
    }
    BSTR Detach() { return std::exchange(FStr, nullptr); }
    std::string ToUtf8() const { return BstrToUtf8(FStr); }

private:
    BSTR FStr = nullptr;
};

// ---- GUIDs ----
// "{7EC4F9A3-A53B-11D6-A18A-160925040001}": upper-case hex in braces.
TARVO_COM_API std::string GUIDToString(const GUID& g);
// Parses the braced form, any case; raises EOleSysError(E_INVALIDARG) for anything else.
TARVO_COM_API GUID StringToGUID(std::string_view s);

// ---- error objects (per thread) ----
TARVO_COM_API HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);
TARVO_COM_API HRESULT SetErrorInfo(DWORD dwReserved, IErrorInfo* perrinfo);
// Hands the thread's error object to the caller and clears it; S_FALSE when there is none.
TARVO_COM_API HRESULT GetErrorInfo(DWORD dwReserved, IErrorInfo** pperrinfo);
// Server side: sets the thread's error object (description, source, interface) and returns hr.
TARVO_COM_API HRESULT SetErrorDescription(HRESULT hr, std::string_view Description,
                                          REFGUID Iid = GUID_NULL, std::string_view Source = {});

// ---- system texts ----
// The standard English text of a code without its final full stop, or "" when none is known.
TARVO_COM_API std::string SysErrorMessage(HRESULT hr);

// ---- exceptions on the client side ----
class TARVO_COM_API EOleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TARVO_COM_API EOleSysError : public EOleError {
public:
    // An empty message becomes the code's system text, failing that "OLE error %.8X".
    EOleSysError(const std::string& Message, HRESULT ErrorCode);
    HRESULT ErrorCode() const { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

class TARVO_COM_API EOleException : public EOleSysError {
public:
    EOleException(const std::string& Message, HRESULT ErrorCode, std::string Source);
    const std::string& Source() const { return FSource; }

private:
    std::string FSource;
};

// Clears the thread's error object before an outgoing call, so a stale one from an earlier
// call can never describe this one.
TARVO_COM_API void ClearErrorInfo();

// Turns a failing result of a server method into an exception: the message is the
// description of the thread's error object (trailing blanks, control characters and full stops
// removed), failing that the code's system text, failing that "OLE error %.8X". Zero and
// positive results pass.
[[noreturn]] TARVO_COM_API void SafeCallError(HRESULT hr);
inline void SafeCallCheck(HRESULT hr)
{
    if (hr < 0) SafeCallError(hr);
}

// One call of a server method the way a compiled client makes it: the thread's error object is
// cleared first, a failing result raises as SafeCallError does, and the result is returned
// otherwise (S_FALSE included). SafeCall(coil, &ITarvoCoil::GetQt, &qt);
template <class I, class... Params, class... Args>
HRESULT SafeCall(I* Obj, HRESULT (STDMETHODCALLTYPE I::*Method)(Params...), Args&&... A)
{
    ClearErrorInfo();
    const HRESULT hr = (Obj->*Method)(std::forward<Args>(A)...);
    SafeCallCheck(hr);
    return hr;
}

// Raises EOleSysError for a failing result, without consulting error info.
inline void OleCheck(HRESULT hr)
{
    if (hr < 0) throw EOleSysError("", hr);
}

// ---- activation ----
TARVO_COM_API HRESULT CoInitialize(void* pvReserved);
TARVO_COM_API void CoUninitialize();

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;

// Finds the class's library (the program's activation file "<program>.classes" beside the
// program first, then the per-user store Software\Classes\CLSID\{...}\InprocServer32, then the
// machine-wide store), loads it, and asks its DllGetClassObject for the class object.
TARVO_COM_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD ctx, void* reserved, REFIID riid,
                                       void** ppv);
TARVO_COM_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* Outer, DWORD ctx, REFIID riid,
                                       void** ppv);
// Unloads the libraries whose DllCanUnloadNow answers S_OK.
TARVO_COM_API void CoFreeUnusedLibraries();
// Library path that CoGetClassObject would load for a class, or "" (for messages and tests).
TARVO_COM_API std::string FindInprocServer(REFCLSID rclsid);

// Writes and removes the per-user registration of an in-process server.
TARVO_COM_API void RegisterInprocServer(REFCLSID rclsid, const std::string& LibraryPath,
                                        const std::string& Description);
TARVO_COM_API void UnregisterInprocServer(REFCLSID rclsid);

// Creates an object of the class asking for IUnknown; a failure raises EOleSysError with
// "%s, ClassID: %s" (the code's text and the braced class id).
TARVO_COM_API IUnknown* CreateComObject(REFCLSID rclsid);

// ---- smart pointer ----
// Holds one reference; AddRef on copy, Release on reset and destruction.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already owns.
    static ComPtr Attach(T* p)
    {
        ComPtr r;
        r.FPtr = p;
        return r;
    }
    ComPtr(const ComPtr& o) : FPtr(o.FPtr)
    {
        if (FPtr) FPtr->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept
    {
        std::swap(FPtr, o.FPtr);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset()
    {
        if (T* p = std::exchange(FPtr, nullptr)) p->Release();
    }
    T* Get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    T** Out()
    {
        Reset();
        return &FPtr;
    }
    T* Detach() { return std::exchange(FPtr, nullptr); }

private:
    T* FPtr = nullptr;
};
