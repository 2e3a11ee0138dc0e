/*
 * Runs the command that fills the closed region around a clicked point. Init builds the ribbon and
 * the pattern part, WakeUp and Sleep switch that part on and off and open and close the undo
 * group, and a style change makes it follow the new pattern type. Each release of the left button
 * searches for the region, creates the fill and records an undo step.
 */
#include "kalfillcmd.h"

#include <cstdint>

#include "drawcore/document_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "findbound.h"
#include "kalmeasure.h"
#include "picturex/boundary.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "surveyorids.h"
#include "style/style.h"
#include "verbframe/kalribbon.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(KalFillCmd, KalMsgTarget, CLSID_KalFillCmd, kFillProgId)

BEGIN_MESSAGE_MAP(KalFillCmd, KalMsgTarget)
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_VEX_FILLSTYLE_CHANGED, OnFillStyleChanged)
END_MESSAGE_MAP()

KalFillCmd::~KalFillCmd() = default;



HRESULT KalFillCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return Report(hr);
  const UINT prompt = IDS_AREA_PROMPT;
  if (FAILED(hr = LoadPrompts(1, &prompt, &m_prompt))) return Report(hr);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  KalRibbon* ribbon = MakeStandardRibbon(IDD_BOUNDARY_RIBBON);
  if (!ribbon->IsBuilt() || FAILED(m_patterns.Create(m_pDocument, this, resources))) return Report(E_FAIL);
  if (HWND button = ::GetDlgItem(ribbon->GetSafeHwnd(), IDC_UPDATE_BOUNDARY)) ::EnableWindow(button, FALSE);
  return SetPrompt(m_prompt);
}

// The preferences are read anew on each call, so a changed setting shows at the next wake-up or
// click. The initial values stand in case a preference is not delivered.
UINT KalFillCmd::CommandCursor() const {
  int zone = 4;
  COLORREF background = RGB(255, 255, 255);
  KalPrefsTessel().GetToleranceZone(&zone);
  KalPrefsColor().GetColor(0, &background);
  return KalMeasure::LocateCursor(zone, background);
}

HRESULT KalFillCmd::WakeUp(LONG flags) {
  HRESULT hr = WakeUpInUndoGroup(flags);
  if (FAILED(hr)) return hr;
  SetCustomCursor(CommandCursor());
  LONG type = 0;
  if (FAILED(hr = ReadPatternType(&type))) Report(hr);
  // The current pattern part is put to sleep before Follow may change which one is current;
  // otherwise the old one would stay awake.
  m_patterns.SleepCurrent();
  m_patterns.Follow(type);
  if (flags & (kVexFinalSleep | 2)) m_patterns.WakeCurrent();
  return SetPrompt(m_prompt);
}

HRESULT KalFillCmd::Sleep(LONG flags) {
  if (flags & (kVexFinalSleep | 2)) m_patterns.SleepCurrent();
  if (flags & kVexFinalSleep) m_patterns.Destroy();
  return SleepClosingUndoGroup(flags);
}

// With no active style the answer is S_FALSE and type 0: WakeUp goes on with that 0, while
// OnFillStyleChanged leaves the pattern part as it is.
HRESULT KalFillCmd::ReadPatternType(LONG* type) {
  *type = 0;
  com::Ref<IUnknown> style;
  HRESULT hr = HGetActiveFillStyle(m_pDocument, style.put());
  if (hr == STY_E_NO_ACTIVE_STYLE) return S_FALSE;
  if (FAILED(hr)) return hr;
  return HGetPatternStyleType(style.get(), type);
}

LRESULT KalFillCmd::OnFillStyleChanged(WPARAM, LPARAM) {
  LONG type = 0;
  HRESULT hr = ReadPatternType(&type);
  if (FAILED(hr)) return Report(hr);
  if (hr != S_OK) return hr;
  m_patterns.Follow(type);
  if (KalRibbon* ribbon = StandardRibbon()) ribbon->UpdateButtons();
  return hr;
}

void KalFillCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (FillAt(POINT{point.x, point.y}) == S_FALSE) MessageBeep(0xFFFFFFFF);
  // FillAt sets the wait cursor and can return at several points, so the command's cursor is
  // restored here for every outcome.
  SetCustomCursor(CommandCursor());
  SetPrompt(m_prompt);
}

HRESULT KalFillCmd::FillAt(POINT device) {
  // IDC_WAIT is a resource number packed into a pointer; the casts take the number out again.
  SetCustomCursor(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(IDC_WAIT)));
  BoundaryResult region{};
  VexArray<BoundaryMember> members;
  HRESULT hr = FindBoundaryFromPoint(m_pView, device.x, device.y, &region, &members);
  if (hr != S_OK) return hr;
  com::Ref<IVexGraphicContainer> container;
  com::Ref<IUnknown> fill;
  if (FAILED(hr = m_pView->GetContainer(IID_IVexGraphicContainer, container.put_void()))) Report(hr);
  else if (FAILED(hr = PixCreateBoundaryFill(container.get(), &region, 0, &members, fill.put(), 0))) Report(hr);
  // Runs whether or not the fill was created, since the region and the element references belong
  // to this method either way.
  ReleaseBoundaryResult(&region, &members);
  if (FAILED(hr)) return hr;
  // The fill already exists here, so a failure is reported but the undo step is still recorded.
  if (FAILED(hr = Calculate())) Report(hr);
  if (FAILED(hr = RecordUndoStep())) return Report(hr);
  return S_OK;
}
