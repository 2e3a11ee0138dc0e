/*
 * Runs the commands that finish in a single step, fit, previous view and the two grid toggles, and
 * checks their effect on the view, the grid settings and the reported command state. Fit and
 * previous view are tested together because one leaves the remembered view that the other uses up.
 * The grid flags are read back through the view's own settings, then compared with the select
 * tool's preferences and the SVG picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "com/ref.h"
#include "panzoomfixture.h"
#include "prefkeeper/prefschange.h"
#include "shell/moduletest.h"

namespace panzoom_testing {
namespace {

class panzoom_OneStep : public PanZoomTest {
 public:
  // Reaches the grid by way of the view's settings interface, so the tests see the flags of the
  // view the commands act on.
  com::Ref<IVexGridSettings> Grid() {
    auto settings = COM_QUERY_AS(IVexViewSettings, View().Identity());
    com::Ref<IVexGridSettings> grid;
    EXPECT_EQ(settings->GetGridSettings(IID_IVexGridSettings, grid.put_void()), S_OK);
    return grid;
  }
  SHORT Display() {
    SHORT on = 0;
    Grid()->GetDisplay(&on);
    return on;
  }
  SHORT Snap() {
    SHORT on = 0;
    Grid()->GetSnap(&on);
    return on;
  }
};

TEST_F(panzoom_OneStep, FitRemembersFirstSoPreviousViewRestoresTheViewBeforeIt) {
  AddLine(10, 10, 110, 10);
  AddLine(10, 10, 10, 50);
  EXPECT_EQ(State(CLSID_PrevView), kVexCommandDisabled) << "nothing remembered";
  Run("Paper FitView Command");
  // The lines span 100 x 40 units; across 800 pixels the width needs the larger scale (40 / 600 is
  // only about 0.067), and 2.5 units are added to it. The centre of the extent is (60, 30).
  EXPECT_DOUBLE_EQ(Scale(), 102.5 / 800);
  EXPECT_TRUE(Near(ModelAt(400, 300), {60, 30}));
  EXPECT_EQ(State(CLSID_PrevView), kVexCommandEnabled);
  // Counted after the fit, so the difference is the redraw of previous view alone.
  const int redraws = Redraws();
  Run("Paper PrevView Command");
  EXPECT_DOUBLE_EQ(Scale(), 0.1);
  EXPECT_TRUE(Near(ModelAt(0, 600), {0, 0}));
  EXPECT_EQ(Redraws(), redraws + 1);
  EXPECT_EQ(State(CLSID_PrevView), kVexCommandDisabled) << "previous view remembers nothing";
}

// Each toggle inverts its flag (any nonzero becomes 0) and reports checked only for -1.
TEST_F(panzoom_OneStep, TheGridTogglesInvertTheirFlagsAndAreCheckedOnlyForMinusOne) {
  struct Case {
    const char* command;
    const CLSID* clsid;
    HRESULT (IVexGridSettings::*set)(SHORT);
    SHORT (panzoom_OneStep::*read)();
  };
  const Case cases[] = {
      {"Grid Display Toggle Command", &CLSID_GridDisplayCmd, &IVexGridSettings::SetDisplay, &panzoom_OneStep::Display},
      {"Grid Snap Toggle Command", &CLSID_GridSnapCmd, &IVexGridSettings::SetSnap, &panzoom_OneStep::Snap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A new session per case, so the flag starts at 0 and no earlier toggle counts.
    NewSession();
    EXPECT_EQ(State(*c.clsid), kVexCommandEnabled);
    Run(c.command);
    EXPECT_EQ((this->*c.read)(), -1);
    EXPECT_EQ(State(*c.clsid), kVexCommandEnabledChecked);
    Run(c.command);
    EXPECT_EQ((this->*c.read)(), 0) << "twice restores it";
    // Sets 1 directly, a value the toggle does not write itself; a bitwise complement would turn
    // it into -2, not 0.
    com::Ref<IVexGridSettings> grid = Grid();
    (grid.get()->*c.set)(1);
    EXPECT_EQ(State(*c.clsid), kVexCommandEnabled) << "1 is on but not checked";
    Run(c.command);
    EXPECT_EQ((this->*c.read)(), 0) << "any nonzero becomes 0";
  }
}

TEST_F(panzoom_OneStep, TheSnapToggleIsTheSelectToolsGridAndTheDisplayToggleShowsTheGrid) {
  KalPrefsPrecision precision;
  // Starts at -1 so that the check for 0 proves GetGrid wrote the value.
  int on = -1;
  double spacing = 0;
  ASSERT_EQ(precision.GetGrid(&on, &spacing), S_OK);
  EXPECT_EQ(on, 0);
  Run("Grid Snap Toggle Command");
  ASSERT_EQ(precision.GetGrid(&on, &spacing), S_OK);
  // The same setting reads as -1 through the view's grid and as 1 through the preferences.
  EXPECT_EQ(on, 1) << "the select tool snaps now";
  ASSERT_EQ(Grid()->SetSpacing(10.0), S_OK);
  ASSERT_EQ(precision.GetGrid(&on, &spacing), S_OK);
  EXPECT_DOUBLE_EQ(spacing, 10.0) << "one spacing";

  EXPECT_EQ(Svg().find("<g id=\"grid\""), std::string::npos);
  Run("Grid Display Toggle Command");
  const std::string shown = Svg();
  ASSERT_NE(shown.find("<g id=\"grid\""), std::string::npos);
  // SVG paints in document order, so the earlier group lies underneath.
  EXPECT_LT(shown.find("<g id=\"grid\""), shown.find("<g id=\"drawing\"")) << "below the drawing";
  EXPECT_EQ(Dump()["view"]["gridDisplay"], true);
  Run("Grid Display Toggle Command");
  EXPECT_EQ(Svg().find("<g id=\"grid\""), std::string::npos);
}

TEST_F(panzoom_OneStep, AFailingFitIsReportedAndLeavesTheView) {
  AddLine(10, 10, 110, 10);
  FailEngineCall("IVexViewManip2::Fit", kInjectedFailure);
  std::string error;
  // The fit runs inside Start, so its failure makes Start itself return false.
  EXPECT_FALSE(session->Start("Paper FitView Command", "", &error));
  EXPECT_EQ(ErrorsFrom("IVexViewManip2::Fit"), 1u);
  EXPECT_DOUBLE_EQ(Scale(), 0.1);
}

}  // namespace
}  // namespace panzoom_testing
