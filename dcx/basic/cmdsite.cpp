/*
 * Runs a macro's control as an engine command and carries the engine's calls over to it. Init
 * finds the command manager, the view's container and the mouse service; the first WakeUp starts
 * the macro, initializes the control and wakes it; later Sleep and WakeUp calls move the run
 * between Asleep and Awake until EndRun takes everything down. Calls into the control are mostly
 * bracketed by EnterControlCall and LeaveControlCall. While such a call is going EndRun refuses to
 * work, so an end asked for meanwhile is kept in m_endRequested and carried out by WakeUp, Sleep
 * or OnIdle.
 */
#include "cmdsite.h"

#include <cwchar>
#include <new>

#include "afx/modstate.h"
#include "afx/olefact.h"
#include "basekit/errors.h"
#include "basicids.h"
#include "basicmodule.h"
#include "cmdframe/cmdframe.h"
#include "com/runtime.h"
#include "download.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "macrobar.h"
#include "scriptrun/scriptrun.h"
#include "verbframe/vexdialogbar.h"
#include "drawcore/mainframe.h"
#include "win/api.h"
#include "win/windows.h"

#define VEX_SOURCE_PATH "dcx\\basic\\cmdsite"

namespace {

}  // namespace

IMPLEMENT_VEX_COMMAND(VexCommandSite, VexMsgTarget, CLSID_RunMacro, kRunMacroProgId)

BEGIN_INTERFACE_MAP(VexCommandSite, VexMsgTarget)
  INTERFACE_PART(VexCommandSite, IID_IVexModifyHandles, Relay)
  INTERFACE_PART(VexCommandSite, IID_IVexMacroUndo, MacroUndo)
  INTERFACE_PART(VexCommandSite, IID_IDispatch, Identity)
  INTERFACE_PART(VexCommandSite, IID_IVexVBCommandControlProperties, CommandProperties)
  INTERFACE_PART(VexCommandSite, IID_IVexVBMouseControlProperties, MouseProperties)
END_INTERFACE_MAP()

VexCommandSite::VexCommandSite() { CmdFrameLockModule(); }

VexCommandSite::~VexCommandSite() {
  // A binding still going may hold the callback: it outlives the site, telling no one.
  if (m_bindStatusCallback) {
    m_bindStatusCallback->SetObjectAvailableNotification(nullptr, nullptr);
    m_bindStatusCallback->SetStopBindingNotification(nullptr, nullptr);
    m_bindStatusCallback->Release();
  }
  m_urlLibrary.reset();
  // The open only finds out whether the key is there; the handle is closed again before the key is
  // deleted.
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kCurrentMacroKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
    RegDeleteKey(HKEY_CURRENT_USER, kCurrentMacroKey);
  }
  // Pairs with the lock taken in the constructor: the module counts as in use for as long as a
  // site exists.
  CmdFrameUnlockModule();
}

int VexCommandSite::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

// The last reference going ends a run still going (no notice), then the site goes.
void VexCommandSite::OnFinalRelease() {
  if (m_runState != RunState::Ended && !m_ending) {
    // The count has already reached zero. Setting it to 1 lets EndRun add and release its own
    // reference without coming back here. If someone took a reference during the teardown, the
    // count stays above zero after the decrement and the site lives on.
    m_dwRef = 1;
    EndRun(0, false);
    if (--m_dwRef > 0) return;
  }
  VexMsgTarget::OnFinalRelease();
}

// ---- The engine's command operations ---------------------------------------------------------

// This engine's command manager hands the command's text to Init; a text given before
// through SetCommandArguments stands.
HRESULT VexCommandSite::Init(IUnknown*, IUnknown* view, LPCOLESTR arguments) {
  if (m_argumentText.empty()) SetCommandArguments(arguments);
  HRESULT hr = EngGetApplication(IID_IVexCommandManager, m_commandManager.put_void());
  if (FAILED(hr) || !m_commandManager) {
    m_commandManager.reset();
    hr = E_FAIL;
  } else if (view) {
    // A view is optional. Without one there is no container, and BeginMacroUndoStep then opens no
    // step.
    com::Ref<IVexView> asked = COM_QUERY_AS(IVexView, view);
    hr = asked ? asked->GetContainer(IID_IUnknown, m_viewContainer.put_void()) : E_NOINTERFACE;
  }
  if (FAILED(hr)) {
    HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    EndRun(1, true);
    return hr;
  }
  // The result is ignored on purpose of the flow: the run goes on without a mouse service, and
  // each use of m_mouseService tests it first.
  CreateMouseService();
  return S_OK;
}

