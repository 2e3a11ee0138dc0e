// The line style sheet and its pages, as the editor runs them: the working style, the override
// record, the dash list and the name rules.
#include <gtest/gtest.h>

#include "strokestylefixture.h"

namespace strokestyle_testing {
namespace {

class strokestyle_Sheet : public LineStyleSession {
 protected:
  // Runs the override sheet on the active style. The steps need no page change, since the
  // properties page is the only page in this mode.
  HRESULT Override(std::vector<Step> steps) {
    AnswerSheet(std::move(steps));
    return editor->OverrideStyle(ActiveStyle().get(), nullptr, Document());
  }
};

// Goes through the three modes in turn: a cancelled new style, then a modify and an override left
// with OK. Each must end without a working style.
TEST_F(strokestyle_Sheet, TheWorkingStyleLivesOnlyWhileTheSheetDoes) {
  AnswerSheet({PageStep(kPropertiesPage), LookStep(IDC_LINESTYLE_DESCRIPTION), PressStep(IDCANCEL)});
  com::Ref<IUnknown> made;
  editor->NewStyle(nullptr, made.put(), Document());
  EXPECT_NE(Looked(IDC_LINESTYLE_DESCRIPTION).text.find(L"Colour"), std::wstring::npos) << "the page describes the working style";
  EXPECT_FALSE(WorkingStyleExists());
  AnswerSheet({PressStep(IDOK)});
  editor->ModifyStyle(MakeStyle(L"Kept", 0, 0.1).get(), Document());
  EXPECT_FALSE(WorkingStyleExists());
  EXPECT_EQ(Override({PressStep(IDOK)}), S_OK);
  EXPECT_FALSE(WorkingStyleExists());
}

// The name page describes the working style as it stands: a width changed on the other page
// shows when the user comes back to it.
TEST_F(strokestyle_Sheet, TheNamePageDescribesTheWorkingStyleAgainWhenTheUserComesBack) {
  // The same number as IDC_LINESTYLE_NAME_DESCRIPTION.
  constexpr int kNameDescription = 1095;
  AnswerSheet({LookStep(kNameDescription), PageStep(kPropertiesPage), TypeStep(IDC_LINESTYLE_WIDTH, L"3 mm"), PageStep(0),
               LookStep(kNameDescription), PressStep(IDCANCEL)});
  com::Ref<IUnknown> made;
  editor->NewStyle(nullptr, made.put(), Document());
  const std::vector<win::Event> looks = Looks(kNameDescription);
  ASSERT_EQ(looks.size(), 2u);
  // The first look must lack the width, or finding it in the second would prove nothing. The 3 mm
  // typed in between shows as 0.003.
  EXPECT_EQ(looks[0].text.find(L"width 0.003"), std::wstring::npos);
  EXPECT_NE(looks[1].text.find(L"width 0.003"), std::wstring::npos) << looks[1].text;
}

TEST_F(strokestyle_Sheet, AWidthChangeBuildsAnOverrideOfTheActiveStyleAndMakesItActive) {
  // Colour, width and dash are all set, so that a value the override failed to take from its base
  // would show.
  com::Ref<IUnknown> base = MakeStyle(L"Base", RGB(0, 128, 0), 0.1, L"Dot");
  ASSERT_EQ(HSetActiveLinearStyle(Document(), base.get()), S_OK);
  const LONG before = CountOf(LinearStyleTypeId);
  ASSERT_EQ(Override({TypeStep(IDC_LINESTYLE_WIDTH, L"3 mm"), PressStep(IDOK)}), S_OK);
  com::Ref<IUnknown> active = ActiveStyle();
  ASSERT_NE(active.get(), base.get());
  EXPECT_EQ(NameOf(active.get()), L"Base") << "an override bears the name of the style it overrides";
  EXPECT_DOUBLE_EQ(WidthOf(active.get()), 0.003);
  EXPECT_EQ(ColourOf(active.get()), RGB(0, 128, 0)) << "only the width was taken (mask 2)";
  EXPECT_EQ(DashOf(active.get()), L"Dot");
  EXPECT_DOUBLE_EQ(WidthOf(base.get()), 0.1) << "the active style itself stays";
  // The base was made before the count was taken, so the one style added is the override.
  EXPECT_EQ(CountOf(LinearStyleTypeId), before + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Active Line Style");
  // One undo both removes the override and makes the base active again.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(ActiveStyle().get(), base.get());
  EXPECT_EQ(CountOf(LinearStyleTypeId), before);
}

TEST_F(strokestyle_Sheet, AnOverrideWithoutAChangeBuildsNoStyle) {
  com::Ref<IUnknown> active = ActiveStyle();
  const LONG before = CountOf(LinearStyleTypeId);
  const size_t steps = UndoSteps();
  // OK without a change is a success, not a cancel: the record's mask stays zero and
  // AcceptOverride returns before it builds a style.
  ASSERT_EQ(Override({PressStep(IDOK)}), S_OK);
  EXPECT_EQ(ActiveStyle().get(), active.get());
  EXPECT_EQ(CountOf(LinearStyleTypeId), before);
  EXPECT_FALSE(WorkingStyleExists());
  EXPECT_EQ(UndoSteps(), steps) << "nothing changed, so no history entry stays";
  EXPECT_FALSE(StepOpen());
}

TEST_F(strokestyle_Sheet, TheDashListLacksEntriesSixToEightInTheCuttingPlaneEnvironment) {
  struct Case {
    const wchar_t* environment;
    long entries;
  };
  // The full list has 11 entries; without the sixth, seventh and eighth, 8 remain.
  for (const Case& c : {Case{L"CuttingPlaneLine", 8}, Case{L"Draft", 11}}) {
    // Only the first five letters go into the trace, "Cutti" and "Draft", which narrows the wide
    // name without a conversion call.
    SCOPED_TRACE(std::string(c.environment, c.environment + 5));
    drawcore::SetEnvironmentName(c.environment);
    AnswerSheet({PageStep(kPropertiesPage), LookStep(IDC_LINESTYLE_DASH), PressStep(IDCANCEL)});
    com::Ref<IUnknown> made;
    editor->NewStyle(nullptr, made.put(), Document());
    // For a combo box the look gives the number of entries in x and, as the next test uses it, the
    // selected index in y.
    EXPECT_EQ(Looked(IDC_LINESTYLE_DASH).x, c.entries);
  }
}

TEST_F(strokestyle_Sheet, AStyleWithoutADashShowsNoSelectionAndTheFirstEntryClearsIt) {
  com::Ref<IUnknown> plain = MakeStyle(L"Plain", 0, 0.1);
  // The answer code tells two empty dashes apart: VEX_S_NODASHSTYLE when none was ever chosen,
  // S_OK with an empty name when "none" was chosen.
  HRESULT answer = S_OK;
  DashOf(plain.get(), &answer);
  ASSERT_EQ(answer, VEX_S_NODASHSTYLE);
  AnswerSheet({PageStep(kPropertiesPage), LookStep(IDC_LINESTYLE_DASH), PressStep(IDOK)});
  ASSERT_EQ(editor->ModifyStyle(plain.get(), Document()), 1);
  EXPECT_EQ(Looked(IDC_LINESTYLE_DASH).y, -1) << "no entry selected";
  DashOf(plain.get(), &answer);
  EXPECT_EQ(answer, VEX_S_NODASHSTYLE) << "an untouched dash stays unchosen";
  com::Ref<IUnknown> dashed = MakeStyle(L"Dashed", 0, 0.1, L"Dash");
  // "#0" picks the entry by its index instead of its text.
  AnswerSheet({PageStep(kPropertiesPage), ChooseStep(IDC_LINESTYLE_DASH, L"#0"), PressStep(IDOK)});
  ASSERT_EQ(editor->ModifyStyle(dashed.get(), Document()), 1);
  EXPECT_EQ(DashOf(dashed.get(), &answer), L"");
  EXPECT_EQ(answer, S_OK) << "the first entry chooses no dash style";
}

TEST_F(strokestyle_Sheet, NamesFollowTheStyleNameRules) {
  MakeStyle(L"Taken", 0, 0.1);
  struct Case {
    std::wstring name;
    long message;  // 0: accepted
  };
  // The longest name accepted has 253 characters; 254 are refused. "TAKEN" collides with "Taken",
  // so names are compared without regard to case.
  const Case cases[] = {{L"", 12489},          {std::wstring(254, L'n'), 12286}, {L"a;b", 12284},
                        {L"a\\b", 12284},      {L"{x}", 12284},                  {L"TAKEN", 12288},
                        {std::wstring(253, L'n'), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Cleared for each case, so that MessageIds holds only the messages of this one.
    session->Events().Clear();
    const LONG before = CountOf(LinearStyleTypeId);
    // A refused name leaves the sheet open, and the Cancel step then ends it, hence the answer 2.
    // An accepted name closes it at OK with answer 1.
    AnswerSheet({TypeStep(IDC_LINESTYLE_NAME, c.name), PressStep(IDOK), PressStep(IDCANCEL)});
    com::Ref<IUnknown> made;
    const HRESULT hr = editor->NewStyle(nullptr, made.put(), Document());
    if (c.message) {
      EXPECT_EQ(hr, 2);
      EXPECT_EQ(MessageIds(), std::vector<long>{c.message});
      EXPECT_EQ(CountOf(LinearStyleTypeId), before) << "a refused name loses nothing and adds nothing";
    } else {
      EXPECT_EQ(hr, 1);
      EXPECT_TRUE(MessageIds().empty());
      EXPECT_EQ(NameOf(made.get()), c.name);
    }
  }
}

}  // namespace
}  // namespace strokestyle_testing
