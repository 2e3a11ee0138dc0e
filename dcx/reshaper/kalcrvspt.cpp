/*
 * Carries the common course of a one-click command on the last selected B-spline curve. Waking
 * opens an undo step and attaches the curve; pointer moves then draw it with its node handles
 * until the click. After the edit TakeNodeAt makes the clicked node current, and FinishClick
 * releases the curve, closes the step and stops the command. The closed flag, the node type and
 * the current node are shared by the curve operations and the ribbon handlers, and the ribbon is
 * set from them rather than read back.
 */
#include "kalcrvspt.h"

#include "afx/cmdui.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalmodifycmd.h"
#include "cmdframe/kalproperties.h"
#include "com/ref.h"
#include "control/vexbutton.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "geomspt/kalcrvstate.h"
#include "planar/bsplines.h"
#include "prefkeeper/prefscolor.h"
#include "reshapeids.h"
#include "verbframe/vexribbon.h"

namespace {

// The two colour constants are indexes for KalPrefsColor::GetColor in WakeUp, not colour values.
constexpr int kCurveHighlightColour = 1;
constexpr int kNodeHandleColour = 4;
constexpr LONG kNodeHandleSize = 7;

}  // namespace

IMPLEMENT_DYNAMIC(KalCurveSupport, KalModify)

BEGIN_MESSAGE_MAP(KalCurveSupport, KalModify)
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_COMMAND(IDC_CURVE_OPEN, OnOpenCurve)
  ON_COMMAND(IDC_CURVE_CLOSE, OnCloseCurve)
  ON_COMMAND(IDC_NODE_SYMMETRIC, OnNodeSymmetric)
  ON_COMMAND(IDC_NODE_SMOOTH, OnNodeSmooth)
  ON_COMMAND(IDC_NODE_CORNER, OnNodeCorner)
  ON_COMMAND(IDC_NODE_PREVIOUS, OnPreviousNode)
  ON_COMMAND(IDC_NODE_NEXT, OnNextNode)
  ON_UPDATE_COMMAND_UI(IDC_CURVE_OPEN, OnUpdateOpenCurve)
  ON_UPDATE_COMMAND_UI(IDC_CURVE_CLOSE, OnUpdateCloseCurve)
  ON_UPDATE_COMMAND_UI(IDC_NODE_SYMMETRIC, OnUpdateNodeSymmetric)
  ON_UPDATE_COMMAND_UI(IDC_NODE_SMOOTH, OnUpdateNodeSmooth)
  ON_UPDATE_COMMAND_UI(IDC_NODE_CORNER, OnUpdateNodeCorner)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(KalCurveSupport, KalModify)
  INTERFACE_PART(KalCurveSupport, IID_IVexKeypointEdit, KeyPoints)
END_INTERFACE_MAP()

IMPLEMENT_KEYPOINT_PART(KalCurveSupport)

KalCurveSupport::KalCurveSupport() = default;

KalCurveSupport::KalCurveSupport(IUnknown* outer) : KalCommand(outer) {}

KalCurveSupport::~KalCurveSupport() { ReleaseCurveInterfaces(); }

HRESULT KalCurveSupport::GetObjectClsid(CLSID* clsid) {
  if (clsid) *clsid = CLSID_BsplineCurve2d;
  return 0;
}

HRESULT KalCurveSupport::GetProperties(LONG* kind, LONG* flags) { return KalTellProperties(kind, flags, kVexInteractiveCommand, 0); }

HRESULT KalCurveSupport::GetKeyPoint(LONG index, tagGPosition* position, LONG* type) {
  // The first test also refuses index -1, which would otherwise match the idle value of
  // m_activeKeyPoint.
  if (m_activeKeyPoint < 0 || index != m_activeKeyPoint) return E_FAIL;
  *position = {m_at.x, m_at.y, 0.0};
  *type = kVexKeyPointCommand;
  return S_OK;
}

HRESULT KalCurveSupport::SetKeyPoint(LONG index, const tagGPosition* position) {
  if (m_activeKeyPoint < 0 || index != m_activeKeyPoint) return E_FAIL;
  // The command's point is planar: z is dropped here, and GetKeyPoint hands back 0 for it.
  m_at = {position->x, position->y};
  return S_OK;
}

