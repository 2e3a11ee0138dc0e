// The reference files and drag and drop pages: a chosen drawing scale stores its factors and
// units, the stored mode selects its button, and the symbols' insertion type is 0 or 4.
#include "appverbsfixture.h"

namespace appverbs_testing {
namespace {

constexpr int IDC_SCALES = 13015, IDC_DRAWING_SCALE = 13013;
constexpr int IDC_INSERT_LINKED = 13010, IDC_INSERT_COPIED = 13011;
// Positions in the sheet counted from 0, for Page steps; ClosedCheck takes the page's dialog id
// instead.
constexpr int kDragDropIndex = 4, kReferenceIndex = 5;

class appverbs_Reference : public AppverbsSession {
 protected:
  // The check state of a button of the page when the sheet closed.
  unsigned ClosedCheck(unsigned page, int id) {
    // 99 is no button state, so a control missing from the record fails the comparison instead of
    // passing as unchecked. The loop keeps the last match, which is the sheet closed most
    // recently.
    unsigned state = 99;
    for (const win::Event& event : Recorded("sheetClosedControl"))
      if (event.caption == std::to_wstring(page) && event.textId == id) state = event.flags;
    return state;
  }
};

TEST_F(appverbs_Reference, AChosenScaleStoresItsFactorsAndUnits) {
  // The factors are stored as the entry states them, not reduced: a quarter inch to a foot is 0.25
  // to 12, both in inches, and not 1 to 48. No scale stores zeros throughout.
  struct Case {
    const wchar_t* entry;
    const char* x;
    const char* y;
    const char* units;
  } cases[] = {{L"1/4 in = 1 ft", "0.25", "12", "5"}, {L"No scale", "0", "0", "0"}, {L"1:50", "1", "50", "4"},
               {L"8:1 (inch)", "8", "1", "3"}};
  for (const Case& c : cases) {
    NewSession();
    // Ticking the drawing scale button is what gives the stored mode 2 checked at the end of the
    // round.
    Run("KalOptions", {Page(kReferenceIndex), Tick(IDC_DRAWING_SCALE, true), Choose(IDC_SCALES, c.entry), Press(IDOK)});
    EXPECT_EQ(Pref("ReferenceFilesScaleX"), c.x) << resfile::WideToUtf8Lossy(c.entry);
    EXPECT_EQ(Pref("ReferenceFilesScaleY"), c.y) << resfile::WideToUtf8Lossy(c.entry);
    EXPECT_EQ(Pref("ReferenceFilesUnits"), c.units) << resfile::WideToUtf8Lossy(c.entry);
    EXPECT_EQ(Pref("ReferenceFilesScaleSelected"), resfile::WideToUtf8Lossy(c.entry));
    EXPECT_EQ(Pref("ReferenceFilesLocationScale"), "2");
  }
}

TEST_F(appverbs_Reference, TheStoredModeSelectsItsButton) {
  // Mode 3 belongs to button 13014, and an OK without a change must write the same mode back.
  SetPref("ReferenceFilesLocationScale", "3");
  Run("KalOptions", {Page(kReferenceIndex), Press(IDOK)});
  EXPECT_EQ(ClosedCheck(IDD_OPTIONS_REFERENCE, 13014), static_cast<unsigned>(BST_CHECKED));
  EXPECT_EQ(ClosedCheck(IDD_OPTIONS_REFERENCE, 13012), static_cast<unsigned>(BST_UNCHECKED));
  EXPECT_EQ(Pref("ReferenceFilesLocationScale"), "3");
}

TEST_F(appverbs_Reference, TheInsertionTypeShowsAsItsButtonAndOtherTypesBecomeFour) {
  // Type 1 shows as linked and stays 1 until OK turns it into 4. Type 7 becomes 4 as soon as the
  // page opens, even if the sheet is then cancelled.
  struct Case {
    const char* stored;
    int checked;
    const char* atOpen;  // stored once the page opened
    const char* written;
  } cases[] = {{"0", IDC_INSERT_COPIED, "0", "0"}, {"1", IDC_INSERT_LINKED, "1", "4"}, {"7", IDC_INSERT_LINKED, "4", "4"}};
  for (const Case& c : cases) {
    NewSession();
    SetPref("SymbolInsertionType", c.stored);
    // Cancelling first separates what opening the page stores from what OK writes in the second
    // run.
    Run("KalOptions", {Page(kDragDropIndex), Press(IDCANCEL)});
    EXPECT_EQ(ClosedCheck(IDD_OPTIONS_DRAGDROP, c.checked), static_cast<unsigned>(BST_CHECKED)) << c.stored;
    EXPECT_EQ(Pref("SymbolInsertionType"), c.atOpen) << c.stored;
    Run("KalOptions", {Page(kDragDropIndex), Press(IDOK)});
    EXPECT_EQ(Pref("SymbolInsertionType"), c.written) << c.stored;
  }
  // The last case left type 4 in this session, so the 0 comes from ticking the copied button.
  Run("KalOptions", {Page(kDragDropIndex), Tick(IDC_INSERT_COPIED, true), Press(IDOK)});
  EXPECT_EQ(Pref("SymbolInsertionType"), "0");
}

}  // namespace
}  // namespace appverbs_testing
