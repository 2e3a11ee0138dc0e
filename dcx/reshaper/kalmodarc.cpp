#include "kalmodarc.h"

#include <cmath>
#include <numbers>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "control/kalmessagebox.h"
#include "daxutil/UHELPERS.h"
#include "geomspt/kalcrnsweep.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/bsplines.h"
#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "reshapeids.h"
#include "solvekit/solvekit.h"
#include "verbframe/kaltanprepzone.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

namespace {

constexpr LONG kHandleCentre = 0, kHandleStart = 1, kHandleEnd = 2, kHandleMiddle = 3, kHandleFillet = 4;
constexpr int kHandleSize = 7;

com::Ref<IVexArcGeometry> ArcOf(IUnknown* element) { return COM_QUERY_AS(IVexArcGeometry, element); }

// A neighbour line or circular arc whose end meets an end of its fillet is joined to the
// fillet there (ends: 0 start, 1 end; -1 not joined).
struct FilletJoint {
  int neighbourEnd = -1;
  int filletEnd = -1;
};

bool NeighbourEndPoints(IUnknown* neighbour, tagGPosition2d ends[2]) {
  if (auto line = COM_QUERY_AS(IVexLineGeometry, neighbour)) {
    return SUCCEEDED(line->GetStartPoint(&ends[0].x, &ends[0].y)) &&
           SUCCEEDED(line->GetEndPoint(&ends[1].x, &ends[1].y));
  }
  com::Ref<IVexArcGeometry> arc = ArcOf(neighbour);
  if (!arc) return false;
  G2dArc record{};
  int status = 0;
  if (SUCCEEDED(arc->GetArc(&record))) G2dArcEndPoints(&record, &ends[0], &ends[1], &status);
  else status = G2D_BAD_ARGUMENT;
  return status == G2D_OK;
}

FilletJoint FindFilletJoint(IUnknown* neighbour, const G2dArc& fillet) {
  tagGPosition2d ends[2]{}, filletEnds[2]{};
  int status = 0;
  G2dArcEndPoints(&fillet, &filletEnds[0], &filletEnds[1], &status);
  if (status != G2D_OK || !neighbour || !NeighbourEndPoints(neighbour, ends)) return {};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (NumDistance2d(ends[i], filletEnds[j]) <= NumDistanceTolerance()) return {i, j};
  return {};
}

// A joined end goes wherever the rebuilt fillet touches the neighbour, so the check judges
// the neighbour with that end let go: a line reaching far beyond it, an arc all round but
// for a sliver before its other end.
void FreeJoinedEnd(G2dCurveRef* neighbour, const FilletJoint& joint) {
  constexpr double kFarReach = 1e6, kNearlyFullTurn = 1.0 - 1e-9;
  if (joint.neighbourEnd < 0 || !neighbour->curve) return;
  if (neighbour->kind == G2D_KIND_LINE) {
    G2dLine& line = neighbour->curve->line;
    const double reach = kFarReach * (line.t1 - line.t0 + 1.0);
    if (joint.neighbourEnd == 0) line.t0 = line.t1 - reach;
    else line.t1 = line.t0 + reach;
  } else if (neighbour->kind == G2D_KIND_ARC) {
    G2dArc& arc = neighbour->curve->arc;
    if (joint.neighbourEnd == 1) {
      arc.end = arc.start + kNearlyFullTurn;
    } else {
      arc.start = arc.end - kNearlyFullTurn;
      if (arc.start < 0.0) arc.start += 1.0, arc.end += 1.0;
    }
  }
}

// Moves the joined end of a neighbour line or arc to the fillet's end it is joined to.
HRESULT FollowFillet(IUnknown* neighbour, const FilletJoint& joint, const G2dArc& fillet) {
  if (joint.neighbourEnd < 0) return S_OK;
  tagGPosition2d filletEnds[2]{};
  int status = 0;
  G2dArcEndPoints(&fillet, &filletEnds[0], &filletEnds[1], &status);
  if (status != G2D_OK) return E_FAIL;
  const tagGPosition2d& to = filletEnds[joint.filletEnd];
  HRESULT hr = S_OK;
  if (auto line = COM_QUERY_AS(IVexLineGeometry, neighbour)) {
    G2dLine record{};
    double t = 0.0;
    hr = line->GetLine(&record);
    if (SUCCEEDED(hr)) G2dLineParamOfPoint(&record, &to, &t, &status);
    (joint.neighbourEnd == 0 ? record.t0 : record.t1) = t;
    if (SUCCEEDED(hr) && (status != G2D_OK || record.t1 - record.t0 < NumDistanceTolerance())) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = MarkGraphicModified(neighbour, IID_IVexLineGeometry);
    if (SUCCEEDED(hr)) hr = line->SetLine(&record);
  } else if (com::Ref<IVexArcGeometry> arc = ArcOf(neighbour)) {
    G2dArc record{};
    tagGPosition2d ends[2]{};
    hr = arc->GetArc(&record);
    if (SUCCEEDED(hr)) G2dArcEndPoints(&record, &ends[0], &ends[1], &status);
    ends[joint.neighbourEnd] = to;
    if (SUCCEEDED(hr) && status == G2D_OK) G2dArcSetEndPoints(&record, &ends[0], &ends[1], &status);
    if (SUCCEEDED(hr) && status != G2D_OK) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = MarkGraphicModified(neighbour, IID_IVexArcGeometry);
    if (SUCCEEDED(hr)) hr = arc->SetArc(&record);
  }
  return hr;
}

// Joined neighbour ends move to the rebuilt fillet's ends; one that cannot stays (the first
// failure answered), the fillet kept.
HRESULT FollowFilletEnds(IUnknown* a, IUnknown* b, const FilletJoint joints[2], const G2dArc& fillet) {
  const HRESULT first = FollowFillet(a, joints[0], fillet);
  const HRESULT second = FollowFillet(b, joints[1], fillet);
  return FAILED(first) ? first : second;
}

// The fillet check with each joined neighbour end let go (the curve objects stay as they are).
BOOL IsJoinedFilletValid(const G2dArc& arc, const G2dCurveRef& a, const G2dCurveRef& b, const FilletJoint joints[2]) {
  if (!a.curve || !b.curve) return FALSE;
  tagGCurve2d bufferA = *a.curve, bufferB = *b.curve;
  G2dCurveRef freeA{&bufferA, a.kind}, freeB{&bufferB, b.kind};
  FreeJoinedEnd(&freeA, joints[0]);
  FreeJoinedEnd(&freeB, joints[1]);
  return IsFilletArcValid(&arc, &freeA, &freeB);
}

}  // namespace

IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(KalModArcCmd, CLSID_KalModArcCmd, kModifyArcProgId)

KalModArcCmd::~KalModArcCmd() = default;

UINT KalModArcCmd::GetUndoResourceID(LONG changeType) {
  return ModifyUndoTextId(changeType, m_nSelectionKind == kFillets ? IDS_UNDO_MODIFY_FILLET : IDS_UNDO_MODIFY_ARC);
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalModArcCmd::InitState() {
  Initialize();
  m_bSweepLocked = false;
  m_bRadiusLocked = false;
  m_nCode = kCodeNone;
  m_bInZone = false;
  m_bDragStarted = false;
  if (!m_pValueRibbon) return S_OK;
  if (m_nRibbonMode == 1) {
    m_pValueRibbon->SetDoubleLockValue(IDC_ARC_RADIUS, m_dRadius, FALSE, TRUE);
    m_pValueRibbon->SetDoubleLockValue(IDC_ARC_SWEEP, m_dSweep, m_bSweepLocked, FALSE);
  } else if (m_nRibbonMode == 2) {
    m_pValueRibbon->SetDoubleLockValue(IDC_FILLET_RADIUS, m_dRadius, FALSE, TRUE);
  }
  WakeNewValueRibbon();
  return S_OK;
}

// ---- The selection -----------------------------------------------------------------------------

BOOL KalModArcCmd::IsFillet(IUnknown* element) const {
  LONG fillet = 0;
  return element && SUCCEEDED(RelGetFilletInfo(element, &fillet, nullptr, nullptr, nullptr)) && fillet;
}

int KalModArcCmd::ClassifySelection() {
  return ClassifySelectionBy(IID_IVexArcGeometry, [](IUnknown* element, IUnknown*, LONG* isFillet) {
    HRESULT hr = RelGetFilletInfo(element, isFillet, nullptr, nullptr, nullptr);
    return FAILED(hr) ? REPORT(hr) : hr;
  });
}

// Ribbon mode 1 is the arc ribbon, 2 the fillet ribbon.
HRESULT KalModArcCmd::ShowValueRibbon(int mode) {
  if (mode == 1)
    return SwitchValueRibbon(1, IDD_ARC_RIBBON, {{IDC_ARC_RADIUS, UOM_TYPE_LENGTH}, {IDC_ARC_SWEEP, UOM_TYPE_ANGLE}});
  return SwitchValueRibbon(2, IDD_FILLET_RIBBON, {{IDC_FILLET_RADIUS, UOM_TYPE_LENGTH}});
}

void KalModArcCmd::ClearValues() { m_dRadius = m_dSweep = 0.0; }

HRESULT KalModArcCmd::SetupModify() {
  if (!m_pDocument || !m_pSelectSet) return REPORT(E_POINTER);
  LONG count = 0;
  m_pSelectSet->GetCount(&count);
  ShowSelectSetInStyleRibbon();
  if (count == 0) return ForgetSelection();
  m_nSelectionKind = ClassifySelection();
  if (m_nSelectionKind == kNoArc || m_nSelectionKind == kMixed) {
    m_dragKind = DragKind::None;
    DropValueRibbon();
    return S_OK;
  }
  m_dragKind = m_nSelectionKind == kPlainArcs ? DragKind::PlainArc : DragKind::Fillet;
  HRESULT hr = ShowValueRibbon(static_cast<int>(m_dragKind));
  if (SUCCEEDED(hr)) hr = ReadSelection();
  if (FAILED(hr)) return ForgetSelection(hr);
  return S_OK;
}

// Reads the values the ribbon shows: the first arc's, each kept while every later arc
// shares it. The handles go to a single selected arc.
HRESULT KalModArcCmd::ReadSelection() {
  LONG count = 0;
  m_pSelectSet->GetCount(&count);
  return ReadSelectedValues<IVexArcGeometry>(count, IID_IVexArcGeometry, [this](IVexArcGeometry* arc, bool first) {
    double radius = 0.0, sweep = 0.0;
    HRESULT hr = arc->GetRadius(&radius);
    if (SUCCEEDED(hr)) hr = arc->GetSweepAngle(&sweep);
    if (FAILED(hr)) return hr;
    TakeOrKeep(first, radius, &m_dRadius);
    TakeOrKeep(first, sweep, &m_dSweep);
    return S_OK;
  });
}

// ---- Typed values -----------------------------------------------------------------------------

HRESULT KalModArcCmd::SetLock(UINT fieldId, LONG /*reserved*/) {
  if (!m_pValueRibbon) return S_FALSE;
  double typed = 0.0;
  m_pValueRibbon->GetDoubleValue(fieldId, &typed);
  if (m_nSelectionKind == kPlainArcs && (fieldId == IDC_ARC_RADIUS || fieldId == IDC_ARC_SWEEP)) {
    double& member = fieldId == IDC_ARC_RADIUS ? m_dRadius : m_dSweep;
    bool& locked = fieldId == IDC_ARC_RADIUS ? m_bRadiusLocked : m_bSweepLocked;
    if (!TakeTypedValue(fieldId, typed, std::abs(typed) < NumZeroTolerance(), member, locked)) return S_FALSE;
  } else if (m_nSelectionKind == kFillets && fieldId == IDC_FILLET_RADIUS) {
    if (typed < NumDistanceTolerance()) return RefuseFilletRadius(typed);
    m_dRadius = typed;
    m_bRadiusLocked = true;
  } else {
    return S_FALSE;
  }
  return ApplyTyped(fieldId);
}

// A fillet radius must leave room for an arc: the user is told, and the field keeps what
// was typed so that it can be corrected.
HRESULT KalModArcCmd::RefuseFilletRadius(double typed) {
  MessageBeep(static_cast<UINT>(-1));
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  if (!KalMessageBox::DisplayMessage(resources, IDS_FILLET_RADIUS_TOO_SMALL, IDS_FILLET_CAPTION, MB_TASKMODAL))
    return REPORT(E_FAIL);
  m_dRadius = typed;
  m_pValueRibbon->SetDoubleValue(IDC_FILLET_RADIUS, typed, TRUE);
  return S_FALSE;
}

// Every selected plain arc gets a temporary relationship of the typed value; the solver then
// reshapes the arcs and what is related to them together. Each fillet is rebuilt with the
// radius between its neighbours and put back when they cannot take it.
HRESULT KalModArcCmd::ApplyTypedValue(UINT fieldId) {
  const bool fillets = m_nSelectionKind == kFillets;
  return ApplyTypedValueToSelection(
      {.geometry = &IID_IVexArcGeometry,
       .modified = &IID_IVexArcGeometry,
       .relate = [&](IUnknown* element) {
         return fillets ? RebuildFilletOfRadius(element) : AddTypedValueRelationship(fieldId, element);
       },
       .stopAtFailure = fillets,
       .failedMessage = fillets ? 0u : static_cast<UINT>(IDS_RELATIONSHIPS_REMOVED),
       .source = kSource});
}

// The fillet about the centre it has, with the typed radius, tangent to its neighbours. One
// that cannot be made, or that no longer meets its neighbours, goes back as it was; one
// whose neighbours cannot be read (a rectangle, a point) is left alone.
HRESULT KalModArcCmd::RebuildFilletOfRadius(IUnknown* element) {
  com::Ref<IVexArcGeometry> arc = ArcOf(element);
  if (!arc) return S_OK;
  G2dArc saved{};
  FilletNeighbours neighbours;
  HRESULT hr = arc->GetArc(&saved);
  if (SUCCEEDED(hr)) hr = GetFilletNeighbours(element, &neighbours);
  tagGPosition2d centre{};
  int status = 0;
  if (SUCCEEDED(hr)) {
    G2dArcCenter(&saved, &centre, &status);
    if (status != G2D_OK) hr = E_FAIL;
  }
  if (SUCCEEDED(hr)) {
    const FilletJoint joints[2]{FindFilletJoint(neighbours.a.get(), saved), FindFilletJoint(neighbours.b.get(), saved)};
    HRESULT made = PixRecomputeFillet(2, arc.get(), m_dRadius, &centre, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    bool putBack = FAILED(made);
    G2dArc now{};
    if (!putBack) {
      HRESULT read = arc->GetArc(&now);
      if (FAILED(read)) hr = REPORT(read);
      putBack = read != S_OK || !IsJoinedFilletValid(now, neighbours.objectA, neighbours.objectB, joints);
    }
    if (putBack) {
      MarkGraphicModified(element, IID_IVexArcGeometry);
      if (FAILED(made = arc->SetArc(&saved))) REPORT(made);
    } else if (FAILED(made = FollowFilletEnds(neighbours.a.get(), neighbours.b.get(), joints, now))) {
      REPORT(made);
    }
  }
  neighbours.Free();
  return hr == E_NOINTERFACE ? S_OK : hr;
}

void KalModArcCmd::FilletNeighbours::Free() {
  int status = 0;
  for (G2dCurveRef* object : {&objectA, &objectB})
    if (object->curve) G2dCurveObjectFree(object, &status);
  a.reset();
  b.reset();
}

namespace {

// Reads the record through interface I (asked by iid) when the element answers it.
template <class I>
bool ReadThrough(IUnknown* element, REFIID iid, HRESULT (I::*get)(void*), com::Ref<IUnknown>* read, void* record,
                 HRESULT* hr) {
  com::Ref<I> geometry = com::QueryAs<I>(element, iid);
  if (!geometry) return false;
  *read = com::Ref<IUnknown>(geometry.get());
  *hr = (geometry.get()->*get)(record);
  return true;
}

// A B-spline handed out by the engine: its head is copied and the copy takes over its
// arrays, then the engine's record is freed.
HRESULT ReadBsplineNeighbour(IVexBsplineCurveGeometry* geometry, G2dBspline* copy) {
  void* record = nullptr;
  HRESULT hr = geometry->GetGeometry(&record);
  if (FAILED(hr)) return hr;
  auto* engine = static_cast<G2dBspline*>(record);
  *copy = *engine;
  engine->poles = nullptr;
  engine->knots = nullptr;
  engine->weights = nullptr;
  int status = 0;
  G2dBsplineDelete(engine, &status);
  return S_OK;
}

}  // namespace

HRESULT KalModArcCmd::ReadNeighbourCurve(IUnknown* element, com::Ref<IUnknown>* read, G2dCurveRef* curve) {
  read->reset();
  for (REFIID refused : {IID_IVexRectangleGeometry, IID_IVexPointGeometry})
    if (com::QueryAs<IUnknown>(element, refused)) return E_NOINTERFACE;
  tagGCurve2d* record = curve->curve;
  HRESULT hr = S_OK;
  if (ReadThrough<IVexArcGeometry>(element, IID_IVexArcGeometry, &IVexArcGeometry::GetArc, read, record, &hr)) {
    curve->kind = G2D_KIND_ARC;
    return FAILED(hr) ? REPORT(hr) : hr;
  }
  if (ReadThrough<IVexCircleGeometry>(element, IID_IVexCircleGeometry, &IVexCircleGeometry::GetCircle, read, record,
                                      &hr)) {
    curve->kind = G2D_KIND_ELLIPSE;
    return FAILED(hr) ? REPORT(hr) : hr;
  }
  if (ReadThrough<IVexEllipticalArcGeometry>(element, IID_IVexEllipticalArcGeometry,
                                             &IVexEllipticalArcGeometry::GetEllipticalArc, read, record, &hr)) {
    curve->kind = G2D_KIND_ARC;
    return FAILED(hr) ? REPORT(hr) : hr;
  }
  if (ReadThrough<IVexLineGeometry>(element, IID_IVexLineGeometry, &IVexLineGeometry::GetLine, read, record, &hr)) {
    curve->kind = G2D_KIND_LINE;
    return FAILED(hr) ? REPORT(hr) : hr;
  }
  if (ReadThrough<IVexEllipseGeometry>(element, IID_IVexEllipseGeometry, &IVexEllipseGeometry::GetEllipse, read,
                                       record, &hr)) {
    curve->kind = G2D_KIND_ELLIPSE;
    return FAILED(hr) ? REPORT(hr) : hr;
  }
  if (auto bspline = COM_QUERY_AS(IVexBsplineCurveGeometry, element)) {
    *read = com::Ref<IUnknown>(bspline.get());
    curve->kind = G2D_KIND_BSPLINE;
    hr = ReadBsplineNeighbour(bspline.get(), &record->bspline);
    return FAILED(hr) ? REPORT(hr) : hr;
  }
  return REPORT(E_NOINTERFACE);
}

HRESULT KalModArcCmd::GetFilletNeighbours(IUnknown* fillet, FilletNeighbours* neighbours) {
  com::Ref<IUnknown> a, b;
  LONG isFillet = 0;
  tagGCurve2d bufferA{}, bufferB{};
  G2dCurveRef curveA{&bufferA, 0}, curveB{&bufferB, 0};
  HRESULT hr = RelGetFilletInfo(fillet, &isFillet, nullptr, a.put(), b.put());
  if (FAILED(hr)) REPORT(hr);
  else if (!a || !b) hr = E_FAIL;
  if (SUCCEEDED(hr)) hr = ReadNeighbourCurve(a.get(), &neighbours->a, &curveA);
  if (SUCCEEDED(hr)) hr = ReadNeighbourCurve(b.get(), &neighbours->b, &curveB);
  if (SUCCEEDED(hr)) {
    int status = 0;
    G2dCurveObjectsFromPair(&curveA, &curveB, &neighbours->objectA, &neighbours->objectB, &status);
    if (status != G2D_OK) hr = E_FAIL;
  }
  int status = 0;
  for (G2dCurveRef* curve : {&curveA, &curveB})
    if (curve->kind == G2D_KIND_BSPLINE) G2dBsplineFreeArrays(&curve->curve->bspline, &status);
  if (FAILED(hr)) neighbours->Free();
  return hr;
}

HRESULT KalModArcCmd::HoldFilletNeighbours() {
  m_heldNeighbours.Free();
  HRESULT hr = GetFilletNeighbours(m_pHeld.get(), &m_heldNeighbours);
  return FAILED(hr) && hr != E_NOINTERFACE ? REPORT(hr) : hr;
}

HRESULT KalModArcCmd::AddTypedValueRelationship(UINT fieldId, IUnknown* element) {
  if (fieldId == IDC_ARC_SWEEP)
    return m_sensing.AddTempConstraint(solvekit::kTempSweep, element, -1, m_dSweep, nullptr);
  return m_sensing.AddTempConstraint(solvekit::kTempRadius, element, -1, m_dRadius, nullptr);
}

// Live values of a single selected arc go back into the fields that changed.
HRESULT KalModArcCmd::OnIdle(LONG count) {
  HRESULT hr = KalModify::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> element;
  if (m_bDirty && m_pValueRibbon && SingleSelectedElement(element.put()) == S_OK) {
    if (com::Ref<IVexArcGeometry> arc = ArcOf(element.get())) {
      double radius = 0.0, sweep = 0.0;
      arc->GetRadius(&radius);
      arc->GetSweepAngle(&sweep);
      if (m_nSelectionKind == kPlainArcs) {
        ShowLiveValue(IDC_ARC_RADIUS, radius, &m_dRadius);
        ShowLiveValue(IDC_ARC_SWEEP, sweep, &m_dSweep);
        m_pValueRibbon->SetCurrentFocus();
      } else if (m_nSelectionKind == kFillets) {
        if (radius != m_dRadius) m_pValueRibbon->SetDoubleValue(IDC_FILLET_RADIUS, radius, 1);
        m_dRadius = radius;
        m_pValueRibbon->SetCurrentFocus();
      }
    }
  }
  m_bDirty = FALSE;
  return S_FALSE;
}

LRESULT KalModArcCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return 0;
  const UINT id = static_cast<UINT>(fieldId);
  if ((m_nSelectionKind == kPlainArcs && id == IDC_ARC_RADIUS) || (m_nSelectionKind == kFillets && id == IDC_FILLET_RADIUS)) {
    m_dRadius = 0.0, m_bRadiusLocked = false;
  } else if (m_nSelectionKind == kPlainArcs && id == IDC_ARC_SWEEP) {
    m_dSweep = 0.0, m_bSweepLocked = false;
  } else {
    return 0;
  }
  m_pValueRibbon->SetDoubleLockValue(id, 0.0, FALSE, TRUE);
  return 0;
}

void KalModArcCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (point.x != m_ownLastDragPoint.x || point.y != m_ownLastDragPoint.y) m_bDirty = TRUE;
}