// These operations do nothing but hold their places in the virtual table; removing one would shift
// the slots of GetProperties and the key point calls after it.
HRESULT KalCurveSupport::ReservedCurveOperation1() { return E_NOTIMPL; }
HRESULT KalCurveSupport::ReservedCurveOperation2() { return E_NOTIMPL; }
HRESULT KalCurveSupport::ReservedCurveOperation3() { return E_NOTIMPL; }

// ---- Life cycle ---------------------------------------------------------------------------------

HRESULT KalCurveSupport::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalModify::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  // A missing style ribbon is only reported and the command goes on, while a missing value ribbon
  // ends Init, since the curve buttons live there.
  if (FAILED(hr = CreateStyleRibbon(IDD_STANDARD_OPEN))) REPORT(hr);
  if (FAILED(hr = CreateValueRibbon(IDD_CURVE_RIBBON, {}))) return REPORT(hr);
  // Attaching comes first, because the calls on m_ribbon do nothing until it has a built ribbon.
  m_ribbon.Attach(m_pValueRibbon.get());
  m_ribbon.SetButtonStyles();
  m_ribbon.CheckClosed(m_closed);
  m_ribbon.CheckNodeType(m_nodeType);
  FreeNodeClasses();
  return S_OK;
}

HRESULT KalCurveSupport::WakeUp(LONG flags) {
  HRESULT hr = KalModify::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  KalPrefsColor colours;
  // A colour that can't be read falls back to 0 and doesn't keep the command from waking.
  if (FAILED(colours.GetColor(kCurveHighlightColour, &m_curveColour))) m_curveColour = 0;
  if (FAILED(colours.GetColor(kNodeHandleColour, &m_handleColour))) m_handleColour = 0;
  VexButton::RegisterControlClass();
  return hr;
}

