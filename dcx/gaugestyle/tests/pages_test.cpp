// The pages' value exchange as the user meets it on the parameter sheet: what typed input is
// taken, what is refused with which message (the field keeping its value), and the value
// tables' answers for values outside them.
#include <gtest/gtest.h>

#include <functional>

#include "dimmillimetres.h"

namespace gaugestyle_testing {
namespace {

constexpr int kPagesPrimary = 1;
constexpr int kPagesText = 3;
constexpr int kPagesLine = 4;
constexpr int kPagesGaps = 5;
constexpr int kPagesTerminators = 6;

class gaugestyle_Pages : public DimMillimetreSession {};

// One row: before seeds the active record, steps act on the open sheet, and check reads the record
// afterwards. The steps hold no OK of their own, because the loop adds it.
struct PageCase {
  const char* name;
  std::function<void(DimensionStyleData&)> before;
  std::vector<Step> steps;
  // Compared as a whole and in order, so an empty list asserts that no message was shown and a
  // repeated message fails the row.
  std::vector<long> messages;
  std::function<void(const DimensionStyleData&)> check;
  const char* decimalPoint = ".";
};

// Refusal rows seed a value that differs from what a partial reading would give: 9 can be told
// from 44 (300 - 256) and from the 1 at the head of "1a", and a gap of 4 from 1, 1.2 or -2.
TEST_F(gaugestyle_Pages, TypedInputIsTakenOrRefusedWithItsMessageKeepingTheOldValue) {
  // Heights and gaps differ in scale: a typed height of -3 is stored as 0.003, its size divided by
  // 1000, while a typed gap of -2.5 is stored as -2.5. The last two rows open a page and turn away
  // without an edit: terminator type 9 has no entry and survives, but line setting 7 becomes the
  // default 3, so merely showing that page can change the record.
  const std::vector<PageCase> cases = {
      {"20 characters fit", [](DimensionStyleData&) {},
       {PageStep(kPagesPrimary), TypeStep(1511, L"abcdefghijklmnopqrst")}, {},
       [](const DimensionStyleData& r) { EXPECT_EQ(r.primaryTextA[19], u't'); }},
      {"21 characters are too long", [](DimensionStyleData& r) { r.primaryTextA[0] = u'k'; },
       {PageStep(kPagesPrimary), TypeStep(1511, L"abcdefghijklmnopqrstu")}, {61716},
       [](const DimensionStyleData& r) {
         // The seeded k followed by a 0 shows that the old text is whole: none of the 21 typed
         // characters was stored.
         EXPECT_EQ(r.primaryTextA[0], u'k');
         EXPECT_EQ(r.primaryTextA[1], 0);
       }},
      {"a whole number", [](DimensionStyleData&) {}, {PageStep(kPagesPrimary), TypeStep(1514, L"255")}, {},
       [](const DimensionStyleData& r) { EXPECT_EQ(r.unitsNumber, 255); }},
      {"a whole number above 255 is refused", [](DimensionStyleData& r) { r.unitsNumber = 9; },
       {PageStep(kPagesPrimary), TypeStep(1514, L"300")}, {20384},
       [](const DimensionStyleData& r) { EXPECT_EQ(r.unitsNumber, 9) << "not 300 cut to 44"; }},
      {"a whole number with a letter", [](DimensionStyleData& r) { r.unitsNumber = 9; },
       {PageStep(kPagesPrimary), TypeStep(1514, L"1a")}, {20384},
       [](const DimensionStyleData& r) { EXPECT_EQ(r.unitsNumber, 9); }},
      {"a long digit string", [](DimensionStyleData& r) { r.unitsNumber = 9; },
       {PageStep(kPagesPrimary), TypeStep(1514, L"99999999999999999999")}, {20384},
       [](const DimensionStyleData& r) { EXPECT_EQ(r.unitsNumber, 9); }},
      {"a negative number with a point", [](DimensionStyleData&) {}, {PageStep(kPagesGaps), TypeStep(1078, L"-2.5")},
       {}, [](const DimensionStyleData& r) { EXPECT_DOUBLE_EQ(r.gapA, -2.5); }},
      {"a number in exponent form", [](DimensionStyleData& r) { r.gapA = 4; },
       {PageStep(kPagesGaps), TypeStep(1078, L"1e3")}, {20384},
       [](const DimensionStyleData& r) { EXPECT_DOUBLE_EQ(r.gapA, 4); }},
      {"two points", [](DimensionStyleData& r) { r.gapA = 4; }, {PageStep(kPagesGaps), TypeStep(1078, L"1.2.3")},
       {20384}, [](const DimensionStyleData& r) { EXPECT_DOUBLE_EQ(r.gapA, 4); }},
      {"a comma where the locale writes a point", [](DimensionStyleData& r) { r.gapA = 4; },
       {PageStep(kPagesGaps), TypeStep(1078, L"-2,5")}, {20384},
       [](const DimensionStyleData& r) { EXPECT_DOUBLE_EQ(r.gapA, 4) << "not cut to -2"; }},
      {"a comma where the locale writes one", [](DimensionStyleData& r) { r.gapA = 4; },
       {PageStep(kPagesGaps), TypeStep(1078, L"-2,5")}, {},
       [](const DimensionStyleData& r) { EXPECT_DOUBLE_EQ(r.gapA, -2.5) << "read in full"; }, ","},
      {"a text height of 0 brings the previous one back", [](DimensionStyleData& r) { r.textHeight = 0.004; },
       {PageStep(kPagesText), TypeStep(1496, L"0")}, {},
       [](const DimensionStyleData& r) { EXPECT_DOUBLE_EQ(r.textHeight, 0.004); }},
      {"a negative text height is taken as its size", [](DimensionStyleData&) {},
       {PageStep(kPagesText), TypeStep(1496, L"-3")}, {},
       [](const DimensionStyleData& r) { EXPECT_DOUBLE_EQ(r.textHeight, 0.003); }},
      {"the first terminator sets the second", [](DimensionStyleData& r) { r.secondTerminatorType = 1; },
       {PageStep(kPagesTerminators), ChooseStep(1506, L"Cross")}, {},
       [](const DimensionStyleData& r) {
         EXPECT_EQ(r.terminatorType, 7);
         EXPECT_EQ(r.secondTerminatorType, 7);
       }},
      {"a terminator without entry shows none and stays", [](DimensionStyleData& r) { r.terminatorType = 9; },
       {PageStep(kPagesTerminators), PageStep(0)}, {},
       [](const DimensionStyleData& r) { EXPECT_EQ(r.terminatorType, 9); }},
      {"a line setting outside the table shows its default", [](DimensionStyleData& r) { r.lineSettingA = 7; },
       {PageStep(kPagesLine), PageStep(0)}, {},
       [](const DimensionStyleData& r) { EXPECT_EQ(r.lineSettingA, 3) << "shown as 12265, read as 3"; }},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session per row keeps a value seeded or typed in one row from reaching the next.
    NewMillimetreSession();
    win::Host::Current().SetDecimalPoint(c.decimalPoint);
    ChangeActiveStyle(c.before);
    std::vector<Step> steps = c.steps;
    // OK ends each row, also after a refused entry, so the checks see what the sheet writes back.
    steps.push_back(PressStep(IDOK));
    RunWithSheet("Dimension_Parameter", steps);
    EXPECT_EQ(MessageIds(), c.messages);
    c.check(ActiveRecord());
    // The separator belongs to the current host, not to the record. The EXPECT checks above do not
    // leave the loop, so this line is reached after a failed one too.
    win::Host::Current().SetDecimalPoint(".");
  }
}

}  // namespace
}  // namespace gaugestyle_testing
