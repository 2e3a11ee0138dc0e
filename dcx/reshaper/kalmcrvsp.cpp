/*
 * Moves the poles of the selected B-spline curve by the node rules and answers the ribbon's type,
 * open/close and step buttons. SetupModify attaches the curve. Pole indices are zero-based here,
 * with nodes at multiples of three and tangent poles between them. A move sets m_activePole and
 * m_current, which MoveTangentPole, MoveEndNode and MoveNodePole then read. Ribbon actions write
 * node type and closed flag to the members and to KalCurveEditState alike; OnIdle copies both back
 * from there, so a change made in a member alone would not last.
 */
#include "kalmcrvsp.h"

#include <algorithm>
#include <cmath>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "control/vexbutton.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "geomspt/kalcrvstate.h"
#include "reshapeids.h"
#include "verbframe/vexribbon.h"

IMPLEMENT_DYNAMIC(KalMCurveSupport, KalModify)

BEGIN_MESSAGE_MAP(KalMCurveSupport, KalModify)
  ON_COMMAND(IDC_NODE_SYMMETRIC, OnNodeSymmetric)
  ON_COMMAND(IDC_NODE_SMOOTH, OnNodeSmooth)
  ON_COMMAND(IDC_NODE_CORNER, OnNodeCorner)
  ON_COMMAND(IDC_CURVE_OPEN, OnOpenCurve)
  ON_COMMAND(IDC_CURVE_CLOSE, OnCloseCurve)
  ON_COMMAND(IDC_NODE_PREVIOUS, OnPreviousNode)
  ON_COMMAND(IDC_NODE_NEXT, OnNextNode)
END_MESSAGE_MAP()

namespace {

constexpr double kClassifyAngle = 0.5;

tagGPosition2d MinusPoints(const tagGPosition2d& a, const tagGPosition2d& b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

// The ribbon starts where the last curve command of the module left the edit state.
KalMCurveSupport::KalMCurveSupport() { LoadEditState(); }

KalMCurveSupport::KalMCurveSupport(IUnknown* outer) : KalCommand(outer) { LoadEditState(); }

void KalMCurveSupport::LoadEditState() {
  m_currentNode = KalCurveEditState::GetCurrentNode();
  m_nodeType = static_cast<KalNodeType>(KalCurveEditState::GetNodeType());
  m_closed = KalCurveEditState::GetClosed();
}

KalMCurveSupport::~KalMCurveSupport() = default;

HRESULT KalMCurveSupport::GetObjectClsid(CLSID* clsid) {
  if (clsid) *clsid = CLSID_BsplineCurve2d;
  return 0;
}

UINT KalMCurveSupport::GetUndoResourceID(LONG changeType) {
  return ModifyUndoTextId(changeType, IDS_UNDO_MODIFY_CURVE);
}

// ---- Life cycle ---------------------------------------------------------------------------------

HRESULT KalMCurveSupport::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalModify::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pDocument) return REPORT(E_POINTER);
  m_cornerDrag = false;
  // A missing style ribbon is reported and the command goes on; without the value ribbon it
  // cannot, since the rest of Init works on that one.
  if (FAILED(hr = CreateStyleRibbon(IDD_STANDARD_OPEN))) REPORT(hr);
  if (FAILED(hr = CreateValueRibbon(IDD_CURVE_RIBBON, {}))) return REPORT(hr);
  m_ribbon.Attach(m_pValueRibbon.get());
  EnableSteps();
  KalCurveEditState::SetWindow(m_pValueRibbon.get());
  m_ribbon.SetButtonStyles();
  m_ribbon.CheckClosed(m_closed);
  m_ribbon.CheckNodeType(m_nodeType);
  return S_OK;
}

HRESULT KalMCurveSupport::WakeUp(LONG flags) {
  HRESULT hr = KalModify::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  VexButton::RegisterControlClass();
  return hr;
}

