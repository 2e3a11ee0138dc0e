// Routing of the active view's window messages to a running macro: keys become key events
// of the control, mouse messages mouse events with model points, Escape and document or
// environment transitions end the run, and the rest goes to the mouse service when one is
// named. The relay passes further calls on to the mouse service.
#include "basekit/errors.h"
#include "basekit/help.h"
#include "basicids.h"
#include "basicmodule.h"
#include "cmdsite.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "verbframe/vexkeys.h"
#include "win/api.h"
#include "win/windows.h"

#define VEX_SOURCE_PATH "dcx\\basic\\macroroute"

namespace {

// Windows sets bit 30 of lParam when the key was already down, so on a down or a character it
// marks a repeat. On a key up it is set in any case, which is why the tests below leave key ups
// out.
constexpr LPARAM kRepeatBit = 1L << 30;

LONG KeyShiftState() {
  LONG shift = 0;
  if (VexKeyHeldAtMessage(VK_SHIFT)) shift |= kVbKeyShift;
  if (VexKeyHeldAtMessage(VK_CONTROL)) shift |= kVbKeyCtrl;
  if (VexKeyHeldAtMessage(VK_MENU)) shift |= kVbKeyAlt;
  return shift;
}

// The kind of a key message: down, up or character.
LONG KeyKind(UINT message) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) return kVbKeyDown;
  if (message == WM_KEYUP || message == WM_SYSKEYUP) return kVbKeyUp;
  return kVbKeyChar;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

LONG ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return kVbButtonLeft;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return kVbButtonRight;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return kVbButtonMiddle;
    default: return 0;
  }
}

LONG HeldButtons(WPARAM wParam) {
  LONG buttons = 0;
  if (wParam & MK_LBUTTON) buttons |= kVbButtonLeft;
  if (wParam & MK_RBUTTON) buttons |= kVbButtonRight;
  if (wParam & MK_MBUTTON) buttons |= kVbButtonMiddle;
  return buttons;
}

// Shift and Ctrl come from the message's own flags. Windows has no such flag for Alt, so that key
// is asked for separately.
LONG MouseShiftState(WPARAM wParam) {
  LONG shift = 0;
  if (wParam & MK_SHIFT) shift |= kVbKeyShift;
  if (wParam & MK_CONTROL) shift |= kVbKeyCtrl;
  if (VexKeyHeldAtMessage(VK_MENU)) shift |= kVbKeyAlt;
  return shift;
}

LONG MouseKind(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE: return kVbMouseMove;
    case WM_MOUSEWHEEL: return kVbMouseWheel;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: return kVbMouseDoubleClick;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: return kVbMouseUp;
    default: return kVbMouseDown;
  }
}

// Whether a button message fits the last mouse message: an up or a double click only after
// its own button's down (or double click, or up), a down after nothing or an up.
bool FitsLast(UINT message, UINT last) {
  // RouteMouse records a wheel turn as the last mouse message, which overwrites the button message
  // before it. With that history gone, any button message is let through after a wheel.
  const bool wheel = last == WM_MOUSEWHEEL;
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      return last == 0 || last == WM_LBUTTONUP || last == WM_RBUTTONUP || last == WM_MBUTTONUP || wheel;
    case WM_LBUTTONUP: return last == WM_LBUTTONDOWN || last == WM_LBUTTONDBLCLK || wheel;
    case WM_RBUTTONUP: return last == WM_RBUTTONDOWN || last == WM_RBUTTONDBLCLK || wheel;
    case WM_MBUTTONUP: return last == WM_MBUTTONDOWN || last == WM_MBUTTONDBLCLK || wheel;
    case WM_LBUTTONDBLCLK: return last == WM_LBUTTONUP || wheel;
    case WM_RBUTTONDBLCLK: return last == WM_RBUTTONUP || wheel;
    case WM_MBUTTONDBLCLK: return last == WM_MBUTTONUP || wheel;
    default: return false;
  }
}

HWND ViewWindow(IUnknown* view) {
  com::Ref<IVexView> asked = COM_QUERY_AS(IVexView, view);
  HWND window = nullptr;
  if (asked) asked->GetWindow(&window);
  return window;
}

}  // namespace

