// The modify rectangle command: reshapes the selected rectangles. Its ribbon shows the two
// sides and the angle the selected rectangles share (0 where they differ); a typed value is
// written into every selected rectangle and the relationships are solved, one undo step.
// The eight handles of a single selected rectangle (corners 0-3, middles of the sides 4-7)
// are dragged under relationship sensing: each move senses at the pointer through a free
// point of its own, then moves the rectangle's key point there (Alt drops the rectangle's
// relationships first).
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "reshapeids.h"

class IVexRectangleGeometry;

class KalModRectCmd : public KalModifyCommand<KalModRectCmd> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModRectCmd, "dcx\\reshaper\\kalmodrct", CLSID_Rectangle2d, IDD_STANDARD_CLOSED)
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT ConstraintCleanup() override;

  DECLARE_KAL_MODIFY_VALUE_MESSAGES()

 private:
  HRESULT BuildRibbons();
  HRESULT Wake(LONG flags);

  // One value of the ribbon: what it shows and whether the user locked it.
  struct Value {
    double value = 0.0;
    bool locked = false;
  };

  HRESULT ReadSelection();
  HRESULT ApplyTypedValue(UINT fieldId);
  static HRESULT WriteValue(IVexRectangleGeometry* rectangle, UINT fieldId, double value);
  DECLARE_KAL_MODIFY_DRAG_STEPS()
  HRESULT MoveRectangleHandle(tagGPosition2d position);
  HRESULT MakeTemporaryPoint(const tagGPosition2d& position);
  void DeleteTemporaryPoint();
  Value* ValueOf(UINT fieldId);
  void ClearValues();
  // What a drag moves: none of the rectangle's handles, a corner (0-3) or the middle of a
  // side (4-7).
  enum class DragKind { None, Corner, SideMiddle };
  static DragKind DragKindOf(LONG handle) {
    if (handle >= 0 && handle <= 3) return DragKind::Corner;
    return handle >= 4 && handle <= 7 ? DragKind::SideMiddle : DragKind::None;
  }
  BOOL DragsRectangleHandle() const { return m_dragKind != DragKind::None; }
  BOOL AtOwnLastDragPoint(POINT device) const {
    return device.x == m_ownLastDragPoint.x && device.y == m_ownLastDragPoint.y;
  }

  Value m_width;   // field 1568
  Value m_height;  // field 1567, signed
  Value m_angle;   // field 1569, radians
  POINT m_ownLastDragPoint{-500, -500};
  com::Ref<IUnknown> m_pTempPoint;  // the free point of the current move
  DragKind m_dragKind = DragKind::None;
};
