#include <filesystem>

#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "selectorfixture.h"

namespace selector_testing {
namespace {

// The pointer resting over a stack of elements shows the pause cursor of the tolerance zone,
// from the grey column of the cursor table on a grey background.
struct PauseCase {
  int zone;
  COLORREF background;
  UINT pauseCursor;
};

class selector_HoverPause : public SelectorSession, public ::testing::WithParamInterface<PauseCase> {
 protected:
  HCURSOR ModuleCursor(UINT id) {
    HMODULE resources = LoadLibrary((ModulesFolder() / "2D.DRX").wstring().c_str());
    HCURSOR cursor = LoadCursor(resources, MAKEINTRESOURCE(id));
    FreeLibrary(resources);
    return cursor;
  }
};

TEST_P(selector_HoverPause, ShowsThePauseCursorOverAStackOnly) {
  const PauseCase& c = GetParam();
  NewSession(false);
  KalPrefsTessel().SetToleranceZone(c.zone);
  KalPrefsColor().SetColor(0, c.background);
  StartTool();
  AddLine(100, 100, 300, 300);
  AddLine(100, 300, 300, 100);
  const HCURSOR pause = ModuleCursor(c.pauseCursor);
  ASSERT_NE(pause, nullptr);
  session->Move(150, 150);
  session->Wait(1300);
  EXPECT_NE(GetCursor(), pause) << "one element under the pointer";
  session->Move(200, 200);
  session->Wait(1000);
  EXPECT_NE(GetCursor(), pause) << "not before the pause is over";
  session->Wait(300);
  EXPECT_EQ(GetCursor(), pause);
}

INSTANTIATE_TEST_SUITE_P(ZonesAndBackgrounds, selector_HoverPause,
                         ::testing::Values(PauseCase{3, RGB(255, 255, 255), 1037}, PauseCase{4, RGB(0, 0, 0), 1039},
                                           PauseCase{4, RGB(128, 128, 128), 1040},
                                           PauseCase{12, RGB(128, 128, 128), 1036},
                                           PauseCase{10, RGB(128, 128, 129), 1031}),
                         [](const auto& info) { return "cursor" + std::to_string(info.param.pauseCursor); });

// Hover pauses stop on message 2139 and start again on 2140.
TEST_F(selector_Click, HoverPauseCanBeSwitchedOff) {
  AddLine(100, 100, 300, 300);
  AddLine(100, 300, 300, 100);
  const HCURSOR before = GetCursor();
  SendToView(2139, 0);
  session->Move(200, 200);
  session->Wait(1500);
  EXPECT_EQ(GetCursor(), before);
  SendToView(2140, 0);
  session->Move(201, 201);
  session->Wait(1500);
  EXPECT_NE(GetCursor(), before);
}

// Over a handle of the selection the hover pause does not run: the stack under the handle
// shows no pause cursor until nothing is selected.
TEST_F(selector_Click, NoHoverPauseOverAHandle) {
  AddLine(100, 100, 200, 200);
  AddLine(100, 300, 300, 100);
  session->Click(150, 150);
  session->Move(160, 160);
  const HCURSOR before = GetCursor();
  session->Move(200, 200);
  session->Wait(1500);
  EXPECT_EQ(GetCursor(), before) << "the end handle of the selected line";
  session->Click(700, 500);
  session->Move(201, 201);
  session->Wait(1500);
  EXPECT_NE(GetCursor(), before) << "the same stack without the handle";
}

}  // namespace
}  // namespace selector_testing