HRESULT VexCommandSite::SetCommandArguments(LPCOLESTR arguments) {
  const size_t length = arguments ? std::wcslen(arguments) : 0;
  // An empty text or one of 2048 characters or more is passed over: the texts keep their earlier
  // values and the answer is still S_OK.
  if (length >= 1 && length <= 2047) m_macroText = m_argumentText = arguments;
  return S_OK;
}

HRESULT VexCommandSite::GetProperties(LONG* first, LONG* second) { return ResolveMacro(first, second); }

HRESULT VexCommandSite::Draw(IUnknown*, HDC, LONG) { return S_OK; }

HRESULT VexCommandSite::SetCursor(IUnknown* view, LONG hitTest) {
  // The answer 1 is S_FALSE: the site has set no cursor. The service is also left alone when an
  // awake control has its own mouse sink.
  if (!m_mouseService) return 1;
  if (m_runState == RunState::Awake && m_commandEvents && !m_mouseEventsSink)
    return m_mouseService->Cursor(nullptr, view, nullptr, hitTest, WM_SETCURSOR);
  if (m_runState == RunState::Starting) return m_mouseService->Cursor(nullptr, view, nullptr, hitTest, 0xDEAF);
  return 1;
}

HRESULT VexCommandSite::OnIdle(LONG argument) {
  HRESULT answer = 1;
  if (BasicMainWindow() && m_runState == RunState::Awake && m_commandEvents) {
    // The control is already in a call, so idle work is skipped for this round and the end
    // request, if any, waits too.
    if (FAILED(EnterControlCall(CursorKind::None))) return 0;
    HRESULT hr = m_commandEvents->CommandIdle(argument);
    LeaveControlCall();
    if (FAILED(hr)) {
      EndRun(1, true);
      return hr;
    }
    answer = hr;
  }
  // Carries out an end the control asked for during a call, when EndRun would have been refused.
  // By now LeaveControlCall has cleared m_busy.
  if (m_endRequested) {
    EndRun(1, false);
    return 1;
  }
  return answer;
}

// ---- Wake-up and sleep -----------------------------------------------------------------------------

HRESULT VexCommandSite::WakeUp(LONG) {
  // The macro's object is still on its way, so the state stays as it is and a later WakeUp has to
  // do the work.
  if (m_downloadPending && !m_objectArrived) return S_OK;
  if (m_runState == RunState::Ended || m_runState == RunState::Aborted || m_ending) return S_OK;
  HRESULT hr = S_OK;
  if (m_runState == RunState::New) {
    // Set before the macro starts, so that a WakeUp arriving in the middle of FirstWake does not
    // start it a second time.
    m_runState = RunState::Starting;
    hr = FirstWake();
  }
  if (SUCCEEDED(hr)) {
    if (m_commandEvents && !m_endRequested &&
        (m_runState == RunState::Starting || m_runState == RunState::Asleep)) {
      hr = WakePart();
    } else if (m_runState != RunState::Awake && !m_endRequested) {
      // The run is neither awake nor able to wake and nobody asked for its end, so it is treated
      // as a failure and aborted below.
      hr = E_ABORT;
    }
  }
  if (FAILED(hr)) EndRun(1, true);
  else if (m_endRequested) EndRun(1, false);
  return hr;
}

HRESULT VexCommandSite::FirstWake() {
  CLSID macroClass{};
  HRESULT hr = StartMacro(&macroClass);
  if (FAILED(hr)) return hr;
  // The macro started but left no control to host. Asking for the end makes WakeUp close the run
  // without the abort flag.
  if (!m_controlDispatch) {
    m_endRequested = true;
    return hr;
  }
  hr = InitializeControl();
  if (SUCCEEDED(hr) && !m_endRequested) {
    if (m_commandEvents) {
      // The undo step opens only once the control is initialized and has connected its events, so
      // a run that fails earlier leaves no step behind.
      BeginMacroUndoStep(macroClass, {});
      m_macroClass = macroClass;
    } else {
      hr = E_FAIL;
      ShowSiteMessage(IDS_MACRO_NO_EVENTS);
    }
  }
  if (m_mouseService) m_mouseService->QueryStarted();
  return hr;
}

