/*
 * Pointer messages drive this command. A move or a click turns device coordinates into m_point and
 * locates through the shared sensing helper, which Evaluate then hands m_point and m_holder. A
 * click also writes the point to the precision preferences and stops the command, so the placement
 * hooks for committing and building an element do nothing. m_bHasPoint holds back evaluation and
 * drawing until a pointer message has given a point. WakeUp and Sleep must stay paired, because
 * the hide count they change is kept by the sensing helper.
 */
#include "vextarget.h"

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalplacecmd.h"
#include "cmdframe/kalproperties.h"
#include "planar/ellipses.h"
#include "prefkeeper/prefschange.h"
#include "prefkeeper/prefscolor.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexribbon.h"

IMPLEMENT_KAL_PLACE_COMMAND(VexTargetCmd, CLSID_VexTargetCmd, kTargetProgId)

BEGIN_MESSAGE_MAP(VexTargetCmd, KalPlace)
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// The marker's base length in device pixels; ShowDynamics uses it once for the inner circle and
// three times for the outer one.
constexpr double kMarkerUnitPixels = 5;
// A COLORREF holds red in its lowest byte, so this is pure red, not blue.
constexpr COLORREF kHighlightWithoutPreference = 0x0000FF;

// The argument block is the machine's target ribbon only when it is one of the awake
// ribbons: a starter that hands text (or anything else) gets no ribbon written. The block
// is compared, never read.
VexRibbon* TargetRibbonOf(LPCOLESTR arguments) {
  if (!arguments) return nullptr;
  const void* block = arguments;
  // A ribbon that is not awake when the command starts is not matched, and the command then runs
  // without live coordinates.
  for (VexRibbon* ribbon : VexRibbon::Awake())
    if (static_cast<const void*>(ribbon) == block) return ribbon;
  return nullptr;
}

}  // namespace

VexTargetCmd::~VexTargetCmd() = default;

void VexTargetCmd::CmdInit() { KalPlace::CmdInit(); }

// The argument is the machine's target ribbon (a block, no text), or null.
HRESULT VexTargetCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, nullptr, Failure::kReported);
  if (FAILED(hr)) return hr;
  m_pTargetRibbon = TargetRibbonOf(arguments);
  const UINT prompt = IDS_TARGET_PROMPT;
  if (FAILED(hr = LoadPrompts(1, &prompt, &m_prompt))) return REPORT(hr);
  // A colour that cannot be read does not stop the command; the marker falls back to the fixed
  // one.
  if (FAILED(KalPrefsColor().GetColor(1, &m_crHighlight))) m_crHighlight = kHighlightWithoutPreference;
  return InitState();
}

HRESULT VexTargetCmd::WakeUp(LONG flags) {
  HRESULT hr = KalPlaceCommand::WakeUp(flags);
  if (FAILED(hr)) return hr;
  // Raised only after the base has woken up, so a failed wake-up leaves the count as it was.
  SensingHelper()->IncrementHideKeyspotCount();
  return S_OK;
}

HRESULT VexTargetCmd::Sleep(LONG flags) {
  SensingHelper()->DecrementHideKeyspotCount();
  return KalPlaceCommand::Sleep(flags);
}

