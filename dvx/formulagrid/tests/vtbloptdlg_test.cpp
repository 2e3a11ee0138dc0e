/*
 * Checks that the dialog behind the table's filter button stores the user's choices on OK and
 * leaves the stored values alone on Cancel. Each test shows the table with Toggle, queues an
 * answer for the dialog, presses the button and then reads the values back by name.
 */
#include "tablefixture.h"

namespace formulagrid_test {
namespace {

class FormulagridOptions : public TableTest {
 protected:
  // The user opens the options with the filter button and answers them.
  void AnswerOptions(int button, std::vector<win::SheetStep> steps = {},
                     std::vector<std::pair<int, std::wstring>> controls = {}) {
    // The answer has to be queued before the button is pressed, because the press is what brings
    // up the dialog that uses it.
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = 147;
    answer.button = button;
    answer.steps = std::move(steps);
    answer.controls = std::move(controls);
    session->QueueAnswer(answer);
    PressTableButton(1016);
  }
  DWORD Option(const wchar_t* name) {
    // No test expects 99, so a read that leaves the variable untouched fails the comparison
    // instead of passing as a plausible 0.
    DWORD value = 99;
    ReadValue(name, &value);
    return value;
  }
  static win::SheetStep Choose(int id, const wchar_t* text) {
    win::SheetStep step;
    step.action = win::SheetStep::Action::Choose;
    step.id = id;
    step.text = text;
    return step;
  }
  static win::SheetStep Tick(int id) {
    win::SheetStep step;
    step.action = win::SheetStep::Action::Tick;
    step.id = id;
    step.text = L"1";
    return step;
  }
};

TEST_F(FormulagridOptions, OkStoresTheChosenOptionsAndTheTableListsAgain) {
  MakeVariable(L"Width", L"30");
  Toggle();
  EXPECT_EQ(Option(L"VarTableNames"), 2u);
  EXPECT_EQ(Option(L"VarTableSource"), 0u);
  EXPECT_EQ(Option(L"VarTableKinds"), 3u);
  // Both entries start selected (mask 3), and choosing a selected entry deselects it, so the two
  // Choose steps bring the mask down to 0.
  AnswerOptions(IDOK, {Tick(1089), Tick(1085), Choose(1092, L"Dimensions"), Choose(1092, L"Variables")});
  EXPECT_EQ(Option(L"VarTableNames"), 0u);
  EXPECT_EQ(Option(L"VarTableSource"), 2u);
  EXPECT_EQ(Option(L"VarTableKinds"), 0u) << "both entries left out";
  EXPECT_EQ(Names().front(), L"") << "kind mask 0 lists nothing";
}

TEST_F(FormulagridOptions, TheDefaultsAreShownWhenNothingIsStored) {
  Toggle();
  // Deleting after the table is shown also removes whatever opening it may have stored, so the
  // dialog has nothing but its defaults to show.
  for (const wchar_t* name : {L"VarTableNames", L"VarTableSource", L"VarTableKinds"}) {
    HKEY key = nullptr;
    ASSERT_EQ(Application_Get_hKey(&key), S_OK);
    RegDeleteValue(key, name);
    RegCloseKey(key);
  }
  AnswerOptions(IDOK);  // what the dialog shows is what OK stores
  EXPECT_EQ(Option(L"VarTableNames"), 2u) << "the third button of the first group";
  EXPECT_EQ(Option(L"VarTableSource"), 0u) << "the first button of the second group";
  EXPECT_EQ(Option(L"VarTableKinds"), 3u) << "both entries selected";
}

TEST_F(FormulagridOptions, CancelStoresNothing) {
  Toggle();
  // 1 differs from the default of 2, so a Cancel that put the default back would be caught too.
  WriteValue(L"VarTableNames", 1);
  AnswerOptions(IDCANCEL, {Tick(1091)});
  EXPECT_EQ(Option(L"VarTableNames"), 1u);
}

}  // namespace
}  // namespace formulagrid_test
