// The modify arc command: reshapes the selected arcs. With plain arcs selected its ribbon
// shows their common radius and sweep; a typed value is applied to every selected arc
// through a temporary relationship and the solver, one undo step each. A single selected
// arc shows four handles: the centre moves it, an end moves while the other end stays
// (keeping the circle or the middle point, chosen by the direction in which the pointer
// leaves the end), the middle changes the bulge through the fixed ends or, with Shift,
// about the fixed centre. Fillet arcs get the fillet ribbon; a typed radius or a drag
// rebuilds each fillet between its neighbours. A selection mixing both gets no value ribbon.
#pragma once

#include <vector>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "planar/records.h"
#include "reshapeids.h"
#include "verbframe/vexdisplaygtype2d.h"

class KalModArcCmd : public KalModifyCommand<KalModArcCmd> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModArcCmd, "dcx\\reshaper\\KALMODARC", CLSID_Arc2d, IDD_STANDARD_OPEN)

  // What the selection holds: 0 no arc, 1 plain arcs only, 2 fillets only, 3 both.
  enum SelectionKind { kNoArc = 0, kPlainArcs = 1, kFillets = 2, kMixed = 3 };
  // How the command's own key point moves the held arc.
  enum Code {
    kCodeNone = 0,
    kCodeMiddleFixedEnds = 10,
    kCodeMiddleFixedCentre = 11,
    kCodeEndKeepsMiddle = 12,
    kCodeEndKeepsCircle = 13,
    kCodeFillet = 14,
  };

  HRESULT Display() override;
  HRESULT Erase() override;
  HRESULT Locate(POINT device, tagElementHandle* hit) override;
  HRESULT RemoveConstraints() override;

  // The command's own key point (index: the current code): the drag point.
  HRESULT GetKeyPoint(LONG index, tagGPosition2d* position, LONG* type) const;
  HRESULT SetKeyPoint(LONG index, const tagGPosition2d& position);
  int Code() const { return m_nCode; }

  DECLARE_KAL_MODIFY_VALUE_MESSAGES()

 private:
  int ClassifySelection();
  BOOL IsFillet(IUnknown* element) const;
  HRESULT ShowValueRibbon(int mode);
  HRESULT ReadSelection();
  void ClearValues();
  HRESULT ApplyTypedValue(UINT fieldId);
  HRESULT AddTypedValueRelationship(UINT fieldId, IUnknown* element);
  HRESULT RefuseFilletRadius(double typed);
  HRESULT RebuildFilletOfRadius(IUnknown* element);

  // The two neighbours of a fillet: the interfaces they were read through and their curves
  // as planar curve objects.
  struct FilletNeighbours {
    com::Ref<IUnknown> a;
    com::Ref<IUnknown> b;
    G2dCurveRef objectA{nullptr, 0};
    G2dCurveRef objectB{nullptr, 0};
    void Free();
  };
  // A neighbour's curve into curve (whose record buffer the caller gives), read through the
  // first geometry interface it answers (left in *read for the caller). Rectangles and points
  // are refused (E_NOINTERFACE, unreported). A B-spline's arrays then belong to the buffer.
  static HRESULT ReadNeighbourCurve(IUnknown* element, com::Ref<IUnknown>* read, G2dCurveRef* curve);
  HRESULT GetFilletNeighbours(IUnknown* fillet, FilletNeighbours* neighbours);
  // The held fillet's neighbours, kept for the drag.
  HRESULT HoldFilletNeighbours();

  DECLARE_KAL_MODIFY_DRAG_STEPS()
  HRESULT BeginEndDrag();
  HRESULT BeginMiddleDrag(BOOL shift);
  void ClassifyEndDrag();
  HRESULT EvaluateDragPosition(tagGPosition2d position);
  HRESULT RecomputeArc();
  HRESULT ShowConstructionLines(BOOL zoneShown, BOOL clearOnly);
  HRESULT RecomputeFillet(const tagGPosition2d& through);
  BOOL DragsByCode() const;

  int m_nSelectionKind = kNoArc;
  // What a drag or a typed value reshapes: the value ribbon of that number is shown.
  enum class DragKind { None = 0, PlainArc = 1, Fillet = 2 };
  DragKind m_dragKind = DragKind::None;
  double m_dRadius = 0.0;
  bool m_bRadiusLocked = false;
  double m_dSweep = 0.0;
  bool m_bSweepLocked = false;
  POINT m_ownLastDragPoint{-500, -500};
  double m_dTolerance = NumZeroTolerance();

  // The drag, from its start to ReleaseDragObjects.
  com::Ref<IVexArcGeometry> m_pHeldArc;
  int m_nCode = kCodeNone;
  G2dArc m_startArc{};
  char m_startSense = 1;
  tagGPosition2d m_draggedEnd{};
  tagGPosition2d m_fixedEnd{};
  tagGPosition2d m_middle{};
  tagGPosition2d m_tangentPoint{};
  bool m_bInZone = false;
  G2dLine m_radialLine{};
  bool m_bDragStarted = false;
  FilletNeighbours m_heldNeighbours;  // a fillet drag's
  VexDisplayGType2d m_dynamics;  // the construction lines
};
