// Formulas as the engine reads and evaluates them: one table of results, one of refusals.
#include <cmath>
#include <numbers>
#include <string>

#include "com/runtime.h"
#include "expression.h"
#include "formulafixture.h"

namespace formulacore::testing {
namespace {

using formulacore_Expression = FormulaFixture;

// Each formula is set in turn on the one variable R, then its value, its text and its status are
// read back.
TEST_F(formulacore_Expression, FormulasGiveTheirValues) {
  Make(L"Width", L"2", UOM_TYPE_LENGTH);  // 2 m in the display unit
  Make(L"h", L"3");
  Make(L"Ang", L"90 deg", UOM_TYPE_ANGLE);
  struct Case {
    const wchar_t* formula;
    // In SI units whatever unit the formula names: 10 mm * 2 is 0.02 m and 180 deg is pi radians.
    // Powers group from the right, so 2^3^2 is 2^9 = 512, and bind tighter than a leading minus,
    // so -2^2 is -4. Division groups from the left: 8/4/2 is 1. FIX cuts towards zero, INT goes
    // down.
    double value;
  } cases[] = {
      {L"1+2*3", 7},
      {L"(1+2)*3", 9},
      {L"2^3^2", 512},
      {L"-2^2", -4},
      {L"2^-1", 0.5},
      {L"--3", 3},
      {L"-(h-5)", 2},
      {L"8/4/2", 1},
      {L"10 mm * 2", 0.02},
      {L"1in", 0.0254},
      {L"180 deg", std::numbers::pi},
      {L"WIDTH*h", 6},
      {L"width + 5 mm", 2.005},
      {L"Ang", std::numbers::pi / 2},
      {L"ABS(-3)", 3},
      {L"atn(1)", std::numbers::pi / 4},
      {L"COS(0)", 1},
      {L"EXP(0)", 1},
      {L"FIX(-2.5)", -2},
      {L"INT(-2.5)", -3},
      {L"LOG(EXP(2))", 2},
      {L"SGN(-4)", -1},
      {L"SIN(Ang)", 1},
      {L"SQR(16)", 4},
      {L"TAN(0)", 0},
      {L"@Width", 2},
      {L"1e3*1", 1000},
  };
  Make(L"R", L"0");
  for (const Case& c : cases) {
    ASSERT_EQ(Set(L"R", c.formula), S_OK) << std::wstring(c.formula).size();
    // The index comes from the address of c within the array, so c must stay a reference.
    EXPECT_NEAR(Value(L"R"), c.value, 1e-12) << "formula index " << (&c - cases);
    // The text comes back as it was typed: WIDTH*h is not respelled after the variable Width.
    EXPECT_EQ(Formula(L"R"), c.formula);
    EXPECT_EQ(Status(L"R"), S_OK);
  }
}

TEST_F(formulacore_Expression, RandomNumbersFollowOneSequencePerDocument) {
  Make(L"R", L"0");
  std::vector<double> first;
  // A negative argument seeds the sequence; the positive ones below draw the next number from it.
  ASSERT_EQ(Set(L"R", L"RND(-7)"), S_OK);
  for (int i = 0; i < 3; ++i) {
    // The formulas run RND(2), RND(1), RND(2), so each text differs from the one before it.
    ASSERT_EQ(Set(L"R", i % 2 ? L"RND(1)" : L"RND(2)"), S_OK);
    first.push_back(Value(L"R"));
    EXPECT_GE(first.back(), 0);
    EXPECT_LT(first.back(), 1);
  }
  ASSERT_EQ(Set(L"R", L"RND(0)"), S_OK);
  EXPECT_EQ(Value(L"R"), first.back()) << "RND(0) repeats the last number";
  EXPECT_NE(first[0], first[1]);
  ASSERT_EQ(Set(L"R", L"RND(-7)"), S_OK);  // reseeding starts the sequence again
  ASSERT_EQ(Set(L"R", L"RND(2)"), S_OK);
  // The first number after the seed, drawn with RND(2) both times, so equal seeds give equal
  // numbers.
  EXPECT_EQ(Value(L"R"), first[0]);
}

TEST_F(formulacore_Expression, RefusedFormulasChangeNothing) {
  Make(L"A", L"1");
  Make(L"B", L"A+1");
  Make(L"C", L"B*2");
  Make(L"X", L"5");
  auto before = Snapshot();
  // One bracket more than the permitted depth, closed again properly so that depth is the sole
  // reason for refusal.
  std::wstring deep(kFmlMaxDepth + 1, L'(');
  deep += L"1" + std::wstring(kFmlMaxDepth + 1, L')');
  // The leading A makes the name one character longer than the limit.
  std::wstring longName = L"A" + std::wstring(kFmlMaxNameLength, L'b');
  struct Case {
    const wchar_t* variable;
    std::wstring formula;
    HRESULT status;
  } cases[] = {
      {L"X", L"(1+2", FML_E_SYNTAX},
      {L"X", L"1+2)", FML_E_SYNTAX},
      {L"X", L"1e999", FML_E_NOTFINITE},
      {L"X", longName, FML_E_BADNAME},
      {L"X", L"   ", FML_E_SYNTAX},
      {L"X", std::wstring(L"1+\xD800"), FML_E_BADTEXT},
      {L"X", deep, FML_E_TOODEEP},
      {L"X", L"Nobody+1", FML_E_UNKNOWNNAME},
      {L"X", L"FOO(1)", FML_E_UNKNOWNNAME},
      {L"X", L"ABS(1,2)", FML_E_ARGUMENTS},
      {L"X", L"Mod.Value", FML_E_UNKNOWNNAME},
      {L"X", L"1 parsecs", FML_E_SYNTAX},
      {L"X", L"2 3", FML_E_SYNTAX},
      {L"A", L"A+1", FML_E_CYCLE},
      {L"A", L"B", FML_E_CYCLE},
      {L"A", L"C-1", FML_E_CYCLE},  // through B and C
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Set(c.variable, c.formula.c_str()), c.status) << "case " << (&c - cases);
    // Checked after each case, so a refusal that altered something is caught at the formula that
    // caused it.
    EXPECT_EQ(Snapshot(), before) << "case " << (&c - cases);
  }
  Program program;
  // Compile is called directly with a length of 5. Set takes text that ends at the first NUL and
  // would see just 1+.
  EXPECT_EQ(Compile(std::wstring(L"1+\0 2", 5), program), FML_E_BADTEXT) << "a NUL inside the text";
  // Makes 10001 characters without any nesting, so it is the length that is refused and not the
  // depth.
  std::wstring manyTerms = L"1";
  for (int i = 0; i < 5000; ++i) manyTerms += L"+1";
  EXPECT_EQ(Compile(manyTerms, program), FML_E_SYNTAX) << "longer than a formula may be";
}

TEST_F(formulacore_Expression, ACycleIsToldByTheNamesItGoesRoundShortestFirst) {
  Make(L"A", L"1");
  Make(L"B", L"A+1");
  Make(L"C", L"B*2");
  Make(L"D", L"C+A");
  Make(L"X", L"5");
  struct Case {
    const wchar_t* variable;
    const wchar_t* formula;
    // S_OK means the formula would close a cycle, S_FALSE that it would not, and an error that it
    // could not be read.
    HRESULT status;
    // Null stands for a result pointer that must stay null, as on an error. Without a cycle an
    // empty string is still returned.
    const wchar_t* names;
  } cases[] = {
      {L"A", L"a+1", S_OK, L"A -> A"},
      {L"A", L"B", S_OK, L"A -> B -> A"},
      {L"A", L"C-1", S_OK, L"A -> C -> B -> A"},
      {L"A", L"X+D", S_OK, L"A -> D -> A"},  // D uses A itself as well as through C
      {L"B", L"X*2", S_FALSE, L""},
      {L"B", L"Nobody", FML_E_UNKNOWNNAME, nullptr},
  };
  for (const Case& c : cases) {
    LPOLESTR names = nullptr;
    EXPECT_EQ(FmlDescribeCycle(Find(c.variable), c.formula, &names), c.status) << c.formula;
    if (c.names) {
      ASSERT_NE(names, nullptr) << c.formula;
      EXPECT_EQ(std::wstring(names), c.names) << c.formula;
    } else {
      EXPECT_EQ(names, nullptr) << c.formula;
    }
    // Runs for the failed cases too, since CoTaskMemFree accepts null.
    CoTaskMemFree(names);
  }
  EXPECT_EQ(FmlDescribeCycle(Find(L"A"), L"B", nullptr), E_POINTER);
  EXPECT_EQ(Value(L"A"), 1) << "describing changes nothing";
}

// These formulas can be read but not evaluated, so unlike the refused ones they are stored and
// replace the old formula.
TEST_F(formulacore_Expression, FailedEvaluationsKeepTheValueAndReportTheStatus) {
  Make(L"Zero", L"0");
  Make(L"X", L"5");
  struct Case {
    const wchar_t* formula;
    HRESULT status;
  } cases[] = {
      {L"1/Zero", FML_E_DIVIDEBYZERO},
      {L"LOG(Zero)", FML_E_NOTFINITE},
      {L"SQR(-1)", FML_E_NOTFINITE},
      {L"10^400", FML_E_NOTFINITE},
      {L"Module1.Area(2, 3)", FML_E_CANNOTEVALUATE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Set(L"X", c.formula), S_OK) << "the formula is taken";
    EXPECT_EQ(FmlGetLastStatus(), c.status) << "case " << (&c - cases);
    EXPECT_EQ(Status(L"X"), c.status);
    // X starts at 5 and no case here yields a number, so 5 must survive the whole loop.
    EXPECT_EQ(Value(L"X"), 5) << "the last value stays";
  }
  // A formula that evaluates clears the failure left by the last case: 0+2 gives 2.
  ASSERT_EQ(Set(L"X", L"Zero+2"), S_OK);
  EXPECT_EQ(Status(L"X"), S_OK);
  EXPECT_EQ(Value(L"X"), 2);
}

}  // namespace
}  // namespace formulacore::testing