// Answers S_FALSE for a message the engine should go on with, and the handler's own result for one
// the run has taken. Help comes first, then a key kept back while the control was busy, then
// transitions and closing documents, which are heard in every run state. Keys, mouse and other
// messages get through only while the run is Awake.
HRESULT VexCommandSite::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT* result) {
  if (result) *result = 0;
  if (!m_commandEvents) return S_FALSE;
  bool handled = false;
  HRESULT hr = S_OK;
  const BasicTransitions& transitions = BasicTransitionMessages();
  if (message == WM_HELP && m_helpContext) {
    if (!m_helpFile.empty())
      ULocalizedHelp(m_helpFile.c_str(), 1, m_helpContext,
                     m_controlWindow ? m_controlWindow->GetSafeHwnd() : BasicMainWindow(), EngGetHelpMode());
    return S_OK;
  }
  // The key kept back goes ahead of the current message, so the control hears them in order. If
  // that key ended the run, the current message stops here.
  if (m_deferred && ReplayDeferredKey()) return S_OK;
  if (message == kVexMouseServiceQuery && m_mouseService) hr = m_mouseService->QueryMessage();
  if (message == transitions.documentTransition || message == transitions.viewSetTransition) {
    if (m_mouseService) hr = m_mouseService->Transition(wParam, lParam);
    hr = SUCCEEDED(hr) ? RouteTransition(m_endOnDocumentChange != FALSE, &handled) : hr;
  } else if (message == kVexDocumentClosing) {
    DocumentClosing(lParam, &handled, &hr);
  } else if (message == transitions.environmentTransition || message == transitions.activeEnvironmentTransition) {
    hr = RouteTransition(m_endOnEnvironmentChange != FALSE, &handled);
  } else if (m_runState == RunState::Awake) {
    if (message >= kKeyMessageFirst && message <= kKeyMessageLast) {
      hr = RouteKey(message, wParam, lParam, &handled);
    } else if (message >= kMouseMessageFirst && message <= kMouseMessageLast) {
      hr = RouteMouse(view, message, wParam, lParam, &handled);
    } else if (m_mouseService && SUCCEEDED(EnterControlCall(CursorKind::None))) {
      // LeaveControlCall is owed only after an EnterControlCall that succeeded. The service itself
      // decides, through serviceHandled, whether the engine still sees the message.
      LONG serviceHandled = 0;
      hr = m_mouseService->Message(document, view, message, wParam, lParam, &serviceHandled);
      handled = serviceHandled != 0;
      LeaveControlCall();
    }
  }
  // A failure counts only for a handled message. An unhandled one goes back to the engine as
  // S_FALSE, whatever hr holds, and does not end the run here.
  if (!handled) return S_FALSE;
  if (FAILED(hr)) EndRun(1, true);
  else if (m_endRequested) EndRun(1, false);
  return hr;
}

// A transition ends the run through the engine's own handling, unless the control switched
// that end off; while the site is inside the control the end waits.
HRESULT VexCommandSite::RouteTransition(bool endFlag, bool* handled) {
  // With endFlag off the message is swallowed and the run goes on. With it on and the site idle,
  // handled stays false, and the S_FALSE from WindowProc leaves the end to the engine. With it on
  // and the site busy, the message is swallowed and m_endRequested records the end.
  if (!endFlag || m_busy) *handled = true;
  if (endFlag && m_busy) m_endRequested = true;
  return S_OK;
}

// A document is closing: the service hears of it, and the site lets go of its container
// unless the closing document is another one.
void VexCommandSite::DocumentClosing(LPARAM object, bool* handled, HRESULT* result) {
  com::Ref<IVexApplicationService> application;
  // Starts at 1, so the notice is still given when the application service cannot be had.
  LONG notice = 1;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())))
    application->GetDocumentClosingNotice(&notice);
  if (notice) {
    if (m_mouseService) *result = m_mouseService->DocumentClosing(object, 0);
    RouteTransition(m_endOnDocumentChange != FALSE, handled);
  }
  auto* closing = reinterpret_cast<IUnknown*>(object);
  if (!closing || !m_viewContainer) return;
  com::Ref<IVexPersistManager> closingManager = COM_QUERY_AS(IVexPersistManager, closing);
  com::Ref<IVexPersistManager> ownManager;
  HRESULT hr = EngGetObjectDocument(m_viewContainer.get(), ownManager.put());
  bool other = false;
  if (closingManager && SUCCEEDED(hr) && ownManager && SUCCEEDED(*result)) {
    // COM promises one fixed pointer per object only for IUnknown, so both managers are asked for
    // it before the comparison. Other interface pointers to the same document may differ.
    com::Ref<IUnknown> a = COM_QUERY_AS(IUnknown, closingManager.get());
    com::Ref<IUnknown> b = COM_QUERY_AS(IUnknown, ownManager.get());
    other = a.get() != b.get();
  }
  // That the document is another one must be proven. A missing manager, a failed lookup or a
  // failed service call leaves other false, and the container is let go.
  if (!other) m_viewContainer.reset();
}

