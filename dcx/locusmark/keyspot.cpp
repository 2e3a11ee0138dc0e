/*
 * Runs the life of the machine: WakeUp builds the bars, takes the view, loads the starting values
 * and registers the instance as running, and Sleep takes this down again. WindowProc normally lets
 * the base class treat a message first, then HandleTransition follows document, view and
 * environment changes. The precision preferences hold rotation, step, locks and target, while the
 * ribbon fields show them; m_bXLocked, m_bYLocked and m_bShown mirror part of that state. The main
 * bar is rebuilt on every wake-up, but the target bar outlives a sleep that is not final.
 */
#include "keyspot.h"

#include <cstring>

#include "basekit/cocreate.h"
#include "basekit/units.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "control/vexbutton.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "keyspotbar.h"
#include "keyspotmsgs.h"
#include "locusmarkids.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

IMPLEMENT_KAL_COMMAND(VexKeyspotCmd, VexPermRibbonMsgTrg, CLSID_VexKeyspotCmd, kMachineProgId)

BEGIN_MESSAGE_MAP(VexKeyspotCmd, VexPermRibbonMsgTrg)
  ON_BN_CLICKED(IDC_KEYSPOT_HIDESHOW, OnHideShowButton)
  ON_BN_CLICKED(IDC_KEYSPOT_TARGETCMD, OnTargetCommandButton)
  ON_BN_CLICKED(IDC_KEYSPOT_TARGETBAR, OnTargetBarButton)
  ON_BN_CLICKED(IDC_TARGET_TOORIGIN, OnTargetToOrigin)
  ON_BN_CLICKED(IDC_KEYSPOT_ORIGINTOTARGET, OnOriginToTarget)
  ON_BN_CLICKED(IDC_KEYSPOT_CLICKTARGET, OnClickTargetButton)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// Bar styles: aligned on top with a bottom border; the target bar with fly-by and tips.
constexpr UINT kMainBarStyle = 0x2800;
constexpr UINT kTargetBarStyle = 0x2830;
constexpr double kStepWithoutUnit = 0.0254;

void RecalcMainFrame() {
  if (VexMainFrame* frame = EngGetMainFrame()) frame->RecalcLayout(TRUE);
}

}  // namespace

VexKeyspotCmd::~VexKeyspotCmd() {
  StopRunning();
  DestroyMainBar();
  DestroyTargetBar();
  ReleaseAndClear(m_pMachineView);
}

HRESULT VexKeyspotCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  return VexPermRibbonMsgTrg::Init(document, view, arguments);
}

// The frame the bars live in: the host's window in host-window mode, else the engine's
// own main frame.
CWnd* VexKeyspotCmd::HostFrame() const {
  if (HWND host = CtlGetHostWindow()) return CWnd::FromHandle(host);
  return EngGetMainFrame();
}

// The steps depend on their order: InitializeValues and Restart write into the main ribbon that
// BuildBars makes, and a failed step returns before BecomeRunning registers the machine.
HRESULT VexKeyspotCmd::WakeUp(LONG flags) {
  HRESULT hr = VexPermRibbonMsgTrg::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  hr = BuildBars();
  if (FAILED(hr)) return hr;
  if (FAILED(hr = AcquireView(m_pView))) return hr;
  if (FAILED(hr = InitializeValues())) return hr;
  if (FAILED(hr = Restart())) return hr;
  BecomeRunning();
  return S_OK;
}

// The main bar is made afresh on each call, the target bar when its ribbon is missing, as after a
// final sleep. A target bar that cannot be made does not fail the wake-up; RefreshUnits and the
// other users of its fields then skip them.
HRESULT VexKeyspotCmd::BuildBars() {
  CWnd* frame = HostFrame();
  if (!frame) return Report(E_FAIL);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  BuildMainBar(frame, resources);
  if (!m_pMainBar) return Report(E_FAIL);
  if (!m_pTargetRibbon) BuildTargetBar(frame, resources);
  if (m_pMainRibbon) m_pMainRibbon->WakeUp(kVexWakeAgain);
  return S_OK;
}

