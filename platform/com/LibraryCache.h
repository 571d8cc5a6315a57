#pragma once

// The in-process server libraries this process has loaded, by path. A library stays loaded
// until its DllCanUnloadNow says S_OK at a CoFreeUnusedLibraries; one that does not export it
// stays for the life of the process. The cache's lock is recursive, so a server may create
// other objects from inside its DllGetClassObject.

#include "ComBase.h"

#include <map>
#include <mutex>
#include <string>

class TLibraryCache {
public:
    static TLibraryCache& Instance();

    // Loads Path (or finds it loaded) and returns its DllGetClassObject in Entry. Failures:
    // the codes of ClassifyLoadFailure, and ERROR_PROC_NOT_FOUND_HR without the entry point.
    HRESULT ClassObjectEntry(const std::string& Path, PFN_DllGetClassObject& Entry);

    // Unloads every library whose DllCanUnloadNow answers S_OK.
    void FreeUnused();

    std::recursive_mutex& Mutex() { return FMutex; }

private:
    TLibraryCache() = default;

    struct TLibrary {
        void* Handle = nullptr;
        PFN_DllGetClassObject GetClassObject = nullptr;
        PFN_DllCanUnloadNow CanUnloadNow = nullptr;
    };

    std::recursive_mutex FMutex;
    std::map<std::string, TLibrary> FLibraries;
};
