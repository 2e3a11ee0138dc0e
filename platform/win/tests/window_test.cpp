// Windows as objects: the tree, destruction, data, geometry, text, state, focus, capture
// and the painting record.
#include "fixture.h"

namespace wintest {
namespace {

using WinWindow = SessionTest;

TEST_F(WinWindow, ChildrenLineUpInCreationOrderAndAreFoundById) {
  HWND dialog = Recorder();
  HWND first = Recorder(dialog, 101);
  HWND second = Recorder(dialog, 102);
  HWND third = Recorder(dialog, 103);
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
  EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), nullptr);
  // GW_HWNDLAST may start from any sibling and gives the last one in the same list.
  EXPECT_EQ(GetWindow(second, GW_HWNDLAST), third);
  EXPECT_EQ(GetDlgItem(dialog, 102), second);
  EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
  EXPECT_EQ(GetDlgCtrlID(third), 103);
  EXPECT_EQ(GetParent(second), dialog);
  EXPECT_EQ(GetParent(dialog), nullptr);

  HWND other = Recorder();
  // SetParent answers the previous parent. The move also unlinks the window from its old siblings,
  // so the neighbour of 101 becomes 103.
  EXPECT_EQ(SetParent(second, other), dialog);
  EXPECT_EQ(GetParent(second), other);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third);
  // After the move above, other is the parent of second. Putting it below second would close a
  // loop in the tree, so the call is refused with null.
  EXPECT_EQ(SetParent(other, second), nullptr) << "a window cannot go below its own child";
}

TEST_F(WinWindow, TabOrderAndTheChildUnderAPointSkipWhatTheUserCannotReach) {
  HWND dialog = Recorder(nullptr, 0, WS_VISIBLE, {0, 0, 300, 100});
  // Places 50 by 20 children along the top edge: the label covers x 0 to 50, first 60 to 110,
  // hidden 120 to 170 and second 180 to 230.
  auto child = [&](int id, DWORD style, int left) {
    // A child's id travels in the menu parameter. Going through UINT zero-extends -1 to 0xFFFFFFFF
    // on 64-bit builds instead of filling the upper half, and GetDlgCtrlID reads it back as -1.
    return CreateWindowEx(0, L"Recorder", L"", WS_CHILD | WS_VISIBLE | style, left, 0, 50, 20, dialog,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<UINT>(id))), nullptr, nullptr);
  };
  HWND label = child(-1, 0, 0);
  HWND first = child(101, WS_TABSTOP, 60);
  HWND hidden = child(102, WS_TABSTOP, 120);
  HWND second = child(103, WS_TABSTOP, 180);
  ShowWindow(hidden, SW_HIDE);
  EXPECT_EQ(GetDlgItem(dialog, -1), label) << "a control without id is found as GetDlgCtrlID reads it";
  EXPECT_EQ(GetDlgCtrlID(label), -1);
  // The label is no tab stop itself but still serves as a starting point for the search.
  EXPECT_EQ(GetNextDlgTabItem(dialog, label, FALSE), first);
  EXPECT_EQ(GetNextDlgTabItem(dialog, first, FALSE), second) << "a hidden tab stop is skipped";
  EXPECT_EQ(GetNextDlgTabItem(dialog, second, FALSE), first) << "wraps around";
  // TRUE searches backwards. With two reachable stops, going back from the first wraps to the
  // second.
  EXPECT_EQ(GetNextDlgTabItem(dialog, first, TRUE), second);
  EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{65, 10}), first);
  // A point inside the 300 by 100 dialog but on no child gives the dialog itself; x = 400 is
  // outside it and gives null.
  EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{250, 50}), dialog);
  EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{400, 10}), nullptr);
}

