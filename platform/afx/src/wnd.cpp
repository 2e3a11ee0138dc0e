/*
 * Ties CWnd objects to window handles and turns window messages into virtual calls. AfxWndProc
 * looks the handle up in the permanent map and calls WindowProc, which tries OnWndMsg and then
 * falls back to the default procedure. FromHandle gives other handles a temporary wrapper, through
 * which calls can be made but which gets no messages. The maps, g_creating and g_current are
 * shared by all windows and have no locks. When a window dies, its object is detached first and
 * told last, because it may delete itself then.
 */
#include "afx/wnd.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "afx/button.h"
#include "afx/cmdui.h"
#include "afx/combobox.h"
#include "afx/dataexchange.h"
#include "afx/edit.h"
#include "afx/listbox.h"
#include "win/shellapi.h"
#include "afx/staticctl.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Windows whose messages reach their CWnd (all on the one user-interface thread).
std::unordered_map<HWND, CWnd*>& Permanent() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// Wrappers of handles that have no CWnd of their own.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary() {
  static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

// The window being created by CWnd::CreateEx: the first message of a new class-library
// window attaches it.
CWnd* g_creating = nullptr;

// The message handled now, for CWnd::Default.
MSG g_current{};

// Sets g_current for the length of one message and then puts the former one back. Messages nest: a
// handler may send another message and call Default afterwards, which must still see its own.
class CurrentMessage {
 public:
  CurrentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) : saved_(g_current) {
    g_current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
  }
  ~CurrentMessage() { g_current = saved_; }
  CurrentMessage(const CurrentMessage&) = delete;
  CurrentMessage& operator=(const CurrentMessage&) = delete;

 private:
  MSG saved_;
};

// The wrapper class of a window's class, so that a control from GetDlgItem may be used as
// the wrapper it is (a combo box as a CComboBox).
const CRuntimeClass* WrapperClassOf(HWND hwnd) {
  static const struct {
    const wchar_t* name;
    const CRuntimeClass* wrapper;
  } wrappers[] = {{L"BUTTON", RUNTIME_CLASS(CButton)},
                  {L"EDIT", RUNTIME_CLASS(CEdit)},
                  {L"COMBOBOX", RUNTIME_CLASS(CComboBox)},
                  {L"LISTBOX", RUNTIME_CLASS(CListBox)},
                  {L"STATIC", RUNTIME_CLASS(CStatic)}};
  // If the class name cannot be read, the buffer stays empty and matches no entry, so the window
  // gets a plain CWnd.
  wchar_t name[32] = {};
  GetClassName(hwnd, name, 32);
  for (const auto& w : wrappers)
    if (CString(name).CompareNoCase(w.name) == 0) return w.wrapper;
  return RUNTIME_CLASS(CWnd);
}

void RegisterWndClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &AfxWndProc;
  // The dialog words (DWLP_MSGRESULT, DWLP_USER): a page driven by a dialog procedure keeps
  // its own there (afx/shellext.h).
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = AfxWndClassName();
  RegisterClass(&wc);  // fails harmlessly when already registered
}

}  // namespace

LPCWSTR AfxWndClassName() { return L"AfxWnd"; }

namespace {

// The control an owner-draw message is about: the one named in its structure, or (a measure
// asked before the control is known) the parent's child of that id.
HWND ControlOfOwnerDraw(HWND parent, UINT message, LPARAM lParam) {
  if (!lParam) return nullptr;
  if (message == WM_DRAWITEM) return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
  return ::GetDlgItem(parent, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
}

// Hands an owner-draw message from the parent back to the control it concerns. Only a permanent
// CWnd is asked, since a temporary wrapper has no drawing code of the program behind it. The
// result is written only when the control took the message.
BOOL ReflectToControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* control = CWnd::FromHandlePermanent(ControlOfOwnerDraw(parent, message, lParam));
  LRESULT answer = 0;
  if (!control || !control->OnChildNotify(message, wParam, lParam, &answer)) return FALSE;
  if (result) *result = answer;
  return TRUE;
}

}  // namespace

CWnd* AfxWndFromMessageHandle(WPARAM handle) { return CWnd::FromHandle(reinterpret_cast<HWND>(handle)); }

// Serves AfxWnd windows and subclassed ones alike. A handle that is not in the map is taken for
// the window under construction if g_creating is set, and otherwise gets default handling. The map
// is asked again after WindowProc, because a handler may have deleted or detached the object and
// wnd would then dangle.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd && g_creating) {
    wnd = g_creating;
    // Cleared before any handler runs, so that a further window created by a handler is not
    // attached to this same object.
    g_creating = nullptr;
    wnd->Attach(hwnd);
  }
  if (!wnd) return DefWindowProc(hwnd, message, wParam, lParam);
  LRESULT result;
  {
    CurrentMessage current(hwnd, message, wParam, lParam);
    result = wnd->WindowProc(message, wParam, lParam);
  }
  // The last message: the object lets go of the handle (it may delete itself then).
  if (message == WM_NCDESTROY && (wnd = CWnd::FromHandlePermanent(hwnd)) != nullptr) wnd->OnNcDestroy();
  return result;
}

