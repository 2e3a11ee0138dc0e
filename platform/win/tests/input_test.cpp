// Key and button state, cursor and system metrics come from the session's input state.
#include "fixture.h"
#include "resfile/resfile.h"

namespace wintest {
namespace {

using WinInput = SessionTest;

TEST_F(WinInput, KeyStatesReadTheSessionsInput) {
  win::InputState& input = Host().Input();
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  input.keyDown[VK_SHIFT] = true;
  input.keyToggled[VK_CAPITAL] = true;
  // The down state is the top bit of a signed SHORT, so it reads as -32768; the cast to USHORT
  // makes it comparable with 0x8000. GetKeyState below tests the same bit by its sign.
  EXPECT_EQ(static_cast<USHORT>(GetAsyncKeyState(VK_SHIFT)), 0x8000);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
  // Virtual keys fit in a byte, so 300 is out of range and has to answer 0.
  EXPECT_EQ(GetKeyState(300), 0);
}

TEST_F(WinInput, AKeyGoingDownIsDownFromTheGivenPollOn) {
  win::InputState& input = Host().Input();
  // The number counts the polls of that key that still find it up: with 2, the first two answer 0
  // and the third 0x8000. From then on keyDown holds the state and the pending entry is cleared to
  // vk 0.
  input.keyGoingDown = {VK_ESCAPE, 2};
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0) << "other keys do not count as polls";
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  EXPECT_EQ(static_cast<USHORT>(GetAsyncKeyState(VK_ESCAPE)), 0x8000);
  EXPECT_EQ(static_cast<USHORT>(GetAsyncKeyState(VK_ESCAPE)), 0x8000);
  EXPECT_TRUE(input.keyDown[VK_ESCAPE]);
  EXPECT_EQ(input.keyGoingDown.vk, 0);
}

TEST_F(WinInput, AsyncButtonStateIsPhysicalWhenButtonsAreSwapped) {
  win::InputState& input = Host().Input();
  input.keyDown[VK_LBUTTON] = true;  // the logical (primary) button
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  input.swapButtons = true;
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
  // The held logical primary button is the physical right one once the buttons are swapped, so the
  // async state moves from VK_LBUTTON to VK_RBUTTON.
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  EXPECT_LT(GetAsyncKeyState(VK_RBUTTON), 0);
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0) << "GetKeyState reads the logical buttons";
}

TEST_F(WinInput, CursorAndMetrics) {
  win::InputState& input = Host().Input();
  input.screenWidth = 800;
  input.screenHeight = 600;
  input.doubleClickTime = 350;
  // Only the horizontal drag size is changed, so SM_CYDRAG must still give its default of 4.
  input.dragCx = 6;
  struct {
    int index;
    int expected;
  } const metrics[] = {{SM_CXSCREEN, 800}, {SM_CYSCREEN, 600}, {SM_SWAPBUTTON, 0},
                       {SM_CXDOUBLECLK, 4}, {SM_CXDRAG, 6},     {SM_CYDRAG, 4}};
  for (const auto& m : metrics) EXPECT_EQ(GetSystemMetrics(m.index), m.expected) << m.index;
  EXPECT_EQ(GetDoubleClickTime(), 350u);

  SetCursorPos(120, 5000);
  POINT point{};
  GetCursorPos(&point);
  EXPECT_EQ(point.x, 120);
  EXPECT_EQ(point.y, 599) << "the cursor stays on the screen";
  EXPECT_EQ(GetMessagePos(), MAKELONG(120, 599));
}

TEST_F(WinInput, SystemCursorsHaveOneHandleEach) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
  EXPECT_NE(cross, arrow);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
  // SetCursor returns the cursor it replaces, and a new session starts with none.
  EXPECT_EQ(SetCursor(cross), nullptr);
  EXPECT_EQ(SetCursor(arrow), cross);
  EXPECT_EQ(GetCursor(), arrow);
  const resfile::Image* image = win::ImageOf(cross);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->hotX, image->width / 2);
}

}  // namespace
}  // namespace wintest
