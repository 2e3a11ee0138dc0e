// Message maps: a class lists the window messages, commands and control notifications it
// handles; a message is looked up in the class's own map first, then in its base class's.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//     ON_COMMAND(1001, OnApply)
//     ON_WM_TIMER()
//   END_MESSAGE_MAP()
//
// Each entry holds a small typed thunk instantiated for the handler, so a handler with the
// wrong signature fails to compile instead of misbehaving at run time.
#pragma once

#include "afx/classmap.h"
#include "afx/point.h"
#include "win/types.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

// Marks a member function as a message handler; it means nothing to the compiler.
#define afx_msg

// Command codes of OnCmdMsg beside the control notifications.
constexpr int CN_COMMAND = 0;             // a menu, accelerator or button command
constexpr int CN_UPDATE_COMMAND_UI = -1;  // asks the handler to update the command's user interface
// The frame's idle update of its control bars.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

// The message as a handler thunk receives it.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;      // commands: the command or control id
  int nCode;     // commands: the notification code
  void* pExtra;  // CN_UPDATE_COMMAND_UI: the CCmdUI
};

// Runs the handler; FALSE when it declined the message.
using AFX_MSGHANDLER = BOOL (*)(CCmdTarget* target, const AFX_MSGCALL& call, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;            // WM_COMMAND for commands and control notifications
  int nCode;                // notification code (commands)
  UINT nID;                 // first command or control id
  UINT nLastID;             // last id of a range
  const UINT* pRegistered;  // registered messages: the variable that holds the number
  AFX_MSGHANDLER pfn;       // null ends the map
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// The window object of a handle passed in a message (null when none); see CWnd::FromHandle.
CWnd* AfxWndFromMessageHandle(WPARAM handle);

namespace afx_thunk {

template <class>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
};

template <auto Fn>
auto* Target(CCmdTarget* t) {
  return static_cast<typename MemberOf<decltype(Fn)>::Class*>(t);
}

template <auto Fn>
BOOL Void(CCmdTarget* t, const AFX_MSGCALL&, LRESULT*) {
  (Target<Fn>(t)->*Fn)();
  return TRUE;
}
template <auto Fn>
BOOL CommandRange(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(c.nID);
  return TRUE;
}
template <auto Fn>
BOOL CommandEx(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  return (Target<Fn>(t)->*Fn)(c.nID);
}
template <auto Fn>
BOOL UpdateUI(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(static_cast<CCmdUI*>(c.pExtra));
  return TRUE;
}
template <auto Fn>
BOOL Message(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT* r) {
  *r = (Target<Fn>(t)->*Fn)(c.wParam, c.lParam);
  return TRUE;
}
template <auto Fn>
BOOL Mouse(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(static_cast<UINT>(c.wParam), CPoint(c.lParam));
  return TRUE;
}
template <auto Fn>
BOOL MouseWheel(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT* r) {
  *r = (Target<Fn>(t)->*Fn)(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)), CPoint(c.lParam));
  return TRUE;
}
template <auto Fn>
BOOL Key(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  auto bits = static_cast<DWORD_PTR>(c.lParam);
  (Target<Fn>(t)->*Fn)(static_cast<UINT>(c.wParam), LOWORD(bits), HIWORD(bits));
  return TRUE;
}
template <auto Fn>
BOOL Timer(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(static_cast<UINT_PTR>(c.wParam));
  return TRUE;
}
template <auto Fn>
BOOL Size(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  auto bits = static_cast<DWORD_PTR>(c.lParam);
  (Target<Fn>(t)->*Fn)(static_cast<UINT>(c.wParam), static_cast<int>(LOWORD(bits)), static_cast<int>(HIWORD(bits)));
  return TRUE;
}
template <auto Fn>
BOOL Window(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(AfxWndFromMessageHandle(c.wParam));
  return TRUE;
}
template <auto Fn>
BOOL SetCursor(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT* r) {
  auto bits = static_cast<DWORD_PTR>(c.lParam);
  *r = (Target<Fn>(t)->*Fn)(AfxWndFromMessageHandle(c.wParam), LOWORD(bits), HIWORD(bits));
  return TRUE;
}
template <auto Fn>
BOOL ContextMenu(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(AfxWndFromMessageHandle(c.wParam), CPoint(c.lParam));
  return TRUE;
}
template <auto Fn>
BOOL ShowWindow(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
  return TRUE;
}

