/*
 * Makes preview objects on request and keeps the module locked while a factory lives: the
 * constructor takes a server lock, the destructor gives it back, and LockServer adds or removes
 * further ones for the client.
 */
#include "clsfact.h"

#include <new>

#include "glancemod.h"
#include "prevobj.h"

GlanceClassFactory::GlanceClassFactory() { GlanceLockServer(TRUE); }

GlanceClassFactory::~GlanceClassFactory() { GlanceLockServer(FALSE); }

HRESULT GlanceClassFactory::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = (iid == IID_IUnknown || iid == IID_IClassFactory) ? static_cast<IClassFactory*>(this) : nullptr;
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG GlanceClassFactory::AddRef() { return ++m_cRef; }

ULONG GlanceClassFactory::Release() {
  ULONG left = --m_cRef;
  if (left == 0) delete this;
  return left;
}

HRESULT GlanceClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  auto* object = new (std::nothrow) PreviewObject(outer);
  if (!object) return E_OUTOFMEMORY;
  IUnknown* inner = object->NonDelegatingUnknown();
  // The object starts with a count of 0. This temporary reference carries it through Init; the
  // Release below leaves only the caller's reference, or deletes the object when a step failed.
  inner->AddRef();
  HRESULT hr = object->Init();
  if (SUCCEEDED(hr)) hr = inner->QueryInterface(iid, out);
  inner->Release();
  return hr;
}

HRESULT GlanceClassFactory::LockServer(BOOL lock) {
  GlanceLockServer(lock);
  return S_OK;
}