HRESULT VexCommandSite::InitializeControl() {
  VARIANT identity;
  VariantInit(&identity);
  identity.vt = VT_DISPATCH;
  identity.pdispVal = Identity();
  if (FAILED(EnterControlCall(CursorKind::Wait))) return E_FAIL;
  HRESULT hr = ShowDispatchException(L"Command_Initialize", 1, &identity);
  // The second name is tried after any failure of the first, not only when the first is unknown.
  // Only the second result decides: the three codes below count as a missing method, and any other
  // failure is shown with its code.
  if (FAILED(hr)) hr = ShowDispatchException(L"CommandInitialize", 1, &identity);
  LeaveControlCall();
  if (hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_TYPEMISMATCH)
    ShowSiteMessage(IDS_MACRO_NO_INITIALIZE);
  else if (FAILED(hr))
    ShowSiteMessage(IDS_MACRO_INITIALIZE_FAILED, hr);
  return hr;
}

// The control starts (first time) and wakes; with no document open, the engine's ribbon bar
// is out of the way while it wakes.
HRESULT VexCommandSite::WakePart() {
  // A call is already going, so the state is left unchanged and no error is raised, which would
  // abort the run.
  if (FAILED(EnterControlCall(CursorKind::None))) return S_OK;
  HRESULT hr = S_OK;
  if (m_mouseService && !m_mouseEventsSink) m_mouseService->Activate();
  if (m_runState == RunState::Starting) hr = m_commandEvents->CommandStart();
  // The control asked to end while starting, so CommandWake is skipped. The run still becomes
  // Awake below, which lets EndRun put it through a regular sleep; SleepPart then ignores a
  // failing CommandSleep.
  if (SUCCEEDED(hr) && m_endRequested) {
    m_endRequestedWhileWaking = true;
  } else if (SUCCEEDED(hr)) {
    com::Ref<IVexApplicationService> application;
    com::Ref<IVexDocument> document;
    if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())))
      application->GetActiveDocument(IID_IVexDocument, document.put_void());
    VexDialogBar* engineBar = document ? nullptr : EngGetRibbonBar();
    // Only a bar that was showing is hidden, so one already hidden is not brought up afterwards.
    const bool hide = engineBar && engineBar->IsBarShown();
    if (hide) engineBar->ShowBar(FALSE);
    hr = m_commandEvents ? m_commandEvents->CommandWake() : E_FAIL;
    if (hide) engineBar->ShowBar(TRUE);
  }
  if (SUCCEEDED(hr)) {
    m_runState = RunState::Awake;
    m_endRequestedWhileWaking = m_endRequested;
  }
  LeaveControlCall();
  SetControlFocus();
  return hr;
}

HRESULT VexCommandSite::Sleep(LONG flags) {
  // The site's own close request is a plain number, not a set of flags, so it is ruled out before
  // the final bit is tested.
  const bool final = flags != kSiteCloseRequest && (flags & kVexFinalSleep);
  // Closing the step needs the view container, which SleepPart drops when a final sleep arrives
  // during a call. Later, EndMacroUndoStep could only clear its own fields.
  if (m_busy && final && m_viewContainer && m_undoOpen) EndMacroUndoStep(0);
  ReleaseCapture();
  m_lastMouseMessage = 0;
  m_relayPartner.reset();
  if (flags == kSiteCloseRequest && (m_macroFlags & kMacroIsControl) && m_controlWindow) CloseWindows();
  HRESULT hr = m_commandEvents ? SleepPart(flags) : S_OK;
  if (FAILED(hr) || m_endRequested || final) EndRun(final ? 0 : 1, FAILED(hr));
  return hr;
}

HRESULT VexCommandSite::SleepPart(LONG flags) {
  const bool final = flags != kSiteCloseRequest && (flags & kVexFinalSleep);
  if (m_runState == RunState::Asleep) return S_OK;
  if (m_runState != RunState::Awake) {
    // Sleep can arrive while the control is still inside a call, such as CommandStart. A final one
    // then only notes the end and lets go of the manager and container; the teardown follows when
    // the call is over.
    if (!m_busy) return E_ABORT;
    if (final) {
      m_endRequested = true;
      m_commandManager.reset();
      m_viewContainer.reset();
    }
    EndMacroUndoStep(0);
    return S_OK;
  }
  HRESULT hr = EnterControlCall(CursorKind::None);
  if (SUCCEEDED(hr)) {
    // If the service refuses to deactivate, the control is not told to sleep and the state stays
    // Awake.
    if (m_mouseService && !m_mouseEventsSink) hr = m_mouseService->Deactivate();
    if (SUCCEEDED(hr)) {
      hr = m_commandEvents->CommandSleep();
      if (m_endRequestedWhileWaking) hr = S_OK;
      if (SUCCEEDED(hr)) m_runState = RunState::Asleep;
    }
    LeaveControlCall();
  }
  EndMacroUndoStep(0);
  return hr;
}

