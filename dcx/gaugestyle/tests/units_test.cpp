// The units pages as the user meets them: the precision lists follow the units and the angle
// format, leaving the units that allow the alternate list takes the decimal precision, the
// whole number the two pages share, and the locale's decimal separator in decimal entries.
#include <gtest/gtest.h>

#include "gaugestylefixture.h"

namespace gaugestyle_testing {
namespace {

constexpr int kUnitsPrimaryPage = 1;
constexpr int kUnitsSecondaryPage = 2;
constexpr int kUnitsPrimary = 1509;
constexpr int kUnitsPrecision = 1513;
constexpr int kUnitsNumber = 1514;
constexpr int kUnitsSecondaryNumber = 1222;
constexpr int kUnitsAngleFormat = 1449;
constexpr int kUnitsAnglePrecision = 1445;

class gaugestyle_Units : public DimStyleSession {};

// Positions written as "#n" count from 0. Nine decimal entries take positions 0 to 8, so "#12" is
// the alternate list's fourth (9 is its first) and is stored as 4. Units without that list have no
// position 12, and the choice must leave mode and alternate value as they were.
TEST_F(gaugestyle_Units, ThePrecisionListOffersTheAlternateEntriesOnlyForUnitsThatAllowThem) {
  struct UnitsCase {
    unsigned char units;
    bool alternate;
  };
  for (const UnitsCase& c : {UnitsCase{1, true}, UnitsCase{2, false}, UnitsCase{3, false}, UnitsCase{5, true},
                             UnitsCase{6, true}}) {
    // Cast because an unsigned char would be traced as a character, not as a number.
    SCOPED_TRACE(static_cast<int>(c.units));
    NewSession();
    // Mode 1 and alternate value 1 differ from the 2 and 4 expected where the list is allowed, so
    // a choice that did nothing cannot pass there.
    ChangeActiveStyle([&](DimensionStyleData& r) {
      r.primaryUnits = c.units;
      r.primaryPrecisionMode = 1;
      r.primaryDecimals = 2;
      r.primaryAltPrecision = 1;
    });
    RunWithSheet("Dimension_Parameter", {PageStep(kUnitsPrimaryPage), ChooseStep(kUnitsPrecision, L"#12"),
                                         PressStep(IDOK)});
    const DimensionStyleData r = ActiveRecord();
    EXPECT_EQ(r.primaryPrecisionMode, c.alternate ? 2 : 1);
    EXPECT_EQ(r.primaryAltPrecision, c.alternate ? 4 : 1) << "entry 12 is the alternate list's fourth";
  }
}

TEST_F(gaugestyle_Units, LeavingUnitsWithTheAlternateListTakesTheDecimalPrecisionAndGivesItToAngles) {
  // The alternate precision 3 and the angle's 1 both differ from the decimal 4, so the checks show
  // which value was taken.
  ChangeActiveStyle([](DimensionStyleData& r) {
    r.primaryUnits = 5;
    r.primaryPrecisionMode = 2;
    r.primaryDecimals = 4;
    r.primaryAltPrecision = 3;
    r.angleFormat = 2;
    r.anglePrecisionMode = 1;
    r.angleDecimals = 1;
  });
  RunWithSheet("Dimension_Parameter", {PageStep(kUnitsPrimaryPage), ChooseStep(kUnitsPrimary, L"Metres"),
                                       PressStep(IDOK)});
  const DimensionStyleData r = ActiveRecord();
  EXPECT_EQ(r.primaryUnits, 3);
  EXPECT_EQ(r.primaryPrecisionMode, 1) << "decimal mode";
  EXPECT_EQ(r.primaryDecimals, 4);
  EXPECT_EQ(r.angleDecimals, 4) << "angles take the same decimals for the active parameters";
}

// No entry is chosen here: showing the page and pressing OK is enough to turn mode 2 into 1,
// because units 2 have no alternate list. The decimal value 3 must survive that, and the alternate
// 5 must not replace it.
TEST_F(gaugestyle_Units, AStoredAlternateModeWithoutAlternateUnitsBecomesDecimalWhenShown) {
  ChangeActiveStyle([](DimensionStyleData& r) {
    r.primaryUnits = 2;
    r.primaryPrecisionMode = 2;
    r.primaryDecimals = 3;
    r.primaryAltPrecision = 5;
  });
  RunWithSheet("Dimension_Parameter", {PageStep(kUnitsPrimaryPage), PressStep(IDOK)});
  const DimensionStyleData r = ActiveRecord();
  EXPECT_EQ(r.primaryPrecisionMode, 1);
  EXPECT_EQ(r.primaryDecimals, 3) << "the decimal entry was selected and read back";
}

TEST_F(gaugestyle_Units, TheWholeNumberTypedOnOneUnitsPageShowsOnTheOther) {
  ChangeActiveStyle([](DimensionStyleData& r) { r.unitsNumber = 2; });
  // The secondary page is opened first, so that it has already shown 2. It must be refilled when
  // the user comes back, or OK would read the stale 2 over the typed 7.
  RunWithSheet("Dimension_Parameter", {PageStep(kUnitsSecondaryPage), PageStep(kUnitsPrimaryPage),
                                       TypeStep(kUnitsNumber, L"7"), PageStep(kUnitsSecondaryPage), PressStep(IDOK)});
  EXPECT_EQ(ActiveRecord().unitsNumber, 7) << "the secondary page showed 7 and read 7 back";
  RunWithSheet("Dimension_Parameter", {PageStep(kUnitsSecondaryPage), TypeStep(kUnitsSecondaryNumber, L"12"),
                                       PageStep(kUnitsPrimaryPage), PressStep(IDOK)});
  EXPECT_EQ(ActiveRecord().unitsNumber, 12);
}

TEST_F(gaugestyle_Units, TheAngleFormatSwitchesTheAnglePrecisionList) {
  ChangeActiveStyle([](DimensionStyleData& r) {
    r.angleFormat = 2;
    r.anglePrecisionMode = 2;
    r.angleDecimals = 2;
    r.angleAltPrecision = 3;
    r.angleFormatPrecision = 1;
  });
  // Format 1 has a precision list of its own, kept in angleFormatPrecision; position 4 counted
  // from 0 is its fifth entry, hence 5.
  RunWithSheet("Dimension_Parameter", {PageStep(kUnitsPrimaryPage),
                                       ChooseStep(kUnitsAngleFormat, L"Degrees, minutes, seconds"),
                                       ChooseStep(kUnitsAnglePrecision, L"#4"), PressStep(IDOK)});
  DimensionStyleData r = ActiveRecord();
  EXPECT_EQ(r.angleFormat, 1);
  EXPECT_EQ(r.angleFormatPrecision, 5) << "the angle-format list's fifth entry";

  // This run starts from format 1, which the first one left. Radians bring back the joined list,
  // where position 10 lies one past the first alternate entry at 9, hence 2.
  RunWithSheet("Dimension_Parameter", {PageStep(kUnitsPrimaryPage), ChooseStep(kUnitsAngleFormat, L"Radians"),
                                       ChooseStep(kUnitsAnglePrecision, L"#10"), PressStep(IDOK)});
  r = ActiveRecord();
  EXPECT_EQ(r.angleFormat, 3);
  EXPECT_EQ(r.anglePrecisionMode, 2) << "out of format 1 both lists are offered";
  EXPECT_EQ(r.angleAltPrecision, 2);
}

TEST_F(gaugestyle_Units, ACommaLocaleShowsACommaInTheDecimalEntries) {
  win::Host::Current().SetDecimalPoint(",");
  ChangeActiveStyle([](DimensionStyleData& r) {
    r.primaryUnits = 3;
    r.primaryPrecisionMode = 1;
    // Starts at 1 so that the 4 must come from the choice; the stored value is one more than the
    // three digits after the comma in "1,123".
    r.primaryDecimals = 1;
  });
  RunWithSheet("Dimension_Parameter", {PageStep(kUnitsPrimaryPage), ChooseStep(kUnitsPrecision, L"1,123"),
                                       PressStep(IDOK)});
  win::Host::Current().SetDecimalPoint(".");
  EXPECT_EQ(ActiveRecord().primaryDecimals, 4) << "the entry \"1,123\" was found by its text";
}

}  // namespace
}  // namespace gaugestyle_testing