// ---- Handles and construction lines ------------------------------------------------------------

HRESULT KalModArcCmd::Display() {
  if (!m_pView) return REPORT(E_POINTER);
  Update();
  HRESULT hr = m_handleDisplay.BeginHandles(m_pView, 1, 1);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_handles.empty())
    m_handleDisplay.AddHandles(m_handles.data(), static_cast<int>(m_handles.size()), kHandleSize, m_handleColour,
                               m_bHandlesActive ? 1 : 0, 1);
  const BOOL zoneShown = m_bDragStarted && (m_nDragHandle == kHandleStart || m_nDragHandle == kHandleEnd);
  const BOOL clearOnly = !m_pLocated || (m_dragKind != DragKind::PlainArc && IsFillet(m_pLocated));
  if (FAILED(hr = ShowConstructionLines(zoneShown, clearOnly))) REPORT(hr);
  if (FAILED(hr = m_handleDisplay.EndHandles())) return REPORT(hr);
  return S_OK;
}

HRESULT KalModArcCmd::Erase() {
  if (!m_pView) return REPORT(E_POINTER);
  HRESULT hr = m_handleDisplay.ClearElements(m_pView, 1);
  if (FAILED(hr)) return REPORT(hr);
  return ShowConstructionLines(FALSE, TRUE);
}

