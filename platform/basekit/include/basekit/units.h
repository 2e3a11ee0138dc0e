// Units of measure. Values are stored in database units: lengths in metres, areas in
// square metres, angles in radians. They are shown and typed in display units chosen by
// the unit settings (UomSettings) that the active document installs.
#pragma once

#include "basekit/usertext.h"
#include "win/types.h"

// Unit types.
constexpr int UOM_TYPE_LENGTH = 1;
constexpr int UOM_TYPE_ANGLE = 2;
constexpr int UOM_TYPE_AREA = 13;
constexpr int UOM_TYPE_SCALAR = 57;  // a plain number: shown and read without a unit

// The number of unit types (1 to kUomTypeCount) that GetUnitName names.
constexpr int kUomTypeCount = 58;
// The name of a unit type (1 to kUomTypeCount): "Distance", "Angle", "Area", ...; 0 (text
// untouched) for any other type.
int GetUnitName(int unitType, GUserText& text);
// Whether unitType is one of the unit types 1 to kUomTypeCount.
bool UomKnownUnitType(int unitType);

// Length, angle and area have many units and a display unit in the settings. Every other unit
// type has one unit, its SI unit, of code UOM_SI_UNIT_BASE + the type ("kg" for mass, "s" for
// time, "Pa" for pressure, ...): its values are stored in it (database units), shown in it
// and read in it. The scalar type's unit has no abbreviation.
constexpr int UOM_SI_UNIT_BASE = 100;

// Unit codes. An area is given in the square of a length unit: unit type 13 with
// UOM_MILLIMETRE means square millimetres.
constexpr int UOM_METRE = 59;
constexpr int UOM_NAUTICAL_MILE = 60;  // 1852 m
constexpr int UOM_MILLIMETRE = 61;
constexpr int UOM_CENTIMETRE = 62;
constexpr int UOM_KILOMETRE = 63;
constexpr int UOM_INCH = 64;
constexpr int UOM_FOOT = 65;
constexpr int UOM_YARD = 66;
constexpr int UOM_MILE = 67;
constexpr int UOM_TENTH = 68;       // a tenth of an inch, 2.54 mm
constexpr int UOM_HUNDREDTH = 69;   // a hundredth of an inch, 0.254 mm
constexpr int UOM_THOUSANDTH = 70;  // a thousandth of an inch (mil), 0.0254 mm
constexpr int UOM_ROD = 71;         // 5.0292 m (16.5 feet)
constexpr int UOM_POLE = 72;        // 5.0292 m, as the rod
constexpr int UOM_LINK = 73;        // 0.201168 m (a hundredth of a chain)
constexpr int UOM_CHAIN = 74;       // 20.1168 m (66 feet)
constexpr int UOM_POINT = 75;       // 1/72 inch, 0.3528 mm
constexpr int UOM_FURLONG = 76;     // 201.168 m (660 feet)
constexpr int UOM_RADIAN = 77;
constexpr int UOM_DEGREE = 78;

constexpr int UOM_DECIMAL = 0;   // precision = decimal places (0..12)
constexpr int UOM_FRACTION = 1;  // precision = denominator (2..1024): "1 3/8 in"

struct tagUomFormat {
  int style = UOM_DECIMAL;
  int precision = 4;
};

struct UomChoice {
  int unit;
  tagUomFormat format;
};

// The display units and formats of length, angle and area; every other unit type is shown in
// its SI unit with four decimals.
struct UomSettings {
  UomChoice length{UOM_METRE, {UOM_DECIMAL, 4}};
  UomChoice angle{UOM_DEGREE, {UOM_DECIMAL, 2}};
  UomChoice area{UOM_METRE, {UOM_DECIMAL, 4}};
};

// The settings in force; the defaults above until a document installs its own.
const UomSettings& GetUomSettings();
void SetUomSettings(const UomSettings& settings);
// The display format of a unit type: the settings' for length, angle and area, four decimals
// for the others; 0 (format untouched) for an unknown type or a null output.
int GetDefaultUnitFormat(int unitType, tagUomFormat* format);

// The sizes a length can have, in database units: smaller ones vanish in the geometry's
// zero tolerance (1e-8), larger ones leave it too few digits to tell points apart. Sizes
// typed for a command and the scale of a view are refused outside them.
constexpr double UOM_LENGTH_MIN = 1e-6;
constexpr double UOM_LENGTH_MAX = 1e6;
// Whether the magnitude of size lies in [UOM_LENGTH_MIN, UOM_LENGTH_MAX].
bool UomLengthInRange(double size);

// In the functions below unitId 0 means the display unit of the unit type in the settings.
// They answer 1 on success and 0 (outputs untouched) for an unknown unit type, a unit that
// does not belong to the type, a null output or a value that is not finite, before or after
// its conversion.
int ConvertDbuToUnit(int unitType, double dbuValue, double* unitValue, int unitId = 0);
int ConvertUnitToDbu(int unitType, double unitValue, double* dbuValue, int unitId = 0);

// The value as shown: number, a space and the unit's abbreviation ("25.0000 mm",
// "30.00°", "1.5000 m²", "1 3/8 in"). A null format takes the settings' format of the
// type; unitUsed and precisionUsed, when given, receive the unit and precision applied.
int FormatUnit(int unitType, double dbuValue, GUserText& text, const tagUomFormat* format = nullptr,
               int unitId = 0, int* unitUsed = nullptr, int* precisionUsed = nullptr);

// The length unit a working-units abbreviation names: blanks around it and case do not
// count; the first rule that matches wins: "CH" chain; "CM" or C... centimetre; "FR"
// furlong; "FT", "F", "'", F... or one ' not followed by a second foot; "HN" or H...
// hundredth; "IN", "''", "I", or a text beginning with " or I inch; "KM" or K...
// kilometre; "LK" or L... link; "MI" or "ML" mile; "MM" millimetre; "M" or M... metre;
// "NM" or N... nautical mile; "PL" pole; "PT" or P... point; "RD" or R... rod; "TE" tenth;
// "TH" or T... thousandth; "YD" or Y... yard; "00" 0; anything else, the empty text and
// null the metre.
int UnitCodeOfAbbreviation(const wchar_t* text);

// Reads a typed value: a number, optionally followed by a unit of the type ("25 mm",
// "1.5in", "30 deg", "30°", "1.5708 rad", "2 m2"); a bare number is in unitId. Writes the
// value in database units and, when given, the unit it was read in. Answers 0 for anything
// else (empty text, no number, an unknown or foreign unit, text after the unit).
int ParseUnit(int unitType, int unitId, const wchar_t* text, double* dbuValue, int* unitFound = nullptr);

// Plain numbers (a factor, a count): shown with decimals decimals and no unit; read from a
// text that holds the number and nothing else (spaces around it allowed). Both answer 0 for
// a value that is not finite (and FormatNumber for decimals outside 0..12), outputs untouched.
int FormatNumber(double value, int decimals, GUserText& text);
int ParseNumber(const wchar_t* text, double* value);
