// The file locations page: its rows, a typed folder kept trimmed with its case, Delete, a
// folder chosen by browsing, and the fonts found anew only when a font folder changed.
#include "appverbsfixture.h"
#include "drawcore/views/view.h"

namespace appverbs_testing {
namespace {

// The list of locations, the browse button and the edit that holds the selected row's folder.
constexpr int IDC_LOCATIONS = 1026, IDC_BROWSE = 1027, IDC_FOLDER = 13037;
constexpr int kFilesPageIndex = 2;

class appverbs_Files : public AppverbsSession {
 protected:
  // The rows of the list at the last Look.
  std::wstring Rows() { return Shown(IDD_OPTIONS_FILES).at(IDC_LOCATIONS).text; }
};

TEST_F(appverbs_Files, AnEmptyFolderShowsAsItsLabelAndATabAndIsStoredEmpty) {
  SetPref("MacrosFolder", "D:\\Macros");
  Run("KalOptions", {Page(kFilesPageIndex), Look(), Press(IDOK)});
  // A row is its label, a tab and its folder, with a line break between rows and none after the
  // last. Counted from 0, Documents is #0, User templates #1, Fonts 2 #3 and Macros #5, the
  // numbers the other tests choose by.
  EXPECT_EQ(Rows(),
            L"Documents\t\nUser templates\t\nFonts 1\t\nFonts 2\t\nFonts 3\t\nMacros\tD:\\Macros\n"
            L"Reference files\t\nExternal references\t");
  EXPECT_EQ(Pref("DocumentsFolder"), "");
  EXPECT_EQ(Pref("MacrosFolder"), "D:\\Macros");
}

TEST_F(appverbs_Files, ATypedFolderIsStoredTrimmedWithItsCase) {
  // Choosing row #5 after typing leaves row #0, so the typed folder has to survive the change of
  // selection. Blanks go at the ends only: the one inside My Drawings stays.
  Run("KalOptions", {Page(kFilesPageIndex), Choose(IDC_LOCATIONS, L"#0"), TypeIn(IDC_FOLDER, L"  /Data/My Drawings  "),
                     Choose(IDC_LOCATIONS, L"#5"), Press(IDOK)});
  EXPECT_EQ(Pref("DocumentsFolder"), "/Data/My Drawings");
}

TEST_F(appverbs_Files, DeleteClearsTheSelectedFolderAndNothingWithoutASelection) {
  SetPref("DocumentsFolder", "C:\\Docs");
  SetPref("MacrosFolder", "C:\\Macros");
  // The first Delete comes before any row is chosen and must change nothing; the second clears
  // Macros. Look follows it, so the disabled edit and button are seen as the clearing left them.
  Run("KalOptions", {Page(kFilesPageIndex), Key(VK_DELETE), Choose(IDC_LOCATIONS, L"#5"), Key(VK_DELETE), Look(),
                     Press(IDOK)});
  EXPECT_EQ(Pref("DocumentsFolder"), "C:\\Docs") << "no row was selected";
  EXPECT_EQ(Pref("MacrosFolder"), "");
  const auto shown = Shown(IDD_OPTIONS_FILES);
  EXPECT_FALSE(shown.at(IDC_FOLDER).Enabled());
  EXPECT_FALSE(shown.at(IDC_BROWSE).Enabled());
}

TEST_F(appverbs_Files, BrowsingStoresTheChosenFolder) {
  RunWithFileDialog("KalOptions", {Page(kFilesPageIndex), Choose(IDC_LOCATIONS, L"#1"), Press(IDC_BROWSE), Press(IDOK)},
                    L"E:\\Shared\\Templates");
  EXPECT_EQ(Pref("UserTemplatesFolder"), "E:\\Shared\\Templates");
  ASSERT_EQ(Recorded("fileDialog").size(), 1u);
  // The dialog's recorded text ends in a file name, Junk, while the preference above holds the
  // folder alone.
  EXPECT_EQ(Recorded("fileDialog")[0].text, L"E:\\Shared\\Templates\\Junk");

  // An empty path stands for a cancelled dialog. The session is kept, so the folder from the first
  // run is what must remain.
  RunWithFileDialog("KalOptions", {Page(kFilesPageIndex), Choose(IDC_LOCATIONS, L"#1"), Press(IDC_BROWSE), Press(IDOK)},
                    L"");  // cancelled: the folder stays
  EXPECT_EQ(Pref("UserTemplatesFolder"), "E:\\Shared\\Templates");
}

TEST_F(appverbs_Files, OnlyAChangedFontFolderFindsTheFontsAnewAndRedrawsTheViews) {
  // Redraws are compared with a count read beforehand, because the view may have been redrawn
  // before the test began.
  const int redrawsAtStart = session->DocumentView()->RedrawCount();
  Run("KalOptions", {Page(kFilesPageIndex), Choose(IDC_LOCATIONS, L"#0"), TypeIn(IDC_FOLDER, L"/docs"),
                     Choose(IDC_LOCATIONS, L"#5"), Press(IDOK)});
  const int redrawsBefore = session->DocumentView()->RedrawCount();
  EXPECT_EQ(redrawsBefore, redrawsAtStart) << "a documents folder changes no font";
  // Row #3 is Fonts 2, stored as Font2Folder. The steps match the first run except for the row and
  // the folder, so the extra redraws come from the font folder's change.
  Run("KalOptions", {Page(kFilesPageIndex), Choose(IDC_LOCATIONS, L"#3"), TypeIn(IDC_FOLDER, L"/fonts/extra"),
                     Choose(IDC_LOCATIONS, L"#5"), Press(IDOK)});
  EXPECT_EQ(Pref("Font2Folder"), "/fonts/extra");
  EXPECT_GT(session->DocumentView()->RedrawCount(), redrawsBefore) << "every view redraws";
}

}  // namespace
}  // namespace appverbs_testing