HRESULT VexKeyspotCmd::BuildMainBar(CWnd* frame, HINSTANCE resources) {
  DestroyMainBar();
  auto* bar = new KeyspotDialogBar(this);
  if (!CreateOwnBar(*bar, frame, IDD_KEYSPOT_BAR, kMainBarStyle, CtlGetFreeBarId(frame->GetSafeHwnd()),
                    IDS_KEYSPOT_TITLE, resources)) {
    // The bar has not reached a member yet, so it is deleted here; m_pMainBar is still null after
    // DestroyMainBar, which BuildBars takes as the failure.
    delete bar;
    return Report(E_FAIL);
  }
  m_pMainBar = bar;
  m_pMainRibbon =
      afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(m_pDocument, this, IDD_KEYSPOT_RIBBON, resources, bar));
  m_pMainRibbon->AddEditField(IDC_KEYSPOT_ROTATION, UOM_TYPE_ANGLE);
  for (UINT id : {IDC_KEYSPOT_STEP, IDC_KEYSPOT_XLOCK, IDC_KEYSPOT_YLOCK}) m_pMainRibbon->AddEditField(id);
  return S_OK;
}

HRESULT VexKeyspotCmd::BuildTargetBar(CWnd* frame, HINSTANCE resources) {
  RECT ribbon{};
  if (m_pMainRibbon && m_pMainRibbon->IsBuilt()) m_pMainRibbon->GetWindowRect(&ribbon);
  // The target bar starts 70 pixels below the main ribbon's top as a 30 by 30 rectangle: a ribbon
  // at left 200, top 100 gives (200, 170) to (230, 200). Without a built ribbon the source
  // rectangle stays zero and the result is (0, 70) to (30, 100).
  RECT docked{ribbon.left, ribbon.top + 70, ribbon.left + 30, ribbon.top + 100};
  auto* bar = new VexDialogBar;
  if (!CreateOwnBar(*bar, frame, IDD_TARGET_BAR, kTargetBarStyle, CtlGetFreeBarId(frame->GetSafeHwnd()),
                    IDS_TARGET_BAR_TITLE, resources, &docked, false)) {
    delete bar;
    return Report(E_FAIL);
  }
  m_pTargetBar = bar;
  m_pTargetRibbon =
      afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(m_pDocument, this, IDD_TARGET_RIBBON, resources, bar));
  m_pTargetRibbon->AddEditField(IDC_TARGET_X);
  m_pTargetRibbon->AddEditField(IDC_TARGET_Y);
  m_pTargetRibbon->WakeUp(kVexWakeAgain);
  m_pTargetRibbon->SetDoubleValue(IDC_TARGET_X, 0.0, FALSE);
  m_pTargetRibbon->SetDoubleValue(IDC_TARGET_Y, 0.0, FALSE);
  return S_OK;
}

// The values every wake-up starts from: the stored rotation shown locked, the step reset
// to one display unit, both locks off, the two-state buttons made so.
HRESULT VexKeyspotCmd::InitializeValues() {
  HRESULT hr = m_precision.SetInstallFlag(1);
  if (FAILED(hr)) return Report(hr);
  double rotation = 0;
  if (FAILED(hr = m_precision.GetRotation(&rotation))) return Report(hr);
  m_pMainRibbon->SetDoubleLockValue(IDC_KEYSPOT_ROTATION, rotation, TRUE, FALSE);
  double step = 0;
  // One display unit is converted to database units, with a fixed value if that fails. This
  // overwrites the stored step, whereas the rotation above is read back from the preferences.
  if (!ConvertUnitToDbu(UOM_TYPE_LENGTH, 1.0, &step)) step = kStepWithoutUnit;
  if (FAILED(hr = m_precision.SetStepValue(step))) return Report(hr);
  m_pMainRibbon->SetDoubleLockValue(IDC_KEYSPOT_STEP, step, TRUE, TRUE);
  // Each lock is cleared in three places that must agree: the flag, the stored value with its
  // second argument 0, and the field's text, which is emptied because a 0 would read as a
  // distance.
  for (bool x : {true, false}) {
    (x ? m_bXLocked : m_bYLocked) = false;
    if (FAILED(hr = x ? m_precision.SetXLockValue(0.0, 0) : m_precision.SetYLockValue(0.0, 0))) return Report(hr);
    if (CWnd* field = m_pMainRibbon->GetDlgItem(x ? IDC_KEYSPOT_XLOCK : IDC_KEYSPOT_YLOCK)) field->SetWindowText(L"");
  }
  // Each button is set to the pressed state it already has, which brings its style and check mark
  // into line without changing the choice.
  for (UINT id : {IDC_KEYSPOT_TARGETBAR, IDC_KEYSPOT_CLICKTARGET, IDC_KEYSPOT_HIDESHOW})
    SetButtonDown(m_pMainRibbon.get(), id, IsButtonDown(m_pMainRibbon.get(), id));
  // A machine that wakes up is shown: the user's request says so as the machine's does.
  m_bShown = true;
  if (FAILED(hr = m_precision.SetShowState(KalPrefsPrecision::RequestorUser, 1))) return Report(hr);
  if (FAILED(hr = m_precision.SetShowState(KalPrefsPrecision::RequestorStart, 1))) return Report(hr);
  return S_OK;
}

