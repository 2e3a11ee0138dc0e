// The modify elliptical arc command: the four handles of one selected elliptical arc (its
// centre, start, end and middle) are dragged under relationship sensing and the solver,
// and the arc's own key-point edit reshapes it. It has no value ribbon, only the style
// ribbon of open elements; several selected elements, or one that is no elliptical arc,
// show no handles. The drafting marker shows only while the centre or the middle is
// dragged.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "drawcore/elements/class_ids.h"
#include "reshapeids.h"

class KalModEllipArcCmd : public KalModifyCommand<KalModEllipArcCmd> {
  DECLARE_KAL_MODIFY_COMMAND(KalModEllipArcCmd, "dcx\\reshaper\\KALMODELA", CLSID_EllipticalArc2d, IDD_STANDARD_OPEN)
  // The sensing glyphs of a drag are gone once the view is drawn anew.
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;

 private:
  DECLARE_KAL_MODIFY_DRAG_STEPS()
  // What a drag moves: none of the arc's handles, or its centre, start, end or middle.
  enum class DragKind { None, Centre, Start, End, Middle };
  static DragKind DragKindOf(LONG handle);
  // The centre and the middle show the drafting marker while they are dragged.
  BOOL ShowsMarker() const { return m_dragKind == DragKind::Centre || m_dragKind == DragKind::Middle; }

  DragKind m_dragKind = DragKind::None;
};
