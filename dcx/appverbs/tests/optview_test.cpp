// The view options page: the pixel-dust slope on its slider, the grid object's settings, the
// spacing written only as a size, the status bar box in host-window mode and the mode groups.
#include "appverbsfixture.h"
#include "drawcore/eng.h"
#include "drawcore/views/view.h"

namespace appverbs_testing {
namespace {

constexpr int IDC_STATUS_BAR = 1036, IDC_SETTING_B = 1037, IDC_SETTING_D = 1041;
constexpr int IDC_SECOND_CHOICE = 13020, IDC_SPACING = 13031, IDC_GRID_DISPLAY = 13033, IDC_GRID_SNAP = 13034;
constexpr int IDC_MODE = 13035, IDC_COUNT = 13036, IDC_SLOPE = 13040, IDC_WIDTH = 13041;
constexpr int kViewPageIndex = 3;

class appverbs_View : public AppverbsSession {
 protected:
  drawcore::View& View() { return *session->DocumentView(); }
  // A snapshot taken at the time of the call: take it again after Run to see what the page wrote.
  nlohmann::json ViewDump() { return Dump()["view"]; }
};

TEST_F(appverbs_View, TheSlopeAndTheSliderPositionConvertBothWays) {
  // The slider counts steps of 100 above 1000 and drops the remainder. 2550 gives (2550 - 1000) /
  // 100 = 15.5, shown as 15 and written back as 1000 + 15 * 100 = 2500; 2099 gives 10 and returns
  // as 2000. A slope below the range, such as 950, sits at 0 and is written as 1000, so OK alone
  // can change a slope.
  struct Case {
    double slope;
    const wchar_t* position;
    double written;
  } cases[] = {{2550, L"15", 2500}, {1000, L"0", 1000}, {950, L"0", 1000}, {2099, L"10", 2000}};
  for (const Case& c : cases) {
    // A fresh session for each case keeps the preference and slope written by the case before out
    // of this one.
    NewSession();
    ASSERT_EQ(View().SetPixelDust(c.slope, 0.0, 3), S_OK);
    Run("KalOptions", {Page(kViewPageIndex), Look(), Press(IDOK)});
    EXPECT_EQ(Shown(IDD_OPTIONS_VIEW).at(IDC_SLOPE).text, c.position) << c.slope;
    EXPECT_EQ(View().Settings().pixelDustSlope, c.written) << c.slope;
    EXPECT_EQ(View().Settings().pixelDustMaxWidth, 3u);
    // The preference holds the slope after the slider's rounding, as a whole number, not the slope
    // the view started with.
    EXPECT_EQ(Pref("PixelDustSlope"), std::to_string(static_cast<int>(c.written)));
  }
}

TEST_F(appverbs_View, TheSettingsAndTheGridObjectAreWrittenToTheView) {
  Run("KalOptions", {Page(kViewPageIndex), Tick(IDC_SETTING_B, true), Tick(IDC_GRID_DISPLAY, true),
                     Tick(IDC_GRID_SNAP, true), Choose(IDC_MODE, L"#1"), TypeIn(IDC_COUNT, L"7"), Press(IDOK)});
  const nlohmann::json view = ViewDump();
  // Setting B is the second of the four; the first is on without being ticked here.
  EXPECT_EQ(view["sheetSettings"]["settings"], nlohmann::json({true, true, false, false}));
  EXPECT_TRUE(view["gridDisplay"].get<bool>());
  EXPECT_TRUE(view["gridSnap"].get<bool>());
  EXPECT_EQ(view["grid"]["mode"], 1);
  EXPECT_EQ(view["grid"]["count"], 7);
}

TEST_F(appverbs_View, AZeroSpacingIsNeverWrittenAndANegativeOneAsItsSize) {
  struct Case {
    const wchar_t* typed;
    bool changed;
  } cases[] = {{L"0", false}, {L"-5", true}, {L"5", true}};
  // Holds the spacing that the -5 case produced, so that the 5 case can be compared with it. The
  // test compares the two results with each other and not with 5, so it does not depend on the
  // unit the view stores.
  double positive = 0;
  for (const Case& c : cases) {
    NewSession();
    const double before = ViewDump()["gridSpacing"];
    // The mode is chosen before typing because mode 0 hides the spacing box.
    Run("KalOptions", {Page(kViewPageIndex), Choose(IDC_MODE, L"#1"), TypeIn(IDC_SPACING, c.typed), Press(IDOK)});
    const double after = ViewDump()["gridSpacing"];
    if (!c.changed) {
      EXPECT_EQ(after, before) << "0 is not written";
      continue;
    }
    EXPECT_GT(after, 0.0);
    if (positive == 0) positive = after;
    EXPECT_DOUBLE_EQ(after, positive) << resfile::WideToUtf8Lossy(c.typed) << " is written as its size";
  }
}

TEST_F(appverbs_View, ModeZeroShowsTheSecondChoiceAndAnotherModeTheSpacing) {
  Run("KalOptions", {Page(kViewPageIndex), Look(), Choose(IDC_MODE, L"#1"), Look(), Press(IDCANCEL)});
  std::map<int, bool> first, second;
  // A "sheetPages" event opens each look and the control events after it belong to that look. The
  // count thus sorts them: 1 goes to the map for mode 0, 2 to the map for mode 1.
  int seen = 0;
  for (const win::Event& event : session->Events().Events()) {
    if (event.type == "sheetPages") ++seen;
    if (event.type != "sheetPageControl") continue;
    (seen == 1 ? first : second)[event.textId] = (event.flags & WS_VISIBLE) != 0;
  }
  EXPECT_TRUE(first[IDC_SECOND_CHOICE]);
  EXPECT_FALSE(first[IDC_SPACING]);
  EXPECT_FALSE(first[IDC_COUNT]);
  EXPECT_FALSE(second[IDC_SECOND_CHOICE]);
  EXPECT_TRUE(second[IDC_SPACING]);
  EXPECT_TRUE(second[IDC_COUNT]);
}

TEST_F(appverbs_View, SettingDDisablesThePixelDustAndHostWindowModeHidesTheStatusBarBox) {
  // The mode is set outside the session, so it is put back right after the run and does not carry
  // over into whatever runs next.
  drawcore::SetHostWindowMode(TRUE);
  Run("KalOptions", {Page(kViewPageIndex), Tick(IDC_SETTING_D, true), Look(), Press(IDOK)});
  drawcore::SetHostWindowMode(FALSE);
  const auto shown = Shown(IDD_OPTIONS_VIEW);
  EXPECT_FALSE(shown.at(IDC_STATUS_BAR).Visible());
  EXPECT_FALSE(shown.at(IDC_SLOPE).Enabled());
  EXPECT_FALSE(shown.at(IDC_WIDTH).Enabled());
  EXPECT_EQ(Sheets().back().answer, IDOK);
  // Hiding the box does not take it out of what OK writes: its value still reaches the preference.
  EXPECT_EQ(Pref("StatusBar"), "1") << "still written";
}

}  // namespace
}  // namespace appverbs_testing
