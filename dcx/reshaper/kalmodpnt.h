// The modify point command: moves the selected points. Its ribbon shows the coordinates
// the selected points share; a typed x or y is written into every selected point and the
// relationship solver then runs, one undo step each. The handle of a single selected
// point is dragged under relationship sensing; what was sensed at its last position
// becomes permanent.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "drawcore/elements/class_ids.h"
#include "reshapeids.h"

class KalModPointCmd : public KalModifyCommand<KalModPointCmd> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModPointCmd, "dcx\\reshaper\\KALMODPNT", CLSID_Point2d, IDD_STANDARD_OPEN)
  // The sensing glyphs of a drag are gone once the view is drawn anew.
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;

  DECLARE_KAL_MODIFY_VALUE_MESSAGES()

 private:
  HRESULT BuildRibbons();

  HRESULT ReadSelection(LONG count);
  HRESULT ApplyTypedValue(UINT fieldId);
  DECLARE_KAL_MODIFY_DRAG_STEPS()
  // What a drag moves: the point, or nothing (a drag off its handle).
  enum class DragKind { None, Point };
  static DragKind DragKindOf(LONG handle) { return handle == 0 || handle == 1 ? DragKind::Point : DragKind::None; }
  BOOL DragsPoint() const { return m_dragKind == DragKind::Point; }
  // No coordinates (ForgetSelection hides the handles too).
  void ClearValues();

  double m_dX = 0.0;
  bool m_bXLocked = false;
  double m_dY = 0.0;
  bool m_bYLocked = false;
  DragKind m_dragKind = DragKind::None;
};
