// The general options page: its counts kept in their ranges, the list check enabling the
// count, the scrolling style and the undo steps limiting the history.
#include "appverbsfixture.h"

namespace appverbs_testing {
namespace {

constexpr int IDC_RECENT_FILES_LISTED = 1017, IDC_RECENT_FILES = 1018;
constexpr int IDC_WINDOWS_SCROLLING = 13044, IDC_OTHER_SCROLLING = 13045;

class appverbs_General : public AppverbsSession {};

TEST_F(appverbs_General, CountsOutsideTheirRangesKeepThePageOpenAndTheBoundsAreTaken) {
  // The values sit on both sides of the bounds: recent files run from 1 to 9, so 0 and 10 are
  // refused; undo steps run from 0 to 100, so 101 is refused and 0 is allowed.
  struct Case {
    int control;
    const wchar_t* typed;
    bool taken;
  } cases[] = {{IDC_RECENT_FILES, L"0", false}, {IDC_RECENT_FILES, L"10", false}, {IDC_UNDO_STEPS, L"101", false},
               {IDC_RECENT_FILES, L"1", true},  {IDC_RECENT_FILES, L"9", true},   {IDC_UNDO_STEPS, L"0", true},
               {IDC_UNDO_STEPS, L"100", true}};
  for (const Case& c : cases) {
    NewSession();
    Run("KalOptions", {Page(1), TypeIn(c.control, c.typed), Press(IDOK)});
    const std::string stored = Pref(c.control == IDC_UNDO_STEPS ? "UndoSteps" : "RecentFilesCount");
    if (c.taken) {
      EXPECT_EQ(stored, resfile::WideToUtf8Lossy(c.typed)) << resfile::WideToUtf8Lossy(c.typed);
      EXPECT_EQ(Sheets().back().answer, IDOK);
      EXPECT_TRUE(Recorded("messageBox").empty());
    } else {
      // A refused OK does not become the sheet's answer, so the record ends with IDCANCEL instead.
      EXPECT_EQ(Sheets().back().answer, IDCANCEL) << "the page stayed open at " << resfile::WideToUtf8Lossy(c.typed);
      EXPECT_EQ(Recorded("messageBox").size(), 1u) << "the range message";
    }
  }
}

TEST_F(appverbs_General, ClearingTheListCheckDisablesTheCountAndStoresTheListOff) {
  // Look comes before OK because the disabled state has to be read while the sheet is open.
  Run("KalOptions", {Page(1), Tick(IDC_RECENT_FILES_LISTED, false), Look(), Press(IDOK)});
  const auto shown = Shown(IDD_OPTIONS_GENERAL);
  EXPECT_FALSE(shown.at(IDC_RECENT_FILES).Enabled());
  EXPECT_EQ(Pref("RecentFilesListed"), "0");
  // Disabling the edit does not keep its value from being written at OK.
  EXPECT_EQ(Pref("RecentFilesCount"), "4") << "the count is still written";
}

TEST_F(appverbs_General, NoScrollingButtonSelectedWritesScrollingZero) {
  // With both buttons cleared the page has no selection to store and writes 0. The second run
  // starts from that 0, so its 1 must come from the ticked button.
  Run("KalOptions", {Page(1), Tick(IDC_WINDOWS_SCROLLING, false), Tick(IDC_OTHER_SCROLLING, false), Press(IDOK)});
  EXPECT_EQ(Pref("WindowsScrolling"), "0");
  Run("KalOptions", {Page(1), Tick(IDC_WINDOWS_SCROLLING, true), Press(IDOK)});
  EXPECT_EQ(Pref("WindowsScrolling"), "1");
}

TEST_F(appverbs_General, TheUndoStepsLimitTheHistoryTheOldestDroppedFirst) {
  Run("KalOptions", {Page(1), TypeIn(IDC_UNDO_STEPS, L"2"), Press(IDOK)});
  // Three steps meet a limit of two, so the step of the line at y = 0 is dropped. The two undos
  // take back the lines at 20 and 10, and the first line stays as the one element left.
  for (double y : {0.0, 10.0, 20.0}) {
    std::string error;
    ASSERT_TRUE(session->MakeLineString({0, y, 5, y}, false, &error)) << error;
  }
  EXPECT_EQ(UndoNames().size(), 2u);
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  std::string error;
  EXPECT_FALSE(session->Undo(1, &error)) << "the first line's step was dropped";
  EXPECT_EQ(Dump()["elements"].size(), 1u);
}

}  // namespace
}  // namespace appverbs_testing
