// The modify circle command: reshapes the selected circles. Its ribbon shows the radius and
// the diameter the selected circles share; a value typed into either field is applied to
// every selected circle as a temporary radius relationship that the solver satisfies, one
// undo step each. A single selected circle shows two handles, its centre (0) and a point on
// it (1): dragging the centre moves the circle, dragging the point changes its radius, both
// under relationship sensing and the solver.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "drawcore/elements/class_ids.h"
#include "reshapeids.h"

class KalModCircleCmd : public KalModifyCommand<KalModCircleCmd> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModCircleCmd, "dcx\\reshaper\\KALMODCIR", CLSID_Circle2d, IDD_STANDARD_CLOSED)

  DECLARE_KAL_MODIFY_VALUE_MESSAGES()

 private:
  HRESULT BuildRibbons();

  HRESULT ReadSelection(LONG count);
  HRESULT ApplyTypedRadius();
  HRESULT ShowLiveValues();
  DECLARE_KAL_MODIFY_DRAG_STEPS()
  // What a drag of the circle's handles moves: none of them, its centre (the circle moves)
  // or its point on the circle (the radius).
  enum class DragKind { None, Centre, Rim };
  static DragKind DragKindOf(LONG handle);
  BOOL DragsKeyPoint() const { return m_dragKind != DragKind::None; }
  void ClearValues();

  double m_dRadius = 0.0;
  double m_dDiameter = 0.0;
  bool m_bLocked = false;  // one lock for both fields: they show one circle
  DragKind m_dragKind = DragKind::None;
};
