// The modify ellipse command: reshapes the selected full ellipses. Its ribbon shows the
// half axes and the angle all selected ellipses share; a typed value is applied to every
// selected ellipse through a temporary relationship and the solver, one undo step each.
// A single selected ellipse shows six handles: the centre (0), the ends of the major axis
// (1 at parameter 0, 3 at π), the ends of the minor axis (2 at π/2, 4 at 3π/2) and a scale
// handle (5 at π/4). The command rebuilds the ellipse itself for an axis end (it moves
// along its axis, the opposite end stays) and for the scale handle (scaled about the
// centre, axis ratio and angle kept), through its own key-point interface that it hands
// the ellipse while a drag position is evaluated. The centre, and an axis end dragged with
// Shift held at the start, are left to the ellipse's own key-point edit.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/element_interfaces.h"
#include "verbframe/kalkeypointpart.h"
#include "planar/records.h"
#include "reshapeids.h"

class KalModEllipseCmd : public KalModifyCommand<KalModEllipseCmd> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModEllipseCmd, "dcx\\reshaper\\KALMODELP", CLSID_Ellipse2d, IDD_STANDARD_CLOSED)

  // Drag codes from this up are the command's own key points (handle number + 6, or the
  // scale handle's code).
  static constexpr LONG kOwnKeyPoints = 6;
  static constexpr LONG kScaleCode = 11;

  // The sensing glyphs of a drag are gone once the view is drawn anew.
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  // The command's moving point (the drag code as index): the current drag point, type
  // kVexKeyPointCommand.
  virtual HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type);
  // Rebuilds the held ellipse for the drag code (index: the dragged handle or the code);
  // S_FALSE when the position leaves the ellipse as it is, E_FAIL for a code or index that
  // is not the command's.
  virtual HRESULT SetKeyPoint(LONG index, const tagGPosition* position);

  LONG DragCode() const { return m_nDragCode; }

  DECLARE_KAL_MODIFY_VALUE_MESSAGES()
  DECLARE_INTERFACE_MAP()

  DECLARE_KEYPOINT_PART()

 private:
  HRESULT BuildRibbons();

  HRESULT ReadSelection(LONG count);
  HRESULT ApplyTypedValue(UINT fieldId);
  DECLARE_KAL_MODIFY_DRAG_STEPS()
  HRESULT EvaluateDragPosition(tagGPosition2d* position);
  HRESULT ScaleHeld(const tagGPosition2d& pointer);
  HRESULT MoveHeldAxisEnd(const tagGPosition2d& pointer);
  HRESULT ReadHeld(G2dEllipse* record) const;
  HRESULT WriteHeld(const G2dEllipse& record) const;
  // What a drag moves: none of the ellipse's handles, its centre, an end of an axis (1-4)
  // or the scale handle (5), which scales the ellipse about its centre.
  enum class DragKind { None, Centre, AxisEnd, Scale };
  static DragKind DragKindOf(LONG handle);
  BOOL DragsEllipseHandle() const { return m_dragKind != DragKind::None; }
  // The centre and the scale handle show the drafting marker while they are dragged.
  BOOL ShowsMarker() const { return m_dragKind == DragKind::Centre || m_dragKind == DragKind::Scale; }
  void ClearValues();

  double m_dMajor = 0.0;
  bool m_bMajorLocked = false;
  double m_dMinor = 0.0;
  bool m_bMinorLocked = false;
  double m_dAngle = 0.0;
  bool m_bAngleLocked = false;
  LONG m_nDragCode = -1;
  DragKind m_dragKind = DragKind::None;
};
