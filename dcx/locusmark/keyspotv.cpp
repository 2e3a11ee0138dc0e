// The drafting machine's typed values, locks and buttons, and the operations the
// accelerator command calls on the running machine.
#include <cmath>

#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "keyspot.h"
#include "locusmarkids.h"
#include "verbframe/vexdialogbar.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

// OnValueEntered relies on these four ids being the whole set: its switch treats what is left
// after three cases as the Y lock, so a new field here needs its own case there.
bool IsMainField(UINT id) {
  return id == IDC_KEYSPOT_STEP || id == IDC_KEYSPOT_ROTATION || id == IDC_KEYSPOT_XLOCK || id == IDC_KEYSPOT_YLOCK;
}

}  // namespace

LRESULT VexKeyspotCmd::OnValueEntered(WPARAM wParam, LPARAM) {
  const auto field = static_cast<UINT>(wParam);
  // The target needs both coordinates, so both fields are read whichever was typed; the point is
  // stored and not pushed to the auxiliary service.
  if (field == IDC_TARGET_X || field == IDC_TARGET_Y) {
    tagGPosition2d target{};
    if (!m_pTargetRibbon) return 0;
    m_pTargetRibbon->GetDoubleValue(IDC_TARGET_X, &target.x);
    m_pTargetRibbon->GetDoubleValue(IDC_TARGET_Y, &target.y);
    if (HRESULT hr = m_precision.SetTargetPoint(target); FAILED(hr)) Report(hr);
    return 0;
  }
  if (!IsMainField(field) || !m_pMainRibbon) return 0;
  double step = 0, rotation = 0, xLock = 0, yLock = 0;
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_STEP, &step);
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_ROTATION, &rotation);
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_XLOCK, &xLock);
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_YLOCK, &yLock);
  HRESULT hr = S_OK;
  switch (field) {
    case IDC_KEYSPOT_STEP:
      // A step of 0 is refused with a beep and the stored step goes back into the field. A
      // negative one loses its sign, so -0.5 is shown and stored as 0.5. Assigning inside the call
      // also carries the corrected value to the push below.
      if (step == 0.0) {
        MessageBeep(0xFFFFFFFF);
        if (FAILED(hr = m_precision.GetStepValue(&step))) return Report(hr), 0;
        m_pMainRibbon->SetDoubleValue(IDC_KEYSPOT_STEP, step, FALSE);
        break;
      }
      if (step < 0) m_pMainRibbon->SetDoubleValue(IDC_KEYSPOT_STEP, step = std::fabs(step), FALSE);
      if (FAILED(hr = m_precision.SetStepValue(step))) return Report(hr), 0;
      break;
    case IDC_KEYSPOT_ROTATION:
      if (FAILED(hr = m_precision.SetRotation(rotation))) return Report(hr), 0;
      break;
    case IDC_KEYSPOT_XLOCK:
      m_bXLocked = true;
      if (xLock < 0) m_pMainRibbon->SetDoubleValue(IDC_KEYSPOT_XLOCK, xLock = std::fabs(xLock), FALSE);
      if (FAILED(hr = m_precision.SetXLockValue(xLock, 1))) return Report(hr), 0;
      break;
    default:
      m_bYLocked = true;
      if (yLock < 0) m_pMainRibbon->SetDoubleValue(IDC_KEYSPOT_YLOCK, yLock = std::fabs(yLock), FALSE);
      if (FAILED(hr = m_precision.SetYLockValue(yLock, 1))) return Report(hr), 0;
      break;
  }
  // An open lock goes out as 0, whatever its field read: with X locked at 2 and Y open, the call
  // gets 2 and 0.
  PushParameters(rotation, step, m_bXLocked ? xLock : 0.0, m_bYLocked ? yLock : 0.0);
  return 0;
}

HRESULT VexKeyspotCmd::PushParameters(double rotation, double step, double xLock, double yLock) {
  com::Ref<IVexAuxiliaryService> service;
  // The service is optional: without it the preferences alone carry the values, and this is no
  // failure.
  if (FAILED(EngGetApplication(IID_IVexAuxiliaryService, service.put_void())) || !service) return S_OK;
  HRESULT hr = service->SetParameters(rotation, step, xLock, yLock);
  return FAILED(hr) ? Report(hr) : S_OK;
}

// Unlocking the step puts the stored step back into its field; unlocking a lock distance releases
// that lock. Other fields, the rotation among them, are left alone.
LRESULT VexKeyspotCmd::OnValueUnlocked(WPARAM wParam, LPARAM) {
  const auto field = static_cast<UINT>(wParam);
  if (!m_pMainRibbon) return 0;
  if (field == IDC_KEYSPOT_STEP) {
    double step = 0;
    if (HRESULT hr = m_precision.GetStepValue(&step); FAILED(hr)) return Report(hr), 0;
    m_pMainRibbon->SetDoubleLockValue(IDC_KEYSPOT_STEP, step, TRUE, TRUE);
  } else if (field == IDC_KEYSPOT_XLOCK || field == IDC_KEYSPOT_YLOCK) {
    ReleaseLock(field == IDC_KEYSPOT_XLOCK);
  }
  return 0;
}

