// Object factories and the module-side answers of DllGetClassObject and DllCanUnloadNow.
#include "afx/olefact.h"

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
  INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* runtimeClass, BOOL multipleInstance,
                                     const wchar_t* progId)
    : m_clsid(clsid),
      m_pRuntimeClass(runtimeClass),
      m_bMultiInstance(multipleInstance),
      m_lpszProgID(progId),
      m_pModuleState(AfxGetModuleState()) {
  COleObjectFactory** last = &m_pModuleState->m_pFactoryFirst;
  while (*last) last = &(*last)->m_pNextFactory;
  *last = this;
}

COleObjectFactory::~COleObjectFactory() {
  for (COleObjectFactory** link = &m_pModuleState->m_pFactoryFirst; *link; link = &(*link)->m_pNextFactory) {
    if (*link == this) {
      *link = m_pNextFactory;
      break;
    }
  }
}

CCmdTarget* COleObjectFactory::OnCreateObject() {
  if (!m_pRuntimeClass) return nullptr;
  CObject* object = m_pRuntimeClass->CreateObject();
  auto* target = DYNAMIC_DOWNCAST(CCmdTarget, object);
  if (object && !target) delete object;
  return target;
}

IMPLEMENT_IUNKNOWN_PART(COleObjectFactory, ClassFactory)

// The object starts with its creator's reference; the query adds the caller's, and the
// creator's is dropped (which destroys an object that does not answer the interface).
// An aggregated object is handed to its outer object by its non-delegating IUnknown.
HRESULT COleObjectFactory::XClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  CCmdTarget* target = pThis->OnCreateObject();
  if (!target) return E_OUTOFMEMORY;
  target->m_pOuterUnknown = outer;
  HRESULT hr = outer ? target->InternalQueryInterface(&IID_IUnknown, out) : target->ExternalQueryInterface(&iid, out);
  target->InternalRelease();
  return hr;
}

HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL lock) {
  METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
  LONG& locks = pThis->m_pModuleState->m_nLockCount;
  if (lock)
    ++locks;
  else if (locks > 0)
    --locks;
  return S_OK;
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (COleObjectFactory* f = AfxGetModuleState()->m_pFactoryFirst; f; f = f->m_pNextFactory)
    if (f->GetClassID() == clsid)
      return f->m_pRuntimeClass ? f->ExternalQueryInterface(&iid, out) : CLASS_E_CLASSNOTAVAILABLE;
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow() {
  if (!AfxOleCanExitApp() || AfxGetModuleState()->m_nLockCount > 0) return S_FALSE;
  // A factory a client still holds would dangle once the module is gone.
  for (COleObjectFactory* f = AfxGetModuleState()->m_pFactoryFirst; f; f = f->m_pNextFactory)
    if (f->m_dwRef > 1) return S_FALSE;
  return S_OK;
}

void AfxOleLockApp() { ++AfxGetModuleState()->m_nObjectCount; }

void AfxOleUnlockApp() {
  LONG& count = AfxGetModuleState()->m_nObjectCount;
  if (count > 0) --count;
}

BOOL AfxOleCanExitApp() { return AfxGetModuleState()->m_nObjectCount == 0; }