// The radii to both ends of the located arc; after an end-handle drag also the zone around
// the end's start position and the two lines 30 degrees off its tangent that bound the
// choice between keeping the circle and keeping the middle point.
HRESULT KalModArcCmd::ShowConstructionLines(BOOL zoneShown, BOOL clearOnly) {
  if (!m_pView) return E_POINTER;
  if (clearOnly) return m_dynamics.ClearElements(m_pView, 1);
  com::Ref<IVexArcGeometry> arc = ArcOf(m_pLocated);
  if (!arc) return S_OK;
  tagGPosition2d start{}, end{}, centre{};
  HRESULT hr = arc->GetStartPoint(&start.x, &start.y);
  if (SUCCEEDED(hr)) hr = arc->GetEndPoint(&end.x, &end.y);
  if (SUCCEEDED(hr)) hr = arc->GetCenter(&centre.x, &centre.y);
  arc.reset();
  if (FAILED(hr)) return hr;
  tagGCurve2d curves[5]{};
  unsigned char kinds[5]{G2D_KIND_LINE, G2D_KIND_LINE, G2D_KIND_ELLIPSE, G2D_KIND_LINE, G2D_KIND_LINE};
  int styles[5]{1, 1, 0, 0, 0}, weights[5]{};
  COLORREF colours[5]{};
  int status = 0;
  G2dLineFromPoints(&curves[0].line, &centre, &start, &status);
  if (status == 0) G2dLineFromPoints(&curves[1].line, &centre, &end, &status);
  int count = 2;
  if (status == 0 && zoneShown) {
    double zone = 0.0;
    DCToModel(static_cast<double>(m_nZone), &zone);
    tagGPosition2d tangent{};
    G2dEllipseFromCenterAxes(&m_draggedEnd, 2 * zone, 2 * zone, 0.0, &curves[2].ellipse, &status);
    if (status == 0) G2dArcEndTangent(&m_startArc, m_nDragHandle == kHandleStart ? 0 : 1, &tangent, &status);
    for (int i = 0; i < 2 && status == 0; ++i) {
      const tagGPosition2d side =
          NumVector2dTransformed(tangent, NumMatrix2dRotation(i == 0 ? std::numbers::pi / 6 : -std::numbers::pi / 6));
      G2dLineFromPointDirection(&curves[3 + i].line, &m_draggedEnd, &side, -zone, zone, &status);
    }
    count = 5;
  }
  if (status != 0) return E_FAIL;
  return m_dynamics.DisplayElements(m_pView, 1, curves, kinds, count, styles, weights, colours);
}

