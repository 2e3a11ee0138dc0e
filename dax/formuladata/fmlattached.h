// What the automation objects the engine attaches to one of its objects share: the object
// they are attached to (their host) handed out on request, the class id they answer, and the
// document's persist manager they change it through.
#pragma once

#include "drawcore/eng_automation.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "fmlobject.h"

template <class Auto, const CLSID& kClassId>
class FmlAttachedObject : public FmlAutomationObject<Auto, IVexObjectExtension> {
 public:
  IUnknown* NonDelegatingUnknown() { return static_cast<Auto*>(this); }

  HRESULT GetHost(IUnknown** host) override { return EngGetObjectHost(&m_pHost, static_cast<Auto*>(this), host); }
  HRESULT GetClassId(CLSID* out) override {
    if (!out) return E_POINTER;
    *out = kClassId;
    return S_OK;
  }

 protected:
  IUnknown* m_pHost = nullptr;
  IVexPersistManager* m_pManager = nullptr;  // not owned
};
