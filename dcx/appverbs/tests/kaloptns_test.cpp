// The options command and its sheet: which pages it has, the page it opens on and the one it
// remembers, and what OK, Apply, Help and F1 do.
#include "appverbsfixture.h"
#include "drawcore/eng.h"

namespace appverbs_testing {
namespace {


constexpr int kApply = 12321;

class appverbs_Options : public AppverbsSession {
 protected:
  // Registers a file format through a value below its extension's key in HKLM, which is where the
  // sheet looks when it decides on the translator page.
  void RegisterFormat(const char* extension) {
    SetSetting("HKLM", std::string("FileTypes\\Draft2D\\FileFormats\\") + extension, "Configfile", "unused.ini");
  }
  // Needs a Look step earlier in the session, since back() on an empty record is undefined.
  long ActivePageAtLastLook() { return Recorded("sheetPages").back().textId; }
  std::vector<win::Event> HelpShown() { return Recorded("help"); }
};

TEST_F(appverbs_Options, HasSixPagesAndTheTranslatorPageOnlyWhenAllThreeFormatsAreRegistered) {
  // The page ids stand in tab order and Page steps count from 0, so Page(1) is 129 and Page(3) is
  // 148.
  const std::wstring six = L"130 129 131 148 11103 11104";
  Run("KalOptions", {Look()});
  RegisterFormat(".DGN");
  // Two of the three formats are registered now, and the second Look must still find six pages.
  RegisterFormat(".DWG");
  Run("KalOptions", {Look()});
  RegisterFormat(".DXF");
  Run("KalOptions", {Look()});
  EXPECT_EQ(PagesSeen(), (std::vector<std::wstring>{six, six, six + L" 11102"}));
  EXPECT_EQ(Sheets().back().text, L"Options");
}

TEST_F(appverbs_Options, OpensOnTheStoredPageAndStoresThePageActiveWhenItCloses) {
  SetPref("OptionsLastActivePage", "3");
  // Calls logged before this point would be counted with the run's own, and the test expects
  // exactly one recalculation.
  drawcore::EngineCallLog().clear();
  Run("KalOptions", {Look(), Page(1), Press(IDCANCEL)});
  EXPECT_EQ(ActivePageAtLastLook(), 3);
  EXPECT_EQ(Pref("OptionsLastActivePage"), "1") << "Cancel stores the active page too";
  size_t recomputes = 0;
  for (const auto& call : drawcore::EngineCallLog()) recomputes += call.name == "EngRecompute";
  EXPECT_EQ(recomputes, 1u) << "and the engine recalculates";

  Run("KalOptions", {Page(4), Press(IDOK)});
  EXPECT_EQ(Pref("OptionsLastActivePage"), "4");

  SetPref("OptionsLastActivePage", "9");  // beyond the six pages: the sheet starts on the first
  Run("KalOptions", {Look(), Press(IDCANCEL)});
  EXPECT_EQ(ActivePageAtLastLook(), 0);
  EXPECT_EQ(Pref("OptionsLastActivePage"), "0");
  EXPECT_EQ(session->ActiveCommandName(), "") << "a one-shot command ends";
}

TEST_F(appverbs_Options, OkGivesEveryOpenedPageItsOkAndCancelNone) {
  // Moving on to page 3 leaves the general page opened but inactive when the sheet closes, which
  // is the case under test in both runs.
  Run("KalOptions", {Page(1), TypeIn(IDC_UNDO_STEPS, L"50"), Page(3), Press(IDCANCEL)});
  EXPECT_EQ(Pref("UndoSteps"), "100") << "cancelled: nothing written";
  Run("KalOptions", {Page(1), TypeIn(IDC_UNDO_STEPS, L"50"), Page(3), Press(IDOK)});
  EXPECT_EQ(Pref("UndoSteps"), "50") << "the general page was not active at OK and still wrote";
  EXPECT_EQ(Sheets().back().answer, IDOK);
}

TEST_F(appverbs_Options, ApplyAppliesEveryOpenedPageAndKeepsTheSheetOpen) {
  // Page(0) makes another page active before Apply, so the 42 shows that Apply reaches inactive
  // pages. The Cancel that follows does not take it back.
  Run("KalOptions", {Page(1), TypeIn(IDC_UNDO_STEPS, L"42"), Page(0), Press(kApply), Look(), Press(IDCANCEL)});
  EXPECT_EQ(Pref("UndoSteps"), "42");
  EXPECT_EQ(Recorded("sheetPages").size(), 1u) << "the sheet stayed open after Apply";
  EXPECT_EQ(Sheets().back().answer, IDCANCEL);
}

TEST_F(appverbs_Options, HelpShowsTheActivePagesTopicAndF1DoesUnlessTheEngineIsHosted) {
  Run("KalOptions", {Page(1), Press(IDHELP), Page(3), Key(VK_F1), Press(IDCANCEL)});
  ASSERT_EQ(HelpShown().size(), 2u);
  EXPECT_EQ(HelpShown()[0].textId, 129);
  EXPECT_EQ(HelpShown()[1].textId, 148);
  EXPECT_EQ(HelpShown()[1].flags, 1u) << "a topic";

  // The mode is global, so it is reset straight after the run. The session is the same one, hence
  // the count staying at the two topics shown before.
  drawcore::SetHostWindowMode(TRUE);
  Run("KalOptions", {Key(VK_F1), Press(IDCANCEL)});
  drawcore::SetHostWindowMode(FALSE);
  EXPECT_EQ(HelpShown().size(), 2u) << "no help from F1 in a host's window";
}

}  // namespace
}  // namespace appverbs_testing