HRESULT VexCommandSite::RouteKey(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  // The control is still inside a call, so the key waits for WindowProc to replay it at a later
  // message. One slot is enough, because WindowProc empties it before it routes the next key here.
  if (m_busy && (m_macroFlags & kMacroInBar)) {
    m_deferredMessage = message;
    m_deferredWParam = wParam;
    m_deferredLParam = lParam;
    m_deferred = true;
    *handled = true;
    ApplicationMessage(message, wParam, lParam);
    return S_OK;
  }
  const HWND mainWindow = BasicMainWindow();
  // The last message of the key range goes to the application and the main window but not to the
  // control. It stays unhandled, so the engine gets it as well.
  if (message == kKeyMessageLast) {
    ApplicationMessage(message, wParam, lParam);
    if (mainWindow) SendMessage(mainWindow, message, wParam, lParam);
    return S_OK;
  }
  const LONG kind = KeyKind(message);
  if (kind != kVbKeyUp && (lParam & kRepeatBit)) {
    ApplicationMessage(message, wParam, lParam);
    *handled = true;
    return S_OK;
  }
  const LONG shift = KeyShiftState();
  // Escape with Shift is an ordinary key for the control. Any other Escape belongs to the site and
  // is kept from the application, the main window and the control.
  const bool escape = wParam == VK_ESCAPE && !(shift & kVbKeyShift);
  if (!escape && mainWindow) {
    ApplicationMessage(message, wParam, lParam);
    SendMessage(mainWindow, message, wParam, lParam);
  }
  *handled = true;
  if (escape) {
    // An Escape down ends the run; its key up and character come after the end.
    if (kind == kVbKeyDown) EndRun(-1, false);
    return S_OK;
  }
  if (FAILED(EnterControlCall(CursorKind::None))) return S_OK;
  HRESULT hr = m_commandEvents->CommandKey(VbKeyWord(static_cast<LONG>(wParam), shift, kind));
  LeaveControlCall();
  return hr;
}

// A key deferred while the control was busy, replayed now; true when it ended the run.
bool VexCommandSite::ReplayDeferredKey() {
  // m_busy is set aside for the replay and put back afterwards, except when the key ended the run,
  // so that a finished run is not marked busy again. m_deferred is cleared before the control is
  // called, so a message that arrives from inside CommandKey does not replay the same key twice.
  const bool busy = m_busy;
  m_busy = false;
  m_deferred = false;
  const UINT message = m_deferredMessage;
  const LONG kind = KeyKind(message);
  bool ended = false;
  if (message >= kKeyMessageFirst && message <= kKeyReplayLast && !(kind != kVbKeyUp && (m_deferredLParam & kRepeatBit))) {
    const LONG shift = KeyShiftState();
    if (m_deferredWParam == VK_ESCAPE && !(shift & kVbKeyShift)) {
      if (kind == kVbKeyDown) {
        EndRun(-1, false);
        ended = true;
      }
    } else if (m_commandEvents && SUCCEEDED(EnterControlCall(CursorKind::None))) {
      m_commandEvents->CommandKey(VbKeyWord(static_cast<LONG>(m_deferredWParam), shift, kind));
      // A replayed character is followed by a key up with the same key and shift state.
      // m_commandEvents is tested again because the run may have ended inside the first
      // CommandKey.
      if (message == WM_CHAR && m_commandEvents)
        m_commandEvents->CommandKey(VbKeyWord(static_cast<LONG>(m_deferredWParam), shift, kVbKeyUp));
      LeaveControlCall();
    }
  }
  if (!ended) m_busy = busy;
  return ended;
}