// One lock let go: the flag, the stored lock and the field emptied.
HRESULT VexKeyspotCmd::ReleaseLock(bool x) {
  (x ? m_bXLocked : m_bYLocked) = false;
  HRESULT hr = x ? m_precision.SetXLockValue(0.0, 0) : m_precision.SetYLockValue(0.0, 0);
  if (FAILED(hr)) return Report(hr);
  CWnd* field = m_pMainRibbon ? m_pMainRibbon->GetDlgItem(x ? IDC_KEYSPOT_XLOCK : IDC_KEYSPOT_YLOCK) : nullptr;
  if (!field) return Report(E_OUTOFMEMORY);
  field->SetWindowText(L"");
  return S_OK;
}

HRESULT VexKeyspotCmd::ReleaseLocks() {
  for (bool x : {true, false}) {
    // An open lock is skipped; a failed release ends the loop, so Y can stay locked when X fails.
    if (!(x ? m_bXLocked : m_bYLocked)) continue;
    HRESULT hr = ReleaseLock(x);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Moves the stored target alone; the fields follow when ShowTargetPoint or RefreshUnits runs.
HRESULT VexKeyspotCmd::TargetToEvaluatedPoint() {
  tagGPosition2d evaluated{};
  HRESULT hr = m_precision.GetEvaluatedPoint(&evaluated);
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = m_precision.SetTargetPoint(evaluated))) return Report(hr);
  return S_OK;
}

HRESULT VexKeyspotCmd::ToggleXLock() { return ToggleLock(true); }
HRESULT VexKeyspotCmd::ToggleYLock() { return ToggleLock(false); }

// Off: the lock is let go. On: the lock holds the pointer's distance from the target along
// the machine's axis.
HRESULT VexKeyspotCmd::ToggleLock(bool x) {
  // A reference to the member, so setting it further down locks the axis that was asked for.
  bool& locked = x ? m_bXLocked : m_bYLocked;
  if (locked) return ReleaseLock(x);
  tagGPosition2d evaluated{}, target{};
  double angle = 0, s = 0, c = 1;
  KalPrefsPrecision::X_orient_types orientation{};
  HRESULT hr = m_precision.GetEvaluatedPoint(&evaluated);
  if (SUCCEEDED(hr)) hr = m_precision.GetTargetPoint(&target);
  if (SUCCEEDED(hr)) hr = m_precision.GetAngleInfo(&angle, &s, &c, &orientation);
  if (FAILED(hr)) return Report(hr);
  const double dx = evaluated.x - target.x;
  const double dy = evaluated.y - target.y;
  // The offset is turned into the machine's axes and its sign dropped, so the side of the target
  // is not kept. With dx 3, dy 4, c 0.8 and s 0.6, X gives 2.4 + 2.4 = 4.8 and Y gives 3.2 - 1.8 =
  // 1.4.
  const double distance = x ? std::fabs(dx * c + dy * s) : std::fabs(dy * c - dx * s);
  if (FAILED(hr = x ? m_precision.SetXLockValue(distance, 1) : m_precision.SetYLockValue(distance, 1)))
    return Report(hr);
  if (!m_pMainRibbon || !m_pMainRibbon->GetDlgItem(x ? IDC_KEYSPOT_XLOCK : IDC_KEYSPOT_YLOCK))
    return Report(E_OUTOFMEMORY);
  // The flag is raised after the store took the distance, so a failed store leaves the lock open
  // and the next toggle tries again.
  locked = true;
  m_pMainRibbon->SetDoubleLockValue(x ? IDC_KEYSPOT_XLOCK : IDC_KEYSPOT_YLOCK, distance, TRUE, TRUE);
  return S_OK;
}

void VexKeyspotCmd::OnHideShowButton() {
  m_bShown = !m_bShown;
  m_precision.SetShowState(KalPrefsPrecision::RequestorUser, m_bShown);
  if (!m_pMainRibbon || !m_pMainRibbon->GetDlgItem(IDC_KEYSPOT_HIDESHOW)) {
    Report(E_OUTOFMEMORY);
    return;
  }
  if (!m_bShown) {
    SetButtonDown(m_pMainRibbon.get(), IDC_KEYSPOT_HIDESHOW, false);
    return;
  }
  if (SUCCEEDED(RefreshUnits())) SetButtonDown(m_pMainRibbon.get(), IDC_KEYSPOT_HIDESHOW, true);
}