// The start request is 0 while the target command is started and 1 again afterwards. That command
// runs if the preferences ask for a new origin at command start; its failure is reported by
// StartTargetCommand itself and does not stop the restart.
HRESULT VexKeyspotCmd::Restart() {
  HRESULT hr = m_precision.SetShowState(KalPrefsPrecision::RequestorStart, 0);
  if (FAILED(hr)) return Report(hr);
  int initialize = 1;
  if (FAILED(hr = m_precision.GetInitializeOriginAtCommandStart(&initialize))) return Report(hr);
  if (initialize) StartTargetCommand();
  m_bShown = true;
  if (FAILED(hr = m_precision.SetShowState(KalPrefsPrecision::RequestorStart, 1))) return Report(hr);
  if (!m_pMainRibbon || !m_pMainRibbon->GetDlgItem(IDC_KEYSPOT_HIDESHOW)) return Report(E_OUTOFMEMORY);
  if (FAILED(hr = RefreshUnits())) return hr;
  return SetButtonDown(m_pMainRibbon.get(), IDC_KEYSPOT_HIDESHOW, true);
}

// The new interface is asked for before the old view is released: an object that is no view is
// reported and the old view stays, while a null object just clears it. Both return S_OK, so a
// transition without a view does not fail. m_pMachineView holds a counted reference, also released
// in Sleep and the destructor.
HRESULT VexKeyspotCmd::AcquireView(IUnknown* object) {
  com::Ref<IVexView> asked;
  if (object) {
    HRESULT hr = object->QueryInterface(IID_IVexView, asked.put_void());
    if (FAILED(hr)) {
      Report(hr);
      return S_OK;
    }
  }
  ReleaseAndClear(m_pMachineView);
  if (asked) asked->QueryInterface(IID_IVexView, reinterpret_cast<void**>(&m_pMachineView));
  return S_OK;
}

// The bar is recognised by its title, loaded from the same IDS_KEYSPOT_TITLE that BuildMainBar
// gives it, so both must keep to one resource. If the main frame has no bar of that title, the
// machine wakes up anew.
HRESULT VexKeyspotCmd::ToggleFromCreator() {
  GUserText title;
  const UINT ids[] = {IDS_KEYSPOT_TITLE};
  LoadPrompts(1, ids, &title);
  VexMainFrame* frame = EngGetMainFrame();
  CControlBar* found = nullptr;
  for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>{}) {
    if (!bar->IsKindOf(RUNTIME_CLASS(VexDialogBar))) continue;
    CString text;
    bar->GetWindowText(text);
    if (std::wcscmp(text, title) == 0) {
      found = bar;
      break;
    }
  }
  if (!found) return WakeUp(kVexWakeAgain);
  bool shown = false;
  if (found->GetStyle() & WS_VISIBLE) {
    m_precision.SetInstallFlag(0);
    m_bShown = false;
    frame->OnBarCheck(found->GetDlgCtrlID());
  } else {
    m_precision.SetInstallFlag(1);
    frame->OnBarCheck(found->GetDlgCtrlID());
    HRESULT hr = Restart();
    if (FAILED(hr)) return Report(hr);
    shown = true;
  }
  if (!m_pMainRibbon || !m_pTargetBar) return S_OK;
  if (!m_pMainRibbon->GetDlgItem(IDC_KEYSPOT_TARGETBAR)) return Report(E_OUTOFMEMORY);
  // The target bar goes away with the main bar without touching its button, whose pressed bit then
  // tells whether to bring it back.
  if (!shown) {
    m_pTargetBar->ShowBar(FALSE);
  } else if (IsButtonDown(m_pMainRibbon.get(), IDC_KEYSPOT_TARGETBAR)) {
    m_pTargetBar->ShowBar(TRUE);
    RecalcMainFrame();
  }
  return S_OK;
}