HRESULT KalMCurveSupport::Sleep(LONG flags) {
  HRESULT hr = KalModify::Sleep(flags);
  // Init gave both holders a plain pointer to the value ribbon, so the final sleep clears them,
  // even when the base's Sleep failed. Other sleeps keep them, because WakeUp does not set them
  // again.
  if (flags & kVexFinalSleep) {
    KalCurveEditState::SetWindow(nullptr);
    m_ribbon.Attach(nullptr);
  }
  return FAILED(hr) ? REPORT(hr) : hr;
}

// The ribbon follows the edit state, which the other curve commands share.
HRESULT KalMCurveSupport::OnIdle(LONG count) {
  HRESULT hr = KalModify::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  m_nodeType = static_cast<KalNodeType>(KalCurveEditState::GetNodeType());
  m_ribbon.CheckNodeType(m_nodeType);
  m_closed = KalCurveEditState::GetClosed();
  m_ribbon.CheckClosed(m_closed);
  EnableSteps();
  return S_FALSE;
}

void KalMCurveSupport::EnableSteps() {
  m_ribbon.Enable(IDC_NODE_PREVIOUS, KalCurveEditState::CanGoPrevious() != 0);
  m_ribbon.Enable(IDC_NODE_NEXT, KalCurveEditState::CanGoNext() != 0);
}

// One selected curve gets its handles; anything else none.
HRESULT KalMCurveSupport::SetupModify() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  ShowSelectSetInStyleRibbon();
  com::Ref<IUnknown> element;
  HRESULT hr = SingleSelectedElement(element.put());
  if (FAILED(hr) || !element) {
    CleanAndHideHandles();
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }
  if (!COM_QUERY_AS(IVexBsplineCurveGeometry, element.get())) {
    element.reset();
    CleanAndHideHandles();
    return S_OK;
  }
  CleanupServiceObject();
  // The handles become active only when both the service object and the curve are attached; a
  // failure of either hides them.
  hr = GetServiceObjectInformation(element.get(), nullptr);
  if (SUCCEEDED(hr)) hr = AttachCurve(element.get());
  element.reset();
  if (FAILED(hr)) {
    CleanAndHideHandles();
    return REPORT(hr);
  }
  m_bHandlesActive = TRUE;
  return S_OK;
}

HRESULT KalMCurveSupport::AttachCurve(IUnknown* element) {
  HRESULT hr = SetCurve(element);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_curve) return REPORT(E_NOINTERFACE);
  ReleaseAndClear(m_graphic);
  m_graphic = ElementAs<IVexGraphic>(element, IID_IVexGraphic);
  // After the open button, m_closed is 0 while the curve itself is still closed. The update is
  // skipped as long as that edit is armed, so that the user's choice stands.
  if (!m_nodeEditArmed) UpdateClosedState();
  m_ribbon.CheckClosed(m_closed);
  return UpdateNodeClasses();
}

HRESULT KalMCurveSupport::ReleaseDragObjects() { return 0; }

// Reloads the geometry, writes it back and then renews the node classes, in that order; the first
// failure ends the chain.
HRESULT KalMCurveSupport::StoreInBezierForm() {
  HRESULT hr = ReloadGeometry();
  if (SUCCEEDED(hr)) hr = WriteBack(0);
  if (SUCCEEDED(hr)) hr = UpdateNodeClasses();
  return hr;
}

// ---- Current node and node types ---------------------------------------------------------------

void KalMCurveSupport::LoadCurrent() { LoadCurrentNode(); }

void KalMCurveSupport::SetCurrentPole(int pole) {
  SetCurrentNode(pole);
  // The type goes to m_currentNode and not to pole, because the node made current may lie beside
  // the pole given.
  if (NodeClassCount() > 0) ApplyNodeType(m_currentNode, m_nodeType);
}

// The classes of a node's own poles: the node and its tangent poles, across the seam of a
// closed curve. A tangent pole after its node takes the node's other tangent pole along only
// while the active pole is 3 or beyond.
void KalMCurveSupport::ApplyNodeType(int a, int type) {
  const int n = PoleCount();
  SetNodeClassAround(a, type, n, a + 2 < n, m_activePole >= 3);
}

