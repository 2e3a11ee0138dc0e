// The select tool's keys, double click and command start: Delete and Ctrl with the cut,
// copy and paste letters post a start message to the view's window, a double click on an
// element keeps the element's double-click command (or its association's) and posts its
// start; the command starts when the message comes back, after the current input.
#include <cwchar>
#include <utility>

#include "basekit/cocreate.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "kalnwcmd.h"
#include "kalnwmod.h"
#include "prefkeeper/cmdassocprefs.h"
#include "selectorids.h"
#include "verbframe/appobjects.h"
#include "verbframe/vexkeys.h"
#include "win/api.h"

// Key and double-click handlers settle which command is wanted and post its start, while
// OnStartCommand later turns the start type into a command class or a macro and hands it to
// m_pCmdMgr. A key passes first through BroadcastWindowProc, and an answer other than zero ends
// its handling here. State set at key-down is used at key-up: m_acceleratorPressed remembers that
// Ctrl was held with a letter, and m_cursorFromHandle that a cursor has to be restored. The
// m_dblClick fields carry a double click's command from FindDoubleClickCommand to OnStartCommand,
// so they must stay unchanged between the two.
#define VEX_SOURCE_PATH "dcx\\selector\\kalnwcmd"

namespace {

constexpr UINT kStartDelete = kNWStartCommandFirst;  // types 0 .. 5 follow in order
constexpr UINT kStartCopy = kNWStartCommandFirst + 1;
constexpr UINT kStartCut = kNWStartCommandFirst + 2;
constexpr UINT kStartPaste = kNWStartCommandFirst + 3;
constexpr UINT kStartDoubleClick = kNWStartCommandFirst + 5;
constexpr UINT kKeyCtrl = 17;
constexpr UINT kKeyEscape = 27;
constexpr UINT kKeyDelete = 46;

// The values match the offsets of the kStart messages from kNWStartCommandFirst, and the first
// four also index kDefaultTypes in OnStartCommand. Reordering one of the three means reordering
// the others.
enum StartType : UINT { kDelete = 0, kCopy, kCut, kPaste, kRightClick, kDoubleClick };

struct FoundCommand {
  int kind = KalCmdAssocPrefs::NoCommand;
  CLSID clsid{};
  std::wstring library, macro, arguments;
};

// A kind alone is not enough: a class needs a non-null CLSID and a macro needs a name. Whatever
// fails here counts as no command, which lets FindDoubleClickCommand go on to the class's
// association.
bool Counts(const FoundCommand& found) {
  if (found.kind == KalCmdAssocPrefs::CommandClass) return found.clsid != GUID_NULL;
  if (found.kind == KalCmdAssocPrefs::CommandMacro) return !found.macro.empty();
  return false;
}

// The element's own double-click command, for the classes that may carry one.
FoundCommand ElementCommand(IUnknown* element) {
  FoundCommand found;
  auto info = COM_QUERY_AS(IVexCommandInfo, element);
  if (!info) return found;
  LONG kind = -1;
  LPOLESTR library = nullptr, macro = nullptr, arguments = nullptr;
  // On failure the kind stays NoCommand, so Counts rejects the result whatever else was filled in.
  if (SUCCEEDED(info->GetCommand(3, &kind, &found.clsid, &library, &macro, &arguments))) found.kind = kind;
  info.reset();
  // The texts are taken even after a failed call; the pointers began as null, so one that was not
  // set gives an empty string.
  found.library = TakeTaskText(library);
  found.macro = TakeTaskText(macro);
  found.arguments = TakeTaskText(arguments);
  return found;
}

bool CarriesOwnCommand(const GUID& clsid) { return clsid == CLSID_Symbol || IsObjectApplicationObject(clsid); }

}  // namespace

// Takes over a string from the COM task allocator: the text is copied, then freed, so the caller
// must not use the pointer again. Null gives an empty string.
std::wstring TakeTaskText(LPOLESTR text) {
  std::wstring taken = text ? std::wstring(text) : std::wstring();
  if (text) CoTaskMemFree(text);
  return taken;
}

// ---- Keys ---------------------------------------------------------------------------------------