// Each field takes the display format of its unit type as it is now; the lock distances and
// the target take the step's, so all lengths show alike.
HRESULT VexKeyspotCmd::RefreshUnits() {
  if (!m_pMainRibbon) return Report(E_OUTOFMEMORY);
  // The controls are tested before anything is changed, so a missing one cannot leave half the
  // fields in the new unit.
  for (UINT id : {IDC_KEYSPOT_STEP, IDC_KEYSPOT_ROTATION, IDC_KEYSPOT_XLOCK, IDC_KEYSPOT_YLOCK})
    if (!m_pMainRibbon->GetDlgItem(id)) return Report(E_OUTOFMEMORY);
  if (m_pTargetRibbon && (!m_pTargetRibbon->GetDlgItem(IDC_TARGET_X) || !m_pTargetRibbon->GetDlgItem(IDC_TARGET_Y)))
    return Report(E_OUTOFMEMORY);
  // The numbers are taken before the unit types and formats change and written back afterwards, so
  // the display changes and the values do not. The target comes from the preferences instead,
  // since TargetToEvaluatedPoint can move it without filling the fields.
  double step = 0, rotation = 0, xLock = 0, yLock = 0;
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_STEP, &step);
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_ROTATION, &rotation);
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_XLOCK, &xLock);
  m_pMainRibbon->GetDoubleValue(IDC_KEYSPOT_YLOCK, &yLock);
  tagGPosition2d target{};
  HRESULT hr = m_precision.GetTargetPoint(&target);
  if (FAILED(hr)) return Report(hr);
  const int angleType = m_pMainRibbon->FieldUnitType(IDC_KEYSPOT_ROTATION);
  const int lengthType = m_pMainRibbon->FieldUnitType(IDC_KEYSPOT_STEP);
  tagUomFormat angleFormat, lengthFormat;
  GetDefaultUnitFormat(angleType, &angleFormat);
  GetDefaultUnitFormat(lengthType, &lengthFormat);
  auto take = [&](VexRibbon* ribbon, UINT id, int type, const tagUomFormat& format) {
    ribbon->SetFieldUnitType(id, type);
    ribbon->SetFieldFormat(id, format);
  };
  take(m_pMainRibbon.get(), IDC_KEYSPOT_ROTATION, angleType, angleFormat);
  for (UINT id : {IDC_KEYSPOT_STEP, IDC_KEYSPOT_XLOCK, IDC_KEYSPOT_YLOCK})
    take(m_pMainRibbon.get(), id, lengthType, lengthFormat);
  if (m_pTargetRibbon)
    for (UINT id : {IDC_TARGET_X, IDC_TARGET_Y}) take(m_pTargetRibbon.get(), id, lengthType, lengthFormat);
  m_pMainRibbon->SetDoubleLockValue(IDC_KEYSPOT_STEP, step, TRUE, FALSE);
  m_pMainRibbon->SetDoubleLockValue(IDC_KEYSPOT_ROTATION, rotation, TRUE, FALSE);
  // An open lock's field is empty and must stay so; writing its number back would show a distance
  // for a lock that is off.
  if (m_bXLocked) m_pMainRibbon->SetDoubleLockValue(IDC_KEYSPOT_XLOCK, xLock, TRUE, FALSE);
  if (m_bYLocked) m_pMainRibbon->SetDoubleLockValue(IDC_KEYSPOT_YLOCK, yLock, TRUE, FALSE);
  if (m_pTargetRibbon) {
    m_pTargetRibbon->SetDoubleValue(IDC_TARGET_X, target.x, FALSE);
    m_pTargetRibbon->SetDoubleValue(IDC_TARGET_Y, target.y, FALSE);
  }
  return S_OK;
}

