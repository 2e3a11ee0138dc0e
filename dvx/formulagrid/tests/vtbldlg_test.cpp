#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tablefixture.h"
#include "win/keyboard.h"

namespace formulagrid_test {
namespace {

class FormulagridWindow : public TableTest {
 protected:
  // The user picks entry index of the unit combo box.
  void ChooseUnit(int index) {
    HWND combo = TableControl(1021);
    ASSERT_NE(combo, nullptr);
    ::SendMessage(combo, CB_SETCURSEL, index, 0);
    ::SendMessage(::GetParent(combo), WM_COMMAND, MAKEWPARAM(1021, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  LONG UnitOf(const wchar_t* name) {
    LONG unit = -1;
    double value = 0;
    FmlGetVariableInfo(Variable(name).get(), nullptr, &value, &unit, nullptr, nullptr);
    return unit;
  }
  LONG UndoCount() {
    LONG count = 0;
    Doc()->GetUndoCount(&count);
    return count;
  }
  // The user presses a key with the focus in the grid.
  void GridKey(int key) {
    ::SetFocus(TableControl(1144));
    session->Key(key);
  }
};

TEST_F(FormulagridWindow, TheUnitComboListsTheUnitTypesDistanceFirst) {
  Toggle();
  HWND combo = TableControl(1021);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 58);
  EXPECT_EQ(::SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  wchar_t first[64] = {};
  ::SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, L"Distance");
}

TEST_F(FormulagridWindow, AChosenUnitGoesToEachSelectedVariableInAnUndoStepOfItsOwn) {
  MakeVariable(L"A", L"1");
  MakeVariable(L"B", L"2");
  MakeVariable(L"C", L"3");
  Toggle();
  SelectRecord(0);
  SelectRecord(2);
  const LONG before = UndoCount();
  ChooseUnit(1);  // the second entry: unit type 2, angles
  EXPECT_EQ(UnitOf(L"A"), 2);
  EXPECT_EQ(UnitOf(L"B"), kFmlUnitScalar) << "not selected";
  EXPECT_EQ(UnitOf(L"C"), 2);
  EXPECT_EQ(UndoCount(), before + 2) << "one step per variable";
  EXPECT_EQ(Errors(), 0u);
}

// Entry s of the unit box is unit type s + 1, whichever it is: a new row's variable takes the
// chosen type, shows its value in the type's unit, reads a value typed with the unit, and the
// dump names the type by its number.
TEST_F(FormulagridWindow, EveryUnitTheBoxOffersMakesAVariableOfThatUnit) {
  Toggle();
  struct Case {
    int entry;
    const wchar_t* name;
    const wchar_t* typed;
    const wchar_t* shown;
    double value;  // in database units
  } cases[] = {
      {2, L"Load", L"2.5", L"2.5000 kg", 2.5},
      {3, L"Pause", L"1.5 s", L"1.5000 s", 1.5},
      {4, L"Heat", L"300 K", L"300.0000 K", 300},
      {46, L"Pressure", L"2e5 Pa", L"200000.0000 Pa", 2e5},
      {56, L"Count", L"3", L"3.0000", 3},
      {57, L"Modulus", L"0.5 m3", L"0.5000 m\u00B3", 0.5},
  };
  LONG row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const LONG before = UndoCount();
    ChooseUnit(c.entry);
    EXPECT_EQ(UndoCount(), before) << "no variable selected: nothing changes";
    ASSERT_EQ(Type(row, 1, c.name), S_OK);
    ASSERT_EQ(Type(row, 2, c.typed), S_OK);
    EXPECT_EQ(UnitOf(c.name), c.entry + 1);
    EXPECT_NEAR(Value(c.name), c.value, 1e-9 * c.value);
    EXPECT_EQ(Cell(row, 2), c.shown);
    EXPECT_EQ(UndoCount(), before + 2) << "the new variable, then its value";
    ++row;
  }
  // A value typed before the name: the variable is made with it, read in the chosen unit.
  ChooseUnit(2);
  Type(row, 2, L"4 kg");
  ASSERT_EQ(Type(row, 1, L"Weight"), S_OK);
  EXPECT_EQ(UnitOf(L"Weight"), 3);
  EXPECT_NEAR(Value(L"Weight"), 4, 1e-12);
  EXPECT_EQ(Cell(row, 2), L"4.0000 kg");
  EXPECT_EQ(Errors(), 0u);
  const nlohmann::json dump = Dump();
  std::map<std::string, int> types;
  for (const nlohmann::json& variable : dump["variables"]) types[variable["name"]] = variable["unitType"];
  EXPECT_EQ(types, (std::map<std::string, int>{{"Count", 57}, {"Heat", 5}, {"Load", 3}, {"Modulus", 58},
                                               {"Pause", 4}, {"Pressure", 47}, {"Weight", 3}}));
}

// A listed variable takes any unit chosen; its value stays in database units.
TEST_F(FormulagridWindow, AListedVariableTakesAnyUnitChosen) {
  MakeVariable(L"A", L"1");
  Toggle();
  SelectRecord(0);
  for (int entry : {2, 4, 0, 57, 56}) {
    SCOPED_TRACE(entry);
    const LONG before = UndoCount();
    ChooseUnit(entry);
    EXPECT_EQ(UnitOf(L"A"), entry + 1);
    EXPECT_EQ(UndoCount(), before + 1);
  }
  EXPECT_EQ(Cell(0, 2), L"1.0000");
  ChooseUnit(2);
  EXPECT_EQ(Cell(0, 2), L"1.0000 kg");
  EXPECT_NEAR(Value(L"A"), 1, 1e-12);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(FormulagridWindow, AFailingEngineCallIsReportedAndChangesNothing) {
  MakeVariable(L"A", L"1");
  Toggle();
  SelectRecord(0);
  const LONG before = UndoCount();
  FailEngineCall("EngRecompute", E_FAIL);
  ChooseUnit(1);
  EXPECT_EQ(UnitOf(L"A"), kFmlUnitScalar) << "the step was taken back";
  EXPECT_EQ(UndoCount(), before);
  EXPECT_GE(ErrorsFrom("EngRecompute", E_FAIL), 1u);
  ChooseUnit(1);
  EXPECT_EQ(UnitOf(L"A"), 2) << "the table stays usable";
}

// Keys with the focus in the grid, the cell editor closed: the arrows move the editor's cell,
// Right and Left wrapping across rows and from the last row to the first and back, Up and
// Down stopping at the first and last rows; Tab and Return move right.
TEST_F(FormulagridWindow, KeysMoveTheEditorsCell) {
  MakeVariable(L"A", L"1");
  MakeVariable(L"B", L"2");
  Toggle();
  const LONG last = recordCount() - 1;
  ASSERT_GE(last, 2);
  struct Case {
    int key;
    std::pair<LONG, LONG> from, to;
  };
  const Case cases[] = {
      {VK_RIGHT, {0, 1}, {0, 2}},    {VK_RIGHT, {0, 3}, {1, 0}},  {VK_RIGHT, {last, 3}, {0, 0}},
      {VK_LEFT, {0, 0}, {last, 3}},  {VK_LEFT, {1, 2}, {1, 1}},   {VK_UP, {0, 2}, {0, 2}},
      {VK_UP, {1, 2}, {0, 2}},       {VK_DOWN, {last, 1}, {last, 1}}, {VK_DOWN, {0, 1}, {1, 1}},
      {VK_TAB, {0, 1}, {0, 2}},      {VK_RETURN, {1, 3}, {2, 0}},
  };
  for (const Case& c : cases) {
    PutEditor(c.from.first, c.from.second);
    GridKey(c.key);
    EXPECT_EQ(EditorCell(), c.to) << "key " << c.key << " from " << c.from.first << "," << c.from.second;
  }
}

TEST_F(FormulagridWindow, HelpShowsTheTablesTopic) {
  Toggle();
  PressTableButton(1022);
  HWND table = ::GetParent(TableControl(1022));
  ::SendMessage(table, 0x0365, 0, 0);     // help asked without a context
  ::SendMessage(table, 0x0365, 0, 4321);  // and with one
  std::vector<long> topics;
  for (const auto& event : session->Events().OfType("help")) topics.push_back(event.textId);
  EXPECT_EQ(topics, (std::vector<long>{10504, 10504, 4321}));
}

TEST_F(FormulagridWindow, EscapeDeselectsEveryRecord) {
  MakeVariable(L"A", L"1");
  MakeVariable(L"B", L"2");
  Toggle();
  SelectRecord(0);
  SelectRecord(1);
  ASSERT_EQ(selected(), 0);
  GridKey(VK_ESCAPE);
  EXPECT_EQ(selected(), -1);
}

}  // namespace
}  // namespace formulagrid_test