// ---- The command's key point --------------------------------------------------------------------

HRESULT KalModArcCmd::GetKeyPoint(LONG index, tagGPosition2d* position, LONG* type) const {
  if (index != m_nCode || !position) return E_FAIL;
  *position = m_dragPoint;
  if (type) *type = kVexKeyPointCommand;
  return S_OK;
}

HRESULT KalModArcCmd::SetKeyPoint(LONG index, const tagGPosition2d& position) {
  if (index != m_nCode) return E_FAIL;
  m_dragPoint = position;
  HRESULT hr = RecomputeArc();
  return FAILED(hr) ? REPORT(hr) : hr;
}

// ---- Handles and dragging -------------------------------------------------------------------------

HRESULT KalModArcCmd::Locate(POINT device, tagElementHandle* hit) {
  HRESULT hr = KalModify::Locate(device, hit);
  if (hr == S_OK && hit->element && IsFillet(hit->element)) hit->handle = kHandleFillet;  // rebuilt as a whole
  return hr;
}

HRESULT KalModArcCmd::RemoveConstraints() {
  if (m_pLocated && !IsFillet(m_pLocated)) {
    HRESULT hr = RelRemoveRelationships(m_pLocated);
    if (FAILED(hr)) REPORT(hr);
  }
  return Calculate();
}

