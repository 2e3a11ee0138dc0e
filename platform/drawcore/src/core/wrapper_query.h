// How the engine's own objects reach the automation wrappers attached to them
// (drawcore/eng_automation.h states the contract).
#pragma once

#include "com/dispatch.h"
#include "com/unknown.h"

namespace drawcore {

// iid of the wrapper of clsid attached to engineObject; without one, a new wrapper made and
// attached when create is set, else E_NOINTERFACE.
HRESULT QueryThroughWrapper(REFCLSID clsid, IUnknown* engineObject, IUnknown* collection, REFIID iid, void** out,
                            bool create);

}  // namespace drawcore

namespace drawcore {

// What an engine object answers for the interfaces it does not know itself: IDispatch and its
// dispatch interface through its wrapper of clsid (made when needed), any other interface
// through the wrapper already attached; E_NOINTERFACE when neither answers.
inline HRESULT AnswerThroughWrapper(REFCLSID clsid, IUnknown* self, IUnknown* collection, REFIID dispatchIid,
                                    REFIID iid, void** out) {
  bool create = iid == IID_IDispatch || iid == dispatchIid;
  HRESULT hr = QueryThroughWrapper(clsid, self, collection, iid, out, create);
  return FAILED(hr) ? E_NOINTERFACE : hr;
}

}  // namespace drawcore
