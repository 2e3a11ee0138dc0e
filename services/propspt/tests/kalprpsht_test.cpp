/*
 * Drives the properties sheet with queued user steps and reads the outcome from the events the
 * session recorded: calls to the pages, help requests, popup menus, layouts and preview redraws.
 * ShowSheet queues the steps, starts the test command and pumps, so the tests look at the events
 * after the sheet has ended. Events pile up within a session; a test that shows several sheets
 * therefore either picks events by index or begins again with NewSession.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "afx/propertysheet.h"
#include "win/menu.h"
#include "drawcore/select_set.h"

#include "propsptfixture.h"

namespace {


class propspt_Sheet : public PropsptSession {};

// Only 6020 is ever made active, so 6051 adds nothing to the list. The whole list is compared,
// which means that a call too many or in another order fails as well.
TEST_F(propspt_Sheet, OkAsksThePagesFirstThenTellsOnlyShownPages) {
  ShowSheet("6020 6051", {{Action::Press, IDOK, {}}});
  EXPECT_EQ(SheetResult(), IDOK);
  EXPECT_EQ(PageCalls(), (std::vector<std::string>{"6020 init", "6020 setactive", "6020 query 300",
                                                   "6020 killactive", "6020 ok"}))
      << "the page never made active gets neither OnKillActive nor OnOK";
}

// The sheet starts on page index 1, which is 6051, and nothing ever makes 6020 active. The missing
// init shows that 6020 was not even created, yet OK still puts its query, and 6051 refuses it.
TEST_F(propspt_Sheet, AFirstPageNeverShownStillAnswersTheQueryThroughItsSiblings) {
  ShowSheet("start:1 6020 veto 6051", {{Action::Press, IDOK, {}}});
  auto calls = PageCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6051 query 300"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6051 ok"), 0) << "vetoed";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6020 init"), 0);
}

// The page step makes 6051 as well, so both pages exist when OK is pressed. 6020 raises no
// objection but must still hear no OK, which holds only if the whole query is finished before any
// page is told.
TEST_F(propspt_Sheet, AVetoKeepsTheSheetOpenWithNoPageToldAnything) {
  ShowSheet("6020 veto 6051", {{Action::Page, 1, {}}, {Action::Press, IDOK, {}}});
  auto calls = PageCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6020 ok"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6051 ok"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6051 query 300"), 1) << "the query reaches every shown page";
  EXPECT_EQ(SheetResult(), IDCANCEL) << "left open, the user finally cancels";
}

// The active page is 6051, yet the call to 6020 that comes first already carries the cancelled
// mark. That order holds only when the flags of both pages go up before the first call. The Cancel
// button and Escape must give the same result.
TEST_F(propspt_Sheet, CancelRaisesEveryFlagBeforeAnyPageHearsIt) {
  for (auto how : {Action::Press, Action::Key}) {
    NewSession();
    int id = how == Action::Press ? IDCANCEL : VK_ESCAPE;
    ShowSheet("6020 6051", {{Action::Page, 1, {}}, {how, id, {}}});
    EXPECT_EQ(SheetResult(), IDCANCEL);
    auto calls = PageCalls();
    // The calls before the last four come from creating the pages and switching between them, and
    // do not matter here.
    std::vector<std::string> cancels(calls.end() - 4, calls.end());
    EXPECT_EQ(cancels, (std::vector<std::string>{"6020 killactive cancelled", "6020 cancel cancelled",
                                                 "6051 killactive cancelled", "6051 cancel cancelled"}));
  }
}

// The first sheet asks twice on page 6051, once by F1 and once by the Help button, and both give
// the page's own topic. The second sheet's page has no template id to offer, so the topic falls
// back to 10108.
TEST_F(propspt_Sheet, F1OpensTheActivePagesTopicOr10108) {
  ShowSheet("6020 6051", {{Action::Page, 1, {}}, {Action::Key, VK_F1, {}}, {Action::Press, IDHELP, {}}});
  ShowSheet("runtime 6020", {{Action::Key, VK_F1, {}}});
  EXPECT_EQ(HelpTopics(), (std::vector<long>{6051, 6051, 10108}))
      << "a page made through its run-time class has template id 0";
  for (const win::Event& help : session->Events().OfType("help")) EXPECT_EQ(help.flags, 1u);
}

TEST_F(propspt_Sheet, HostWindowModeRaisesFlagsOnEscapeLeavesF1AndGivesTheFocusBack) {
  drawcore::SetHostWindowMode(TRUE);
  drawcore::SetHelpMode(3);
  ShowSheet("6020", {{Action::Key, VK_F1, {}}, {Action::Key, VK_ESCAPE, {}}});
  EXPECT_TRUE(HelpTopics().empty()) << "F1 gets no special handling in host-window mode";
  EXPECT_EQ(SheetResult(), IDCANCEL);
  auto calls = PageCalls();
  EXPECT_EQ(calls.back(), "6020 cancel cancelled");
  EXPECT_EQ(::GetFocus(), drawcore::HostWindow());
  auto layouts = session->Events().OfType("propsptTestLayout");
  EXPECT_TRUE(layouts.empty()) << "cancelled: the pages were not told OK";
}

// Centring adds half the spare room to the host's edge: a host from 100 to 900 and a sheet 300
// wide give 100 + (800 - 300) / 2 = 350. The expected value halves in the same single integer
// division, so an odd remainder rounds alike.
TEST_F(propspt_Sheet, TheSheetIsCentredOnTheHostWindow) {
  drawcore::SetHostWindowMode(TRUE);
  ShowSheet("6020", {{Action::Press, IDOK, {}}});
  auto layouts = session->Events().OfType("propsptTestLayout");
  ASSERT_EQ(layouts.size(), 1u);
  std::wistringstream words(layouts[0].text);
  int width = 0, height = 0, screenLeft = 0, screenTop = 0;
  words >> width >> height >> screenLeft >> screenTop;
  RECT host{};
  ::GetWindowRect(drawcore::HostWindow(), &host);
  EXPECT_EQ(screenLeft, host.left + (host.right - host.left - width) / 2);
  EXPECT_EQ(screenTop, host.top + (host.bottom - host.top - height) / 2);
}

// Without a help id, neither a help request nor a right click on control 1387 leads to anything
// but the sheet itself. With help id 77, each request carries that id, and the control asked about
// travels in the caption.
TEST_F(propspt_Sheet, PageWithoutHelpIdDropsContextHelpAndAnswersNoHelpRequest) {
  ShowSheet("6020", {{Action::Help, 1387, {}}, {Action::Menu, 1387, {}}});
  EXPECT_TRUE(HelpTopics().empty());
  EXPECT_TRUE(session->Events().OfType("popupMenu").empty()) << "no menu on a right click";
  EXPECT_EQ(session->Events().OfType("dialog").size(), 1u);
  drawcore::SetHelpMode(5);
  ShowSheet("help:77 6020", {{Action::Help, 1392, {}}, {Action::Help, -1, {}}});
  auto helps = session->Events().OfType("help");
  ASSERT_EQ(helps.size(), 2u);
  for (const win::Event& help : helps) {
    EXPECT_EQ(help.textId, 77);
    EXPECT_EQ(help.flags, 17u);
    EXPECT_EQ(help.answer, 5) << "the help mode the engine gives";
  }
  EXPECT_EQ(helps[0].caption, L"1392");
  EXPECT_EQ(helps[1].caption, L"1387") << "a static without id: the next control in tab order";
  ShowSheet("help:77 6020", {{Action::Press, IDOK, {}}});
  auto layouts = session->Events().OfType("propsptTestLayout");
  ASSERT_FALSE(layouts.empty());
  // The last character of the layout text is the sheet's context help mark, the same value the
  // layout test below reads as its last number.
  EXPECT_EQ(layouts.back().text.back(), L'1') << "a page with a help id gives the sheet context help";
}

TEST_F(propspt_Sheet, ARightClickWithAHelpIdShowsTheContextMenuWhoseEntryAsksForHelp) {
  ShowSheet("help:77 6020", {{Action::Menu, 1392, {}}});
  auto menus = session->Events().OfType("popupMenu");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].textId, 9218);
  EXPECT_EQ(menus[0].text, L"What's This?");
  EXPECT_EQ(menus[0].flags, TPM_RIGHTBUTTON);
  EXPECT_EQ(menus[0].answer, 0) << "no choice queued: the menu is dismissed";
  EXPECT_TRUE(HelpTopics().empty());

  // The queued answer stands for the user picking the menu's entry. The first sheet's menu is
  // still among the events, so the new one is at index 1.
  win::QueueMenuAnswer(57649);
  ShowSheet("help:77 6020", {{Action::Menu, 1392, {}}});
  menus = session->Events().OfType("popupMenu");
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[1].answer, 57649);
  auto helps = session->Events().OfType("help");
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0].textId, 77);
  EXPECT_EQ(helps[0].caption, L"1392") << "the control right-clicked";
}

}  // namespace

namespace {

// The numbers of a recorded layout: sheet width and height, its screen left and top, then per window (page, box, OK,
// Cancel, Help, Apply) left top right bottom, -1 -1 -1 -1 for a window that is not there.
std::vector<int> SheetLayoutNumbers(const std::wstring& text) {
  // A missing window takes four numbers just as a present one does, so every window keeps its
  // fixed place in the list. The total is 4 for the sheet, 6 times 4 for the windows and 1 for
  // context help, which makes 29.
  std::vector<int> numbers;
  std::wistringstream words(text);
  std::wstring word;
  while (words >> word) {
    if (word == L"none") numbers.insert(numbers.end(), 4, -1);
    else numbers.push_back(std::stoi(word));
  }
  return numbers;
}

struct SheetLayoutCase {
  const char* page;
  int cx, cy;  // the page template's size
};

TEST_F(propspt_Sheet, LayoutWidensTheSheetForASquarePreviewBoxWithTheButtonsUnderIt) {
  const SheetLayoutCase cases[] = {{"6020", 252, 200}, {"6051", 264, 180}, {"6097", 230, 150}};
  for (const SheetLayoutCase& c : cases) {
    for (bool help : {true, false}) {
      NewSession();
      ShowSheet(std::string(help ? "" : "nohelp ") + c.page, {{Action::Press, IDOK, {}}});
      auto layouts = session->Events().OfType("propsptTestLayout");
      ASSERT_EQ(layouts.size(), 1u) << c.page;
      auto n = SheetLayoutNumbers(layouts[0].text);
      ASSERT_EQ(n.size(), 29u);
      // With the two position numbers gone, the page starts at index 2, the box at 6, OK at 10,
      // Cancel at 14, Help at 18 and Apply at 22, and the context help mark is at 26.
      n.erase(n.begin() + 2, n.begin() + 4);  // the sheet's screen position
      EXPECT_EQ(n[26], 0) << "a page with help id 0 leaves the sheet without context help";
      const int left = kPropSheetMargin, top = kPropSheetMargin, right = left + c.cx, bottom = top + c.cy;
      SCOPED_TRACE(std::string(c.page) + (help ? " with help" : " without help"));
      EXPECT_EQ(std::vector<int>(n.begin() + 2, n.begin() + 6), (std::vector<int>{left, top, right, bottom}));
      // For 6020 with margin M this is 252 + 2M + 100 + 2M. The box begins 3M/2 right of the page
      // and is 100 wide, so about 3M/2 also remains between the box and the sheet's right edge.
      EXPECT_EQ(n[0], c.cx + 2 * kPropSheetMargin + c.cy / 2 + 2 * left) << "grows by half the page height plus twice its left";
      EXPECT_EQ(n[1], c.cy + 3 * kPropSheetMargin + kPropSheetButtonCy);
      const int boxLeft = right + (3 * left) / 2, side = c.cy / 2;
      EXPECT_EQ(std::vector<int>(n.begin() + 6, n.begin() + 10),
                (std::vector<int>{boxLeft, top, boxLeft + side, top + side}));
      EXPECT_EQ(std::vector<int>(n.begin() + 22, n.begin() + 26), std::vector<int>(4, -1)) << "Apply is gone";
      const int buttonTop = bottom + kPropSheetMargin;
      const int* ok = &n[10];
      const int* cancel = &n[14];
      EXPECT_EQ(cancel[0] - ok[2], kPropSheetButtonGap) << "OK and Cancel keep their gap";
      EXPECT_EQ(ok[1], buttonTop);
      if (help) {
        const int* helpButton = &n[18];
        EXPECT_EQ(helpButton[2], boxLeft + side) << "Help's right edge is the box's";
        EXPECT_EQ(helpButton[0] - cancel[2], kPropSheetButtonGap);
        EXPECT_EQ(helpButton[3] - helpButton[1], kPropSheetButtonCy);
      } else {
        EXPECT_EQ(n[18], -1);
        // These places count three buttons and two gaps back from the page's right edge. OK and
        // Cancel take the first two, and the third stays empty.
        const int buttonsLeft = right - 3 * kPropSheetButtonCx - 2 * kPropSheetButtonGap;
        EXPECT_EQ(ok[0], buttonsLeft) << "without Help, OK and Cancel stay where the sheet put them";
      }
    }
  }
}

}  // namespace

namespace {

// Both modes are moved off their defaults first, because otherwise the check would pass even if
// NewSession left them alone.
TEST_F(propspt_Sheet, ANewSessionStartsOutOfHostWindowModeWithHelpMode0) {
  drawcore::SetHostWindowMode(TRUE);
  drawcore::SetHelpMode(2);
  NewSession();
  EXPECT_EQ(EngIsHostWindowMode(), FALSE);
  EXPECT_EQ(EngGetHelpMode(), 0);
}

}  // namespace

namespace {

TEST_F(propspt_Sheet, OkOrCancelOverUnchangedElementsLeavesNoStepAndTheDocumentAsItWas) {
  AddLine(0, 0, 1, 1);
  // Taken after the line is added, so the line's own undo step belongs to the state that both
  // passes must come back to.
  auto before = Dump();
  for (int button : {IDOK, IDCANCEL}) {
    ShowSheet("6020", {{Action::Press, button, {}}});
    EXPECT_EQ(SheetResult(), button);
    auto after = Dump();
    EXPECT_EQ(after["elements"], before["elements"]);
    EXPECT_EQ(after["undo"], before["undo"]) << "the group closes empty";
    EXPECT_TRUE(session->ActiveCommandName().empty()) << "the command ends with the sheet";
  }
}

}  // namespace

namespace {

TEST_F(propspt_Sheet, ThePreviewShowsTheSelectedElementsOnceFitted) {
  Doc()->Selection()->Add(AddLine(0, 0, 10, 10)->Identity());
  Doc()->Selection()->Add(AddLine(5, 0, 20, 3)->Identity());
  // This line is far larger than the other two, and counting it would make the last redraw show 3
  // elements.
  AddLine(-100, -100, 300, 300);  // not selected
  ShowSheet("6020", {{Action::Press, IDOK, {}}});
  auto redraws = session->Events().OfType("previewRedraw");
  ASSERT_FALSE(redraws.empty()) << "the sheet shows its preview";
  EXPECT_EQ(redraws.back().textId, 2) << "the selected elements only";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
