// Creation of objects by class id: find the class's library, load it, ask its class factory.
// Every failure comes back as a status code; nothing here throws through the C-style calls.

#include "ClassLookup.h"
#include "ComRuntime.h"
#include "LibraryCache.h"

#include <new>

namespace {

thread_local int InitializeCount = 0;

}  // namespace

HRESULT CoInitialize(void* /*pvReserved*/)
{
    return InitializeCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (InitializeCount == 0) return;
    if (--InitializeCount == 0) {
        // The error object may come from a library that is about to be unloaded.
        ClearErrorInfo();
        CoFreeUnusedLibraries();
    }
}

std::string FindInprocServer(REFCLSID rclsid)
{
    if (auto path = FindInActivationFile(ProgramActivationFilePath(), rclsid)) return *path;
    if (auto path = FindInStore(TRootKey::HKEY_CURRENT_USER, rclsid)) return *path;
    if (auto path = FindInStore(TRootKey::HKEY_LOCAL_MACHINE, rclsid)) return *path;
    return {};
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD ctx, void* /*reserved*/, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Only in-process servers exist here; a request for other kinds alone finds nothing.
    if (!(ctx & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    try {
        const std::string path = FindInprocServer(rclsid);
        if (path.empty()) return REGDB_E_CLASSNOTREG;
        TLibraryCache& cache = TLibraryCache::Instance();
        const std::lock_guard lock(cache.Mutex());
        PFN_DllGetClassObject entry = nullptr;
        const HRESULT loaded = cache.ClassObjectEntry(path, entry);
        if (FAILED(loaded)) return loaded;
        const HRESULT hr = entry(rclsid, riid, ppv);
        if (FAILED(hr)) *ppv = nullptr;
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        // An unreadable settings store: the class cannot be looked up.
        return REGDB_E_CLASSNOTREG;
    }
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* Outer, DWORD ctx, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(rclsid, ctx, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(factory.Out()));
    if (FAILED(hr)) return hr;
    if (!factory) return E_UNEXPECTED;
    hr = factory->CreateInstance(Outer, riid, ppv);
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}

void CoFreeUnusedLibraries()
{
    TLibraryCache::Instance().FreeUnused();
}

IUnknown* CreateComObject(REFCLSID rclsid)
{
    ComPtr<IUnknown> object;
    HRESULT hr = CoCreateInstance(rclsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                  IID_IUnknown, reinterpret_cast<void**>(object.Out()));
    if (SUCCEEDED(hr) && !object) hr = E_NOINTERFACE;
    if (FAILED(hr)) {
        const std::string text = EOleSysError("", hr).what();
        throw EOleSysError(text + ", ClassID: " + GUIDToString(rclsid), hr);
    }
    return object.Detach();
}

void RegisterInprocServer(REFCLSID rclsid, const std::string& LibraryPath,
                          const std::string& Description)
{
    TRegistry store(TRootKey::HKEY_CURRENT_USER);
    const std::string key = ClassKeyPath(rclsid);
    store.WriteValue(key, "", Description);
    store.WriteValue(key + "\\InprocServer32", "", LibraryPath);
    store.WriteValue(key + "\\InprocServer32", "ThreadingModel", std::string("Apartment"));
}

void UnregisterInprocServer(REFCLSID rclsid)
{
    TRegistry(TRootKey::HKEY_CURRENT_USER).DeleteKey(ClassKeyPath(rclsid));
}