// Called by the main bar at idle. The controls listed below are enabled when the view has a
// container and no target command is running; E_FAIL from GetContainer counts as a view without
// one, not as an error.
void VexKeyspotCmd::UpdateControls() {
  if (!m_pMainRibbon) return;
  com::Ref<IUnknown> container;
  bool enable = false;
  if (m_pMachineView && !m_bTargetCmdRunning) {
    HRESULT hr = m_pMachineView->GetContainer(IID_IUnknown, container.put_void());
    if (FAILED(hr) && hr != E_FAIL) {
      Report(hr);
      return;
    }
    enable = container.get() != nullptr;
  }
  for (UINT id : {IDC_KEYSPOT_HIDESHOW, IDC_KEYSPOT_TARGETCMD, IDC_KEYSPOT_ROTATION, IDC_KEYSPOT_STEP,
                  IDC_KEYSPOT_XLOCK, IDC_KEYSPOT_YLOCK}) {
    CWnd* control = m_pMainRibbon->GetDlgItem(id);
    if (!control) {
      Report(E_OUTOFMEMORY);
      return;
    }
    control->EnableWindow(enable);
  }
  if (m_pTargetRibbon)
    if (CWnd* button = m_pMainRibbon->GetDlgItem(IDC_KEYSPOT_TARGETBAR))
      button->SendMessage(BM_SETCHECK, m_pTargetBar && m_pTargetBar->IsBarShown() ? BST_CHECKED : BST_UNCHECKED);
}

HRESULT VexKeyspotCmd::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT* result) {
  // In host-window mode an activation message with lParam 0 ends the target command's state and
  // takes the machine out of the command manager; the base class does not see that message.
  if (EngIsHostWindowMode() && message == WM_ACTIVATE && lParam == 0 && m_bTargetCmdRunning) {
    m_bTargetCmdRunning = false;
    RemoveFromCommandManager();
    return S_OK;
  }
  HRESULT hr = VexPermRibbonMsgTrg::WindowProc(document, view, message, wParam, lParam, result);
  if (FAILED(hr)) return Report(hr);
  HRESULT handled = HandleTransition(message, view, lParam);
  return FAILED(handled) ? handled : hr;
}

HRESULT VexKeyspotCmd::HandleTransition(UINT message, IUnknown* view, LPARAM lParam) {
  HRESULT hr = S_OK;
  // The engine's message numbers are registered at run time, so they cannot be case labels. A
  // document transition with lParam 0 takes the machine out; with another value the machine moves
  // to the view it was given.
  const KeyspotMessages& m = g_keyspotMessages;
  if (message == m.documentTransition) hr = lParam == 0 ? RemoveFromCommandManager() : AcquireView(view);
  else if (message == m.viewSetTransition) hr = AcquireView(reinterpret_cast<IUnknown*>(lParam));
  else if (message == m.environmentTransition || message == m.activeEnvironmentTransition)
    hr = RemoveFromCommandManager();
  else if (message == WM_DESTROY && !IsViewDestroyKept()) hr = RemoveFromCommandManager();
  else if (message == kKeyspotUnitRefresh && m_pMainBar) hr = RefreshUnits();
  return FAILED(hr) ? Report(hr) : hr;
}

HRESULT VexKeyspotCmd::RemoveFromCommandManager() { return RemovePermanentCommand(PermanentCookie()); }

// Called by the bar while its window is being destroyed, so the pointer is dropped and not
// deleted.
void VexKeyspotCmd::ForgetMainBar() {
  m_pMainBar = nullptr;
  m_pMainRibbon.reset();
}

