#include "hfplccmd.h"

#include <cmath>

#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/frame_interfaces.h"
#include "insobj.h"
#include "numerics/numerics.h"
#include "planar/rects.h"
#include "prefkeeper/prefsplacement.h"
#include "symbol/symbol.h"

IMPLEMENT_KAL_PLACE_COMMAND(HfPlcCmd, CLSID_HfPlcCmd, kPlaceFrameProgId)

BEGIN_MESSAGE_MAP(HfPlcCmd, KalPlace)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {
constexpr LONG kFinalSleep = 1;
}  // namespace

HfPlcCmd::~HfPlcCmd() { ReleaseAndClear(m_pFrame); }

void HfPlcCmd::CmdInit() { KalPlace::CmdInit(); }

HRESULT HfPlcCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kReported);
  if (FAILED(hr)) return hr;
  const UINT prompt = IDS_PLACE_FRAME_PROMPT;
  LoadPrompts(1, &prompt, &m_prompt);
  InitState();
  m_pending = true;
  return S_OK;
}

HRESULT HfPlcCmd::WakeUp(LONG flags) {
  if (!m_pView) return Report(E_POINTER);
  m_inWakeUp = true;
  HRESULT hr = KalPlace::WakeUp(flags);
  if (SUCCEEDED(hr)) hr = BeginUndoRecording(kUndoText, 0);
  if (SUCCEEDED(hr)) {
    if (m_pending)
      hr = InsertFrame();
    else
      SetPrompt(m_prompt);
  }
  if (HRESULT calculated = Calculate(); FAILED(calculated)) Report(calculated);
  if (m_endRequested) {
    // A frame kept where it was made is the step; a run that made nothing to keep (a frame
    // abandoned and deleted again) leaves no step behind.
    EndUndoRecording(m_pending ? 1 : 0);
    m_endRequested = false;
  }
  m_inWakeUp = false;
  return hr;
}

// A final sleep during the wake-up (the command ended itself there) leaves the wake-up to
// close the step, which keeps what was made.
HRESULT HfPlcCmd::Sleep(LONG flags) {
  if (!m_pView) return Report(E_POINTER);
  ShowDynamics(true);
  HRESULT hr = KalPlace::Sleep(flags);
  if (flags & kFinalSleep) m_endRequested = true;
  if (m_inWakeUp) return hr;
  EndUndoRecording(m_pending ? 1 : 0);
  return hr;
}

HRESULT HfPlcCmd::InsertFrame() {
  HWND window = nullptr;
  com::Ref<IVexView> view = COM_QUERY_AS(IVexView, m_pView);
  if (view) view->GetWindow(&window);
  ReleaseAndClear(m_pFrame);
  HRESULT hr = RunInsertObjectDialog(window, m_pDocument, m_pView, IID_IVexGraphic, reinterpret_cast<void**>(&m_pFrame));
  if (FAILED(hr)) {
    // Reported where it failed; with no frame to place the command ends, and a frame made
    // before the failure goes with the step.
    m_pending = true;
    ReleaseAndClear(m_pFrame);
    EndCommand();
    return S_OK;
  }
  if (hr == 1) {
    if (m_pFrame) DeleteGraphic(m_pFrame);
    ReleaseAndClear(m_pFrame);
    EndCommand();
    return S_OK;
  }
  if (StaysWhereMade()) {
    m_pending = false;
    EndCommand();
    return S_OK;
  }
  if (FAILED(hr = TakeRange())) return hr;
  SetPrompt(m_prompt);
  m_pending = false;
  m_following = true;
  return S_OK;
}

bool HfPlcCmd::StaysWhereMade() {
  com::Ref<IVexRelatedTransform> transform = COM_QUERY_AS(IVexRelatedTransform, m_pFrame);
  tagVexFramePlacement placement{};
  if (!transform || FAILED(transform->GetFramePlacement(&placement))) return false;
  int coincident = 0;
  KalPrefsReferenceFiles().IsCoincidentLocationSet(&coincident);
  return !(placement.flags & kVexPlaceFromFile) && coincident;
}

HRESULT HfPlcCmd::TakeRange() {
  HRESULT hr = m_pFrame->GetRange(&m_range, nullptr);
  if (FAILED(hr)) return Report(hr);
  m_centre = {(m_range.low.x + m_range.high.x) / 2, (m_range.low.y + m_range.high.y) / 2,
              (m_range.low.z + m_range.high.z) / 2};
  m_width = m_range.high.x - m_range.low.x;
  m_height = m_range.high.y - m_range.low.y;
  return S_OK;
}

void HfPlcCmd::EndCommand() {
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
}

// ---- The rubber band ------------------------------------------------------------------------

void HfPlcCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (!m_following || !m_pView) return;
  DCToModel(point, &m_pointer);
  ShowDynamics(false);
  DrawDynamicLists();
}

