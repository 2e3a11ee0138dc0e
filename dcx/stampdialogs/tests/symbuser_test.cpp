// The user properties page: what it lists, what it lets the user edit and what an apply writes.
#include "stampdialogsfixture.h"

namespace stampdialogs_testing {
namespace {

constexpr int kGrid = 1055;
constexpr int kAdd = 1002;
constexpr int kDelete = 1003;
constexpr int kName = 1004;
constexpr int kType = 1005;
constexpr int kValue = 1006;

// A symbol with the set "SymbolAttr" (Maker, SAREADONLY) and plain properties (Count,
// READONLY, and _note that is never listed): rows 0 and 1 of the set, rows 2 and 3 plain.
class StampdialogsUser : public StampDialogsSession {
 protected:
  // The tests pick rows by number, so a property added here can shift the rows they select: Count
  // has to stay at row 2 for the tests that type a new value into it.
  void SetUp() override {
    StampDialogsSession::SetUp();
    symbol = AddSymbol();
    ASSERT_EQ(Write(symbol, kSymbolAttrSet, L"Maker", L"Text", L"Acme"), S_OK);
    ASSERT_EQ(Write(symbol, kSymbolAttrSet, L"SAREADONLY", L"Text", L"x"), S_OK);
    ASSERT_EQ(Write(symbol, nullptr, L"Count", L"Integer", L"4"), S_OK);
    ASSERT_EQ(Write(symbol, nullptr, L"READONLY", L"Text", L"y"), S_OK);
    // Written straight to the symbol, past the page, which refuses such a name when the user types
    // it; a later test checks that an apply keeps it.
    ASSERT_EQ(Write(symbol, nullptr, L"_note", L"Text", L"kept"), S_OK);
  }
  // Whether each of Add, Delete, type and value is enabled after the steps, as "1010".
  std::string Editor(std::vector<Step> steps) {
    // The page step goes in front of the caller's steps and the four looks behind them, so the
    // looks see the state those steps leave. The sheet ends with Cancel, so reading the state
    // applies nothing.
    steps.insert(steps.begin(), PageStep(kUserPage));
    for (int id : {kAdd, kDelete, kType, kValue}) steps.push_back(LookStep(id));
    steps.push_back(PressStep(IDCANCEL));
    Run(symbol, steps);
    std::string state;
    // Looked(0) is the latest look, so counting back from 3 to 0 gives the order of the looks: a
    // plain row reads Add 0, Delete 1, type 1, value 1, which is "0111".
    for (size_t back = 4; back > 0; --back) state += std::to_string(Looked(back - 1).answer);
    return state;
  }
  drawcore::Symbol* symbol = nullptr;
};

TEST_F(StampdialogsUser, TheEditorFollowsTheKindOfTheSelectedRow) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* enabled;  // Add, Delete, type, value
  } cases[] = {
      {"a SymbolAttr row can not be deleted", {GridStep(kGrid, 0)}, "0011"},
      {"SAREADONLY is read-only", {GridStep(kGrid, 1)}, "0000"},
      {"a plain row can be deleted", {GridStep(kGrid, 2)}, "0111"},
      {"READONLY is read-only", {GridStep(kGrid, 3)}, "0000"},
      {"a new name can be added", {TypeStep(kName, L"Colour")}, "1011"},
  };
  for (Case& c : cases) EXPECT_EQ(Editor(c.steps), c.enabled) << c.what;
}

TEST_F(StampdialogsUser, BadNamesAndValuesAreRefusedAndTheStoredValueComesBack) {
  // Add is not pressed after the name, so its refusal does not depend on that button. Count is an
  // Integer, which is why "four" cannot be converted.
  AnswerSheet({PageStep(kUserPage), TypeStep(kName, L"_secret"), ChooseStep(kType, L"Text"), LookStep(kName),
               GridStep(kGrid, 2), TypeStep(kValue, L"four"), ChooseStep(kType, L"Integer"), LookStep(kValue),
               PressStep(IDOK)});
  // One answer for each of the two expected messages, queued beforehand because the sheet runs
  // inside process.
  AnswerMessageBox(IDOK);
  AnswerMessageBox(IDOK);
  EXPECT_EQ(process(Document(), symbol->Identity()), S_OK);
  EXPECT_EQ(MessageBoxes(), (std::vector<std::wstring>{L"An attribute name may not begin with \"_\".",
                                                       L"The value does not convert to the attribute's type."}));
  EXPECT_EQ(Looked(1).text, L"") << "the refused name is cleared";
  EXPECT_EQ(Looked().text, L"4") << "the stored value is back";
  // The sheet was closed with OK, so this also shows that the refused text was not written.
  EXPECT_EQ(Property(symbol, nullptr, L"Count"), L"4");
}

TEST_F(StampdialogsUser, AnAddedPropertyIsWrittenTheDefaultTextAsEmptyAndHiddenOnesSurvive) {
  // Note is added without choosing a type or typing a value, so it takes the defaults. Row 2 is
  // still Count after both additions, as the 7 written to it shows.
  EXPECT_EQ(Run(symbol, {PageStep(kUserPage), TypeStep(kName, L"Colour"), ChooseStep(kType, L"Text"),
                         TypeStep(kValue, L"Red"), PressStep(kAdd), TypeStep(kName, L"Note"), PressStep(kAdd),
                         GridStep(kGrid, 2), TypeStep(kValue, L"7"), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Property(symbol, nullptr, L"Colour"), L"Red");
  EXPECT_EQ(Property(symbol, nullptr, L"Note"), L"") << "<empty> stands for no value";
  EXPECT_EQ(Property(symbol, nullptr, L"Count"), L"7");
  EXPECT_EQ(Property(symbol, nullptr, L"_note"), L"kept");
  EXPECT_EQ(Property(symbol, kSymbolAttrSet, L"Maker"), L"Acme");
  VexAttrInfo info;
  ASSERT_EQ(GetUserProperty(symbol->Identity(), nullptr, L"READONLY", &info), S_OK);
  EXPECT_TRUE(info.flags & kVexAttrReadOnly) << "written back as read-only";
}

TEST_F(StampdialogsUser, DeletingTheLastRowSelectsNothing) {
  // A fresh symbol has this one property as row 0, so deleting it empties the list.
  drawcore::Symbol* lone = AddSymbol();
  ASSERT_EQ(Write(lone, nullptr, L"Only", L"Text", L"1"), S_OK);
  Run(lone, {PageStep(kUserPage), GridStep(kGrid, 0), PressStep(kDelete), LookStep(kName), LookStep(kDelete),
             PressStep(IDOK)});
  EXPECT_EQ(Looked(1).text, L"") << "the editor is cleared";
  EXPECT_EQ(Looked().answer, 0) << "Delete is off";
  EXPECT_EQ(Property(lone, nullptr, L"Only"), L"<missing>");
}

TEST_F(StampdialogsUser, AnApplyThatFailsPartWayLeavesEveryPropertyAsBefore) {
  const nlohmann::json before = Elements("symbol");
  FailEngineCall("SetUserProperty", kInjectedFailure);
  // The sheet returns S_OK even though the apply fails; the failure shows only in the reported
  // errors.
  EXPECT_EQ(Run(symbol, {PageStep(kUserPage), GridStep(kGrid, 2), TypeStep(kValue, L"9"), PressStep(IDOK)}), S_OK);
  EXPECT_EQ(ErrorsFrom("SetUserProperty"), 1u) << "the page reports the failure";
  // Comparing the whole stored form catches a partial write to any property, not just to Count.
  EXPECT_EQ(Elements("symbol"), before);
}

}  // namespace
}  // namespace stampdialogs_testing
