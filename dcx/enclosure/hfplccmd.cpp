/*
 * Places one new frame. InsertFrame runs the dialog and either leaves the frame where it was made
 * or sets m_following, which turns on the pointer handling. While that flag is set, a mouse move
 * redraws a box of the frame's size around m_pointer and a left click hands the point to Place. A
 * right click drops the frame, and both clicks clear the flag.
 */
#include "hfplccmd.h"

#include <cmath>

#include "cmdframe/kalframeplacecmd.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/frame_interfaces.h"
#include "insobj.h"
#include "numerics/numerics.h"
#include "prefkeeper/prefsplacement.h"
#include "symbol/symbol.h"

IMPLEMENT_KAL_COMMAND_CMDINIT(HfPlcCmd, KalPlace, CLSID_HfPlcCmd, kPlaceFrameProgId)

BEGIN_MESSAGE_MAP(HfPlcCmd, KalPlace)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

HfPlcCmd::~HfPlcCmd() = default;

HRESULT HfPlcCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalFramePlaceCommand::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  const UINT prompt = IDS_PLACE_FRAME_PROMPT;
  LoadPrompts(1, &prompt, &m_prompt);
  return S_OK;
}

// Whatever the wake-up did, the document is recalculated before its step may close.
void HfPlcCmd::SettleWake(bool /*ending*/) {
  // A failed recalculation is reported but has no way to change the wake-up's own result.
  if (HRESULT calculated = Calculate(); FAILED(calculated)) Report(calculated);
}

HRESULT HfPlcCmd::InsertFrame() {
  HRESULT hr = RunInsertObjectDialog(ViewWindow(), m_pDocument, m_pView, IID_IVexGraphic, m_frame.put_void());
  if (FAILED(hr)) {
    // Reported where it failed; with no frame to place the command ends, and a frame made
    // before the failure goes with the step.
    m_frame.reset();
    KeepNothing();
    EndCommand();
    return S_OK;
  }
  // The 1 is a success code, so the FAILED test above lets it through; it is handled here by
  // dropping the frame without following the pointer.
  if (hr == 1) {
    DropFrame();
    return S_OK;
  }
  if (StaysWhereMade()) {
    KeepFrame();
    EndCommand();
    return S_OK;
  }
  // If the range cannot be taken, m_following stays false, so no box is drawn and a left click
  // places nothing.
  if (FAILED(hr = TakeRange())) return hr;
  SetPrompt(m_prompt);
  KeepFrame();
  m_following = true;
  return S_OK;
}

// True only when the placement can be read, the frame was not made from a file and the preference
// is on. A failed query counts as no, and the frame then follows the pointer.
bool HfPlcCmd::StaysWhereMade() {
  com::Ref<IVexRelatedTransform> transform = COM_QUERY_AS(IVexRelatedTransform, m_frame.get());
  tagVexFramePlacement placement{};
  if (!transform || FAILED(transform->GetFramePlacement(&placement))) return false;
  int coincident = 0;
  KalPrefsReferenceFiles().IsCoincidentLocationSet(&coincident);
  return !(placement.flags & kVexPlaceFromFile) && coincident;
}

// ---- The rubber band ------------------------------------------------------------------------

void HfPlcCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (!m_following || !m_pView) return;
  DCToModel(point, &m_pointer);
  ShowDynamics(false);
  DrawDynamicLists();
}

HRESULT HfPlcCmd::ShowDynamics(bool erase) {
  if (erase || !m_following) return ClearDynamics();
  tagGPosition2d low{m_pointer.x - m_width / 2, m_pointer.y - m_height / 2};
  tagGPosition2d high{m_pointer.x + m_width / 2, m_pointer.y + m_height / 2};
  // A frame without width or height still shows a box the tolerance wide.
  const double tolerance = NumZeroTolerance();
  // A width of 0 at x 5 gives low and high both 5; high then moves up by the tolerance.
  if (high.x - low.x < tolerance) high.x += tolerance;
  if (high.y - low.y < tolerance) high.y += tolerance;
  return ShowBox(low, high);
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
  // The box is taken off the view before the frame itself moves.
  ShowDynamics(true);
  // Only a successful placement is kept, but the command ends after the click in either case.
  if (SUCCEEDED(Place(click))) KeepPlacement();
  m_following = false;
  EndCommand();
}

HRESULT HfPlcCmd::Place(const tagGPosition2d& click) {
  com::Ref<IVexFrame> frame = COM_QUERY_AS(IVexFrame, m_frame.get());
  if (!frame) return TransformToClick(click);
  double ox = 0, oy = 0;
  HRESULT hr = frame->GetOriginOffset(&ox, &oy);
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = MarkGraphicModified(m_frame.get(), IID_IVexGraphic))) return Report(hr);
  // Move takes the frame's origin, which may lie off its corner. With a click at x 10, width 4 and
  // ox 1, the corner belongs at 8 and the origin goes to 10 - 2 + 1 = 9.
  if (FAILED(hr = frame->Move(click.x - m_width / 2 + ox, click.y - m_height / 2 + oy))) return Report(hr);
  return S_OK;
}

// A frame that is no IVexFrame is turned by the symbol placement rotation about its centre,
// which goes to the click.
HRESULT HfPlcCmd::TransformToClick(const tagGPosition2d& click) {
  tagGBox range{};
  HRESULT hr = m_frame->GetRange(&range, nullptr);
  if (FAILED(hr)) return Report(hr);
  double angle = 0.0;
  KalPrefsSymbolUsr().GetRotation(&angle);
  const tagGPosition centre{(range.low.x + range.high.x) / 2, (range.low.y + range.high.y) / 2, 0};
  tagGTransform3d toOrigin = NumMatrix3dFromRotation(NumMatrix3x3FromVectors({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  toOrigin.m[3][0] = -centre.x, toOrigin.m[3][1] = -centre.y;
  const double c = std::cos(angle), s = std::sin(angle);
  tagGTransform3d turn = NumMatrix3dFromRotation(NumMatrix3x3FromVectors({c, s, 0}, {-s, c, 0}, {0, 0, 1}));
  turn.m[3][0] = click.x, turn.m[3][1] = click.y;
  // The shift to the origin comes first, then the turn and the shift to the click. The centre
  // therefore lands on the click at any angle: with centre (2, 1), click (10, 5) and a quarter
  // turn, the point (3, 1) goes to (10, 6).
  const tagGTransform3d whole = NumMatrix3dMultiply(toOrigin, turn);
  com::Ref<IVexOleFrame> ole = COM_QUERY_AS(IVexOleFrame, m_frame.get());
  if (!ole) return Report(E_NOINTERFACE);
  if (FAILED(hr = EngNotifyModify(m_frame.get(), IID_IVexOleFrame))) return Report(hr);
  if (FAILED(hr = ole->TransformFrame(&whole))) return Report(hr);
  RunActionAtInsertion(m_frame.get());
  return S_OK;
}

void HfPlcCmd::OnRButtonUp(UINT /*flags*/, CPoint /*point*/) {
  ShowDynamics(true);
  m_following = false;
  DropFrame();  // nothing of the run stays: the step closes as nothing done
}