CWnd::CWnd() = default;

CWnd::CWnd(IUnknown* outer) : CCmdTarget(outer) {}

// Only the object in the permanent map destroys the window; a temporary wrapper also has a handle
// but must leave the window alone. Virtual calls made from here end in CWnd, so a derived class
// that needs its own handlers or PostNcDestroy must destroy the window earlier.
CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto found = Permanent().find(hwnd);
  return found == Permanent().end() ? nullptr : found->second;
}

// Gives the permanent object if there is one, else a wrapper that is reused while its window lives
// and has the same wrapper class. The map owns the wrapper: callers must not delete it, nor keep
// it, since a later call for another handle drops the wrappers of dead windows.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
  auto& temporary = Temporary();
  auto found = temporary.find(hwnd);
  // A wrapper outlives its window; the handle may name a newer window by now.
  const CRuntimeClass* wrapper = WrapperClassOf(hwnd);
  if (found != temporary.end() && IsWindow(hwnd) && found->second->GetRuntimeClass() == wrapper)
    return found->second.get();
  std::erase_if(temporary, [](const auto& entry) { return !IsWindow(entry.first); });
  auto& slot = temporary[hwnd];
  // This deletes a stale wrapper in the slot. Its destructor leaves the window alone, as the
  // permanent map does not name it.
  slot.reset(static_cast<CWnd*>(wrapper->CreateObject()));
  // Set directly and not through Attach, which would enter the wrapper in the permanent map and
  // route messages to it.
  slot->m_hWnd = hwnd;
  return slot.get();
}

// Keeps handles and objects one to one: a null handle, an object that already has a window and a
// handle that already has an object are all refused. The window's procedure stays as it is;
// SubclassWindow is what redirects the messages.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  Permanent()[hwnd] = this;
  m_hWnd = hwnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  // A temporary wrapper may hold a handle whose map entry belongs to another object, and that
  // entry has to stay.
  if (hwnd && FromHandlePermanent(hwnd) == this) Permanent().erase(hwnd);
  m_hWnd = nullptr;
  return hwnd;
}

// Attach comes before the procedure is swapped, because AfxWndProc gives messages of an unknown
// handle to the system default and the control's own procedure would miss them.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // A window already on AfxWndProc has no former procedure to fall back on. Storing AfxWndProc
  // here would make DefWindowProc call it again for the same message without end.
  superProc_ = previous == &AfxWndProc ? nullptr : previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

// The former procedure is put back while m_hWnd is still known, then the object lets go. The
// window lives on and its handle is returned.
HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  if (superProc_) SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
  superProc_ = nullptr;
  return Detach();
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // CreateWindowEx wants a size where the rectangle has edges: left 10 and right 110 give a width
  // of 100. The id goes in the menu argument, which is where a child window takes its id from.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

// A null or empty className picks the library's own class, whose first message attaches this
// object, so it sees the creation messages. An object that already has a window is refused.
BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;
  bool ownClass = !className || !*className;
  if (ownClass) RegisterWndClass();
  // Creations nest when a handler running inside CreateWindowEx creates another window, so the
  // outer value is saved and put back. For a foreign class g_creating is null, or else an AfxWnd
  // window made during that creation would take this object.
  CWnd* outerCreation = g_creating;
  g_creating = ownClass ? this : nullptr;
  HWND hwnd = CreateWindowEx(exStyle, ownClass ? AfxWndClassName() : className, windowName, style, x, y, width,
                             height, parent, idOrMenu, nullptr, param);
  g_creating = outerCreation;
  if (!hwnd) {
    // The first message may have attached the object before the creation failed, so the handle is
    // dropped here. Without a handle this does nothing.
    Detach();
    return FALSE;
  }
  // A window of another class got its first messages before this object could take them.
  return m_hWnd == hwnd || SubclassWindow(hwnd);
}

// The handle is copied to a local because the messages sent by the call may delete this object.
// Nothing after the call may touch a member.
BOOL CWnd::DestroyWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return FALSE;
  BOOL destroyed = ::DestroyWindow(hwnd);
  // A window whose messages never reached this object leaves it attached; otherwise the
  // object is already detached and may be gone (PostNcDestroy).
  if (CWnd* still = FromHandlePermanent(hwnd); still && !IsWindow(hwnd)) still->Detach();
  return destroyed;
}

// PostNcDestroy has to come last, since an override may delete the object. By then m_hWnd is null
// and superProc_ is cleared, so an object that stays can take a new window.
void CWnd::OnNcDestroy() {
  superProc_ = nullptr;
  Detach();
  PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// A subclassed window falls back on its former procedure, which is how a control keeps its
// built-in behaviour.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (superProc_) return CallWindowProc(superProc_, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message as it was recorded. Arguments that a handler has changed do not count; to
// pass those on, call DefWindowProc with them.
LRESULT CWnd::Default() { return DefWindowProc(g_current.message, g_current.wParam, g_current.lParam); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Records the message again, because WindowProc can be called directly or an override may pass on
// changed values, and Default must use these. Owner-draw messages go to this window's message map
// first and to the control only if that declines. WM_COMMAND goes to OnCommand instead of the
// message map lookup, and an unhandled one returns FALSE so that WindowProc applies the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CurrentMessage current(m_hWnd, message, wParam, lParam);
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
    if (CCmdTarget::OnWndMsg(message, wParam, lParam, pResult)) return TRUE;
    return ReflectToControl(m_hWnd, message, wParam, lParam, pResult);
  }
  if (message != WM_COMMAND) return CCmdTarget::OnWndMsg(message, wParam, lParam, pResult);
  BOOL handled = OnCommand(wParam, lParam);
  if (pResult) *pResult = handled ? 1 : 0;
  return handled;
}

