// How a control tells its container what happened: the container hands the control an
// IDispatch (its event sink) and the control calls the sink's Invoke with the event's
// dispatch id and arguments (DISPATCH_METHOD, arguments in reverse order). One sink at a time;
// Unadvise lets it go.
#pragma once

#include "com/dispatch.h"

VEX_DEFINE_GUID(IID_IVexEventSource, 0x6A0E3C51, 0x2B7D, 0x4E18, 0x9C, 0x44, 0x1F, 0x5B, 0x83, 0x0D, 0x72, 0xA6);

class IVexEventSource : public IUnknown {
 public:
  // Replaces any sink given before. A null sink is E_POINTER.
  virtual HRESULT STDMETHODCALLTYPE Advise(IDispatch* sink) = 0;
  // S_FALSE when no sink was held.
  virtual HRESULT STDMETHODCALLTYPE Unadvise() = 0;
};