// ---- The end of a run ---------------------------------------------------------------------------

HRESULT VexCommandSite::EndRun(int notice, bool abort) {
  // Nothing is torn down under a running call. S_FALSE tells the caller that the run has not
  // ended; m_endRequested is what brings the end about later.
  if (m_busy) return S_FALSE;
  if (m_runState == RunState::Ended || m_ending) return S_OK;
  RestoreEngineBar();
  com::Ref<IVexAuxiliaryService> auxiliary;
  EngGetApplication(IID_IVexAuxiliaryService, auxiliary.put_void());
  // Sleep and the control's own reactions below can call EndRun again; this flag turns those calls
  // away. The added reference keeps the site alive until its last member has been used, even if
  // the control or the manager lets go of it.
  m_ending = true;
  InternalAddRef();
  if (abort) m_runState = RunState::Aborted;
  ReleaseCapture();
  // An aborted run has left the Awake state one step earlier and so is terminated without
  // CommandSleep.
  if (m_runState == RunState::Awake) Sleep(kVexSleepForNow);
  TerminateControl(abort);
  if (m_bar || m_dialog) CloseWindows();
  EndMacroUndoStep(0);
  m_viewContainer.reset();
  // The manager is moved out first, so a call coming back during StopCommand finds none. Notice 1
  // stops the command, -1 flushes the commands and 0 tells the manager nothing.
  if (com::Ref<IVexCommandManager> manager = std::move(m_commandManager)) {
    if (notice == 1) manager->StopCommand();
    else if (notice == -1) manager->FlushCommands();
  }
  m_ending = false;
  m_runState = RunState::Ended;
  if (auxiliary) auxiliary->MacroRan(m_macroText.c_str());
  InternalRelease();
  return S_OK;
}

// The control hears that the run ends (the focus back on the active view's window first),
// then the site lets go of its sinks, the mouse service and the control.
void VexCommandSite::TerminateControl(bool abort) {
  if (m_commandEvents) {
    // An aborted run calls CommandTerminate without the guard; otherwise the guard makes an EndRun
    // called from inside the control return at once.
    const bool guarded = !abort && SUCCEEDED(EnterControlCall(CursorKind::None));
    com::Ref<IVexApplicationService> application;
    com::Ref<IVexView> view;
    if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())) &&
        SUCCEEDED(application->GetActiveView(IID_IVexView, view.put_void())) && view) {
      com::Ref<IVexSelectSetHost> host = COM_QUERY_AS(IVexSelectSetHost, view.get());
      HWND window = nullptr;
      if (host && SUCCEEDED(host->GetHostWindow(&window)) && IsWindow(window)) ::SetFocus(window);
    }
    // The member is emptied before the call, so a nested call sees no control and cannot terminate
    // it twice. The sink and the service below follow the same order.
    com::Ref<IVexVBCommandControlEvents> events = std::move(m_commandEvents);
    events->CommandTerminate();
    if (guarded) LeaveControlCall();
  }
  if (com::Ref<IVexVBMouseControlEvents> sink = std::move(m_mouseEventsSink)) sink->MouseTerminate();
  if (com::Ref<IVexVBMouseService> service = std::move(m_mouseService)) service->Terminate();
  m_controlDispatch.reset();
}

// The engine's ribbon bar the automation way hid comes back as it was.
void VexCommandSite::RestoreEngineBar() {
  if (!m_engineBarHiddenBySite) return;
  // Cleared before the bar is touched, so the restoring happens once for each hiding.
  m_engineBarHiddenBySite = false;
  VexDialogBar* engineBar = EngGetRibbonBar();
  VexMainFrame* frame = EngGetMainFrame();
  if (!engineBar || !frame) return;
  if (m_engineBarFloating) {
    frame->FloatControlBar(engineBar, CPoint(m_engineBarFloatPoint.x, m_engineBarFloatPoint.y), CBRS_ALIGN_TOP);
    frame->ShowControlBar(engineBar, m_engineBarVisible, FALSE);
  } else {
    frame->ShowControlBar(engineBar, m_engineBarVisible, FALSE);
  }
}

// ---- The undo step -------------------------------------------------------------------------------