HRESULT KalModArcCmd::ReleaseDragObjects() {
  m_sensing.Clear();
  m_heldNeighbours.Free();
  m_pHeldArc.reset();
  m_pHeld.reset();
  return 0;
}

BOOL KalModArcCmd::DragsByCode() const {
  return (m_dragKind == DragKind::PlainArc && (m_nDragHandle == kHandleMiddle || m_nCode == kCodeEndKeepsMiddle ||
                               m_nCode == kCodeEndKeepsCircle)) ||
         (m_dragKind == DragKind::Fillet && m_nCode == kCodeFillet);
}

HRESULT KalModArcCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                           const tagGPosition2d& position) {
  if (!m_pView) return REPORT(E_POINTER);
  if (!m_pDocument) return REPORT(E_POINTER);
  return DragByPhase(phase, handle, keys, reserved, device, position);
}

HRESULT KalModArcCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
  m_ownLastDragPoint = device;
  m_bHandlesActive = FALSE;
  m_bDragStarted = true;
  const BOOL shift = (keys & kVexDragShift) != 0;
  if (!shift && (keys & kVexDragAlt)) RemoveConstraints();
  if (handle.handle != -1) m_dragKind = IsFillet(handle.element) ? DragKind::Fillet : DragKind::PlainArc;
  m_nDragHandle = handle.handle;
  const bool plain = m_dragKind == DragKind::PlainArc && handle.handle >= kHandleCentre && handle.handle <= kHandleMiddle;
  const bool fillet = m_dragKind == DragKind::Fillet && handle.handle == kHandleFillet;
  if (!plain && !fillet) return S_OK;
  m_pHeldArc.reset();
  m_pHeld = com::Ref<IUnknown>(handle.element);
  if (!(m_pHeldArc = ArcOf(m_pHeld.get()))) return REPORT(E_NOINTERFACE);
  HRESULT hr = m_pHeldArc->GetArc(&m_startArc);
  if (FAILED(hr)) return REPORT(hr);
  int status = 0;
  G2dArcGetSense(&m_startArc, &m_startSense, &status);
  m_sensing.SetTarget(m_pHeld.get());
  if (fillet) {
    m_nCode = kCodeFillet;
    hr = HoldFilletNeighbours();
    return FAILED(hr) ? hr : S_OK;
  }
  if (handle.handle == kHandleCentre || handle.handle == kHandleMiddle) m_sensing.DecrementHideKeyspotCount();
  if (handle.handle == kHandleCentre) m_nCode = kCodeNone;
  if (handle.handle == kHandleStart || handle.handle == kHandleEnd) hr = BeginEndDrag();
  if (handle.handle == kHandleMiddle) hr = BeginMiddleDrag(shift);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The dragged end, the fixed end, the middle and the tangent point at the dragged end, all
