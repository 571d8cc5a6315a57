#include "FakeClassFactory.h"

#include "ComRuntime.h"
#include "FakeCoilState.h"
#include "FakeTarvoCoil.h"

#include <new>

TFakeClassFactory& TFakeClassFactory::Instance()
{
    static TFakeClassFactory factory;
    return factory;
}

HRESULT TFakeClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG TFakeClassFactory::AddRef()
{
    return static_cast<ULONG>(++TFakeCoilState::Instance().FactoryReferences);
}

ULONG TFakeClassFactory::Release()
{
    return static_cast<ULONG>(--TFakeCoilState::Instance().FactoryReferences);
}

HRESULT TFakeClassFactory::CreateInstance(IUnknown* Outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (Outer) return CLASS_E_NOAGGREGATION;
    if (const TPlannedOutcome plan = TFakeCoilState::Instance().PlanFor("CreateInstance");
        plan.Fail)
        return plan.Description.empty()
                   ? E_FAIL
                   : SetErrorDescription(E_FAIL, plan.Description, IID_IClassFactory);
    auto* coil = new (std::nothrow) TFakeTarvoCoil;
    if (!coil) return E_OUTOFMEMORY;
    // The object starts with one reference; the query adds the caller's, the release drops ours
    // (and the object, if the query failed).
    const HRESULT hr = coil->QueryInterface(riid, ppv);
    coil->Release();
    return hr;
}

HRESULT TFakeClassFactory::LockServer(BOOL Lock)
{
    if (Lock)
        ++TFakeCoilState::Instance().ServerLocks;
    else
        --TFakeCoilState::Instance().ServerLocks;
    return S_OK;
}