HRESULT VexCommandSite::BeginMacroUndoStep(const CLSID& macroClass, const std::wstring& name) {
  // S_FALSE means that no step was opened, which callers do not treat as an error. A step already
  // open is kept and not nested.
  if (!m_endOnDocumentChange || !m_viewContainer || m_undoOpen) return S_FALSE;
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = EngGetObjectDocument(m_viewContainer.get(), manager.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  std::wstring stepName = name;
  if (stepName.empty()) {
    wchar_t title[120] = {};
    hr = ScrGetMacroInfo(0, &macroClass, nullptr, nullptr, 120, title, 0, 0, 0, 0);
    if (FAILED(hr)) return hr;
    stepName = title;
  }
  // A step by handle that spans the macro's run: the site is no KalCommand, and the step outlives this call.
  hr = EngBeginUndoStep(manager.get(), stepName.c_str(), 1, &m_undoStep);
  // Set whatever the engine answered; EndMacroUndoStep closes a step in the engine only when the
  // handle is not zero.
  m_undoOpen = true;
  return hr;
}

HRESULT VexCommandSite::EndMacroUndoStep(LONG discard) {
  if (!m_undoOpen) return S_OK;
  HRESULT hr = S_OK;
  if (m_undoStep && m_viewContainer) {
    com::Ref<IVexPersistManager> manager;
    hr = EngGetObjectDocument(m_viewContainer.get(), manager.put());
    // S_FALSE is a success code, so it has to be compared by value. A step the engine no longer
    // has open is not ended again, yet the fields below are cleared in either case.
    if (SUCCEEDED(hr) && EngIsUndoStepOpen(manager.get()) != S_FALSE)
      hr = EngEndUndoStep(manager.get(), m_undoStep, discard);
  }
  m_undoStep = 0;
  m_undoOpen = false;
  return hr;
}

// ---- Calls into the control ------------------------------------------------------------------------

HRESULT VexCommandSite::EnterControlCall(CursorKind cursor) {
  // Calls do not nest. Only a caller that got S_OK may call LeaveControlCall, because that clears
  // m_busy without asking who set it.
  if (m_busy) return E_FAIL;
  m_busy = true;
  if (cursor == CursorKind::None) return S_OK;
  HCURSOR previous = ::SetCursor(LoadCursor(nullptr, cursor == CursorKind::Wait ? IDC_WAIT : IDC_APPSTARTING));
  // Only the first cursor is kept, so a wait cursor set by the site cannot take the place of the
  // user's own.
  if (!m_cursorSaved) {
    m_savedCursor = previous;
    m_cursorSaved = true;
  }
  return S_OK;
}

void VexCommandSite::LeaveControlCall() {
  m_busy = false;
  if (!m_cursorSaved) return;
  ::SetCursor(m_savedCursor);
  m_cursorSaved = false;
  m_savedCursor = nullptr;
}

HRESULT VexCommandSite::CreateMouseService() {
  if (m_mouseService) return S_OK;
  CLSID service{};
  if (HRESULT hr = BasicMouseServiceClass(&service); FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // No service named is a normal case: S_OK comes back and m_mouseService stays empty.
  if (service == GUID_NULL) return S_OK;
  return CoCreateInstance(service, nullptr, CLSCTX_INPROC_SERVER, IID_IVexVBMouseService, m_mouseService.put_void());
}

void VexCommandSite::ReleaseCapture() {
  if (!m_captureWindow) return;
  // Cleared first because Windows sends WM_CAPTURECHANGED during the release, and a handler must
  // already see that the site holds no capture.
  m_captureWindow = nullptr;
  ::ReleaseCapture();
}

// ---- Messages -------------------------------------------------------------------------------------

void VexCommandSite::ShowSiteMessage(UINT id, const std::wstring& argument) {
  wchar_t text[1024] = {};
  // The resource text is itself the format, so its placeholder must fit the argument: one wide
  // string here, one unsigned number in the overload below.
  std::swprintf(text, 1024, BasicText(id).c_str(), argument.c_str());
  ShowFormattedMessage(id, text);
}

void VexCommandSite::ShowSiteMessage(UINT id, HRESULT code) {
  wchar_t text[1024] = {};
  std::swprintf(text, 1024, BasicText(id).c_str(), static_cast<unsigned>(code));
  ShowFormattedMessage(id, text);
}

void VexCommandSite::ShowFormattedMessage(UINT id, const wchar_t* text) {
  // One failure often leads to others; while m_errorShown is set, only the first message reaches
  // the user.
  if (m_errorShown) return;
  m_errorShown = true;
  win::MessageBoxWithId(BasicMainWindow(), static_cast<long>(id), text, BasicText(IDS_MACRO_CAPTION).c_str(),
                        MB_OK | MB_ICONWARNING);
}

// The platform keeps no table of system texts: the caller then shows its own message.
bool VexCommandSite::ShowSystemMessage(HRESULT) { return false; }