HRESULT HfPlcCmd::ShowDynamics(bool erase) {
  if (erase || !m_following) return m_dynamics.ClearElements(m_pView, 1);
  tagGPosition2d low{m_pointer.x - m_width / 2, m_pointer.y - m_height / 2};
  tagGPosition2d high{m_pointer.x + m_width / 2, m_pointer.y + m_height / 2};
  // A frame without width or height still shows a box the tolerance wide.
  const double tolerance = NumZeroTolerance();
  if (high.x - low.x < tolerance) high.x += tolerance;
  if (high.y - low.y < tolerance) high.y += tolerance;
  tagGCurve2d curve{};
  int status = 0;
  G2dRectFromCorners(&curve.rect, &low, &high, &status);
  if (status) return Report(E_FAIL);
  const unsigned char kind = G2D_KIND_RECT;
  int style = 0, weight = 0;
  COLORREF colour = m_crElement;
  return m_dynamics.DisplayElements(m_pView, 1, &curve, &kind, 1, &style, &weight, &colour);
}

// ---- Placement ------------------------------------------------------------------------------

void HfPlcCmd::OnLButtonUp(UINT /*flags*/, CPoint point) {
  if (!m_pView) {
    Report(E_POINTER);
    return;
  }
  if (!m_following) return;
  tagGPosition2d click{};
  DCToModel(point, &click);
  ShowDynamics(true);
  if (SUCCEEDED(Place(click))) {
    EndUndoRecording(0);
    BeginUndoRecording(kUndoText, 0);
  }
  m_following = false;
  EndCommand();
}

HRESULT HfPlcCmd::Place(const tagGPosition2d& click) {
  com::Ref<IVexFrame> frame = COM_QUERY_AS(IVexFrame, m_pFrame);
  if (!frame) return TransformToClick(click);
  double ox = 0, oy = 0;
  HRESULT hr = frame->GetOriginOffset(&ox, &oy);
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = MarkGraphicModified(m_pFrame, IID_IVexGraphic))) return Report(hr);
  if (FAILED(hr = frame->Move(click.x - m_width / 2 + ox, click.y - m_height / 2 + oy))) return Report(hr);
  return S_OK;
}

// A frame that is no IVexFrame is turned by the symbol placement rotation about its centre,
// which goes to the click.
HRESULT HfPlcCmd::TransformToClick(const tagGPosition2d& click) {
  tagGBox range{};
  HRESULT hr = m_pFrame->GetRange(&range, nullptr);
  if (FAILED(hr)) return Report(hr);
  double angle = 0.0;
  KalPrefsSymbolUsr().GetRotation(&angle);
  const tagGPosition centre{(range.low.x + range.high.x) / 2, (range.low.y + range.high.y) / 2, 0};
  tagGTransform3d toOrigin = NumMatrix3dFromRotation(NumMatrix3x3FromVectors({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  toOrigin.m[3][0] = -centre.x, toOrigin.m[3][1] = -centre.y;
  const double c = std::cos(angle), s = std::sin(angle);
  tagGTransform3d turn = NumMatrix3dFromRotation(NumMatrix3x3FromVectors({c, s, 0}, {-s, c, 0}, {0, 0, 1}));
  turn.m[3][0] = click.x, turn.m[3][1] = click.y;
  const tagGTransform3d whole = NumMatrix3dMultiply(toOrigin, turn);
  com::Ref<IVexOleFrame> ole = COM_QUERY_AS(IVexOleFrame, m_pFrame);
  if (!ole) return Report(E_NOINTERFACE);
  if (FAILED(hr = EngNotifyModify(m_pFrame, IID_IVexOleFrame))) return Report(hr);
  if (FAILED(hr = ole->TransformFrame(&whole))) return Report(hr);
  RunActionAtInsertion(m_pFrame);
  return S_OK;
}

void HfPlcCmd::OnRButtonUp(UINT /*flags*/, CPoint /*point*/) {
  ShowDynamics(true);
  m_following = false;
  if (m_pFrame) {
    HRESULT hr = DeleteGraphic(m_pFrame);
    if (FAILED(hr)) Report(hr);
    ReleaseAndClear(m_pFrame);
  }
  m_pending = true;  // nothing of the run stays: the step closes as nothing done
  EndCommand();
}

// ---- The placement protocol: nothing of it runs, the handlers above do the work -------------

HRESULT HfPlcCmd::OnIdle(LONG count) { return KalPlace::OnIdle(count); }
HRESULT HfPlcCmd::InitState() { return KalPlace::InitState(); }
HRESULT HfPlcCmd::SetState() { return S_OK; }
int HfPlcCmd::ReadyForCommit() { return 0; }
int HfPlcCmd::ReadyForDynamics() { return 0; }
HRESULT HfPlcCmd::CommitToDataBase() { return S_OK; }
HRESULT HfPlcCmd::CreateElement() { return S_OK; }
HRESULT HfPlcCmd::BuildGeometry() { return S_OK; }
HRESULT HfPlcCmd::Evaluate() { return S_OK; }

HRESULT HfPlcCmd::ElementCleanup() {
  ShowDynamics(true);
  if (!m_pTempElement) return S_OK;
  EngDeleteObject(m_pTempElement);
  ReleaseAndClear(m_pTempElement);
  return Calculate();
}

HRESULT HfPlcCmd::ConstraintCleanup() { return S_OK; }
