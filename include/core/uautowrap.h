// What every automation wrapper of a data access module shares: its own IUnknown, a main interface and
// the extension whose IUnknown slots belong to the engine object it is attached to (queries go
// to the host, counting through drawcore), the IDispatch the engine makes from the class's
// member table, and the attachment.
//
// A wrapper starts detached (its own host). The engine attaches it (extension slot 3) and
// keeps the last reference; when the references fall to that one the wrapper detaches, so
// the engine's release destroys it. Collections are handed their engine collection first
// (extension slot 5) and drop it when they detach.
#pragma once

#include "basekit/errors.h"
#include "com/ref.h"
#include "core/uclsfact.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng_automation.h"

template <class Main>
class AutomationWrapper : public Main, public IVexObjectExtension {
 public:
  HRESULT Init() { return S_OK; }
  IUnknown* NonDelegatingUnknown() { return &m_own; }

  // IUnknown of the main interface and the extension
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return m_pHost ? m_pHost->QueryInterface(iid, out) : m_own.QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return EngObjAddRef(&m_own, Host()); }
  ULONG STDMETHODCALLTYPE Release() override { return EngObjRelease(&m_own, Host()); }

  // IVexObjectExtension
  HRESULT Attach(IUnknown* engineObject) override { return SetHost(engineObject); }
  HRESULT GetHost(IUnknown** host) override { return EngGetObjectHost(&m_pHost, &m_own, host); }
  HRESULT SetContainer(IUnknown* collection) override {
    if (!m_bCollection) return E_NOTIMPL;
    m_pCollection = com::Ref<IUnknown>(collection);
    return S_OK;
  }
  HRESULT GetClassId(CLSID* out) override {
    if (!out) return E_POINTER;
    *out = m_clsid;
    return S_OK;
  }

 protected:
  AutomationWrapper(REFCLSID clsid, REFIID mainIid, REFIID dispatchIid, bool collection)
      : m_clsid(clsid), m_mainIid(mainIid), m_dispatchIid(dispatchIid), m_bCollection(collection) {
    IncrementObjectCount();
  }
  virtual ~AutomationWrapper() {
    m_pDispatch.reset();
    if (m_pHost) SetHost(nullptr);
    DecrementObjectCount();
  }

  IUnknown* Host() { return m_pHost ? m_pHost : &m_own; }
  // The engine interface iid of what this wraps: the host, or for a collection the engine
  // collection it was handed.
  template <class I>
  HRESULT Engine(REFIID iid, com::Ref<I>& out) {
    IUnknown* engine = m_bCollection ? m_pCollection.get() : m_pHost;
    if (!engine) return E_UNEXPECTED;
    return engine->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
  }
  IUnknown* EngineCollection() { return m_pCollection.get(); }
  IUnknown* EngineObject() { return m_pHost; }

 private:
  class Own final : public IUnknown {
   public:
    explicit Own(AutomationWrapper* wrapper) : m_pWrapper(wrapper) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return m_pWrapper->OwnQuery(iid, out); }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_pWrapper->m_cRef); }
    ULONG STDMETHODCALLTYPE Release() override { return m_pWrapper->OwnRelease(); }

   private:
    AutomationWrapper* m_pWrapper;
  };

  HRESULT OwnQuery(REFIID iid, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (iid == IID_IUnknown) *out = &m_own;
    else if (iid == m_mainIid) *out = static_cast<Main*>(this);
    else if (iid == IID_IVexObjectExtension) *out = static_cast<IVexObjectExtension*>(this);
    else if (iid == IID_IDispatch || iid == m_dispatchIid) return DispatchQuery(iid, out);
    else return E_NOINTERFACE;
    m_own.AddRef();
    return S_OK;
  }
  HRESULT DispatchQuery(REFIID iid, void** out) {
    if (!m_pDispatch) {
      HRESULT hr = EngCreateStdDispatch(m_clsid, static_cast<IVexObjectExtension*>(this), m_pDispatch.put());
      if (FAILED(hr)) return hr;
    }
    return m_pDispatch->QueryInterface(iid, out);
  }
  ULONG OwnRelease() {
    if (m_cRef == 1) {
      delete this;
      return 0;
    }
    LONG left = --m_cRef;
    // Only the engine's reference is left: detach, and the engine lets go of this wrapper
    // (nothing of it is touched after the call).
    if (left == 1 && m_pHost) {
      SetHost(nullptr);
      return 1;
    }
    return static_cast<ULONG>(left);
  }
  HRESULT SetHost(IUnknown* engineObject) {
    auto* extension = static_cast<IVexObjectExtension*>(this);
    if (!m_bCollection) return EngSetObjectHost(extension, engineObject, &m_pHost);
    if (!engineObject) {
      // Dropped before the engine's reference goes, which may destroy this wrapper.
      com::Ref<IUnknown> collection = std::move(m_pCollection);
    }
    return EngSetCollectionHost(extension, engineObject, &m_pHost);
  }

  CLSID m_clsid;
  IID m_mainIid;
  IID m_dispatchIid;
  bool m_bCollection;
  LONG m_cRef = 0;
  IUnknown* m_pHost = nullptr;  // the engine object while attached (its reference is held)
  com::Ref<IUnknown> m_pCollection;
  com::Ref<IUnknown> m_pDispatch;
  Own m_own{this};
};