bool KalNWArrowCmd2d::KeyTakenByModifyCommand(UINT notice, UINT key, UINT repeat, UINT flags) {
  LRESULT answer = 0;
  HRESULT hr = BroadcastWindowProc(m_pDocument, m_pView, notice, key, MAKELPARAM(repeat, flags), &answer);
  // A failed broadcast is reported and counts as taken, so the tool does nothing more with the
  // key.
  if (FAILED(hr)) {
    REPORT(hr);
    return true;
  }
  return answer != 0;
}

bool KalNWArrowCmd2d::CtrlDown() const { return VexKeyHeld(VK_CONTROL); }

void KalNWArrowCmd2d::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (IsModifying()) return;
  if (KeyTakenByModifyCommand(kNWKeyDownNotice, key, repeat, flags)) return;
  // Cleared before the letter test, so that a Ctrl+letter press remembered from earlier does not
  // carry over to a different key.
  m_acceleratorPressed = false;
  if (m_acceleratorLetters.Str().find(static_cast<wchar_t>(key)) != std::wstring::npos) {
    m_acceleratorPressed = CtrlDown();
    return;
  }
  if (key == kKeyCtrl) SenseHandleUnderPointer(repeat);
}

// With Ctrl held over a handle the modify command may show a cursor of its own.
void KalNWArrowCmd2d::SenseHandleUnderPointer(UINT repeat) {
  if (!m_pView) {
    REPORT(E_POINTER);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // While Ctrl repeats over an unmoved pointer the handle search is skipped. OnKeyUp sets
  // m_lastCtrlPoint back to 0,0 so that the next press searches again.
  if (repeat != 0 && cursor.x == m_lastCtrlPoint.x && cursor.y == m_lastCtrlPoint.y) return;
  m_lastCtrlPoint = cursor;
  // The screen position is kept for the comparison above; the handle search gets a copy in client
  // coordinates.
  POINT inView = cursor;
  ScreenToClient(ViewWindow(), &inView);
  com::Ref<IUnknown> element;
  LONG handle = -1;
  PtInHandleRange(inView, element.put(), &handle);
  if (!element) return;
  // Exactly S_OK means that a handle cursor is showing. The flag records that RestoreCursor is
  // due, either on a later handle that answers otherwise or when Ctrl is released.
  if (BroadcastOverHandle(element.get(), handle) == S_OK) {
    m_cursorFromHandle = true;
  } else if (m_cursorFromHandle) {
    RestoreCursor();
    m_cursorFromHandle = false;
  }
}


// Where a child window of the view would take the pointer, the view's own client area
// stands for it: the view has no child windows of its own.
bool KalNWArrowCmd2d::PointerInView() const {
  HWND window = ViewWindow();
  if (!window) return false;
  POINT cursor{};
  RECT client{};
  if (!GetCursorPos(&cursor) || !ScreenToClient(window, &cursor) || !GetClientRect(window, &client)) return false;
  // The right and bottom edges lie outside: a client area 800 wide accepts x from 0 to 799.
  return cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top && cursor.y < client.bottom;
}

void KalNWArrowCmd2d::PostCommandStart(UINT message) { PostMessage(ViewWindow(), message, 0, 0); }

void KalNWArrowCmd2d::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (!m_pView || !m_pDocument || !m_pCmdMgr) {
    REPORT(E_POINTER);
    return;
  }
  m_lastCtrlPoint = POINT{};
  if (KeyTakenByModifyCommand(kNWKeyUpNotice, key, repeat, flags)) return;
  // Escape is handled before the tests below, so it works during a modification and with the
  // pointer outside the view.
  if (key == kKeyEscape) {
    OnEscape(repeat, flags);
    return;
  }
  if (IsModifying() || !PointerInView()) return;
  if (key == kKeyDelete) PostCommandStart(kStartDelete);
  if (key == kKeyCtrl && m_cursorFromHandle) {
    RestoreCursor();
    m_cursorFromHandle = false;
  }
  // Ctrl may be released before the letter: with Ctrl down, letter down, Ctrl up, letter up,
  // CtrlDown is false at the last step but m_acceleratorPressed still lets the letter through.
  if (CtrlDown() || m_acceleratorPressed) OnAcceleratorKeyUp(key);
}

