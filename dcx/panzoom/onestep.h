// What the one-shot navigation commands share: the active view's host view asked of the
// application service, and the redraw of a view. Every failure is reported where it happens.
#pragma once

#include "cmdframe/kalcommand.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "verbframe/vexmsgtarget.h"

// The host view of the application's active view.
HRESULT GetActiveHostView(IVexView** host);
// The view redrawn whole through its display.
HRESULT RedrawView(IUnknown* view);
// The grid object of the active window's sheet view.
HRESULT GetActiveGrid(IVexGridSettings** grid);

// One-shot: GetProperties answers its pair, Sleep is the base's and answers S_OK.
template <class Cmd, class Base = VexMsgTarget>
class OneStepCommand : public KalCommand<Cmd, Base> {
 public:
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override {
    if (!first || !second) return E_INVALIDARG;
    *first = 1;
    *second = Cmd::kSecondProperty;
    return S_OK;
  }
};