// A sleep closes the step of a command that was not clicked as nothing done.
HRESULT KalCurveSupport::Sleep(LONG flags) {
  HRESULT hr = KalModify::Sleep(flags);
  FreeNodeClasses();
  CloseUndoGroup();
  // m_ribbon holds a plain pointer, so it is dropped at the final sleep; later button calls then
  // find no ribbon and do nothing.
  if (flags & kVexFinalSleep) m_ribbon.Attach(nullptr);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT KalCurveSupport::OnIdle(LONG count) {
  HRESULT hr = KalModify::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  // The buttons are set again from the members at idle time, so a type or closed flag changed by
  // an edit shows without a separate notice.
  m_ribbon.CheckNodeType(m_nodeType);
  m_ribbon.CheckClosed(m_closed);
  return S_FALSE;
}

// The node commands work on the selection as it is; they have no handles of their own to set up.
HRESULT KalCurveSupport::SetupModify() { return 0; }

HRESULT KalCurveSupport::InitState() {
  // Clearing the flag lets OnMouseMove draw the curve again.
  m_clicked = false;
  Initialize();
  return ShowPrompt();
}

IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(KalCurveSupport)

// The working copy goes back to the curve before the curve is let go.
HRESULT KalCurveSupport::ReleaseDragObjects() {
  // WriteBack needs a curve to work on, so the selected one is attached if none is held; it has to
  // run before ReleaseCurveInterfaces lets the curve go.
  if (!m_curve) AttachSelectedCurve();
  WriteBack(0);
  m_pKeyPoints.reset();
  FreeNodeClasses();
  m_nodeHandles.clear();
  // ShowNodeHandles gave out a pointer into m_nodeHandles; it is withdrawn here because the
  // elements it pointed to are gone.
  SetHandleArray(nullptr, 0);
  ReleaseCurveInterfaces();
  return 0;
}

void KalCurveSupport::ReleaseCurveInterfaces() {
  m_pKeyPoints.reset();
  m_pElement.reset();
  Release();
}

// ---- The selected curve -------------------------------------------------------------------------

HRESULT KalCurveSupport::AttachSelectedCurve() {
  const VexSelection elements = SelectedElements();
  IUnknown* last = elements.empty() ? nullptr : elements.back().get();
  HRESULT hr = S_OK;
  // An empty selection is no failure: the members stay as they were and S_OK comes back, so
  // callers must still test m_pElement or m_curve.
  if (last) {
    ReleaseCurveInterfaces();
    m_pElement = com::Ref<IUnknown>(last);
    m_graphic = ElementAs<IVexGraphic>(last, IID_IVexGraphic);
    m_pKeyPoints = COM_QUERY_AS(IVexKeypoints, last);
    hr = SetCurve(last);
    // The curve, graphic and key point interfaces are needed together; if one is missing, the
    // failure path below releases them all, so no half-attached element remains.
    if (SUCCEEDED(hr) && (!m_curve || !m_graphic || !m_pKeyPoints)) hr = E_NOINTERFACE;
    // m_pLocated is a raw pointer that owns a reference. The old one is given up even when
    // attaching failed, and the new one is counted by hand.
    ReleaseAndClear(m_pLocated);
    if (SUCCEEDED(hr)) {
      m_pLocated = last;  // whose handles the command shows
      m_pLocated->AddRef();
    }
  }
  if (FAILED(hr)) {
    ReleaseCurveInterfaces();
    return REPORT(hr);
  }
  return S_OK;
}

HRESULT KalCurveSupport::RefreshClosedState() {
  ShowSelectSetInStyleRibbon();
  // Without a curve m_closed keeps its last value and the buttons stay as they are.
  if (!m_curve) return S_OK;
  m_closed = IsClosed();
  m_ribbon.CheckClosed(m_closed);
  return S_OK;
}

// ---- Drawing ----------------------------------------------------------------------------------

HRESULT KalCurveSupport::ShowCurve(int show) {
  HRESULT hr = ShowNodeHandles(show);
  if (FAILED(hr)) return hr;
  if (!show) return m_dynamics.ClearElements(m_pView, 1);
  if (!m_curve) return S_OK;
  void* engineRecord = nullptr;
  hr = m_curve->GetGeometry(&engineRecord);
  if (FAILED(hr) || !engineRecord) return REPORT(FAILED(hr) ? hr : E_FAIL);
  tagGCurve2d record{};
  // The record is copied by value from the engine's, which therefore is deleted only after
  // DisplayElement has used the copy, whether or not the display succeeded.
  record.bspline = *static_cast<G2dBspline*>(engineRecord);
  hr = m_dynamics.DisplayElement(m_pView, 1, record, G2D_KIND_BSPLINE, 0, 1, m_curveColour);
  int status = 0;
  G2dBsplineDelete(static_cast<G2dBspline*>(engineRecord), &status);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalCurveSupport::ShowNodeHandles(int show) {
  if (!show) return m_handleDisplay.ClearElements(m_pView, 1);
  if (!m_curve || !m_pElement) return S_OK;
  FreeGeometryCopy();
  int poles = 0;
  HRESULT hr = GetPoleCount(&poles);
  if (FAILED(hr)) return hr;
  // There is one slot per pole as the upper limit, and GetHandles tells how many it filled. The
  // array is cut to that number before its address is passed on: with 7 poles and 5 handles
  // written, 5 entries remain.
  m_nodeHandles.assign(static_cast<size_t>(poles), KalCurveHandle{});
  int written = 0;
  if (FAILED(hr = GetHandles(m_pElement.get(), m_nodeHandles.data(), poles, &written))) return hr;
  m_nodeHandles.resize(static_cast<size_t>(written));
  SetHandleArray(m_nodeHandles.data(), written);
  std::vector<tagVexHANDLEDESC> shown;
  for (size_t i = 0; i < m_nodeHandles.size(); ++i) {
    const KalCurveHandle& handle = m_nodeHandles[i];
    // The descriptor's number is the handle's index in m_nodeHandles, so both lists must keep the
    // same order.
    shown.push_back({{handle.position.x, handle.position.y}, static_cast<LONG>(i), handle.style});
  }
  KalModify::m_handles = shown;
  if (FAILED(hr = m_handleDisplay.BeginHandles(m_pView, 1, 1))) return REPORT(hr);
  m_handleDisplay.AddHandles(shown.data(), static_cast<int>(shown.size()), kNodeHandleSize, m_handleColour, 1, 1);
  return m_handleDisplay.EndHandles();
}

// The classes of the node's own poles take the type, across the seam of a closed curve. A
// tangent pole before its node takes the node's other tangent pole along only while that
// pole has a handle.
void KalCurveSupport::ApplyNodeType(int a, int type) {
  int n = 0;
  GetPoleCount(&n);
  // With 7 poles and 7 handles, pole 3 sets both flags (5 < 7 and 1 > 0), pole 0 only the first
  // and pole 6 only the second. Pole 2 doesn't set the second, as 0 is not greater than 0.
  SetNodeClassAround(a, type, n, a + 2 < HandleCount() && a + 2 < n, a - 2 > 0);
}

// ---- The one-click protocol -------------------------------------------------------------------------

HRESULT KalCurveSupport::InitForClick(UINT promptId) {
  // The ribbon must be built by now, as Enable passes over buttons it can't find. The prompt is
  // only loaded here; InitState shows it through ShowPrompt.
  for (UINT id : {IDC_NODE_NEXT, IDC_NODE_PREVIOUS, IDC_CURVE_OPEN, IDC_CURVE_CLOSE, IDC_NODE_SMOOTH,
                  IDC_NODE_SYMMETRIC, IDC_NODE_CORNER})
    m_ribbon.Enable(id, false);
  HRESULT hr = LoadPrompts(1, &promptId, &m_promptText);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalCurveSupport::ShowPrompt() {
  HRESULT hr = SetPrompt(m_promptText);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The step spans the wake-up and the click that ends the command: FinishClick keeps it, a
// sleep before any click takes it back.
HRESULT KalCurveSupport::WakeForClick(UINT undoId) {
  // The step is opened before the curve is attached. If attaching fails the step stays open, and
  // Sleep closes it.
  HRESULT hr = OpenUndoGroup(undoId);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = AttachSelectedCurve())) return hr;
  return RefreshClosedState();
}

HRESULT KalCurveSupport::TakeNodeAt(const tagGPosition2d& at) {
  LONG found = 0, order = 4;
  HRESULT hr = FindNode(m_curve, at.x, at.y, &found);
  if (FAILED(hr)) return hr;
  if (m_curve) m_curve->GetOrder(&order);
  // FindNode counts nodes from 1, and nodes lie order - 1 poles apart: the third node of a curve
  // of order 4 is pole (3 - 1) * 3 = 6. A result of 0 or less selects pole 0.
  SetCurrentNode(found > 0 ? static_cast<int>((found - 1) * (order - 1)) : 0);
  LoadCurrentNode();
  UpdateNodeClasses();
  // The type goes in last, at the node made current above, so the classes are already updated when
  // it is written into them.
  ApplyNodeType(m_currentNode, m_nodeType);
  return S_OK;
}

// Whatever the click did, the step closes and the command ends; the user picks it again for
// the next edit.
void KalCurveSupport::FinishClick() {
  // Releasing and recalculating come before the step closes, so their changes belong to the same
  // undo step as the edit. Stopping comes last, as no member is used after it.
  ReleaseDragObjects();
  HRESULT hr = Calculate();
  if (FAILED(hr)) REPORT(hr);
  CloseUndoGroup(0);
  if (m_pCmdMgr && FAILED(hr = m_pCmdMgr->StopCommand())) REPORT(hr);
}

void KalCurveSupport::OnMouseMove(UINT /*flags*/, CPoint point) {
  const POINT device{point.x, point.y};
  // A repeated message for the same device point is ignored, which spares a redraw.
  if (device.x == m_lastDevice.x && device.y == m_lastDevice.y) return;
  m_lastDevice = device;
  if (FAILED(DCToModel(device, &m_at))) return;
  // A curve selected only after the command woke is picked up here. The next test is still needed,
  // because attaching succeeds on an empty selection; it also ends the drawing once the click has
  // come.
  if (!m_pElement && FAILED(AttachSelectedCurve())) return;
  if (!m_pElement || m_clicked) return;
  ShowCurve(1);
  DrawDynamicLists();
}

void KalCurveSupport::OnKeyDown(UINT /*key*/, UINT /*repeat*/, UINT /*flags*/) { m_keyDownSeen = true; }

void KalCurveSupport::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (m_keyDownSeen) VexMsgTarget::OnKeyUp(key, repeat, flags);
  // One release clears the flag whatever key it was, so the next release is passed on only after
  // another press.
  m_keyDownSeen = false;
}

// ---- The curve ribbon -------------------------------------------------------------------------------

void KalCurveSupport::OnOpenCurve() {
  if (!m_closed) return;
  m_closed = 0;
  m_ribbon.CheckClosed(0);
  // Opening sets the flag and arms an edit, without refitting here. If OnCloseCurve finds that
  // edit still armed, it disarms it and returns; otherwise it refits the curve through its nodes.
  ArmNodeEdit();
}

void KalCurveSupport::OnCloseCurve() {
  if (m_closed) return;
  m_closed = 1;
  m_ribbon.CheckClosed(1);
  if (NodeEditArmed()) {
    DisarmNodeEdit();
    return;
  }
  HRESULT hr = RefitThroughNodes();
  if (FAILED(hr)) REPORT(hr);
}

void KalCurveSupport::ChooseNodeType(int type) {
  if (m_nodeType == type) return;
  m_ribbon.CheckNodeType(type);
  m_nodeType = static_cast<KalNodeType>(type);
  ApplyNodeType(m_activeKeyPoint, type);
}

void KalCurveSupport::OnNodeSymmetric() { ChooseNodeType(KalNodeSymmetric); }
void KalCurveSupport::OnNodeSmooth() { ChooseNodeType(KalNodeSmooth); }
void KalCurveSupport::OnNodeCorner() { ChooseNodeType(KalNodeCorner); }

void KalCurveSupport::StepNode(bool next) {
  int n = 0;
  LONG k = 4;
  GetPoleCount(&n);
  if (m_curve) m_curve->GetOrder(&k);
  const int spacing = static_cast<int>(k) - 1;
  // With no current node, a step forward counts from the first pole and a step back from the last.
  const int from = m_currentNode != -1 ? m_currentNode : (next ? 0 : n - 1);
  int q = next ? from + spacing : from - spacing;
  // A closed curve's first and last node count as one, so wrapping skips the twin. With order 4
  // and 7 poles the nodes are 0, 3 and 6: back from 0 gives 7 - 4 = 3, and on from 6 gives 3. An
  // open curve stays at 0 or 6.
  if (!next && q < 0) q = m_closed ? n - static_cast<int>(k) : from;
  if (next && q > n - 1) q = m_closed ? spacing : from;
  m_nodeType = static_cast<KalNodeType>(NodeClass(q));
  m_ribbon.CheckNodeType(m_nodeType);
  m_currentNode = q;
}

void KalCurveSupport::OnPreviousNode() { StepNode(false); }
void KalCurveSupport::OnNextNode() { StepNode(true); }

// The update handlers take the check marks from m_closed and m_nodeType, so they must agree with
// what CheckClosed and CheckNodeType set directly.
void KalCurveSupport::OnUpdateOpenCurve(CCmdUI* ui) { ui->SetCheck(m_closed ? 0 : 1); }
void KalCurveSupport::OnUpdateCloseCurve(CCmdUI* ui) { ui->SetCheck(m_closed ? 1 : 0); }
void KalCurveSupport::OnUpdateNodeSymmetric(CCmdUI* ui) { ui->SetCheck(m_nodeType == KalNodeSymmetric ? 1 : 0); }
void KalCurveSupport::OnUpdateNodeSmooth(CCmdUI* ui) { ui->SetCheck(m_nodeType == KalNodeSmooth ? 1 : 0); }
void KalCurveSupport::OnUpdateNodeCorner(CCmdUI* ui) { ui->SetCheck(m_nodeType == KalNodeCorner ? 1 : 0); }
