#pragma once

// The fake server's one class object. It lives as long as the library; its references and
// server locks keep the library loaded, as DllCanUnloadNow reports.

#include "ComBase.h"

class TFakeClassFactory final : public IClassFactory {
public:
    static TFakeClassFactory& Instance();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* Outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL Lock) override;

private:
    TFakeClassFactory() = default;
    ~TFakeClassFactory() = default;
};
