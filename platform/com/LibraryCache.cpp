#include "LibraryCache.h"

#include "LoadFailure.h"

#include <dlfcn.h>

namespace {

template <class F>
F Symbol(void* Handle, const char* Name)
{
    return reinterpret_cast<F>(::dlsym(Handle, Name));
}

}  // namespace

TLibraryCache& TLibraryCache::Instance()
{
    // Libraries still loaded at exit are left to the system: their objects may be released by
    // static destructors that run after this one.
    static TLibraryCache instance;
    return instance;
}

HRESULT TLibraryCache::ClassObjectEntry(const std::string& Path, PFN_DllGetClassObject& Entry)
{
    const std::lock_guard lock(FMutex);
    Entry = nullptr;
    if (const auto found = FLibraries.find(Path); found != FLibraries.end()) {
        Entry = found->second.GetClassObject;
        return S_OK;
    }
    ::dlerror();
    void* handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return ClassifyLoadFailure(Path, ::dlerror());
    TLibrary library;
    library.Handle = handle;
    library.GetClassObject = Symbol<PFN_DllGetClassObject>(handle, "DllGetClassObject");
    library.CanUnloadNow = Symbol<PFN_DllCanUnloadNow>(handle, "DllCanUnloadNow");
    if (!library.GetClassObject) {
        ::dlclose(handle);
        return ERROR_PROC_NOT_FOUND_HR;
    }
    FLibraries.emplace(Path, library);
    Entry = library.GetClassObject;
    return S_OK;
}

void TLibraryCache::FreeUnused()
{
    const std::lock_guard lock(FMutex);
    for (auto it = FLibraries.begin(); it != FLibraries.end();) {
        const TLibrary& library = it->second;
        if (library.CanUnloadNow && library.CanUnloadNow() == S_OK) {
            ::dlclose(library.Handle);
            it = FLibraries.erase(it);
        } else {
            ++it;
        }
    }
}