HRESULT VexTargetCmd::GetProperties(LONG* first, LONG* second) {
  HRESULT hr = KalTellProperties(first, second, kVexInteractiveCommand, kVexCommandTransparent);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT VexTargetCmd::OnIdle(LONG count) { return KalPlace::OnIdle(count); }

HRESULT VexTargetCmd::InitState() {
  KalPlace::InitState();
  m_bHasPoint = false;
  return S_OK;
}

HRESULT VexTargetCmd::SetState() { return SetPrompt(m_prompt); }

HRESULT VexTargetCmd::Evaluate() {
  // Having no point yet counts as success, so a caller is not stopped by it.
  if (!m_bHasPoint) return S_OK;
  return SensingHelper()->Evaluate(m_pView, m_pDocument, &m_point, &m_holder, 0);
}

int VexTargetCmd::ReadyForDynamics() { return m_bHasPoint; }
// No element is made here, so the command is never ready to commit; the 0 of the hooks below reads
// as S_OK.
int VexTargetCmd::ReadyForCommit() { return 0; }
HRESULT VexTargetCmd::CommitToDataBase() { return 0; }
HRESULT VexTargetCmd::CreateElement() { return 0; }
HRESULT VexTargetCmd::BuildGeometry() { return 0; }
HRESULT VexTargetCmd::ElementCleanup() { return 0; }

HRESULT VexTargetCmd::ConstraintCleanup() {
  SensingHelper()->Clear();
  m_holder.Release();
  return S_OK;
}

HRESULT VexTargetCmd::DoFeedBack() {
  // The old feedback goes first, then each step draws only if the one before it succeeded.
  RestoreBitmap();
  HRESULT hr = SensingHelper()->SetupFeedBack(m_pView);
  if (SUCCEEDED(hr)) hr = ShowDynamics(false);
  if (SUCCEEDED(hr)) hr = SensingHelper()->ShowConstraintBitmaps(m_pView);
  if (SUCCEEDED(hr)) hr = DrawDynamicLists();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The marker: circles 15 and 5 pixels across about the point, whatever the zoom.
HRESULT VexTargetCmd::ShowDynamics(bool erase) {
  if (erase) return m_marker.ClearElements(m_pView, 1);
  if (!m_bHasPoint) return S_OK;
  double unit = 0;
  // Converted at each drawing, which keeps the size on screen constant: at 0.1 model units per
  // pixel, unit is 0.5 and the circles get 1.5 and 0.5.
  HRESULT hr = DCToModel(kMarkerUnitPixels, &unit);
  if (FAILED(hr)) return hr;
  tagGCurve2d circles[2] = {};
  int status = 0;
  G2dEllipseFromCenterAxes(&m_point, 3 * unit, 3 * unit, 0, &circles[0].ellipse, &status);
  if (status == 0) G2dEllipseFromCenterAxes(&m_point, unit, unit, 0, &circles[1].ellipse, &status);
  if (status) return E_FAIL;
  const unsigned char kinds[2] = {G2D_KIND_ELLIPSE, G2D_KIND_ELLIPSE};
  const int styles[2] = {0, 0}, weights[2] = {1, 1};
  const COLORREF colours[2] = {m_crHighlight, m_crHighlight};
  return m_marker.DisplayElements(m_pView, 1, circles, kinds, 2, styles, weights, colours);
}

void VexTargetCmd::OnMouseMove(UINT flags, CPoint point) {
  // Windows can send a move without any movement, so an unchanged one is dropped; the members'
  // starting values lie outside the usual range to let the first one through.
  if (static_cast<int>(flags) == m_nLastFlags && point.x == m_nLastX && point.y == m_nLastY) return;
  m_nLastFlags = static_cast<int>(flags);
  m_nLastX = point.x;
  m_nLastY = point.y;
  if (!ViewsReady()) return;
  DCToModel(point, &m_point);
  m_bHasPoint = true;
  HRESULT hr = SensingHelper()->Locate(m_pView, point, 1);
  if (SUCCEEDED(hr)) hr = Transition();
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  // Reached only when locating and the transition succeeded, so after a failure the ribbon keeps
  // its earlier coordinates.
  ShowLivePoint();
}

HRESULT VexTargetCmd::ShowLivePoint() {
  if (!m_pTargetRibbon) return S_OK;
  m_pTargetRibbon->SetDoubleValue(IDC_TARGET_X, m_point.x, FALSE);
  m_pTargetRibbon->SetDoubleValue(IDC_TARGET_Y, m_point.y, FALSE);
  return S_OK;
}

void VexTargetCmd::OnLButtonUp(UINT, CPoint point) {
  if (ViewsReady()) Pick(point);
}

// The pick stores the evaluated point as the target and ends the command; a failure leaves
// it running for another pick.
HRESULT VexTargetCmd::Pick(POINT device) {
  RestoreBitmap();
  DCToModel(device, &m_point);
  m_bHasPoint = true;
  HRESULT hr = SensingHelper()->Locate(m_pView, device, 0);
  // Evaluated before the preference is written, so a point that fails evaluation is not stored.
  if (SUCCEEDED(hr)) hr = Evaluate();
  if (SUCCEEDED(hr)) hr = Transition();
  if (SUCCEEDED(hr)) hr = KalPrefsPrecision().SetTargetPoint(m_point);
  if (FAILED(hr)) return REPORT(hr);
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return S_OK;
}