// m_bShown changes after the store accepts the request, so a failure leaves the flag and the
// button as they were.
HRESULT VexKeyspotCmd::ToggleHideShow() {
  const bool shown = !m_bShown;
  HRESULT hr = m_precision.SetShowState(KalPrefsPrecision::RequestorUser, shown);
  if (FAILED(hr)) return Report(hr);
  m_bShown = shown;
  return SetButtonDown(m_pMainRibbon.get(), IDC_KEYSPOT_HIDESHOW, shown);
}

void VexKeyspotCmd::OnTargetCommandButton() { StartTargetCommand(); }

void VexKeyspotCmd::OnTargetBarButton() {
  VexMainFrame* main = EngGetMainFrame();
  if (!main) {
    Report(E_FAIL);
    return;
  }
  if (!m_pMainRibbon || !m_pMainRibbon->GetDlgItem(IDC_KEYSPOT_TARGETBAR) || !m_pTargetBar) {
    Report(E_OUTOFMEMORY);
    return;
  }
  const bool pressed = TakeClickedButton(IDC_KEYSPOT_TARGETBAR);
  CWnd* holder = m_pTargetBar->GetParentFrame();
  // Floating means the bar's parent frame is not the main frame. Then the button shows both the
  // holder and the bar, but hides just the holder; docked, the bar itself is shown or hidden, and
  // the layout pass at the end gives it room or takes it back.
  const bool floating = holder && holder->GetSafeHwnd() != main->GetSafeHwnd();
  if (floating) holder->ShowWindow(pressed ? SW_SHOW : SW_HIDE);
  if (pressed || !floating) m_pTargetBar->ShowWindow(pressed ? SW_SHOW : SW_HIDE);
  if (floating && pressed) m_pTargetBar->RecalcFloatingLayout();
  main->RecalcLayout(TRUE);
}

void VexKeyspotCmd::OnTargetToOrigin() {
  if (!m_pTargetRibbon) return;
  tagGPosition2d origin{};
  // The origin is taken from the fields, not from the stored target. It goes to the preferences
  // first, and a failure there keeps it from the service too.
  m_pTargetRibbon->GetDoubleValue(IDC_TARGET_X, &origin.x);
  m_pTargetRibbon->GetDoubleValue(IDC_TARGET_Y, &origin.y);
  if (HRESULT hr = m_precision.SetOriginPoint(origin); FAILED(hr)) {
    Report(hr);
    return;
  }
  com::Ref<IVexAuxiliaryService> service;
  if (FAILED(EngGetApplication(IID_IVexAuxiliaryService, service.put_void())) || !service) return;
  if (HRESULT hr = service->SetOrigin(origin.x, origin.y); FAILED(hr)) Report(hr);
}

void VexKeyspotCmd::OnOriginToTarget() {
  tagGPosition2d origin{};
  HRESULT hr = m_precision.GetOriginPoint(&origin);
  if (SUCCEEDED(hr)) hr = m_precision.SetTargetPoint(origin);
  if (FAILED(hr)) {
    Report(hr);
    return;
  }
  // Storing does not need the bar, so a missing target ribbon just skips the display.
  if (!m_pTargetRibbon) return;
  m_pTargetRibbon->SetDoubleValue(IDC_TARGET_X, origin.x, FALSE);
  m_pTargetRibbon->SetDoubleValue(IDC_TARGET_Y, origin.y, FALSE);
}

// A right click drops the locks and leaves the target where it is.
void VexKeyspotCmd::OnRButtonUp(UINT, CPoint) { ReleaseLocks(); }

// A point was placed: the target may follow it, and the locks, which hold for one point,
// are let go.
void VexKeyspotCmd::OnLButtonUp(UINT, CPoint) {
  if (!m_pMainRibbon || !m_pMainRibbon->GetDlgItem(IDC_KEYSPOT_CLICKTARGET)) {
    Report(E_OUTOFMEMORY);
    return;
  }
  if (IsButtonDown(m_pMainRibbon.get(), IDC_KEYSPOT_CLICKTARGET)) {
    // While the target command runs, this click does not move the target to the evaluated point;
    // the stored target is just shown. The flag is cleared below, so the next click moves the
    // target again.
    if (!m_bTargetCmdRunning && FAILED(TargetToEvaluatedPoint())) return;
    if (FAILED(ShowTargetPoint())) return;
  }
  m_bTargetCmdRunning = false;
  ReleaseLocks();
}

HRESULT VexKeyspotCmd::ShowTargetPoint() {
  tagGPosition2d target{};
  HRESULT hr = m_precision.GetTargetPoint(&target);
  if (FAILED(hr)) return Report(hr);
  if (m_pTargetRibbon) {
    m_pTargetRibbon->SetDoubleValue(IDC_TARGET_X, target.x, FALSE);
    m_pTargetRibbon->SetDoubleValue(IDC_TARGET_Y, target.y, FALSE);
  }
  return S_OK;
}
