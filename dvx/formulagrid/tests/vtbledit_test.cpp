#include "tablefixture.h"
#include "twovariablestest.h"

namespace formulagrid_test {
namespace {

using FormulagridEditing = TwoVariablesTest;

// What the user types where, what the variable and the row become, and how many undo steps
// the edit leaves (one per commit, none when nothing was written).
struct TypingCase {
  const char* name;
  LONG row, column;
  const wchar_t* typed;
  const wchar_t* variable;  // the variable looked at afterwards ("": none)
  double value;             // its value (-1: it does not exist)
  const wchar_t* formula;
  const wchar_t* nameCell;   // the row's name cell afterwards
  const wchar_t* valueCell;  // the row's value cell afterwards (null: not checked)
  LONG steps;
  size_t namesInUse;  // reports of a taken name
};

class FormulagridTyping : public FormulagridEditing, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(FormulagridTyping, IntoACell) {
  const TypingCase& c = GetParam();
  ListTwo();
  const LONG before = UndoCount();
  Type(c.row, c.column, c.typed);
  if (c.value == -1) {
    EXPECT_FALSE(*c.variable && Variable(c.variable));
  } else {
    EXPECT_NEAR(Value(c.variable), c.value, 1e-9);
    EXPECT_EQ(Formula(c.variable), c.formula);
  }
  EXPECT_EQ(Cell(c.row, 1), c.nameCell);
  if (c.valueCell) {
    EXPECT_EQ(Cell(c.row, 2), c.valueCell);
  }
  EXPECT_EQ(UndoCount(), before + c.steps);
  EXPECT_EQ(EventCount("nameInUse"), c.namesInUse);
}

const TypingCase kTypingCases[] = {
    {"ValueOfAVariable", 0, 2, L"45", L"Width", 45, L"", L"Width", nullptr, 1, 0},
    {"FormulaMakingACycle", 0, 3, L"Height/4", L"Width", 30, L"", L"Width", L"Not accepted", 0, 0},
    {"FormulaOfADependent", 1, 3, L"Width+1", L"Height", 31, L"Width+1", L"Height", nullptr, 1, 0},
    {"NewNameCreatesAVariableAtOnce", 2, 1, L"Depth", L"Depth", 0, L"", L"Depth", nullptr, 1, 0},
    {"NameWithBlanksIsStoredTrimmed", 2, 1, L"  Depth  ", L"Depth", 0, L"", L"Depth", nullptr, 1, 0},
    {"Rename", 0, 1, L"Breadth", L"Breadth", 30, L"", L"Breadth", nullptr, 1, 0},
    {"RenameToATakenName", 0, 1, L"Height", L"Width", 30, L"", L"Width", L"Name in use", 0, 0},
    {"NewRowWithATakenName", 2, 1, L"Width", L"Width", 30, L"", L"Width", L"Name in use", 0, 1},
    {"NameTheEngineRefuses", 2, 1, L"1st", L"1st", -1, L"", L"1st", L"Not accepted", 0, 0},
    {"ValueWithoutAName", 2, 2, L"7", L"", -1, L"", L"", L"7", 0, 0},
    {"ClearedValueWithoutAFormula", 0, 2, L"", L"Width", 0, L"", L"Width", nullptr, 1, 0},
    {"ClearedFormulaKeepsTheValue", 1, 3, L"", L"Height", 60, L"", L"Height", nullptr, 1, 0},
    {"FormulaTheEngineRefuses", 0, 3, L"Width*(", L"Width", 30, L"", L"Width", L"Not accepted", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, FormulagridTyping, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// An empty table still offers its new-variable row; leaving a named row without a value
// commits it with 0.0.
TEST_F(FormulagridEditing, AnEmptyTableTakesItsFirstVariable) {
  Toggle();
  ASSERT_EQ(Names(), (std::vector<std::wstring>{L""}));
  EXPECT_EQ(Type(0, 1, L"First"), S_OK);
  EXPECT_NEAR(Value(L"First"), 0, 1e-9);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"First", L""}));
  EXPECT_EQ(Type(1, 1, L"Second"), S_OK);
  EXPECT_EQ(Type(1, 3, L"First+2"), S_OK);
  EXPECT_NEAR(Value(L"Second"), 2, 1e-9);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"First", L"Second", L""}));
  EXPECT_EQ(Errors(), 0u);
}

