// The one-shot commands that change the active view through its host view's manipulation
// interface (Cmd::Manipulate) and then redraw it. Every failure is reported where it happens.
#pragma once

#include "com/ref.h"
#include "onestep.h"

template <class Cmd>
class ViewManipCommand : public OneStepCommand<Cmd> {
 public:
  HRESULT WakeUp(LONG) override {
    com::Ref<IVexView> host;
    HRESULT hr = GetActiveHostView(host.put());
    if (FAILED(hr)) return hr;
    auto manip = COM_QUERY_AS(IVexViewManip2, host.get(), &hr);
    if (!manip) return this->Report(hr);
    if (FAILED(hr = Cmd::Manipulate(manip.get()))) return this->Report(hr);
    return RedrawView(host.get());
  }
};
