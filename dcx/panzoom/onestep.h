// What the one-shot navigation commands share: the active view's host view asked of the
// application service, and the redraw of a view. Every failure is reported where it happens.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "verbframe/vexmsgtarget.h"

// The host view of the application's active view.
HRESULT GetActiveHostView(IVexView** host);
// The view redrawn whole through its display.
HRESULT RedrawView(IUnknown* view);
// The grid object of the active window's sheet view.
HRESULT GetActiveGrid(IVexGridSettings** grid);

// One-shot: GetProperties answers kVexOneShotCommand and the command's kCommandFlags (a null
// pointer answered unreported), Sleep is the base's and answers S_OK.
template <class Cmd, class Base = VexMsgTarget>
class OneStepCommand : public KalOneShotCommand<Cmd, Base> {
 public:
  static constexpr bool kPropertiesFailureReported = false;
};