void KalMCurveSupport::ApplyNodeTypeToAll(int type) {
  const int n = PoleCount();
  // Nodes are every third pole: 10 poles give nodes 0, 3, 6 and 9.
  for (int pole = 0; pole < n; pole += 3) ApplyNodeType(pole, type);
}

// ---- Poles --------------------------------------------------------------------------------------

int KalMCurveSupport::PoleCount() {
  int n = 0;
  GetPoleCount(&n);
  return n;
}

HRESULT KalMCurveSupport::PoleAt(int pole, tagGPosition2d* position) {
  if (!m_curve) return REPORT(E_POINTER);
  // The curve counts its poles from 1 and this class from 0, so pole 0 is asked for as 1.
  HRESULT hr = m_curve->GetPole(pole + 1, &position->x, &position->y);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalMCurveSupport::SetPoleAt(int pole, const tagGPosition2d& position) {
  if (!m_curve) return REPORT(E_POINTER);
  HRESULT hr = m_curve->SetPole(pole + 1, position.x, position.y);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalMCurveSupport::OffsetPole(int pole, const tagGPosition2d& offset) {
  tagGPosition2d at{};
  HRESULT hr = PoleAt(pole, &at);
  if (FAILED(hr)) return hr;
  return SetPoleAt(pole, tagGPosition2d{at.x + offset.x, at.y + offset.y});
}

HRESULT KalMCurveSupport::MovePoleTo(int pole, const tagGPosition2d& point) {
  pole = std::min(pole, PoleCount());
  // The move methods read m_activePole and not an argument, so any other pole is refused with the
  // curve untouched.
  if (pole != m_activePole) return S_FALSE;
  m_current = point;
  if (!IsNode(pole)) return MoveTangentPole();
  if (IsEndNode(pole)) return MoveEndNode();
  return MoveNodePole();
}

// Makes pole the active one for the call and restores the former one on success and failure alike.
// m_current is not restored and keeps the point.
HRESULT KalMCurveSupport::MovePole(int pole, const tagGPosition2d& point) {
  const int active = m_activePole;
  m_activePole = pole;
  HRESULT hr = MovePoleTo(pole, point);
  m_activePole = active;
  return hr;
}

// Moves a tangent pole to where it already is: that pole stays, but MoveTangentPole then places
// the opposite one by m_nodeType, which must already hold the new type. Node 6 goes through pole
// 5, node 0 through pole 1.
HRESULT KalMCurveSupport::ReapplyNodeType(int node) {
  const int u = node == 0 ? 1 : node - 1;
  tagGPosition2d at{};
  HRESULT hr = PoleAt(u, &at);
  return FAILED(hr) ? hr : MovePole(u, at);
}

HRESULT KalMCurveSupport::MoveNodePole() {
  const int b = m_activePole;
  const int n = PoleCount();
  if (b == 0 || (m_closed && b == n - 1)) return MoveEndNode();
  tagGPosition2d node{};
  HRESULT hr = PoleAt(b, &node);
  if (FAILED(hr)) return hr;
  // Taken before the node moves, since it is measured from the old position. A node going from (2,
  // 2) to (5, 3) shifts both its tangent poles by (3, 1), which keeps their directions and
  // lengths.
  const tagGPosition2d offset = MinusPoints(m_current, node);
  if (FAILED(hr = SetPoleAt(b, m_current))) return hr;
  if (FAILED(hr = OffsetPole(b - 1, offset))) return hr;
  return OffsetPole(b + 1, offset);
}

HRESULT KalMCurveSupport::MoveTangentPole() {
  const int p = m_activePole;
  const int n = PoleCount();
  int node = -1, opposite = -1;
  // Finds the node beside the pole and the tangent pole across it. On a closed curve of 10 poles,
  // nodes 0 and 9 are the same point, so poles 8 and 1 are opposites; on an open curve they have
  // none (-1).
  if (IsNode(p + 1)) {
    node = p + 1;
    opposite = p + 2 < n ? p + 2 : (m_closed ? 1 : -1);
  } else if (IsNode(p - 1)) {
    node = p - 1;
    opposite = p - 2 > 0 ? p - 2 : (m_closed ? n - 2 : -1);
  }
  HRESULT hr = SetPoleAt(p, m_current);
  // The dragged pole is in place by now; a corner, or a pole without an opposite, needs nothing
  // more.
  if (FAILED(hr) || node < 0 || opposite < 0 || m_nodeType == KalNodeCorner) return hr;
  tagGPosition2d at{}, away{};
  if (FAILED(hr = PoleAt(node, &at)) || FAILED(hr = PoleAt(opposite, &away))) return hr;
  const tagGPosition2d back = MinusPoints(at, m_current);  // from the dragged pole through the node
  if (m_nodeType == KalNodeSymmetric) return SetPoleAt(opposite, tagGPosition2d{at.x + back.x, at.y + back.y});
  const double length = std::hypot(back.x, back.y);
  // A pole dragged onto its node gives no direction, and the division below would be by zero, so
  // the opposite pole stays.
  if (length == 0.0) return S_OK;
  // Smooth keeps the opposite pole's own distance. With the node at (0, 0), the dragged pole at
  // (-3, -4) and the opposite one 10 away, back is (3, 4), length 5 and scale 2, so the opposite
  // pole goes to (6, 8).
  const double scale = std::hypot(away.x - at.x, away.y - at.y) / length;
  return SetPoleAt(opposite, tagGPosition2d{at.x + scale * back.x, at.y + scale * back.y});
}

HRESULT KalMCurveSupport::MoveEndNode() {
  const int b = m_activePole;
  const int n = PoleCount();
  // With 10 poles, node 9 takes pole 8 along and node 0 takes pole 1. On a closed curve node 9
  // also takes pole 1 and has twin 0, while node 0 also takes pole 8 and has twin 9.
  const int neighbour = b != 0 ? b - 1 : 1;
  const int farSide = m_closed ? (b != 0 ? 1 : n - 2) : -1;
  const int twin = b != 0 ? 0 : n - 1;
  tagGPosition2d end{};
  HRESULT hr = PoleAt(b, &end);
  if (FAILED(hr)) return hr;
  const tagGPosition2d offset = MinusPoints(m_current, end);
  if (offset.x == 0.0 && offset.y == 0.0) return S_OK;
  if (FAILED(hr = SetPoleAt(b, m_current))) return hr;
  // The twin gets the point itself and not the offset, so that both seam nodes coincide exactly.
  if (m_closed && FAILED(hr = SetPoleAt(twin, m_current))) return hr;
  if (FAILED(hr = OffsetPole(neighbour, offset))) return hr;
  if (farSide >= 0) hr = OffsetPole(farSide, offset);
  return hr;
}

// ---- Ribbon actions -------------------------------------------------------------------------------

// The type goes to the current node (to every node without one); symmetric and smooth also
// put its opposite tangent pole where the type wants it. One undo step, taken back when it fails.
HRESULT KalMCurveSupport::ChooseNodeType(int type, UINT undoId) {
  // Done before the early return, so that the button shows the type even when it was already set.
  m_ribbon.CheckNodeType(m_nodeType == type ? m_nodeType : type);
  if (m_nodeType == type) return S_FALSE;
  m_nodeType = static_cast<KalNodeType>(type);
  HRESULT hr = RunAsUndoStep(undoId, [&]() -> HRESULT {
    m_cornerDrag = type == KalNodeCorner;
    KalCurveEditState::SetNodeType(type);
    LoadCurrent();
    const int a = m_currentNode;
    // Without a current node only the node classes change; no pole is moved and nothing is
    // recalculated here.
    if (a == -1) {
      ApplyNodeTypeToAll(type);
      return S_OK;
    }
    ApplyNodeType(a, type);
    HRESULT done = S_OK;
    if (type != KalNodeCorner && FAILED(done = ReapplyNodeType(a))) return done;
    Display();
    if (type != KalNodeCorner && FAILED(done = Calculate())) return done;
    DrawDynamicLists();
    return S_OK;
  });
  return FAILED(hr) ? REPORT(hr) : hr;
}

// Arms the next node drag or click to open the curve at that node.
HRESULT KalMCurveSupport::OpenCurve() {
  if (m_closed) {
    m_closed = 0;
    KalCurveEditState::SetClosed(0);
    // Nothing in the curve changes yet. The edit is armed only if the curve itself is still closed
    // once the flag is cleared.
    m_nodeEditArmed = IsClosed();
  }
  m_ribbon.CheckClosed(m_closed);
  return S_OK;
}

// Refits an open curve into a closed one through its nodes, as one step.
HRESULT KalMCurveSupport::CloseCurve() {
  if (m_closed) {
    m_ribbon.CheckClosed(m_closed);
    return S_FALSE;
  }
  m_ribbon.CheckClosed(1);
  HRESULT hr = RunAsUndoStep(IDS_UNDO_CLOSE_CURVE, [&]() -> HRESULT {
    m_closed = 1;
    KalCurveEditState::SetClosed(1);
    DisarmNodeEdit();
    // A curve that is still closed was only marked for opening; resetting the flags and disarming
    // takes that back, and no refit is needed.
    if (IsClosed()) return S_OK;
    const int a = m_currentNode;
    HRESULT done = S_OK;
    if (FAILED(done = RefitThroughNodes()) || FAILED(done = StoreInBezierForm())) {
      // The curve stays open when the refit fails, so the member, the edit state and the button,
      // all set to closed above, go back together.
      m_closed = 0;
      KalCurveEditState::SetClosed(0);
      m_ribbon.CheckClosed(0);
      return done;
    }
    if (a != -1) SetCurrentPole(a);
    Display();
    return FAILED(done = Calculate()) ? done : S_OK;
  });
  return FAILED(hr) ? REPORT(hr) : hr;
}

// Steps to the next or previous node; the step joins whatever step is open and leaves none.
HRESULT KalMCurveSupport::StepNode(bool next) {
  if (m_currentNode == -1) return S_FALSE;
  // Stepping to another node joins the caller's step, never one of its own, and keeps nothing.
  HRESULT hr = RunJoiningUndoStep(next ? kNextNodeStep : kPreviousNodeStep, [&] {
    // The lower bound keeps a step back from going below node 0.
    const int node = next ? NextNode(m_currentNode) : std::max(PreviousNode(m_currentNode), 0);
    int type = KalNodeSmooth;
    ClassifyNode(node, &type, kClassifyAngle);
    // Must come before SetCurrentPole, which applies m_nodeType to the new node; otherwise the
    // type of the node just left would be put on it.
    m_nodeType = static_cast<KalNodeType>(type);
    SetCurrentPole(node);
    KalCurveEditState::SetNodeType(type);
    m_ribbon.CheckNodeType(type);
    EnableSteps();
    Display();
    return S_FALSE;
  });
  // The step's own S_FALSE becomes S_OK here, so a caller gets S_FALSE only when there was no
  // current node to step from.
  return FAILED(hr) ? hr : S_OK;
}

// The handlers return nothing, so the result of each action ends here, including the S_FALSE for a
// type that is already set.
void KalMCurveSupport::OnNodeSymmetric() { ChooseNodeType(KalNodeSymmetric, IDS_UNDO_NODE_SYMMETRIC); }
void KalMCurveSupport::OnNodeSmooth() { ChooseNodeType(KalNodeSmooth, IDS_UNDO_NODE_SMOOTH); }
void KalMCurveSupport::OnNodeCorner() { ChooseNodeType(KalNodeCorner, IDS_UNDO_NODE_CORNER); }
void KalMCurveSupport::OnOpenCurve() { OpenCurve(); }
void KalMCurveSupport::OnCloseCurve() { CloseCurve(); }
void KalMCurveSupport::OnPreviousNode() { StepNode(false); }
void KalMCurveSupport::OnNextNode() { StepNode(true); }