// of the arc as it was at the start. The drag starts in the zone around the dragged end, so
// that the direction in which the pointer leaves it decides how the end moves.
HRESULT KalModArcCmd::BeginEndDrag() {
  tagGPosition2d start{}, end{}, tangent{};
  int status = 0;
  G2dArcPointAtFraction(&m_startArc, 0.5, &m_middle, &status);
  if (status == 0) G2dArcEndPoints(&m_startArc, &start, &end, &status);
  if (status != 0) return E_FAIL;
  const bool startDragged = m_nDragHandle == kHandleStart;
  m_draggedEnd = startDragged ? start : end;
  m_fixedEnd = startDragged ? end : start;
  G2dArcEndTangent(&m_startArc, startDragged ? 0 : 1, &tangent, &status);
  if (status != 0) return E_FAIL;
  m_tangentPoint = NumVector2dMake(m_draggedEnd.x + tangent.x, m_draggedEnd.y + tangent.y);
  m_dragPoint = m_draggedEnd;
  m_bInZone = true;
  ClassifyEndDrag();
  return S_OK;
}

// While the pointer is in the zone around the dragged end the choice follows it; as it
// leaves, the choice stays: along the tangent (within 30 degrees) the arc keeps its circle,
// across it the arc keeps its middle point.
void KalModArcCmd::ClassifyEndDrag() {
  double zone = 0.0;
  DCToModel(static_cast<double>(m_nZone), &zone);
  const BOOL inZone = KalTanPrepZone::InZone(m_draggedEnd, m_dragPoint, zone);
  if (inZone) m_bInZone = true;
  if (m_bInZone) {
    double angle = 0.0;
    if (std::abs(m_dragPoint.x - m_draggedEnd.x) > m_dTolerance && std::abs(m_dragPoint.y - m_draggedEnd.y) > m_dTolerance)
      KalTanPrepZone::CheckZone(m_tangentPoint, m_draggedEnd, m_dragPoint, nullptr, nullptr, &angle, nullptr);
    const bool across = (angle >= 30.0 && angle <= 150.0) || (angle >= 210.0 && angle <= 330.0);
    m_nCode = across ? kCodeEndKeepsMiddle : kCodeEndKeepsCircle;
  }
  if (!inZone) m_bInZone = false;
}

// Shift holds the centre, so only the radius changes; else both ends are held and the
// middle moves along the radial line through it.
HRESULT KalModArcCmd::BeginMiddleDrag(BOOL shift) {
  tagGPosition2d centre{};
  HRESULT hr = m_pHeldArc->GetCenter(&centre.x, &centre.y);
  if (FAILED(hr)) return hr;
  if (shift) {
    m_nCode = kCodeMiddleFixedCentre;
    if (FAILED(hr = m_sensing.AddTempConstraint(solvekit::kTempFixed, m_pHeld.get(), kHandleCentre))) return hr;
  } else {
    m_nCode = kCodeMiddleFixedEnds;
    if (FAILED(hr = m_sensing.AddTempConstraint(solvekit::kTempFixed, m_pHeld.get(), kHandleEnd))) return hr;
    if (FAILED(hr = m_sensing.AddTempConstraint(solvekit::kTempFixed, m_pHeld.get(), kHandleStart))) return hr;
  }
  tagGPosition2d middle{};
  int status = 0;
  G2dArcPointAtSweepFraction(&m_startArc, 0.5, &middle, &status);
  if (status == 0) G2dLineFromPoints(&m_radialLine, &centre, &middle, &status);
  return status == 0 ? S_OK : E_FAIL;
}

HRESULT KalModArcCmd::MoveDrag(POINT device, const tagGPosition2d& position) {
  if (!m_pHeld || (device.x == m_ownLastDragPoint.x && device.y == m_ownLastDragPoint.y)) return S_OK;
  POINT pointer = device;
  m_dragPoint = position;
  if (m_nDragHandle == kHandleMiddle) {
    double t = 0.0;
    int status = 0;
    G2dLineParamOfPoint(&m_radialLine, &position, &t, &status);
    if (status == 0) G2dLinePointAtParam(&m_radialLine, t, &m_dragPoint, &status);
    if (status != 0) return E_FAIL;
    ModelToDC(m_dragPoint, &pointer);
  }
  m_sensing.Locate(m_pView, pointer, 1);
  if (m_nDragHandle == kHandleStart || m_nDragHandle == kHandleEnd) ClassifyEndDrag();
  HRESULT hr = EvaluateDragPosition(m_dragPoint);
  if (FAILED(hr)) return REPORT(hr);
  m_sensing.SetupFeedBack(m_pView);
  m_sensing.ShowConstraintBitmaps(m_pView);
  m_sensing.RestoreBitmap();
  return S_OK;
}

