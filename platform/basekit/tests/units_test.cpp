/*
 * Exercises unit conversion, formatting and parsing against tables of expected values, with
 * metres, square metres and radians as the stored database units. Most cases go through a pair of
 * opposite calls, so that a value converted or formatted must come back within a small tolerance.
 * The settings that choose display units and precision are shared state, which is why the fixture
 * restores the defaults around each test. Refusals are checked together with the promise that
 * outputs keep their earlier contents.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "basekit/units.h"

namespace {

// Angles are stored in radians, so expected values for degrees are written as parts of kPi: 90
// degrees is kPi / 2.
constexpr double kPi = 3.14159265358979323846;

// Each test starts from the default settings and leaves them so.
class BasekitUnits : public testing::Test {
 protected:
  void SetUp() override { SetUomSettings(UomSettings{}); }
  void TearDown() override { SetUomSettings(UomSettings{}); }
};

// Area rows use the square of the length factor: one square inch is 0.0254 * 0.0254 = 0.00064516,
// and 1.0e6 square millimetres make one square metre. Unit 0 asks for the display unit of the
// type.
TEST_F(BasekitUnits, ConversionsTable) {
  struct Case {
    int type, unit;
    double unitValue, dbuValue;
  } cases[] = {
      {UOM_TYPE_LENGTH, UOM_METRE, 2.5, 2.5},
      {UOM_TYPE_LENGTH, UOM_MILLIMETRE, 25.0, 0.025},
      {UOM_TYPE_LENGTH, UOM_CENTIMETRE, 3.0, 0.03},
      {UOM_TYPE_LENGTH, UOM_KILOMETRE, 1.5, 1500.0},
      {UOM_TYPE_LENGTH, UOM_INCH, 1.0, 0.0254},
      {UOM_TYPE_LENGTH, UOM_FOOT, 2.0, 0.6096},
      {UOM_TYPE_LENGTH, UOM_YARD, 1.0, 0.9144},
      {UOM_TYPE_LENGTH, UOM_MILE, 1.0, 1609.344},
      {UOM_TYPE_ANGLE, UOM_DEGREE, 90.0, kPi / 2},
      {UOM_TYPE_ANGLE, UOM_RADIAN, 1.5, 1.5},
      {UOM_TYPE_AREA, UOM_MILLIMETRE, 1.0e6, 1.0},
      {UOM_TYPE_AREA, UOM_INCH, 1.0, 0.00064516},
      {UOM_TYPE_LENGTH, 0, 4.0, 4.0},  // the display unit: metres by default
      {UOM_TYPE_ANGLE, 0, 180.0, kPi},  // degrees by default
  };
  for (const Case& c : cases) {
    double dbu = 0, back = 0;
    ASSERT_EQ(ConvertUnitToDbu(c.type, c.unitValue, &dbu, c.unit), 1) << c.type << "/" << c.unit;
    // The tolerance is absolute up to 1 and relative above it, so a mile (1609.344) may be off by
    // about 1.6e-9 while 0.0254 may be off by 1e-12.
    EXPECT_NEAR(dbu, c.dbuValue, 1e-12 * std::max(1.0, c.dbuValue)) << c.type << "/" << c.unit;
    ASSERT_EQ(ConvertDbuToUnit(c.type, dbu, &back, c.unit), 1);
    // The way back starts from the computed dbu, not the table's value, so rounding from both
    // conversions adds up and the limit is wider.
    EXPECT_NEAR(back, c.unitValue, 1e-9 * std::max(1.0, c.unitValue)) << "round trip " << c.type << "/" << c.unit;
  }
}

TEST_F(BasekitUnits, ConversionsRefuseWhatDoesNotFit) {
  // No call here should write its output, so one starting value of -1 serves them all and is
  // checked near the end.
  double out = -1;
  EXPECT_EQ(ConvertUnitToDbu(UOM_TYPE_LENGTH, 1.0, &out, UOM_DEGREE), 0);
  EXPECT_EQ(ConvertUnitToDbu(UOM_TYPE_ANGLE, 1.0, &out, UOM_INCH), 0);
  // Unit types run from 1 to kUomTypeCount, so this call and the next try the numbers just outside
  // both ends of the range.
  EXPECT_EQ(ConvertUnitToDbu(kUomTypeCount + 1, 1.0, &out), 0);
  EXPECT_EQ(ConvertUnitToDbu(0, 1.0, &out), 0);
  EXPECT_EQ(ConvertUnitToDbu(3, 1.0, &out, UOM_METRE), 0) << "a length unit for a mass";
  // UOM_SI_UNIT_BASE plus a type number is the code of that type's SI unit. Type 3 is mass and
  // type 4 is time, so the code is a real one that belongs to another type.
  EXPECT_EQ(ConvertUnitToDbu(3, 1.0, &out, UOM_SI_UNIT_BASE + 4), 0) << "the unit of time for a mass";
  EXPECT_EQ(ConvertUnitToDbu(UOM_TYPE_LENGTH, 1.0, &out, 12345), 0);
  // A value that is not a number is refused even though the type and unit are good.
  EXPECT_EQ(ConvertDbuToUnit(UOM_TYPE_LENGTH, NAN, &out), 0);
  EXPECT_EQ(out, -1) << "outputs stay untouched";
  EXPECT_EQ(ConvertDbuToUnit(UOM_TYPE_LENGTH, 1.0, nullptr), 0);
}

TEST_F(BasekitUnits, DisplayUnitsComeFromTheSettings) {
  UomSettings settings;
  settings.length = {UOM_MILLIMETRE, {UOM_DECIMAL, 2}};
  settings.angle = {UOM_RADIAN, {UOM_DECIMAL, 3}};
  settings.area = {UOM_CENTIMETRE, {UOM_DECIMAL, 1}};
  // The settings take effect for later calls only once they are handed over here; changing the
  // local structure afterwards would do nothing.
  SetUomSettings(settings);
  double value = 0;
  ASSERT_EQ(ConvertDbuToUnit(UOM_TYPE_LENGTH, 0.125, &value), 1);
  EXPECT_DOUBLE_EQ(value, 125.0);
  GUserText text;
  int unit = 0, precision = 0;
  // With a null format and unit 0, both the unit and the precision come from the settings: 0.125 m
  // becomes 125 mm with two places. The last two outputs report which unit and precision were
  // used.
  ASSERT_EQ(FormatUnit(UOM_TYPE_LENGTH, 0.125, text, nullptr, 0, &unit, &precision), 1);
  EXPECT_EQ(text, L"125.00 mm");
  EXPECT_EQ(unit, UOM_MILLIMETRE);
  EXPECT_EQ(precision, 2);
  ASSERT_EQ(FormatUnit(UOM_TYPE_ANGLE, kPi, text), 1);
  EXPECT_EQ(text, L"3.142 rad");
  // Area scales by the square of the length factor: 0.0015 square metres times 10000 is 15 square
  // centimetres, shown with one place.
  ASSERT_EQ(FormatUnit(UOM_TYPE_AREA, 0.0015, text), 1);
  EXPECT_EQ(text, L"15.0 cm\u00B2");
  // The text names no unit and the unit argument is 0, so 40 is read as millimetres and stored as
  // 0.04 m.
  ASSERT_EQ(ParseUnit(UOM_TYPE_LENGTH, 0, L"40", &value), 1);
  EXPECT_DOUBLE_EQ(value, 0.04) << "a bare number is in the display unit";
  tagUomFormat format{};
  ASSERT_EQ(GetDefaultUnitFormat(UOM_TYPE_ANGLE, &format), 1);
  EXPECT_EQ(format.precision, 3);
  ASSERT_EQ(GetDefaultUnitFormat(UOM_TYPE_LENGTH, &format), 1);
  EXPECT_EQ(format.precision, 2);
  EXPECT_EQ(GetDefaultUnitFormat(kUomTypeCount + 1, &format), 0) << "no such unit type";
  EXPECT_EQ(GetDefaultUnitFormat(UOM_TYPE_AREA, nullptr), 0);
}

TEST_F(BasekitUnits, FormatTable) {
  // For UOM_FRACTION the precision is the denominator. In eighths 1.375 gives 1 3/8; in sixteenths
  // 0.25 is 4/16 and is shown reduced as 1/4; 0.01 inch is 0.08 of an eighth and rounds to 0. With
  // decimals, -0.0001 mm at three places rounds to zero and must lose its minus sign, while -0.01
  // mm keeps it.
  tagUomFormat places0{UOM_DECIMAL, 0}, places3{UOM_DECIMAL, 3}, eighths{UOM_FRACTION, 8}, sixteenths{UOM_FRACTION, 16};
  struct Case {
    int type;
    double dbu;
    const tagUomFormat* format;
    int unit;
    const wchar_t* expected;
  } cases[] = {
      {UOM_TYPE_LENGTH, 1.25, nullptr, 0, L"1.2500 m"},
      {UOM_TYPE_LENGTH, 0.025, nullptr, UOM_MILLIMETRE, L"25.0000 mm"},
      {UOM_TYPE_LENGTH, 0.0254 * 1.375, &eighths, UOM_INCH, L"1 3/8 in"},
      {UOM_TYPE_LENGTH, 0.0254 * 0.25, &sixteenths, UOM_INCH, L"1/4 in"},
      {UOM_TYPE_LENGTH, -0.0254 * 2, &eighths, UOM_INCH, L"-2 in"},
      {UOM_TYPE_LENGTH, 0.0254 * 0.01, &eighths, UOM_INCH, L"0 in"},
      {UOM_TYPE_LENGTH, 0.3048 * 3.5, &places3, UOM_FOOT, L"3.500 ft"},
      {UOM_TYPE_LENGTH, -0.00001, &places3, UOM_MILLIMETRE, L"-0.010 mm"},
      {UOM_TYPE_LENGTH, -0.0000001, &places3, UOM_MILLIMETRE, L"0.000 mm"},
      {UOM_TYPE_LENGTH, 2.6, &places0, 0, L"3 m"},
      {UOM_TYPE_ANGLE, kPi / 6, nullptr, 0, L"30.00\u00B0"},
      {UOM_TYPE_ANGLE, 1.5708, &places3, UOM_RADIAN, L"1.571 rad"},
      {UOM_TYPE_AREA, 2.5e-6, &places3, UOM_MILLIMETRE, L"2.500 mm\u00B2"},
  };
  for (const Case& c : cases) {
    // Starting from a non-empty text shows that a successful format replaces the contents instead
    // of adding to them.
    GUserText text(L"Unknown");
    ASSERT_EQ(FormatUnit(c.type, c.dbu, text, c.format, c.unit), 1) << testing::PrintToString(std::wstring(c.expected));
    EXPECT_EQ(text.Str(), c.expected);
  }
  GUserText text(L"Unknown");
  // The three refusals are a unit of the wrong kind, a type number out of range and an infinite
  // value.
  EXPECT_EQ(FormatUnit(UOM_TYPE_ANGLE, 1.0, text, nullptr, UOM_MILLIMETRE), 0);
  EXPECT_EQ(FormatUnit(99, 1.0, text), 0);
  EXPECT_EQ(FormatUnit(UOM_TYPE_LENGTH, INFINITY, text), 0);
  EXPECT_EQ(text, L"Unknown") << "a failed format leaves the text";
}

// A unit written in the text wins over the unit argument: "7 km" with centimetres given is 7000 m,
// while "+7" falls back to centimetres and is 0.07 m. With argument 0 a bare number takes the
// display unit. The last column is the unit actually used, so both ways of choosing it are
// checked.
TEST_F(BasekitUnits, ParseTable) {
  struct Case {
    int type, unit;
    const wchar_t* text;
    double dbu;
    int unitFound;
  } cases[] = {
      {UOM_TYPE_LENGTH, 0, L"25 mm", 0.025, UOM_MILLIMETRE},
      {UOM_TYPE_LENGTH, 0, L"  1.5in ", 0.0381, UOM_INCH},
      {UOM_TYPE_LENGTH, 0, L"2 Feet", 0.6096, UOM_FOOT},
      {UOM_TYPE_LENGTH, 0, L"3\"", 0.0762, UOM_INCH},
      {UOM_TYPE_LENGTH, 0, L"-.5 M", -0.5, UOM_METRE},
      {UOM_TYPE_LENGTH, 0, L"1e3 mm", 1.0, UOM_MILLIMETRE},
      {UOM_TYPE_LENGTH, 0, L"2", 2.0, UOM_METRE},
      {UOM_TYPE_LENGTH, UOM_CENTIMETRE, L"+7", 0.07, UOM_CENTIMETRE},
      {UOM_TYPE_LENGTH, UOM_CENTIMETRE, L"7 km", 7000.0, UOM_KILOMETRE},
      {UOM_TYPE_ANGLE, 0, L"30 deg", kPi / 6, UOM_DEGREE},
      {UOM_TYPE_ANGLE, 0, L"90\u00B0", kPi / 2, UOM_DEGREE},
      {UOM_TYPE_ANGLE, 0, L"1.5708 rad", 1.5708, UOM_RADIAN},
      {UOM_TYPE_ANGLE, 0, L"45", kPi / 4, UOM_DEGREE},
      {UOM_TYPE_AREA, 0, L"2 m2", 2.0, UOM_METRE},
      {UOM_TYPE_AREA, 0, L"100 mm^2", 1e-4, UOM_MILLIMETRE},
      {UOM_TYPE_AREA, 0, L"1 cm\u00B2", 1e-4, UOM_CENTIMETRE},
  };
  for (const Case& c : cases) {
    double value = 0;
    int unit = 0;
    ASSERT_EQ(ParseUnit(c.type, c.unit, c.text, &value, &unit), 1) << testing::PrintToString(std::wstring(c.text));
    // The magnitude is taken with fabs because a row may be negative, as "-.5 M" is; the allowance
    // never falls below 1e-12.
    EXPECT_NEAR(value, c.dbu, 1e-12 * std::max(1.0, std::fabs(c.dbu))) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(unit, c.unitFound) << testing::PrintToString(std::wstring(c.text));
  }
}

// Some rows come close to valid text: "- 5" has a blank after the sign, "5 e" an exponent without
// digits, and "1e999" is too large for a double. Others are well formed but name a unit of another
// kind, such as "2 m" for an area or "2 m2" for a length.
TEST_F(BasekitUnits, ParseRefusesGarbage) {
  struct Case {
    int type;
    const wchar_t* text;
  } cases[] = {
      {UOM_TYPE_LENGTH, L""},        {UOM_TYPE_LENGTH, L"   "},        {UOM_TYPE_LENGTH, L"mm"},
      {UOM_TYPE_LENGTH, L"abc"},     {UOM_TYPE_LENGTH, L"25 parsecs"}, {UOM_TYPE_LENGTH, L"25 mm mm"},
      {UOM_TYPE_LENGTH, L"1.2.3"},   {UOM_TYPE_LENGTH, L"."},          {UOM_TYPE_LENGTH, L"- 5"},
      {UOM_TYPE_LENGTH, L"nan"},     {UOM_TYPE_LENGTH, L"inf"},        {UOM_TYPE_LENGTH, L"1e999"},
      {UOM_TYPE_LENGTH, L"30 deg"},  {UOM_TYPE_ANGLE, L"25 mm"},       {UOM_TYPE_AREA, L"2 m"},
      {UOM_TYPE_LENGTH, L"2 m2"},    {UOM_TYPE_LENGTH, L"5 e"},        {kUomTypeCount + 1, L"1"},
      {3, L"2 m"},                   {UOM_TYPE_SCALAR, L"2 kg"},      {0, L"1"},
  };
  for (const Case& c : cases) {
    // None of the texts stands for -7, so finding it afterwards proves the output was not written.
    double value = -7;
    EXPECT_EQ(ParseUnit(c.type, 0, c.text, &value), 0) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(value, -7);
  }
  double value = 0;
  // A null text and a null output are refused with 0 as well, rather than being treated as empty
  // or optional.
  EXPECT_EQ(ParseUnit(UOM_TYPE_LENGTH, 0, nullptr, &value), 0);
  EXPECT_EQ(ParseUnit(UOM_TYPE_LENGTH, 0, L"1", nullptr), 0);
}

TEST_F(BasekitUnits, FormattedValuesParseBack) {
  // Six places match the six decimals of the 12.345678 used below, so formatting drops no digits
  // and the parsed value can be compared closely.
  tagUomFormat fine{UOM_DECIMAL, 6};
  for (int type : {UOM_TYPE_LENGTH, UOM_TYPE_ANGLE, UOM_TYPE_AREA}) {
    for (int unit : {UOM_METRE, UOM_MILLIMETRE, UOM_INCH, UOM_FOOT, UOM_DEGREE, UOM_RADIAN}) {
      double probe = 0;
      // The unit list mixes lengths and angles. A conversion that returns 0 means the unit does
      // not fit the type, as degrees for a length, and the pair is skipped.
      if (!ConvertUnitToDbu(type, 1.0, &probe, unit)) continue;
      double dbu = 0;
      ASSERT_EQ(ConvertUnitToDbu(type, 12.345678, &dbu, unit), 1);
      GUserText text;
      ASSERT_EQ(FormatUnit(type, dbu, text, &fine, unit), 1);
      double back = 0;
      // Unit 0 is passed on purpose: the suffix in the text has to identify the unit. If it were
      // ignored, 12.345678 mm would be read back as metres.
      ASSERT_EQ(ParseUnit(type, 0, text.c_str(), &back), 1) << text.Utf8();
      EXPECT_NEAR(back, dbu, 1e-9 * std::fabs(dbu)) << text.Utf8();
    }
  }
}

// Every unit type the unit names offer: a value is converted, shown and read back in the type's
// display unit; the types without units of their own hold their values in their SI unit.
TEST_F(BasekitUnits, EveryUnitTypeIsConvertedShownAndReadBack) {
  for (int type = 1; type <= kUomTypeCount; ++type) {
    SCOPED_TRACE(type);
    double dbu = 0, back = 0;
    // The unit argument is left out, so 2.5 is taken in the display unit. It has few enough
    // decimals to survive the default precision of each type, even the two places used for angles.
    ASSERT_EQ(ConvertUnitToDbu(type, 2.5, &dbu), 1);
    ASSERT_EQ(ConvertDbuToUnit(type, dbu, &back), 1);
    EXPECT_NEAR(back, 2.5, 1e-12);
    tagUomFormat format{};
    EXPECT_EQ(GetDefaultUnitFormat(type, &format), 1);
    GUserText text;
    ASSERT_EQ(FormatUnit(type, dbu, text), 1);
    ASSERT_EQ(ParseUnit(type, 0, text.c_str(), &back), 1) << text.Utf8();
    EXPECT_NEAR(back, dbu, 1e-12 * std::fabs(dbu)) << text.Utf8();
  }
  // These types have no named constant here and are given by number. The typed column varies
  // spelling, letter case and blanks, and writes powers as plain digits or with a caret: "12
  // W/(m2*K)" must mean the same as the shown text with raised digits and dots.
  struct Case {
    int type;
    double dbu;
    const wchar_t* shown;
    const wchar_t* typed;  // another way to type the same value
  } cases[] = {
      {3, 2.5, L"2.5000 kg", L"2.5 kilograms"},
      {4, 90, L"90.0000 s", L"90sec"},
      {5, 293.15, L"293.1500 K", L"293.15 k"},
      {23, 4.7, L"4.7000 \u03A9", L"4.7 ohm"},
      {26, 12, L"12.0000 W/(m\u00B2\u00B7K)", L"12 W/(m2*K)"},
      {45, 0.002, L"0.0020 m\u2074", L"2e-3 m^4"},
      {47, 101325, L"101325.0000 Pa", L"101325 pascal"},
      {52, -3, L"-3.0000 N\u00B7m", L"-3 n*m"},
      {53, 0.75, L"0.7500 m\u00B3", L"0.75 m3"},
      {UOM_TYPE_SCALAR, 2.5, L"2.5000", L" 2.5 "},
  };
  for (const Case& c : cases) {
    GUserText text;
    ASSERT_EQ(FormatUnit(c.type, c.dbu, text), 1) << c.type;
    EXPECT_EQ(text.Str(), c.shown);
    double typed = 0;
    int unit = 0;
    ASSERT_EQ(ParseUnit(c.type, 0, c.typed, &typed, &unit), 1) << testing::PrintToString(std::wstring(c.typed));
    EXPECT_NEAR(typed, c.dbu, 1e-12 * std::fabs(c.dbu));
    // Parsing reports the SI unit even where the text names none, as in the scalar row.
    EXPECT_EQ(unit, UOM_SI_UNIT_BASE + c.type);
  }
}

// Working-units abbreviations: the first rule that matches wins, blanks and case do not
// count, and each code converts the length its abbreviation names.
TEST_F(BasekitUnits, AbbreviationsNameTheirUnitCodes) {
  // Matching goes by leading characters, not whole words, so some results look odd but are
  // expected: "Mile" gives 59 like "M", while "MI" and "ml" give 67, and "Cubit" gives 62 like
  // "cm". Blank or unmatched text falls back to 59, yet "00" gives 0.
  const std::pair<const wchar_t*, int> cases[] = {
      {L"CH", 74}, {L"cm", 62}, {L"Cubit", 62}, {L"FR", 76}, {L"FT", 65}, {L"f", 65}, {L"'", 65},
      {L"'x", 65}, {L"Fathom", 65}, {L"HN", 69}, {L"hand", 69}, {L"IN", 64}, {L"''", 64}, {L"i", 64},
      {L"\"", 64}, {L"Inches", 64}, {L"KM", 63}, {L"kilo", 63}, {L"LK", 73}, {L"league", 73}, {L"MI", 67},
      {L"ml", 67}, {L"  mm  ", 61}, {L"MM", 61}, {L"M", 59}, {L"Mile", 59}, {L"NM", 60}, {L"nautical", 60},
      {L"PL", 72}, {L"PT", 75}, {L"pica", 75}, {L"RD", 71}, {L"rung", 71}, {L"TE", 68}, {L"TH", 70},
      {L"ten", 70}, {L"YD", 66}, {L"yards", 66}, {L"00", 0}, {L"", 59}, {L"   ", 59}, {L"?", 59},
      {L"0", 59}, {L"E", 59}};
  for (const auto& [text, code] : cases) EXPECT_EQ(UnitCodeOfAbbreviation(text), code) << testing::PrintToString(std::wstring(text));
  EXPECT_EQ(UnitCodeOfAbbreviation(nullptr), 59);
  // Each code is paired with its length in metres; code 75, for instance, is one seventy-second of
  // an inch.
  const std::pair<int, double> lengths[] = {{60, 1852.0},   {68, 0.00254}, {69, 0.000254}, {70, 0.0000254},
                                            {71, 5.0292},   {72, 5.0292},  {73, 0.201168}, {74, 20.1168},
                                            {75, 0.0254 / 72}, {76, 201.168}};
  for (const auto& [code, metres] : lengths) {
    double dbu = 0;
    ASSERT_EQ(ConvertUnitToDbu(UOM_TYPE_LENGTH, 2.0, &dbu, code), 1) << code;
    // Two units are converted, so code 60 must give 2 * 1852 = 3704 m.
    EXPECT_DOUBLE_EQ(dbu, 2 * metres) << code;
  }
}

}  // namespace
