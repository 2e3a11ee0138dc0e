/*
 * Finds the automation object attached to an engine object, or creates and attaches one when the
 * lookup gives anything but S_OK, and then asks it for IDispatch.
 */
#include "attached_automation.h"

#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng_automation.h"

namespace formulacore {

HRESULT AttachedAutomation(IUnknown* engineObject, REFCLSID automationClass, void** dispatch) {
  com::Ref<IUnknown> extension;
  if (EngGetAttachedObject(engineObject, extension.put()) != S_OK) {
    com::Ref<IVexObjectExtension> made;
    HRESULT hr = CoCreateInstance(automationClass, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectExtension,
                                  reinterpret_cast<void**>(made.put()));
    // A class that refuses the engine object fails here, before *dispatch is written.
    if (SUCCEEDED(hr)) hr = made->Attach(engineObject);
    if (FAILED(hr)) return hr;
    extension = com::Ref<IUnknown>(made.get());
  }
  return extension->QueryInterface(IID_IDispatch, dispatch);
}

}  // namespace formulacore
