/*
 * Checks how window objects and window handles work together: messages sent through handler maps,
 * timers on a virtual clock, control notifications, owner drawing, subclassing, centring,
 * destruction and message boxes. Each test starts with a fresh host and a visible frame whose
 * handlers write what they receive into a vector. Child controls are created on that frame, so
 * their notifications arrive in its map. Messages are sent directly or pumped by the test itself,
 * which fixes their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afx.h"
#include "afx/controllook.h"
#include "win/api.h"
#include "win/gdi.h"
#include "win/host.h"

namespace {

// The number is known only at run time, so it is kept in a variable that the message map below
// refers to.
const UINT kRegistered = RegisterWindowMessage(L"AfxTest.WindowRegistered");

class CProbeWnd : public CWnd {
 public:
  std::vector<std::string> heard;

 protected:
  void OnTimer(UINT_PTR id) { heard.push_back("timer " + std::to_string(id)); }
  void OnLButtonDown(UINT flags, CPoint p) {
    heard.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnDestroy() {
    heard.push_back("destroy");
    // Passes the message on to the default handling after it has been noted.
    Default();
  }
  void OnApply() { heard.push_back("apply"); }
  LRESULT OnRegistered(WPARAM w, LPARAM) {
    heard.push_back("registered " + std::to_string(w));
    // The value travels back as the result of SendMessage, where the test looks for it.
    return 5;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_BN_CLICKED(7, OnApply)
  ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
END_MESSAGE_MAP()

// Takes typed characters before the edit control does: digits only.
class CDigitsEdit : public CEdit {
 protected:
  // Default hands the current character to the edit control's own procedure. Without that call the
  // character is swallowed, so typing "4a2-" leaves "42".
  void OnChar(UINT ch, UINT, UINT) {
    if (ch >= L'0' && ch <= L'9') Default();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDigitsEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

// A heap window that deletes itself when its window goes.
class CSelfDeleting : public CWnd {
 public:
  // Static, because the object is already gone when the test asks.
  static int deleted;
  ~CSelfDeleting() override { ++deleted; }
  // This is the last call a window's object gets, so nothing uses the object after the delete. It
  // must therefore be created with new.
  void PostNcDestroy() override { delete this; }
};
int CSelfDeleting::deleted = 0;

// Decides the state of the controls 20 (checked by its update handler) and 21 (enabled by
// its command handler).
class CUpdater : public CCmdTarget {
 public:
  BOOL lockChecked = TRUE;

 protected:
  void OnUpdateLock(CCmdUI* ui) { ui->SetCheck(lockChecked ? 1 : 0); }
  // Left empty on purpose: that a handler for command 21 exists is enough to have its control
  // enabled.
  void OnApply() {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdater, CCmdTarget)
  ON_UPDATE_COMMAND_UI(20, OnUpdateLock)
  ON_COMMAND(21, OnApply)
END_MESSAGE_MAP()

// Draws its entries itself, 20 pixels tall: the text, red when selected.
class CRedSelectionList : public CListBox {
 public:
  std::vector<UINT> drawn;
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override { measure->itemHeight = 20; }
  void DrawItem(LPDRAWITEMSTRUCT draw) override {
    // Notes the order in which entries are drawn, which the test compares with the order in the
    // list.
    drawn.push_back(draw->itemID);
    CString text;
    GetText(static_cast<int>(draw->itemID), text);
    // The item state tells whether this entry is selected; red marks it, black the rest.
    SetTextColor(draw->hDC, (draw->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 0));
    TextOut(draw->hDC, draw->rcItem.left, draw->rcItem.top, text, text.GetLength());
  }
};

class afx_Wnd : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset(win::HostOptions{});
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
  }
  void TearDown() override {
    // The frame goes before the host is reset, while its handle still belongs to the running host.
    frame.DestroyWindow();
    win::Host::Reset(win::HostOptions{});
  }
  CProbeWnd frame;
};

TEST_F(afx_Wnd, MessagesReachTheMapThroughTheWindowProcedure) {
  EXPECT_EQ(CWnd::FromHandlePermanent(frame.m_hWnd), &frame);
  // The low word is x and the high word y, so the handler gets the point 12,34.
  frame.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
  EXPECT_EQ(frame.SendMessage(kRegistered, 3, 0), 5);
  EXPECT_EQ(frame.heard, (std::vector<std::string>{"down 12,34", "registered 3"}));
  // Message names are compared without regard to case, so this spelling gives the number
  // registered at start-up.
  EXPECT_EQ(RegisterWindowMessage(L"afxtest.windowregistered"), kRegistered);

  // A sent message runs its handler before the call returns; a posted one stays in the queue until
  // the loop below takes it out and dispatches it.
  frame.PostMessage(WM_TIMER, 9);
  EXPECT_EQ(frame.heard.size(), 2u) << "a posted message waits for the pump";
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(frame.heard.back(), "timer 9");
}

TEST_F(afx_Wnd, TimersFireOnTheVirtualClock) {
  frame.SetTimer(1, 700);
  // One millisecond short of the 700 the timer needs; the next step of 1 makes it due exactly
  // once.
  win::Host::Current().Advance(699);
  EXPECT_TRUE(frame.heard.empty());
  win::Host::Current().Advance(1);
  EXPECT_EQ(frame.heard, std::vector<std::string>{"timer 1"});
  frame.KillTimer(1);
  // Long enough for several more periods, so a timer still running would add to the log.
  win::Host::Current().Advance(5000);
  EXPECT_EQ(frame.heard.size(), 1u);
}

TEST_F(afx_Wnd, ControlsNotifyTheirParentsMap) {
  CButton button;
  ASSERT_TRUE(button.Create(L"Apply", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 50, 20), &frame, 7));
  EXPECT_EQ(button.GetParent(), &frame);
  // The very object that created the control comes back, not a temporary wrapper for its handle.
  EXPECT_EQ(frame.GetDlgItem(7), &button);
  // The click notifies the parent with the button's id, 7, which the frame's map leads to OnApply.
  button.Click();
  EXPECT_EQ(frame.heard, std::vector<std::string>{"apply"});
  EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CWnd)));
}

TEST_F(afx_Wnd, AnOwnerDrawnListDrawsItsEntriesThroughItsParentAndTheUserSeesThem) {
  CRedSelectionList list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, CRect(0, 0, 90, 100), &frame,
                          12));
  list.AddString(L"Walls");
  list.AddString(L"Doors");
  // Selects "Doors", so the two entries are drawn in different colours.
  list.SetCurSel(1);
  win::Event looked;
  // Looking paints the list; the parent gets a draw request for each entry and passes it to the
  // list object, whose DrawItem fills drawn.
  AfxLookIntoControl(list.m_hWnd, looked);
  EXPECT_EQ(list.drawn, (std::vector<UINT>{0, 1})) << "the parent handed each WM_DRAWITEM to the list";
  EXPECT_EQ(looked.caption, L"Walls\nDoors");
  // The look paints the list first and reads what is drawn on it: each text at its entry's
  // top, in the colour the list chose, the device context's white background and the list's
  // (system) font.
  const size_t walls = looked.source.find("text 0,0,");
  const size_t doors = looked.source.find(";text 0,16,");
  ASSERT_NE(walls, std::string::npos) << looked.source;
  ASSERT_NE(doors, std::string::npos) << looked.source;
  EXPECT_NE(looked.source.find("\"Walls\" #000000 on white weight 700", walls), std::string::npos) << looked.source;
  EXPECT_NE(looked.source.find("\"Doors\" #ff0000 on white weight 700", doors), std::string::npos) << looked.source;

  // The second field is the control id, by which the parent finds the list that is to fill in the
  // height.
  MEASUREITEMSTRUCT measure{ODT_LISTBOX, 12, 0, 0, 0, 0};
  EXPECT_EQ(frame.SendMessage(WM_MEASUREITEM, 12, reinterpret_cast<LPARAM>(&measure)), TRUE);
  EXPECT_EQ(measure.itemHeight, 20u) << "the parent asks the list of that id";

  CListBox plain;
  ASSERT_TRUE(plain.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 90, 100), &frame, 13));
  plain.AddString(L"Walls");
  plain.UpdateWindow();
  // An owner-drawn list without a DrawItem of its own leaves no shapes, even though it holds an
  // entry.
  EXPECT_TRUE(win::GdiShapes(plain.m_hWnd).empty()) << "a list box that draws nothing shows nothing";
}

TEST_F(afx_Wnd, SubclassedControlSeesMessagesBeforeItsOwnProcedure) {
  // Created by the plain API call, so the control has a window but no permanent object yet.
  HWND edit = CreateWindowEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, frame.m_hWnd,
                             reinterpret_cast<HMENU>(UINT_PTR{11}), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  CWnd* temporary = CWnd::FromHandle(edit);
  EXPECT_EQ(CWnd::FromHandle(edit), temporary) << "one temporary object per handle";
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);

  CDigitsEdit digits;
  // Finds the control by its id in the frame and puts the object's message handling in front of
  // the control's procedure. From then on the handle leads to digits instead of the temporary
  // object.
  ASSERT_TRUE(digits.SubclassDlgItem(11, &frame));
  EXPECT_EQ(CWnd::FromHandle(edit), &digits);
  for (wchar_t c : std::wstring(L"4a2-")) digits.SendMessage(WM_CHAR, c, 1);
  CString text;
  digits.GetWindowText(text);
  EXPECT_EQ(text, L"42");

  EXPECT_EQ(digits.UnsubclassWindow(), edit);
  ::SendMessage(edit, WM_CHAR, L'x', 1);
  ::GetWindowText(edit, text.GetBuffer(16), 16);
  // The text was written straight into the buffer, so the string has to find its length again
  // before it can be compared.
  text.ReleaseBuffer();
  EXPECT_EQ(text, L"42x") << "the edit control's own procedure again";
}

TEST_F(afx_Wnd, CenterWindowCentresOnTheOwnerOrParentAndStaysInside) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Fixes the numbers of the first case: the owned window of 100 by 60 goes to 100 + (400 - 100) /
  // 2 = 250 and 50 + (300 - 60) / 2 = 170.
  frame.MoveWindow(100, 50, 400, 300);
  CWnd owned;
  ASSERT_TRUE(owned.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 100, 60, frame.m_hWnd, nullptr));
  CWnd other;
  // Starts near the lower right corner and reaches beyond the screen. Centring the owned window on
  // it would put its left edge at the screen width minus 20, so it is pushed back to the width
  // minus 100.
  ASSERT_TRUE(other.CreateEx(0, nullptr, L"", WS_POPUP, screenWidth - 120, screenHeight - 30, 300, 100, nullptr, nullptr));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, L"", WS_CHILD, 0, 0, 40, 20, frame.m_hWnd, nullptr));
  struct CentreCase {
    const char* what;
    CWnd* window;
    // Null leaves the choice to CenterWindow: the owner, the parent for a child window, or else
    // the screen.
    CWnd* around;
    RECT expected;  // screen rectangle
  };
  RECT client{};
  frame.GetClientRect(&client);
  POINT origin{0, 0};
  // A child is centred in the client area but measured in screen coordinates, so its expected
  // place is counted from this point.
  frame.ClientToScreen(&origin);
  const CentreCase cases[] = {
      {"on its owner", &owned, nullptr, {250, 170, 350, 230}},
      {"on another window, kept on the screen", &owned, &other,
       {screenWidth - 100, screenHeight - 60, screenWidth, screenHeight}},
      {"a child in its parent's client area", &child, nullptr,
       {origin.x + (client.right - 40) / 2, origin.y + (client.bottom - 20) / 2, origin.x + (client.right - 40) / 2 + 40,
        origin.y + (client.bottom - 20) / 2 + 20}},
      {"without an owner, on the screen", &other, nullptr,
       {(screenWidth - 300) / 2, (screenHeight - 100) / 2, (screenWidth - 300) / 2 + 300, (screenHeight - 100) / 2 + 100}},
  };
  // The order matters: the last case moves other, which the second case needs in its starting
  // place.
  for (const CentreCase& c : cases) {
    c.window->CenterWindow(c.around);
    RECT shown{};
    c.window->GetWindowRect(&shown);
    EXPECT_EQ(shown.left, c.expected.left) << c.what;
    EXPECT_EQ(shown.top, c.expected.top) << c.what;
    EXPECT_EQ(shown.right, c.expected.right) << c.what;
    EXPECT_EQ(shown.bottom, c.expected.bottom) << c.what;
  }
  // This window has no owner, so destroying the frame in TearDown would not take it along.
  other.DestroyWindow();
}

TEST_F(afx_Wnd, DestroyingAWindowDetachesItsObjects) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 80, 20), &frame, 12));
  // Both handles are saved now because destruction clears them in the objects, and the lookups at
  // the end need them.
  HWND editHandle = edit.m_hWnd;
  auto* self = new CSelfDeleting;
  ASSERT_TRUE(self->CreateEx(0, nullptr, L"", WS_CHILD, 0, 0, 10, 10, frame.m_hWnd, nullptr));
  int deletedBefore = CSelfDeleting::deleted;

  HWND frameHandle = frame.m_hWnd;
  // Destroying the frame also destroys its two children: the edit object loses its handle, and the
  // heap object deletes itself, so self must not be used afterwards.
  EXPECT_TRUE(frame.DestroyWindow());
  EXPECT_EQ(frame.heard.back(), "destroy");
  EXPECT_EQ(frame.m_hWnd, nullptr);
  EXPECT_EQ(edit.m_hWnd, nullptr) << "the child went with its parent";
  EXPECT_EQ(CSelfDeleting::deleted, deletedBefore + 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(frameHandle), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(editHandle), nullptr);
  // Without a window the call just answers FALSE, so TearDown can call it again.
  EXPECT_FALSE(frame.DestroyWindow());
}

TEST_F(afx_Wnd, AttachedWindowIsNotSubclassed) {
  HWND plain = CreateWindowEx(0, L"STATIC", L"label", WS_CHILD, 0, 0, 10, 10, frame.m_hWnd, nullptr, nullptr, nullptr);
  {
    CWnd attached;
    ASSERT_TRUE(attached.Attach(plain));
    EXPECT_FALSE(attached.Attach(plain)) << "an object holds one window";
    CWnd other;
    EXPECT_FALSE(other.Attach(plain)) << "a window has one object";
    // Detach gives the handle back and leaves the object empty, so its destructor has no window to
    // destroy. The failed Attach left other empty too.
    EXPECT_EQ(attached.Detach(), plain);
  }
  EXPECT_TRUE(IsWindow(plain)) << "a detached object leaves its window";
  {
    CWnd owner;
    ASSERT_TRUE(owner.Attach(plain));
  }
  EXPECT_FALSE(IsWindow(plain)) << "an object destroys the window it holds";
}

TEST_F(afx_Wnd, DialogControlsFollowTheirCommandsUpdateHandlers) {
  CButton lock, apply, other;
  ASSERT_TRUE(lock.Create(L"Lock", BS_AUTOCHECKBOX, CRect(0, 0, 10, 10), &frame, 20));
  ASSERT_TRUE(apply.Create(L"Apply", BS_PUSHBUTTON, CRect(0, 0, 10, 10), &frame, 21));
  ASSERT_TRUE(other.Create(L"Other", BS_PUSHBUTTON, CRect(0, 0, 10, 10), &frame, 22));
  CUpdater updater;
  // TRUE also disables controls for which the target has no handler. Control 20 is checked by its
  // update handler, 21 is enabled because it has a command handler, and 22 has neither and is
  // disabled.
  frame.UpdateDialogControls(&updater, TRUE);
  EXPECT_EQ(lock.GetCheck(), BST_CHECKED);
  EXPECT_TRUE(lock.IsWindowEnabled());
  EXPECT_TRUE(apply.IsWindowEnabled()) << "it has a command handler";
  EXPECT_FALSE(other.IsWindowEnabled()) << "no handler at all";
}

}  // namespace

namespace {

TEST_F(afx_Wnd, AMessageBoxIsOwnedByTheWindowAndRecordedWithItsStyle) {
  EXPECT_EQ(frame.MessageBox(L"Can not place.", L"Draft2D", MB_TASKMODAL | MB_ICONINFORMATION), IDOK);
  // Never given a window, so its message box has no owner; the box is still shown and recorded.
  CWnd unattached;
  EXPECT_EQ(unattached.MessageBox(L"No owner."), IDOK);
  const auto boxes = win::Host::Current().Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"Can not place.");
  EXPECT_EQ(boxes[0].caption, L"Draft2D");
  EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_ICONINFORMATION));
  // The second call names no style, and the recorded flags show that the default is a plain OK
  // box.
  EXPECT_EQ(boxes[1].flags, static_cast<UINT>(MB_OK));
}

}  // namespace