// Leaving a row: a named row with an empty value takes 0.0 and is committed; the filter
// follows a name edit; the revert button restores what the engine holds.
TEST_F(FormulagridEditing, LeavingRowsTheFilterAndRevert) {
  ListTwo();
  // A value typed without a name waits; the name typed later creates the variable with it.
  EXPECT_EQ(Type(2, 2, L"12"), S_OK);
  EXPECT_FALSE(Variable(L"Depth"));
  EXPECT_EQ(Type(2, 1, L"Depth"), S_OK);
  EXPECT_NEAR(Value(L"Depth"), 12, 1e-9) << "created with the row's value text";
  EXPECT_EQ(Names()[2], L"Depth");

  // A name edit while only unnamed objects are listed lists all, variables among them.
  WriteValue(L"VarTableNames", 1);
  WriteValue(L"VarTableKinds", 1);
  EXPECT_EQ(Type(0, 1, L"Wide"), S_OK);
  DWORD names = 9, kinds = 9;
  ReadValue(L"VarTableNames", &names);
  ReadValue(L"VarTableKinds", &kinds);
  EXPECT_EQ(names, 2u);
  EXPECT_EQ(kinds, 3u);
  EXPECT_TRUE(Variable(L"Wide"));

  // A refused value shows in the row until revert restores the engine's value.
  EXPECT_EQ(Type(0, 2, L"3+"), S_OK);
  EXPECT_EQ(Cell(0, 2), L"Not accepted");
  const LONG steps = UndoCount();
  PressTableButton(1019);
  EXPECT_EQ(Cell(0, 1), L"Wide");
  EXPECT_NE(Cell(0, 2), L"Not accepted");
  EXPECT_EQ(Cell(0, 3), L"");
  PressTableButton(1020);  // nothing flagged: the commit only recomputes
  EXPECT_EQ(UndoCount(), steps);
  EXPECT_NEAR(Value(L"Wide"), 30, 1e-9);
}

// Rows edited while the function wizard holds the commit back are written by one commit, in
// one undo step; a row that fails shows why and the others are still written.
TEST_F(FormulagridEditing, OneCommitWritesEveryFlaggedRowInOneStep) {
  ListTwo();
  PressTableButton(1018);
  EXPECT_EQ(Type(0, 2, L"40"), S_OK);
  EXPECT_EQ(Type(1, 1, L"Width"), S_OK);
  EXPECT_NEAR(Value(L"Width"), 30, 1e-9) << "nothing is written while the wizard is open";
  const LONG before = UndoCount();
  CloseWizard();
  PressTableButton(1020);
  EXPECT_NEAR(Value(L"Width"), 40, 1e-9);
  EXPECT_EQ(Cell(1, 2), L"Name in use");
  EXPECT_TRUE(Variable(L"Height")) << "the refused rename left the variable its name";
  EXPECT_EQ(UndoCount(), before + 1);
  ASSERT_TRUE(Undo());
  EXPECT_NEAR(Value(L"Width"), 30, 1e-9);
}

// A dimension's value typed into its row drives the geometry; a failing recompute leaves the
// document as it was and the table usable.
TEST_F(FormulagridEditing, ADimensionFollowsItsRowAndAFailedRecomputeChangesNothing) {
  drawcore::Line* line = PlaceLineWithDimension();
  MakeVariable(L"Width", L"6", UOM_TYPE_LENGTH);
  Toggle();
  ASSERT_EQ(Cell(0, 0), L"Dim");
  const std::wstring dimension = Cell(0, 1);
  EXPECT_EQ(Type(0, 3, L"Width*2"), S_OK);
  EXPECT_NEAR(Length(line), 12, 1e-9);
  EXPECT_NEAR(Value(dimension.c_str()), 12, 1e-9);

  EXPECT_EQ(Type(1, 2, L"6"), S_OK);  // the current row is Width's from now on
  const LONG before = UndoCount();
  FailEngineCall("EngRecompute", E_FAIL);
  EXPECT_EQ(Type(1, 2, L"2"), S_OK);
  EXPECT_NEAR(Value(L"Width"), 6, 1e-9) << "the failed commit was taken back";
  EXPECT_NEAR(Length(line), 12, 1e-9);
  EXPECT_EQ(UndoCount(), before);
  EXPECT_EQ(Type(1, 2, L"3"), S_OK);
  EXPECT_NEAR(Length(line), 6, 1e-9) << "the table still works";
}

}  // namespace
}  // namespace formulagrid_test