HRESULT KalModArcCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  if (m_pHeld && m_dragKind == DragKind::PlainArc && m_nDragHandle >= kHandleCentre && m_nDragHandle <= kHandleMiddle) {
    m_bDragStarted = true;
    m_sensing.Locate(m_pView, device, 0);
    if (m_nDragHandle == kHandleStart || m_nDragHandle == kHandleEnd) {
      m_dragPoint = position;
      ClassifyEndDrag();
    }
    HRESULT hr = EvaluateDragPosition(position);
    if (FAILED(hr)) REPORT(hr);
    m_sensing.SetupFeedBack(m_pView);
    // What was sensed for the command's own point belongs to the handle's key point.
    if (m_nCode >= kCodeMiddleFixedEnds && m_nCode <= kCodeEndKeepsCircle) m_holder.ReplaceTarget(m_pHeld.get(), m_nDragHandle);
    if (FAILED(hr = m_holder.Commit(m_pView, 0))) REPORT(hr);
    if (m_nDragHandle == kHandleCentre || m_nDragHandle == kHandleMiddle) m_sensing.IncrementHideKeyspotCount();
  } else if (m_pHeld && m_dragKind == DragKind::Fillet && m_nDragHandle == kHandleFillet) {
    HRESULT hr = EvaluateDragPosition(position);
    if (FAILED(hr)) REPORT(hr);
    m_sensing.SetupFeedBack(m_pView);
  }
  ConstraintCleanup();
  ReleaseDragObjects();
  return S_OK;
}

// Senses at the position and moves the handle's key point there: the element's own key
// point for the centre, or the command's key point, which rebuilds the arc from the arc of
// the drag's start, so that moves do not accumulate.
HRESULT KalModArcCmd::EvaluateDragPosition(tagGPosition2d position) {
  if (!m_pView || !m_pDocument) return E_POINTER;
  if (!DragsByCode()) return m_sensing.Evaluate(m_pView, m_pDocument, &position, &m_holder, m_nDragHandle);
  // The command's code is no key point of the arc: sensing only snaps the position.
  HRESULT hr = m_sensing.Evaluate(m_pView, m_pDocument, &position, &m_holder, m_nCode);
  if (FAILED(hr)) return hr;
  MarkGraphicModified(m_pHeld.get(), IID_IVexArcGeometry);
  if (FAILED(hr = SetKeyPoint(m_nCode, position))) return hr;
  return Calculate();
}

HRESULT KalModArcCmd::RecomputeArc() {
  if (!m_pHeldArc) return S_OK;
  const tagGPosition2d& p = m_dragPoint;
  G2dArc arc{};
  int status = 0;
  HRESULT hr = S_OK;
  switch (m_nCode) {
    case kCodeMiddleFixedEnds: {
      tagGPosition2d start{}, end{};
      G2dArcEndPoints(&m_startArc, &start, &end, &status);
      if (status == 0) G2dArcFromThreePoints(&start, &end, &p, &arc, &status);
      break;
    }
    case kCodeMiddleFixedCentre: {
      tagGPosition2d centre{};
      if (FAILED(hr = m_pHeldArc->GetCenter(&centre.x, &centre.y))) return hr;
      const double radius = NumDistance2d(centre, p);
      if (radius < NumDistanceTolerance()) return S_FALSE;
      return m_pHeldArc->SetRadius(radius);
    }
    case kCodeEndKeepsMiddle:
      if (m_nDragHandle == kHandleStart) G2dArcFromThreePoints(&p, &m_fixedEnd, &m_middle, &arc, &status);
      else G2dArcFromThreePoints(&m_fixedEnd, &p, &m_middle, &arc, &status);
      if (status == 0) {
        char sense = 1;
        G2dArcGetSense(&arc, &sense, &status);
        if (status == 0 && sense != m_startSense) G2dArcSetSense(&arc, m_startSense, &status);
      }
      break;
    case kCodeEndKeepsCircle:
      if (FAILED(hr = m_pHeldArc->SetArc(&m_startArc))) return hr;
      return m_nDragHandle == kHandleStart ? m_pHeldArc->SetStartPoint(p.x, p.y) : m_pHeldArc->SetEndPoint(p.x, p.y);
    case kCodeFillet:
      return RecomputeFillet(p);
    default:
      return S_OK;
  }
  if (status != 0) return E_FAIL;
  return m_pHeldArc->SetArc(&arc);
}

// The fillet through the point, tangent to its neighbours; where none passes there, or the
// new one no longer meets the neighbours, the arc stays as it was.
HRESULT KalModArcCmd::RecomputeFillet(const tagGPosition2d& through) {
  G2dArc saved{};
  HRESULT hr = m_pHeldArc->GetArc(&saved);
  if (FAILED(hr)) return hr;
  const FilletJoint joints[2]{FindFilletJoint(m_heldNeighbours.a.get(), saved),
                              FindFilletJoint(m_heldNeighbours.b.get(), saved)};
  hr = PixRecomputeFillet(2, m_pHeldArc.get(), -1.0, &through, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (hr == E_FAIL || hr == S_FALSE) return m_pHeldArc->SetArc(&saved);
  if (FAILED(hr)) return hr;
  G2dArc now{};
  if (FAILED(hr = m_pHeldArc->GetArc(&now))) return hr;
  if (!IsJoinedFilletValid(now, m_heldNeighbours.objectA, m_heldNeighbours.objectB, joints))
    return m_pHeldArc->SetArc(&saved);
  if (FAILED(hr = FollowFilletEnds(m_heldNeighbours.a.get(), m_heldNeighbours.b.get(), joints, now))) REPORT(hr);
  return S_OK;
}
