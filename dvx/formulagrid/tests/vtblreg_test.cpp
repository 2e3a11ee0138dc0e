/*
 * Checks how the bar's place, its orientation and the list of recent functions pass through the
 * registry. The first Toggle opens the table from the stored values, and the next one closes it
 * and writes back the place and the functions. Tests therefore prepare values before opening, and
 * those about closing read them after the second Toggle. The resizing test works on the open
 * windows alone and compares the frame, the bar and the table inside it.
 */
#include "tablefixture.h"

namespace formulagrid_test {
namespace {

using FormulagridRegistry = TableTest;

RECT WindowRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

TEST_F(FormulagridRegistry, AFreshRegistryPlacesTheBarByTheMainWindowAndStoresThePlace) {
  DWORD value = 0;
  // The value must be absent at the start, or the place read below could be one left from earlier.
  ASSERT_FALSE(ReadValue(L"Type", &value));
  Toggle();
  ASSERT_TRUE(displayed());
  HWND main = nullptr;
  ASSERT_EQ(Application_Get_hWnd(&main), S_OK);
  // The default place is counted from the main window's client corner in screen coordinates: 30 to
  // 430 across and 57 to 462 down, which gives the 400 by 405 size.
  POINT origin{0, 0};
  ::ClientToScreen(main, &origin);
  const RECT bar = WindowRect(Bar());
  EXPECT_EQ(bar.right - bar.left, 400);
  EXPECT_EQ(bar.bottom - bar.top, 405);
  // The bar is still open here, so these values show that opening stores the place without waiting
  // for the close.
  DWORD type = 0, left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(ReadValue(L"Type", &type));
  EXPECT_EQ(type, 4u);
  ASSERT_TRUE(ReadValue(L"FloatLeft", &left) && ReadValue(L"FloatTop", &top) && ReadValue(L"FloatRight", &right) &&
              ReadValue(L"FloatBottom", &bottom));
  // The registry holds unsigned DWORDs, but screen coordinates can be negative on a monitor left
  // of or above the primary one; the cast restores the sign.
  EXPECT_EQ(static_cast<LONG>(left), origin.x + 30);
  EXPECT_EQ(static_cast<LONG>(top), origin.y + 57);
  EXPECT_EQ(static_cast<LONG>(right), origin.x + 430);
  EXPECT_EQ(static_cast<LONG>(bottom), origin.y + 462);
}

TEST_F(FormulagridRegistry, ClosingStoresTypeFourAndTheBarsLastRectangle) {
  WriteValue(L"Type", 3);  // a docked type with no docked values: the default is used and stored
  Toggle();
  HWND bar = Bar();
  ASSERT_NE(bar, nullptr);
  ::SetWindowPos(bar, nullptr, 100, 120, 300, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  // Measured before the closing Toggle, and from the window itself, so the comparison holds
  // whatever size the window really took.
  const RECT placed = WindowRect(bar);
  Toggle();
  DWORD type = 0, left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(ReadValue(L"Type", &type));
  EXPECT_EQ(type, 4u);
  ASSERT_TRUE(ReadValue(L"FloatLeft", &left) && ReadValue(L"FloatTop", &top) && ReadValue(L"FloatRight", &right) &&
              ReadValue(L"FloatBottom", &bottom));
  EXPECT_EQ(static_cast<LONG>(left), placed.left);
  EXPECT_EQ(static_cast<LONG>(top), placed.top);
  EXPECT_EQ(static_cast<LONG>(right), placed.right);
  EXPECT_EQ(static_cast<LONG>(bottom), placed.bottom);
}

// A stored place decides the bar's template: a tall one is left-aligned, a wide one top-aligned;
// the bar floats and never docks.
TEST_F(FormulagridRegistry, TheStoredRectangleChoosesTheBarsOrientation) {
  struct Case {
    RECT rect;
    DWORD alignment;
  };
  // The first rectangle is 400 wide and 300 high, so it is aligned to the top; the second is 300
  // by 400, so to the left.
  for (const Case& c : {Case{{50, 60, 450, 360}, CBRS_ALIGN_TOP}, Case{{50, 60, 350, 460}, CBRS_ALIGN_LEFT}}) {
    WriteValue(L"FloatLeft", c.rect.left);
    WriteValue(L"FloatTop", c.rect.top);
    WriteValue(L"FloatRight", c.rect.right);
    WriteValue(L"FloatBottom", c.rect.bottom);
    Toggle();
    // FromHandlePermanent returns null when no lasting object belongs to the window, whereas
    // FromHandle would make a temporary wrapper and hide that.
    auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(Bar()));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetBarStyle() & CBRS_ALIGN_ANY, c.alignment);
    EXPECT_EQ(bar->GetDockingStyle(), 0u) << "docking is off";
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_EQ(EngGetMainFrame()->PlaceOf(bar).dockBarId, AFX_IDW_DOCKBAR_FLOAT);
    const RECT placed = WindowRect(Bar());
    EXPECT_EQ(placed.right - placed.left, c.rect.right - c.rect.left);
    // Closing lets the next case open a new bar. It also stores this bar's rectangle, which is why
    // each case writes all four values first.
    Toggle();
  }
}

TEST_F(FormulagridRegistry, ResizingTheFloatingFrameResizesTheTableInside) {
  Toggle();
  auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(Bar()));
  ASSERT_NE(bar, nullptr);
  CWnd* frame = EngGetMainFrame()->FloatingFrameOf(bar);
  ASSERT_NE(frame, nullptr);
  frame->SetWindowPos(nullptr, 0, 0, 520, 330, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND table = ::GetWindow(Bar(), GW_CHILD);
  const RECT inside = WindowRect(table);
  const RECT outside = WindowRect(Bar());
  RECT client{};
  ::GetClientRect(Bar(), &client);
  // The border is whatever the bar's window has beyond its client area, whose left and top are 0.
  // With a border of 4, for example, the table should be 516 wide in a 520 wide bar.
  const LONG borderWidth = (outside.right - outside.left) - client.right;
  const LONG borderHeight = (outside.bottom - outside.top) - client.bottom;
  EXPECT_EQ(outside.right - outside.left, 520);
  EXPECT_EQ(inside.right - inside.left, 520 - borderWidth);
  EXPECT_EQ(inside.bottom - inside.top, 330 - borderHeight);
  const RECT grid = WindowRect(TableControl(1144));
  EXPECT_EQ(grid.right, inside.right - 1) << "the grid fills the table less one pixel";
}

// The recently used functions come back most recent first, whatever order the table keeps
// them in meanwhile (by name); an over-long stored name ends the list.
TEST_F(FormulagridRegistry, RecentFunctionsAreWrittenBackMostRecentFirst) {
  // Ignoring case, abs sorts before Sqr, so writing the list back in name order would swap the
  // first two values.
  WriteText(L"Function0", L"Sqr");
  WriteText(L"Function1", L"abs");
  WriteText(L"Function2", std::wstring(130, L'x'));
  WriteText(L"Function3", L"Tan");
  Toggle();
  Toggle();  // the table writes back what it loaded
  wchar_t text[300] = {};
  HKEY key = nullptr;
  ASSERT_EQ(Application_Get_hKey(&key), S_OK);
  std::vector<std::wstring> stored;
  // Missing values are skipped, so a position in the vector matches the number in the name only
  // while there is no gap before it.
  for (int i = 0; i < 12; ++i) {
    // The size is reset on each pass because the query overwrites it with the length it read; a
    // short name would otherwise leave too little room for the next.
    DWORD type = 0, size = sizeof text;
    if (RegQueryValueEx(key, (L"Function" + std::to_wstring(i)).c_str(), nullptr, &type,
                        reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS)
      stored.push_back(text);
  }
  RegCloseKey(key);
  ASSERT_GE(stored.size(), 4u);
  EXPECT_EQ(stored[0], L"Sqr") << "the most recent first";
  EXPECT_EQ(stored[1], L"abs");
  EXPECT_EQ(stored[2], std::wstring(130, L'x')) << "left as it was: the list ended there";
  EXPECT_EQ(stored[3], L"Tan");
}

}  // namespace
}  // namespace formulagrid_test
