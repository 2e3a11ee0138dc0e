#include <gtest/gtest.h>

#include <algorithm>

#include "propsptfixture.h"

namespace {

using PropSheetSteps = std::vector<win::SheetStep>;

class propspt_Sheet : public PropsptSession {};

TEST_F(propspt_Sheet, OkAsksThePagesFirstThenTellsOnlyShownPages) {
  ShowSheet("6020 6051", {{Action::Press, IDOK, {}}});
  EXPECT_EQ(SheetResult(), IDOK);
  EXPECT_EQ(PageCalls(), (std::vector<std::string>{"6020 init", "6020 setactive", "6020 query 300",
                                                   "6020 killactive", "6020 ok"}))
      << "the page never made active gets neither OnKillActive nor OnOK";
}

TEST_F(propspt_Sheet, AVetoKeepsTheSheetOpenWithNoPageToldAnything) {
  ShowSheet("6020 veto 6051", {{Action::Page, 1, {}}, {Action::Press, IDOK, {}}});
  auto calls = PageCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6020 ok"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6051 ok"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "6051 query 300"), 1) << "the query reaches every shown page";
  EXPECT_EQ(SheetResult(), IDCANCEL) << "left open, the user finally cancels";
}

TEST_F(propspt_Sheet, CancelRaisesEveryFlagBeforeAnyPageHearsIt) {
  for (auto how : {Action::Press, Action::Key}) {
    NewSession();
    int id = how == Action::Press ? IDCANCEL : VK_ESCAPE;
    ShowSheet("6020 6051", {{Action::Page, 1, {}}, {how, id, {}}});
    EXPECT_EQ(SheetResult(), IDCANCEL);
    auto calls = PageCalls();
    std::vector<std::string> cancels(calls.end() - 4, calls.end());
    EXPECT_EQ(cancels, (std::vector<std::string>{"6020 killactive cancelled", "6020 cancel cancelled",
                                                 "6051 killactive cancelled", "6051 cancel cancelled"}));
  }
}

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
}

TEST_F(propspt_Sheet, PageWithoutHelpIdDropsContextHelpAndAnswersNoHelpRequest) {
  ShowSheet("6020", {{Action::Help, 1437, {}}, {Action::Menu, 1437, {}}});
  EXPECT_TRUE(HelpTopics().empty());
  ShowSheet("help:77 6020", {{Action::Help, 1437, {}}});
  auto helps = session->Events().OfType("help");
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0].textId, 77);
  EXPECT_EQ(helps[0].flags, 17u);
}

}  // namespace
