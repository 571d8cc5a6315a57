#pragma once

// The class object of CLASS_TarvoCoil: creates server objects, and holds the library loaded
// while a client keeps it or has locked the server.

#include "ComBase.h"

#include <atomic>

class TTarvoCoilFactory final : public IClassFactory {
public:
    TTarvoCoilFactory();
    TTarvoCoilFactory(const TTarvoCoilFactory&) = delete;
    TTarvoCoilFactory& operator=(const TTarvoCoilFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* Outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL Lock) override;

private:
    ~TTarvoCoilFactory();
    std::atomic<ULONG> FRefCount{1};
};