TEST_F(WinWindow, DestroyTellsTheParentFirstAndFreesTheChildrenFirst) {
  HWND parent = Recorder();
  HWND child = Recorder(parent, 1);
  HWND grandchild = Recorder(child, 2);
  HWND popup = Recorder();
  // Without WS_CHILD the parent argument makes the window owned: it is not in the child list but
  // goes down with its owner.
  HWND owned = CreateWindowEx(0, L"Recorder", L"", WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  EXPECT_EQ(GetParent(owned), parent) << "a popup's parent is its owner";
  Log().clear();

  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& seen : Log())
    if (seen.message == WM_DESTROY || seen.message == WM_NCDESTROY) order.emplace_back(seen.hwnd, seen.message);
  // The owned window is finished completely first. WM_DESTROY then travels down from parent to
  // grandchild, and WM_NCDESTROY comes back up. A procedure can thus still reach its children in
  // WM_DESTROY, while in WM_NCDESTROY they are already gone.
  const std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {parent, WM_DESTROY}, {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND gone : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(gone));
  // Despite its name, this window was created with no owner or parent, so the destruction does not
  // touch it.
  EXPECT_TRUE(IsWindow(popup));
  EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WinWindow, CreationSendsCreateMessagesAndCanBeRefused) {
  int param = 7;
  // The last argument is handed through to the creation messages, where the recorder picks it up
  // for LastCreateParam.
  HWND window = CreateWindowEx(0, L"recorder", L"Title", 0, 5, 6, 70, 80, nullptr, nullptr, nullptr, &param);
  ASSERT_NE(window, nullptr) << "class names are case-insensitive";
  EXPECT_EQ(LogOf(WM_CREATE).size(), 1u);
  EXPECT_EQ(LastCreateParam(), &param);
  EXPECT_EQ(LogOf(WM_NCCREATE).size(), 1u);
  ASSERT_EQ(LogOf(WM_SIZE).size(), 1u);
  // WM_SIZE packs the client width and height into lParam. The full 70 by 80 is expected, so no
  // frame is subtracted.
  EXPECT_EQ(LogOf(WM_SIZE)[0].lParam, MAKELPARAM(70, 80));
  EXPECT_EQ(TextOf(window), L"Title");

  // A result of -1 from WM_CREATE cancels the creation, and CreateWindowEx then returns null.
  Answers().push_back({WM_CREATE, -1});
  EXPECT_EQ(CreateWindowEx(0, L"Recorder", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowEx(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_EQ(CreateWindowEx(0, L"Recorder", L"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WinWindow, ClassesAreRegisteredOncePerInstanceAndKeptWhileInUse) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecorderProc;
  wc.lpszClassName = L"RECORDER";
  // The name differs only in case from the class the recorder windows use, so it counts as a
  // duplicate and RegisterClass returns 0.
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  HWND window = Recorder();
  // A living window holds on to its class. Once the window is destroyed the same call succeeds,
  // and no further recorder can be created.
  EXPECT_FALSE(UnregisterClass(L"Recorder", nullptr));
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClass(L"Recorder", nullptr));
  EXPECT_EQ(Recorder(), nullptr);
}

TEST_F(WinWindow, WindowDataIndexesAndSubclassing) {
  HWND window = Recorder(nullptr, 0, WS_POPUP);
  EXPECT_EQ(SetWindowLongPtr(window, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 42);
  // An index of zero or above addresses the extra bytes of the window. The second LONG_PTR slot
  // exists and the third does not, so the valid offsets end below 2 * sizeof(LONG_PTR).
  EXPECT_EQ(SetWindowLongPtr(window, sizeof(LONG_PTR), 99), 0);
  EXPECT_EQ(GetWindowLongPtr(window, sizeof(LONG_PTR)), 99);
  // A result of 0 can mean either a previous value of 0 or a failure. Clearing the error code
  // first makes the two cases distinguishable.
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtr(window, 2 * sizeof(LONG_PTR), 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongPtr(window, GWL_STYLE) & WS_POPUP, static_cast<LONG_PTR>(WS_POPUP));

  static WNDPROC original;
  // Must be stored before the new procedure is installed, because that procedure forwards to it
  // from its first message on. It is static so that the lambda needs no capture.
  original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
  const auto upper = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_SETTEXT) return CallWindowProc(original, hwnd, message, wParam, reinterpret_cast<LPARAM>(L"SUB"));
    return CallWindowProc(original, hwnd, message, wParam, lParam);
  };
  // The unary plus turns the lambda into a plain function pointer, which the cast to LONG_PTR
  // requires.
  EXPECT_EQ(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+upper)),
            reinterpret_cast<LONG_PTR>(original));
  // The text arrives as WM_SETTEXT at the new procedure, which swaps the string before passing it
  // on, so the window stores the replacement.
  SetWindowText(window, L"text");
  EXPECT_EQ(TextOf(window), L"SUB");
}

TEST_F(WinWindow, RectanglesAndCoordinatesFollowTheParents) {
  // Rectangles are given as left, top, right, bottom, with the child's relative to its parent. The
  // child is therefore 50 wide and 30 high, and its screen position is 100 + 10 = 110 and 200 + 20
  // = 220.
  HWND top = Recorder(nullptr, 0, 0, {100, 200, 500, 600});
  HWND child = Recorder(top, 1, 0, {10, 20, 60, 50});
  RECT rect{};
  ASSERT_TRUE(GetClientRect(child, &rect));
  EXPECT_EQ(rect.right, 50);
  EXPECT_EQ(rect.bottom, 30);
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 220);
  POINT point{1, 2};
  ClientToScreen(child, &point);
  EXPECT_EQ(point.x, 111);
  EXPECT_EQ(point.y, 222);
  // The point (1, 2) became (111, 222) on screen; taking off the top window's origin (100, 200)
  // leaves (11, 22).
  ScreenToClient(top, &point);
  EXPECT_EQ(point.x, 11);
  EXPECT_EQ(point.y, 22);

  Log().clear();
  // Both position and size differ from before, so one WM_MOVE and one WM_SIZE are due.
  ASSERT_TRUE(MoveWindow(child, 0, 0, 80, 40, TRUE));
  ASSERT_EQ(LogOf(WM_SIZE).size(), 1u);
  EXPECT_EQ(LogOf(WM_SIZE)[0].lParam, MAKELPARAM(80, 40));
  EXPECT_EQ(LogOf(WM_MOVE).size(), 1u);
  Log().clear();
  // SWP_NOSIZE makes the two zero sizes irrelevant: the width stays 80 and no WM_SIZE is sent.
  SetWindowPos(child, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(LogOf(WM_SIZE).empty());
  GetClientRect(child, &rect);
  EXPECT_EQ(rect.right, 80);
}

TEST_F(WinWindow, TextIsCopiedWithinTheBuffer) {
  HWND window = Recorder();
  ASSERT_TRUE(SetWindowText(window, L"Drafting"));
  EXPECT_EQ(GetWindowTextLength(window), 8);
  wchar_t buffer[5];
  // The size passed in includes the terminator, so a buffer of 5 takes four characters and the
  // result counts those four.
  EXPECT_EQ(GetWindowText(window, buffer, 5), 4);
  EXPECT_STREQ(buffer, L"Draf");
  // The failed call must also empty the buffer, or the caller would go on reading the earlier
  // "Draf".
  EXPECT_EQ(GetWindowText(nullptr, buffer, 5), 0);
  EXPECT_STREQ(buffer, L"");
  wchar_t name[16];
  HWND edit = Control(L"edit", window, 1, 0);
  // The answer is the spelling the class was registered with, not the lower-case one used to
  // create the control.
  EXPECT_EQ(GetClassName(edit, name, 16), 4);
  EXPECT_STREQ(name, L"EDIT");
}

TEST_F(WinWindow, EnabledAndVisibleState) {
  HWND parent = Recorder(nullptr, 0, WS_VISIBLE);
  HWND child = Recorder(parent, 1, WS_VISIBLE);
  EXPECT_TRUE(IsWindowVisible(child));
  // ShowWindow answers whether the window was visible before: TRUE when hiding it here, FALSE when
  // showing it again. The child keeps its own WS_VISIBLE style throughout, so it reappears along
  // with the parent.
  EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child)) << "a child of a hidden window is not visible";
  EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));

  Log().clear();
  EXPECT_FALSE(EnableWindow(child, FALSE)) << "answers whether it was disabled before";
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(GetWindowLongPtr(child, GWL_STYLE) & WS_DISABLED);
  // Disabling a window that is already disabled changes nothing and sends nothing, which is why
  // three calls leave two WM_ENABLE messages.
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, TRUE));
  const auto enable = LogOf(WM_ENABLE);
  ASSERT_EQ(enable.size(), 2u);
  EXPECT_EQ(enable[0].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(enable[1].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(WinWindow, FocusMovesWithMessagesAndLeavesADisabledWindow) {
  HWND parent = Recorder();
  HWND a = Recorder(parent, 1);
  HWND b = Recorder(parent, 2);
  EXPECT_EQ(SetFocus(a), nullptr);
  Log().clear();
  // The loser hears of the change before the winner, and WM_SETFOCUS names the previous holder in
  // wParam. SetFocus returns that same window.
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].hwnd, a);
  EXPECT_EQ(Log()[0].message, WM_KILLFOCUS);
  EXPECT_EQ(Log()[1].hwnd, b);
  EXPECT_EQ(Log()[1].message, WM_SETFOCUS);
  EXPECT_EQ(Log()[1].wParam, reinterpret_cast<WPARAM>(a));
  // Focus drops to no window at all; it is not passed on to a sibling. Destroying the focused
  // window below has the same effect.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WinWindow, CaptureChangesAreAnnounced) {
  HWND a = Recorder();
  HWND b = Recorder();
  EXPECT_EQ(SetCapture(a), nullptr);
  Log().clear();
  // WM_CAPTURECHANGED goes to the window losing the capture, not to the one gaining it.
  EXPECT_EQ(SetCapture(b), a);
  ASSERT_EQ(LogOf(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(LogOf(WM_CAPTURECHANGED)[0].hwnd, a);
  EXPECT_EQ(GetCapture(), b);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // The log was not cleared in between, so the second entry comes from the release.
  EXPECT_EQ(LogOf(WM_CAPTURECHANGED).size(), 2u);
}

TEST_F(WinWindow, InvalidAreasGrowUntilUpdateWindowPaintsThem) {
  HWND window = Recorder(nullptr, 0, 0, {0, 0, 200, 100});
  EXPECT_FALSE(win::GetInvalidRect(window, nullptr));
  const RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
  InvalidateRect(window, &a, TRUE);
  InvalidateRect(window, &b, TRUE);
  RECT rect{};
  // The result is the smallest rectangle around both areas, (10, 5) to (60, 20), and so includes
  // the gap between them.
  ASSERT_TRUE(win::GetInvalidRect(window, &rect));
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 5);
  EXPECT_EQ(rect.right, 60);
  EXPECT_EQ(rect.bottom, 20);
  Log().clear();
  // Painting also validates the window: the invalid area is gone afterwards, and a second
  // UpdateWindow leaves the count at 1.
  UpdateWindow(window);
  EXPECT_EQ(LogOf(WM_PAINT).size(), 1u);
  EXPECT_EQ(win::PaintCount(window), 1);
  EXPECT_FALSE(win::GetInvalidRect(window, nullptr));
  UpdateWindow(window);
  EXPECT_EQ(win::PaintCount(window), 1) << "nothing invalid, nothing painted";
}

}  // namespace
}  // namespace wintest