void KalNWArrowCmd2d::OnEscape(UINT repeat, UINT flags) {
  // An Escape that closes the pause goes no further: the selection stays and no escape message is
  // posted.
  if (m_pause.CloseOnEscape(VK_ESCAPE, m_locator)) return;
  if (GetSelectSetCount() != 0) {
    // The pending press is finished at the last point before the selection is cleared and the
    // change broadcast. The first step to fail ends the handling, and the escape message is then
    // not posted.
    HRESULT hr = DoButtonUp(0, m_expectedButtonUp, m_keysAtPress, m_lastPoint, 0);
    if (SUCCEEDED(hr)) hr = ClearSelectSet();
    if (SUCCEEDED(hr)) hr = BroadcastSelectSetChanged(1);
    if (FAILED(hr)) return;
    VexMsgTarget::OnKeyUp(kKeyEscape, repeat, flags);
  }
  PostMessage(ViewWindow(), NWMessages().escapeKey, 0, 0);
}

// The letters come in pairs (upper case, lower case) in the order cut, copy, paste.
void KalNWArrowCmd2d::OnAcceleratorKeyUp(UINT key) {
  const size_t at = m_acceleratorLetters.Str().find(static_cast<wchar_t>(key));
  if (at == std::wstring::npos) return;
  // Halving the index joins the two cases of a letter: indexes 2 and 3 both give 1, copy. A
  // command whose enabled flag is off posts nothing.
  const size_t command = at / 2;  // 0 cut, 1 copy, 2 paste
  if (command == 0 && m_cutEnabled) PostCommandStart(kStartCut);
  else if (command == 1 && m_copyEnabled) PostCommandStart(kStartCopy);
  else if (command == 2 && m_pasteEnabled) PostCommandStart(kStartPaste);
}

// ---- Double click -------------------------------------------------------------------------------

void KalNWArrowCmd2d::OnLButtonDblClk(UINT keys, POINT point) {
  if (!m_pView) {
    REPORT(E_POINTER);
    return;
  }
  // After a fence press, or with no clicked element, the second click is treated as an ordinary
  // press.
  if ((m_stateAtPress & kStateFence) || !m_pClickedElement) {
    OnLButtonDown(keys, point);
    return;
  }
  const com::Ref<IUnknown> clicked(m_pClickedElement);  // held while the click is handled
  IUnknown* element = clicked.get();
  if (FindDoubleClickCommand(element)) {
    if (m_pCmdMgr && ViewWindow()) PostCommandStart(kStartDoubleClick);
    OnLButtonDown(keys, point);
  } else {
    RequestInplaceActivation(element);
    BroadcastWindowProc(WM_LBUTTONDBLCLK, keys, point);
  }
}

// Keeps the element's own command or its class's double-click association.
bool KalNWArrowCmd2d::FindDoubleClickCommand(IUnknown* element) {
  GUID clsid{};
  if (FAILED(GetClsid(element, &clsid))) return false;
  FoundCommand found;
  if (CarriesOwnCommand(clsid)) found = ElementCommand(element);
  if (!Counts(found)) {
    // Starts again from empty, so that leftovers of an incomplete own command, such as a library
    // without a CLSID, do not mix with the association.
    found = FoundCommand{};
    KalCmdAssocPrefs().FindAssociation(KalCmdAssocPrefs::CmdAssocDoubleClick, clsid, &found.kind, &found.clsid,
                                       &found.library, &found.macro, &found.arguments);
  }
  if (!Counts(found)) return false;
  // The kept command is replaced only once a usable one is found. The first text holds the library
  // for a class but the macro name for a macro, so OnStartCommand must read the kind first.
  m_dblClickKind = found.kind;
  if (found.kind == KalCmdAssocPrefs::CommandClass) {
    m_dblClickClsid = found.clsid;
    m_dblClickText1 = std::move(found.library);
    m_dblClickText2.clear();
  } else {
    m_dblClickClsid = CLSID_RunMacro;
    m_dblClickText1 = std::move(found.macro);
    m_dblClickText2 = std::move(found.arguments);
  }
  return true;
}

// A frame holding an embedded object is activated in place by the engine.
void KalNWArrowCmd2d::RequestInplaceActivation(IUnknown* element) {
  if (!com::QueryAs<IUnknown>(element, IID_IVexOleFrame)) return;
  HWND window = ViewWindow();
  if (EngIsHostWindowMode() || !window) return;
  if (FAILED(ClearSelectSet())) return;
  BroadcastSelectSetChanged(1);
  PostMessage(window, NWMessages().inplaceActivate, reinterpret_cast<WPARAM>(element), 0);
  m_inplaceRequested = true;
}

