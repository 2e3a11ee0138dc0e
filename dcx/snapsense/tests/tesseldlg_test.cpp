/*
 * Drives the relationship-sensing settings sheet with scripted user steps and checks what it
 * shows, draws, refuses and stores. A test queues its steps, starts the command, and afterwards
 * reads the session's event log for what the user saw and the preferences for what was kept. The
 * log grows across sheets, so a test that opens several clears it where an older event would be
 * picked up.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "prefkeeper/prefstessel.h"
#include "shell/sessiontest.h"

namespace snapsense_testing {
namespace {

using Step = win::SheetStep;
using Action = win::SheetStep::Action;

constexpr int kRelationshipsPage = 0, kCursorPage = 1;
constexpr int kToleranceEdit = 1575, kIntentEdit = 1576, kPreview = 1203;
constexpr int kParallelBox = 1412, kConnectBox = 1359;

// The number in a step is a page index, a control id or a button id, depending on its action; a
// tick travels as the text 1 or 0.
Step OnPage(int page) { return {Action::Page, page, L""}; }
Step Typed(int control, const wchar_t* text) { return {Action::Type, control, text}; }
Step Ticked(int control, bool on) { return {Action::Tick, control, on ? L"1" : L"0"}; }
Step LookAt(int control) { return {Action::Look, control, L""}; }
Step Pressed(int button) { return {Action::Press, button, L""}; }

class snapsense_Sheet : public shell::testing::SessionTest {
 protected:
  // Opens the sheet as the engine runs the one-shot command, the user doing steps in it.
  void Open(std::vector<Step> steps) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    // The answer must be queued before Start, because the sheet is modal and runs within the
    // command's Init.
    session->QueueAnswer(std::move(answer));
    std::string error;
    ASSERT_TRUE(session->Start("TesselDlg", "", &error)) << error;
    session->StopActiveCommand();
  }
  // The page the last sheet opened on and the one it closed on.
  int ClosedOnPage() { return static_cast<int>(session->Events().OfType("dialog").back().flags); }
  // Takes the first sheetPages event in the log, or -1 without one, so older events must be
  // cleared first. Tests that use it begin their steps with LookAt(0), before any change of page.
  int OpenedOnPage() {
    for (const win::Event& e : session->Events().OfType("sheetPages")) return static_cast<int>(e.textId);
    return -1;
  }
  int Shown(int kind) {
    // Starts at -1 so that a value never written cannot pass for a stored 0 or 1.
    int shown = -1;
    EXPECT_EQ(prefs.GetShowRelationship(kind, &shown), S_OK);
    return shown;
  }
  int Zone() {
    int zone = -1;
    EXPECT_EQ(prefs.GetToleranceZone(&zone), S_OK);
    return zone;
  }
  // What the user saw drawn on a control at each `look` of it, in order.
  std::vector<std::string> Drawings(int control) {
    std::vector<std::string> seen;
    for (const win::Event& e : session->Events().OfType("sheetControl"))
      if (e.textId == control) seen.push_back(e.source);
    return seen;
  }
  // The pixels of one colour in a drawing of Drawings.
  static long Pixels(const std::string& drawing, const std::string& colour) {
    // Finds the colour followed by a star and a count: "#000000*24" would give 24. Only the first
    // match counts, and a missing colour gives 0.
    std::smatch found;
    if (!std::regex_search(drawing, found, std::regex(colour + "\\*([0-9]+)"))) return 0;
    return std::stol(found[1]);
  }
  KalPrefsTessel prefs;
};

TEST_F(snapsense_Sheet, ItOpensOnThePageLastActiveAlsoAfterCancel) {
  Open({LookAt(0), OnPage(kCursorPage), Pressed(IDCANCEL)});
  EXPECT_EQ(OpenedOnPage(), kRelationshipsPage) << "the first time: the relationships";
  EXPECT_EQ(ClosedOnPage(), kCursorPage);
  session->Events().Clear();
  Open({LookAt(0), Pressed(IDOK)});
  EXPECT_EQ(OpenedOnPage(), kCursorPage) << "cancelled on the cursor page, it opens there";
  session->Events().Clear();
  // Moves the remembered page back from cursor to relationships, so the last opening shows that a
  // return to page 0 is remembered too.
  Open({OnPage(kRelationshipsPage), Pressed(IDOK)});
  session->Events().Clear();
  Open({LookAt(0)});
  EXPECT_EQ(OpenedOnPage(), kRelationshipsPage);
}

TEST_F(snapsense_Sheet, ZonesOutsideThreeToTwelveAreRefusedWhileThePreviewShowsTheLimitedZone) {
  ASSERT_EQ(prefs.SetToleranceZone(5), S_OK);
  // The four looks at the preview fall at zones 5, 9, 12 and 15. The first OK is refused for 15
  // and the second for intent 2, and each time the sheet stays open for the next steps; the third
  // OK, with 7 and 11, is accepted.
  Open({OnPage(kCursorPage), LookAt(kPreview), Typed(kToleranceEdit, L"9"), LookAt(kPreview), Typed(kToleranceEdit, L"12"),
        LookAt(kPreview), Typed(kToleranceEdit, L"15"), LookAt(kPreview), Pressed(IDOK), LookAt(kToleranceEdit),
        Typed(kToleranceEdit, L"7"), Typed(kIntentEdit, L"2"), Pressed(IDOK), Typed(kIntentEdit, L"11"), Pressed(IDOK)});
  const std::vector<std::string> drawn = Drawings(kPreview);
  ASSERT_EQ(drawn.size(), 4u);
  // Taking the difference cancels black pixels that do not depend on the zone.
  const long at5 = Pixels(drawn[0], "#000000"), at9 = Pixels(drawn[1], "#000000");
  EXPECT_EQ(at9 - at5, 16) << "the zone's frame grows by eight pixels a side each step of two";
  EXPECT_EQ(drawn[3], drawn[2]) << "15 shows the cursor of zone 12";
  EXPECT_NE(drawn[0].find("bitmap 10,18,"), std::string::npos) << drawn[0];
  EXPECT_EQ(session->Events().OfType("messageBox").size(), 2u) << "15 and then 2 were refused";
  // The 7 was typed before the second refusal and not again, so it survived in the sheet until the
  // last OK.
  EXPECT_EQ(Zone(), 7);
  int intent = 0;
  ASSERT_EQ(prefs.GetIntentZone(&intent), S_OK);
  EXPECT_EQ(intent, 11);
}

TEST_F(snapsense_Sheet, TheCursorPageShowsTheStoredZonesItsHelpAndCancelStoresNothing) {
  ASSERT_EQ(prefs.SetToleranceZone(6), S_OK);
  Open({OnPage(kCursorPage), LookAt(kToleranceEdit), Typed(kToleranceEdit, L"8"), Pressed(IDHELP), Pressed(IDCANCEL)});
  ASSERT_EQ(session->Events().OfType("sheetControl").size(), 1u);
  // The look came before 8 was typed, so it shows the stored 6.
  EXPECT_EQ(session->Events().OfType("sheetControl")[0].text, L"6");
  EXPECT_EQ(Zone(), 6);
  const std::vector<win::Event> help = session->Events().OfType("help");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].textId, 6068) << "Help shows the active page's topic";
}

TEST_F(snapsense_Sheet, OKOnTheCursorPageStoresTheRelationshipsTooWithTheAlignmentPairAndParallelsTogether) {
  // The alignment pair starts unequal, 6 on and 7 off, and no step ticks its box. That 7 ends on
  // therefore comes from OK alone, which makes it follow 6.
  ASSERT_EQ(prefs.SetShowRelationship(6, 1), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(7, 0), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(9, 0), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(10, 0), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(1, 1), S_OK);
  Open({OnPage(kRelationshipsPage), Ticked(kParallelBox, true), Ticked(kConnectBox, false), OnPage(kCursorPage), Pressed(IDOK)});
  EXPECT_EQ(Shown(9), 1);
  EXPECT_EQ(Shown(10), 1) << "one box for parallel and perpendicular";
  EXPECT_EQ(Shown(1), 0);
  EXPECT_EQ(Shown(6), 1);
  EXPECT_EQ(Shown(7), 1) << "the alignment pair is kept equal";
  Open({OnPage(kRelationshipsPage), Ticked(kParallelBox, false), Pressed(IDCANCEL)});
  EXPECT_EQ(Shown(10), 1) << "Cancel stores nothing";
}

TEST_F(snapsense_Sheet, TheRelationshipsPagePaintsAPictureBesideEachBox) {
  Open({OnPage(kRelationshipsPage), LookAt(0), Pressed(IDOK)});
  const std::vector<win::Event> pages = session->Events().OfType("sheetPages");
  ASSERT_EQ(pages.size(), 1u);
  const std::string& drawn = pages[0].source;
  size_t pictures = 0;
  for (size_t at = drawn.find("bitmap "); at != std::string::npos; at = drawn.find("bitmap ", at + 1)) ++pictures;
  EXPECT_EQ(pictures, 9u) << drawn;
  // The numbers are two corners: 26 - 10 and 24 - 8 both give 16.
  EXPECT_NE(drawn.find("bitmap 10,8,26,24"), std::string::npos) << "the first at its static's corner, 16 pixels";
  EXPECT_GT(Pixels(drawn, "#d00000"), 0) << "the pictures' marks";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace snapsense_testing