HRESULT VexKeyspotCmd::Sleep(LONG flags) {
  HRESULT hr = VexPermRibbonMsgTrg::Sleep(flags);
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = m_precision.SetInstallFlag(0))) return Report(hr);
  m_bShown = false;
  ReleaseAndClear(m_pMachineView);
  StopRunning();
  DestroyMainBar();
  if (m_pTargetRibbon) {
    if (FAILED(hr = m_pTargetRibbon->Sleep(kVexSleepForNow))) return Report(hr);
    m_pTargetBar->ShowBar(FALSE);
  }
  RecalcMainFrame();
  // A sleep that is not final leaves the target bar hidden but alive, so the next BuildBars finds
  // its ribbon and keeps it.
  if (flags & kVexFinalSleep) DestroyTargetBar();
  ReleaseEngineObjects();
  return S_OK;
}

void VexKeyspotCmd::DestroyMainBar() {
  BarTeardown teardown(*this);
  // The member is cleared before the bar goes, so calls made during the teardown find no bar; the
  // ribbon is let go before the bar that hosts it.
  KeyspotDialogBar* bar = std::exchange(m_pMainBar, nullptr);
  if (bar) bar->Disown();  // the machine's own teardown: it stays in the command manager
  m_pMainRibbon.reset();
  delete bar;
}

void VexKeyspotCmd::DestroyTargetBar() {
  BarTeardown teardown(*this);
  m_pTargetRibbon.reset();
  VexDialogBar* bar = std::exchange(m_pTargetBar, nullptr);
  if (bar) bar->DestroyWindow();
  delete bar;
}

HRESULT VexKeyspotCmd::StartTargetCommand() {
  com::Ref<IUnknown> created;
  HRESULT hr = VexCoCreateInstance(CLSID_VexTargetCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, created.put_void());
  if (FAILED(hr)) {
    RCfatalerr(CLSID_VexTargetCmd, 0, hr, kSource, __LINE__);
    return Report(hr);
  }
  auto command = COM_QUERY_AS(IVexCommand, created.get());
  if (!command) return Report(E_NOINTERFACE);
  // From here UpdateControls disables the controls, and OnLButtonUp can show the stored target but
  // does not move it, then clears the flag.
  m_bTargetCmdRunning = true;
  com::Ref<IVexCommandManager> manager;
  hr = EngGetApplication(IID_IVexCommandManager, manager.put_void());
  // The target ribbon goes as the command's argument block, handed to its Init unchanged.
  if (SUCCEEDED(hr))
    hr = manager->StartCommand(command.get(), nullptr, reinterpret_cast<LPCOLESTR>(m_pTargetRibbon.get()), 0);
  return FAILED(hr) ? Report(hr) : S_OK;
}

// The pressed bit of a two-state button (its check mark is the enabling update's).
bool VexKeyspotCmd::IsButtonDown(VexRibbon* ribbon, UINT id) const {
  CWnd* button = ribbon ? ribbon->GetDlgItem(id) : nullptr;
  return button && (button->SendMessage(BM_GETSTATE) & BST_PUSHED) != 0;
}

// A click on a two-state button: its check mark, which the click turned, becomes its
// pressed bit.
bool VexKeyspotCmd::TakeClickedButton(UINT id) {
  CWnd* button = m_pMainRibbon ? m_pMainRibbon->GetDlgItem(id) : nullptr;
  const bool down = button && button->SendMessage(BM_GETCHECK) == BST_CHECKED;
  SetButtonDown(m_pMainRibbon.get(), id, down);
  return down;
}

// A two-state button held down or let go: its check state and its pressed look.
HRESULT VexKeyspotCmd::SetButtonDown(VexRibbon* ribbon, UINT id, bool down) {
  CWnd* button = ribbon ? ribbon->GetDlgItem(id) : nullptr;
  if (!button) return Report(E_OUTOFMEMORY);
  VexButton twoState;
  // The wrapper is attached just for the style change and must let go before it leaves scope,
  // because an MFC window object destroys a window it is still attached to.
  if (twoState.SubclassDlgItem(id, ribbon)) {
    twoState.SetButtonStyle(VexButton::kCheck | (down ? VexButton::kPressed : 0));
    twoState.UnsubclassWindow();
  }
  button->SendMessage(BM_SETCHECK, down ? BST_CHECKED : BST_UNCHECKED);
  return S_OK;
}