// ---- Command start ------------------------------------------------------------------------------

void KalNWArrowCmd2d::OnStartCommand(UINT type) {
  // Indexed by StartType, so type 1, kCopy, gives CmdAssocCopy. The table ends at kPaste, which is
  // why the lookup below is guarded by that value.
  static constexpr int kDefaultTypes[] = {KalCmdAssocPrefs::CmdAssocDelete, KalCmdAssocPrefs::CmdAssocCopy,
                                          KalCmdAssocPrefs::CmdAssocCut, KalCmdAssocPrefs::CmdAssocPaste};
  FoundCommand found;
  KalCmdAssocPrefs associations;
  HRESULT hr = S_OK;
  if (type <= kPaste) {
    hr = associations.FindDefaultAssociation(kDefaultTypes[type], &found.kind, &found.clsid, &found.library,
                                             &found.macro, &found.arguments);
  } else if (type == kRightClick) {
    hr = associations.FindAssociation(KalCmdAssocPrefs::CmdAssocRightClick, CLSID_NWRightClickKey, &found.kind,
                                      &found.clsid, &found.library, &found.macro, &found.arguments);
  } else if (type == kDoubleClick) {
    m_pClickedElement = nullptr;
    found.kind = m_dblClickKind;
    if (found.kind == KalCmdAssocPrefs::CommandClass) {
      found.clsid = m_dblClickClsid;
      found.library = m_dblClickText1;
    } else if (found.kind == KalCmdAssocPrefs::CommandMacro) {
      found.macro = m_dblClickText1;
      found.arguments = m_dblClickText2;
    }
  } else {
    return;
  }
  // Success codes other than S_OK, such as S_FALSE, also end here, without a report.
  if (hr != S_OK) return;
  if (found.kind == KalCmdAssocPrefs::CommandClass && found.clsid != GUID_NULL)
    StartCommandClass(found.clsid, found.library);
  else if (found.kind == KalCmdAssocPrefs::CommandMacro && m_pCmdMgr)
    StartMacro(found.macro, found.arguments);
}

HRESULT KalNWArrowCmd2d::StartCommandClass(const CLSID& clsid, const std::wstring& library) {
  com::Ref<IVexCommand> command;
  // A library name makes the class come from that DLL; without one it is created by its CLSID
  // alone.
  HRESULT hr = library.empty() ? VexCoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                                     command.put_void(), 1)
                               : VexCoCreateInstanceWithDLL(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                                            library.c_str(), command.put_void(), 1);
  if (SUCCEEDED(hr) && !m_pCmdMgr) hr = E_POINTER;
  if (SUCCEEDED(hr)) hr = m_pCmdMgr->StartCommand(command.get(), &clsid, nullptr, 0);
  return FAILED(hr) ? REPORT(hr) : hr;
}

// A double quote inside the name would blur the separator that StartMacro puts between name and
// arguments, so such a name is refused, as is null.
bool KalNWArrowCmd2d::MacroNameSafe(const wchar_t* macro) { return macro && !std::wcschr(macro, L'"'); }

// The macro runner takes the name alone, or the name, two double quotes and the arguments.
HRESULT KalNWArrowCmd2d::StartMacro(const std::wstring& macro, const std::wstring& arguments) {
  if (!MacroNameSafe(macro.c_str())) return REPORT(E_INVALIDARG);
  // Macro Foo with arguments 1 2 becomes Foo""1 2; without arguments the text is just Foo.
  const std::wstring text = arguments.empty() ? macro : macro + L"\"\"" + arguments;
  com::Ref<IVexCommand> command;
  HRESULT hr =
      VexCoCreateInstance(CLSID_RunMacro, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, command.put_void(), 1);
  // m_pCmdMgr is used without a test here; OnStartCommand checks it before calling.
  if (SUCCEEDED(hr)) hr = m_pCmdMgr->StartCommand(command.get(), &CLSID_RunMacro, text.c_str(), 0);
  return FAILED(hr) ? REPORT(hr) : hr;
}