template <auto Fn>
BOOL ParentNotify(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT*) {
  (Target<Fn>(t)->*Fn)(LOWORD(c.wParam), c.lParam);
  return TRUE;
}

}  // namespace afx_thunk

#define DECLARE_MESSAGE_MAP() AFX_DECLARE_CLASS_MAP(AFX_MSGMAP, MessageMap)

#define BEGIN_MESSAGE_MAP(theClass, baseClass) AFX_BEGIN_CLASS_MAP(theClass, baseClass, AFX_MSGMAP, MessageMap, AFX_MSGMAP_ENTRY)

#define END_MESSAGE_MAP() AFX_END_CLASS_MAP(AFX_MSGMAP, MessageMap, 0, 0, 0, 0, nullptr, nullptr)

#define AFX_MSG_ENTRY(message, thunk, memberFxn) {message, 0, 0, 0, nullptr, &afx_thunk::thunk<&ThisClass::memberFxn>},

// Commands and control notifications.
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, (id), (id), nullptr, &afx_thunk::Void<&ThisClass::memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (id), (idLast), nullptr, &afx_thunk::CommandRange<&ThisClass::memberFxn>},
// The handler answers whether it handled the command; FALSE lets the search go on.
#define ON_COMMAND_EX(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (id), (id), nullptr, &afx_thunk::CommandEx<&ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (id), nullptr, &afx_thunk::UpdateUI<&ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (idLast), nullptr, &afx_thunk::UpdateUI<&ThisClass::memberFxn>},
#define ON_CONTROL(code, id, memberFxn) \
  {WM_COMMAND, static_cast<int>(code), (id), (id), nullptr, &afx_thunk::Void<&ThisClass::memberFxn>},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  {WM_COMMAND, static_cast<int>(code), (id), (idLast), nullptr, &afx_thunk::CommandRange<&ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// Any message, handled as LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) {(message), 0, 0, 0, nullptr, &afx_thunk::Message<&ThisClass::memberFxn>},
// A registered message: `nMessageVariable` holds the number RegisterWindowMessage gave; it
// is read when a message arrives, so it may be initialised in any translation unit.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, &(nMessageVariable), &afx_thunk::Message<&ThisClass::memberFxn>},

// Window messages with their conventional handlers.
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MSG_ENTRY(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MSG_ENTRY(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MSG_ENTRY(WM_MBUTTONUP, Mouse, OnMButtonUp)
#define ON_WM_MOUSEWHEEL() AFX_MSG_ENTRY(WM_MOUSEWHEEL, MouseWheel, OnMouseWheel)
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() AFX_MSG_ENTRY(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, Key, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_MSG_ENTRY(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_MSG_ENTRY(WM_SYSKEYUP, Key, OnSysKeyUp)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, Timer, OnTimer)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, Void, OnDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, Void, OnPaint)
#define ON_WM_CANCELMODE() AFX_MSG_ENTRY(WM_CANCELMODE, Void, OnCancelMode)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, Size, OnSize)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, Window, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, Window, OnKillFocus)
#define ON_WM_CAPTURECHANGED() AFX_MSG_ENTRY(WM_CAPTURECHANGED, Window, OnCaptureChanged)
#define ON_WM_SETCURSOR() AFX_MSG_ENTRY(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, ContextMenu, OnContextMenu)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_PARENTNOTIFY() AFX_MSG_ENTRY(WM_PARENTNOTIFY, ParentNotify, OnParentNotify)