HRESULT VexCommandSite::RouteMouse(IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  const HWND window = ViewWindow(view);
  if (m_macroFlags & kMacroInBar) {
    if (!window) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
    // A press in the view moves the keyboard focus there from the bar, so that the keys that
    // follow go to the view's window.
    if (GetFocus() != window && IsButtonDown(message)) ::SetFocus(window);
  }
  *handled = true;
  const bool moveOrWheel = message == WM_MOUSEMOVE || message == WM_MOUSEWHEEL;
  if (moveOrWheel) {
    // A run bound to its document ignores moves and wheel turns over a view of another container,
    // yet they count as handled. A view whose container cannot be had passes only when the site
    // holds none either.
    if (m_endOnDocumentChange) {
      com::Ref<IVexView> asked = COM_QUERY_AS(IVexView, view);
      com::Ref<IUnknown> container;
      if (asked && SUCCEEDED(asked->GetContainer(IID_IUnknown, container.put_void()))) {
        if (container.get() != m_viewContainer.get()) return S_OK;
      } else if (m_viewContainer) {
        return S_OK;
      }
    }
  } else if (!FitsLast(message, m_lastMouseMessage)) {
    return S_OK;
  }
  const LONG kind = MouseKind(message);
  const LONG button = message == WM_MOUSEMOVE ? HeldButtons(wParam) : ButtonOf(message);
  const LONG shift = MouseShiftState(wParam);
  // The capture keeps moves and the button's up coming to this window when the pointer leaves it
  // during a drag. A double click takes no capture here.
  if (kind == kVbMouseDown && window) {
    SetCapture(window);
    m_captureWindow = window;
  } else if (kind == kVbMouseUp) {
    ReleaseCapture();
  }
  const LONG wheelDelta = message == WM_MOUSEWHEEL ? static_cast<LONG>(HIWORD(wParam)) : 0;
  // The halves are signed: under capture the pointer can be left of or above the window. An lParam
  // of 0x0014FFF6 gives x -10 and y 20; without the SHORT cast x would be 65526.
  const POINT device{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  tagGPosition model{};
  com::Ref<IVexViewDisplay> display = COM_QUERY_AS(IVexViewDisplay, view);
  const bool valid = display && SUCCEEDED(display->DeviceToModel(1, &device, &model));
  if (!valid) model = tagGPosition{};
  const LONG raw = static_cast<LONG>(lParam);
  // Moves are not recorded as the last mouse message, so a down still pairs with its up after a
  // drag. Windows can send moves without any movement; one with the same position and shift state
  // as the last event is dropped before it reaches the control.
  if (message != WM_MOUSEMOVE) {
    m_lastMouseMessage = message;
  } else if (raw == m_lastRawPosition && shift == m_lastShiftState) {
    return S_OK;
  }
  m_lastRawPosition = raw;
  m_lastShiftState = shift;
  if (FAILED(EnterControlCall(CursorKind::None))) return S_OK;
  HRESULT hr = S_OK;
  if (m_mouseEventsSink) {
    // A sink takes the place of the mouse service even when its settings filter the event out: the
    // service does not hear of it then. Points without a model position go out as zeros marked 0,
    // unless only valid points are wanted.
    const bool filtered = !m_mouseEvents || (kind == kVbMouseMove && !m_mouseMoveEvents) || (m_validPointsOnly && !valid);
    if (!filtered) {
      com::Ref<IDispatch> viewDispatch = COM_QUERY_AS(IDispatch, view);
      const LONG code = kind == kVbMouseWheel ? kVbMouseWheel : VbMouseCode(kind, button, shift);
      hr = m_mouseEventsSink->MouseEvent(viewDispatch.get(), code, raw, valid ? 1 : 0, model.x, model.y, model.z, -1, 0);
    }
  } else if (m_mouseService) {
    LONG consumed = 0, serviceHandled = 0;
    hr = m_mouseService->MouseEvent(view, kind, button, shift, raw, valid ? 1 : 0, model.x, model.y, model.z, &consumed,
                                    wheelDelta, &serviceHandled);
    // The service has used up the gesture, so the record starts afresh. With the last message back
    // at 0, FitsLast drops the up of a consumed press, and the next button message it accepts is a
    // down.
    if (consumed) {
      m_lastMouseMessage = 0;
      m_lastRawPosition = 0;
      m_lastShiftState = 0;
      ReleaseCapture();
    }
  }
  LeaveControlCall();
  // Waits until LeaveControlCall, so the focus change happens outside the bracketed call.
  if (message == WM_LBUTTONUP) SetControlFocus();
  return hr;
}

// ---- IVexMouseServiceRelay ----------------------------------------------------------------------

IMPLEMENT_SITE_PART(Relay)
// Without a mouse service the handles show and hide as nothing; anything else has no one to
// answer it.
HRESULT VexCommandSite::XRelay::ShowHandles() {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  return pThis->m_mouseService ? pThis->m_mouseService->ShowHandles() : S_OK;
}
HRESULT VexCommandSite::XRelay::HideHandles() {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  return pThis->m_mouseService ? pThis->m_mouseService->HideHandles() : S_OK;
}
HRESULT VexCommandSite::XRelay::LocateHandle(LONG x, LONG y, tagVexHandleHit* hit) {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  if (!pThis->m_mouseService) return E_POINTER;
  return pThis->m_mouseService->LocateHandle(pThis->m_relayPartner.get(), x, y, hit);
}
HRESULT VexCommandSite::XRelay::InHandleRange(LONG x, LONG y, tagVexHandleHit* hit) {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  if (!pThis->m_mouseService) return E_POINTER;
  return pThis->m_mouseService->InHandleRange(pThis->m_relayPartner.get(), x, y, hit);
}
HRESULT VexCommandSite::XRelay::OverHandle(tagVexHandleHit* hit) {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  return pThis->m_mouseService ? pThis->m_mouseService->OverHandle(hit) : E_POINTER;
}
// The end of a drag lets go of the capture a press took.
HRESULT VexCommandSite::XRelay::DragHandle(LONG phase, IVexGraphic** dragObject, LONG keys, LONG reserved, LONG x,
                                           LONG y, tagGPosition* position) {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  if (!pThis->m_mouseService) return E_POINTER;
  // The capture goes before the service hears of the end, so the service finishes the drag without
  // it.
  if (pThis->m_captureWindow && phase == kVexHandleDragEnd) pThis->ReleaseCapture();
  return pThis->m_mouseService->DragHandle(phase, dragObject, keys, reserved, x, y, position);
}
HRESULT VexCommandSite::XRelay::GetUndoText(wchar_t* buffer, ULONG* size) {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  return pThis->m_mouseService ? pThis->m_mouseService->GetUndoText(buffer, size) : E_POINTER;
}
HRESULT VexCommandSite::XRelay::SetElement(IUnknown* element, POINT* locatePoint) {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  if (!pThis->m_mouseService) return E_POINTER;
  return pThis->m_mouseService->SetElement(pThis->m_relayPartner.get(), element, locatePoint);
}
// Does not call the service: the view is only kept as the partner that LocateHandle, InHandleRange
// and SetElement pass along, so a caller sets the view before using those.
HRESULT VexCommandSite::XRelay::SetView(IUnknown* view) {
  METHOD_PROLOGUE(VexCommandSite, Relay)
  pThis->m_relayPartner = com::Ref<IUnknown>(view);
  return S_OK;
}

// ---- IVexMacroUndo ---------------------------------------------------------------------------------

IMPLEMENT_SITE_PART(MacroUndo)
HRESULT VexCommandSite::XMacroUndo::EndMacroUndoStep(LONG discard) {
  METHOD_PROLOGUE(VexCommandSite, MacroUndo)
  return pThis->EndMacroUndoStep(discard);
}
// A null class becomes GUID_NULL and a null name an empty text, so the site's own method needs no
// null checks.
HRESULT VexCommandSite::XMacroUndo::BeginMacroUndoStep(const CLSID* macroClass, LPCWSTR name) {
  METHOD_PROLOGUE(VexCommandSite, MacroUndo)
  return pThis->BeginMacroUndoStep(macroClass ? *macroClass : GUID_NULL, name ? name : L"");
}
HRESULT VexCommandSite::XMacroUndo::KeepsUndoStep(LONG* keeps) {
  METHOD_PROLOGUE(VexCommandSite, MacroUndo)
  if (!keeps) return E_POINTER;
  *keeps = pThis->m_keepSelectUndo;
  return S_OK;
}