// Declines, so an owner-draw message the control does not override goes on to the parent's default
// handling.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// The low word is the command or control id and the high word the notification code: 0x00010064
// gives id 100 and code 1.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowText(m_hWnd, text); }

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) const {
  return ::MessageBox(m_hWnd, text, caption, type);
}
int CWnd::GetWindowText(LPWSTR buffer, int maxCount) const { return ::GetWindowText(m_hWnd, buffer, maxCount); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::GetWindowText(CString& text) const {
  int length = GetWindowTextLength();
  // One character more than the length leaves room for the terminating null: a title of five
  // letters asks for 6, and ReleaseBuffer(5) then sets the final length. Using the copied count
  // also covers a title that became shorter between the two calls.
  int copied = ::GetWindowText(m_hWnd, text.GetBufferSetLength(length + 1), length + 1);
  text.ReleaseBuffer(copied);
}

void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing item yields an empty string and 0 and not the caller's old text.
  text.Empty();
  if (HWND item = ::GetDlgItem(m_hWnd, id)) FromHandle(item)->GetWindowText(text);
  return text.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
// Returns the window that had the focus before, or null if there was none. It may be a temporary
// wrapper, so it is not to be kept.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// A null insertAfter becomes HWND_TOP, so a caller that wants the order unchanged must pass
// SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
namespace {

// Where a window may lie (screen, or the parent's client area in its client coordinates) and
// the rectangle it is centred on, in the same coordinates.
void CenteringRects(HWND self, HWND around, RECT* area, RECT* target) {
  HWND parent = (::GetWindowLongPtr(self, GWL_STYLE) & WS_CHILD) ? ::GetParent(self) : nullptr;
  if (parent) ::GetClientRect(parent, area);
  else *area = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  *target = *area;
  // With no other window to centre on, the target stays the whole area.
  if (!around || around == parent) return;
  ::GetWindowRect(around, target);
  // GetWindowRect answers in screen coordinates, which suits a top-level window. For a child, both
  // corners are converted to the parent's client coordinates.
  if (!parent) return;
  ::ScreenToClient(parent, reinterpret_cast<POINT*>(&target->left));
  ::ScreenToClient(parent, reinterpret_cast<POINT*>(&target->right));
}

// Centres a length on the target and then pushes it into the area. Target 100 to 300, size 100 and
// area 0 to 220 give 150, which would end at 250, so it becomes 120. The near edge is checked
// last: a window of 900 in an area of 0 to 800 starts at 0 and overhangs at the far end only.
int CenteredWithin(int targetFrom, int targetTo, int size, int areaFrom, int areaTo) {
  int from = targetFrom + (targetTo - targetFrom - size) / 2;
  if (from + size > areaTo) from = areaTo - size;
  return from < areaFrom ? areaFrom : from;
}

}  // namespace

void CWnd::CenterWindow(CWnd* alternateOwner) {
  const bool child = (GetStyle() & WS_CHILD) != 0;
  // Preference goes to the caller's window, then to the parent for a child or the owner for a
  // top-level window. Without an owner the window is centred on the screen.
  HWND around = alternateOwner ? alternateOwner->m_hWnd : child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  RECT area{}, target{}, self{};
  CenteringRects(m_hWnd, around, &area, &target);
  ::GetWindowRect(m_hWnd, &self);
  const int width = self.right - self.left, height = self.bottom - self.top;
  ::SetWindowPos(m_hWnd, nullptr, CenteredWithin(target.left, target.right, width, area.left, area.right),
                 CenteredWithin(target.top, target.bottom, height, area.top, area.bottom), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// The fields are exchanged by an override of DoDataExchange; the result is FALSE when that leaves
// m_bFail set.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return !dx.m_bFail;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  // The handles are gathered before any update runs, because an update handler may create, destroy
  // or reorder children and upset a walk along the siblings.
  std::vector<HWND> children;
  for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  for (HWND child : children) {
    auto id = static_cast<UINT>(::GetDlgCtrlID(child));
    if (id == 0 || id == 0xFFFF || id == static_cast<UINT>(-1)) continue;  // labels and frames have no command
    CCmdUI state;
    state.m_nID = id;
    state.m_pOther = FromHandle(child);
    state.DoUpdate(target, disableIfNoHandler);
  }
}

// These base handlers pass on the recorded message and ignore their arguments. An override that
// calls its base version gets the default handling of the original message.
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
// The default's answer is returned because it tells the system whether cursor handling should stop
// here.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
