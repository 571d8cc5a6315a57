// The entry points through which the COM runtime finds, registers and unloads this library.

#include "ComRuntime.h"
#include "ModuleLock.h"
#include "TTarvoCoilFactory.h"
#include "Tarvo_TLB.h"

#include <dlfcn.h>

#include <exception>
#include <new>
#include <string>

namespace {

// The file this library was loaded from, as the registration must name it.
std::string OwnPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnPath), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

}  // namespace

TARVO_COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!(rclsid == CLASS_TarvoCoil)) return CLASS_E_CLASSNOTAVAILABLE;
    TTarvoCoilFactory* factory = new (std::nothrow) TTarvoCoilFactory;
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

TARVO_COM_EXPORT HRESULT DllCanUnloadNow() { return ModuleLock::Held() ? S_FALSE : S_OK; }

TARVO_COM_EXPORT HRESULT DllRegisterServer()
{
    try {
        const std::string path = OwnPath();
        if (path.empty())
            return SetErrorDescription(E_FAIL, "TarvoCoil cannot find its own library file");
        RegisterInprocServer(CLASS_TarvoCoil, path, "TarvoCoil coil-model server");
        return S_OK;
    } catch (const std::exception& e) {
        return SetErrorDescription(E_FAIL, std::string("TarvoCoil registration failed: ") + e.what());
    } catch (...) {
        return E_FAIL;
    }
}

TARVO_COM_EXPORT HRESULT DllUnregisterServer()
{
    try {
        UnregisterInprocServer(CLASS_TarvoCoil);
        return S_OK;
    } catch (const std::exception& e) {
        return SetErrorDescription(E_FAIL, std::string("TarvoCoil unregistration failed: ") + e.what());
    } catch (...) {
        return E_FAIL;
    }
}
