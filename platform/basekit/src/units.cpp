/*
 * Converts, formats and parses measured values for the numbered unit types. Stored values are in
 * base units, metres for length and radians for angle, and kUnits gives each unit's factor,
 * abbreviation and accepted names. Converting turns a type and unit id into a table row through
 * UnitOf and scales by DbuPerUnit; formatting goes on to Decimal or Fraction, while parsing starts
 * with ReadNumber and UnitNamed. Length, angle and area take their default unit and format from
 * process-wide settings, the other types a fixed SI unit and format.
 */
#include "basekit/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <numeric>
#include <string>
#include <string_view>

#include "charcase.h"

namespace {

// A row of kUnits. A value in the unit times dbuPerUnit is the stored value: 2 inches are 2 *
// 0.0254 = 0.0508.
struct Unit {
  int code;
  int kind;  // the unit type it measures; areas take the length units
  double dbuPerUnit;
  const wchar_t* abbreviation;
  // The lower case matters: ParseUnit lowers what was typed and then compares exactly.
  const wchar_t* names;  // what a user may type, '|'-separated, in lower case
};

constexpr double kPi = 3.14159265358979323846;

constexpr int Si(int unitType) { return UOM_SI_UNIT_BASE + unitType; }

// Codes are unique, but names need to be unique only within one kind: "s" is a second in kind 4
// and siemens in kind 19. Length, angle and area have no SI row, as their display unit comes from
// the settings.
constexpr Unit kUnits[] = {
    {UOM_METRE, UOM_TYPE_LENGTH, 1.0, L"m", L"m|metre|metres|meter|meters"},
    {UOM_MILLIMETRE, UOM_TYPE_LENGTH, 0.001, L"mm", L"mm|millimetre|millimetres|millimeter|millimeters"},
    {UOM_CENTIMETRE, UOM_TYPE_LENGTH, 0.01, L"cm", L"cm|centimetre|centimetres|centimeter|centimeters"},
    {UOM_KILOMETRE, UOM_TYPE_LENGTH, 1000.0, L"km", L"km|kilometre|kilometres|kilometer|kilometers"},
    {UOM_INCH, UOM_TYPE_LENGTH, 0.0254, L"in", L"in|inch|inches|\""},
    {UOM_FOOT, UOM_TYPE_LENGTH, 0.3048, L"ft", L"ft|foot|feet|'"},
    {UOM_YARD, UOM_TYPE_LENGTH, 0.9144, L"yd", L"yd|yard|yards"},
    {UOM_MILE, UOM_TYPE_LENGTH, 1609.344, L"mi", L"mi|mile|miles"},
    {UOM_NAUTICAL_MILE, UOM_TYPE_LENGTH, 1852.0, L"nmi", L"nmi|nautical mile|nautical miles"},
    {UOM_TENTH, UOM_TYPE_LENGTH, 0.00254, L"te", L"te|tenth|tenths"},
    {UOM_HUNDREDTH, UOM_TYPE_LENGTH, 0.000254, L"hn", L"hn|hundredth|hundredths"},
    {UOM_THOUSANDTH, UOM_TYPE_LENGTH, 0.0000254, L"th", L"th|mil|mils|thousandth|thousandths"},
    {UOM_ROD, UOM_TYPE_LENGTH, 5.0292, L"rd", L"rd|rod|rods"},
    {UOM_POLE, UOM_TYPE_LENGTH, 5.0292, L"pl", L"pl|pole|poles"},
    {UOM_LINK, UOM_TYPE_LENGTH, 0.201168, L"lk", L"lk|link|links"},
    {UOM_CHAIN, UOM_TYPE_LENGTH, 20.1168, L"ch", L"ch|chain|chains"},
    {UOM_POINT, UOM_TYPE_LENGTH, 0.0254 / 72, L"pt", L"pt|point|points"},
    {UOM_FURLONG, UOM_TYPE_LENGTH, 201.168, L"fur", L"fur|furlong|furlongs"},
    {UOM_RADIAN, UOM_TYPE_ANGLE, 1.0, L"rad", L"rad|radian|radians"},
    {UOM_DEGREE, UOM_TYPE_ANGLE, kPi / 180.0, L"°", L"deg|degree|degrees|°"},
    // The SI unit of every other unit type. "\u00B2" is ², "\u00B3" ³, "\u2074" ⁴, "\u00B7" the
    // middle dot; each also reads in plain letters ("m2", "m^2", "*").
    {Si(3), 3, 1.0, L"kg", L"kg|kilogram|kilograms"},
    {Si(4), 4, 1.0, L"s", L"s|sec|second|seconds"},
    {Si(5), 5, 1.0, L"K", L"k|kelvin|kelvins"},
    {Si(6), 6, 1.0, L"A", L"a|amp|amps|ampere|amperes"},
    {Si(7), 7, 1.0, L"cd", L"cd|candela|candelas"},
    {Si(8), 8, 1.0, L"mol", L"mol|mole|moles"},
    {Si(9), 9, 1.0, L"sr", L"sr|steradian|steradians"},
    {Si(10), 10, 1.0, L"rad/s\u00B2", L"rad/s\u00B2|rad/s2|rad/s^2"},
    {Si(11), 11, 1.0, L"kg\u00B7m\u00B2/s", L"kg\u00B7m\u00B2/s|kg*m2/s|kg*m^2/s"},
    {Si(12), 12, 1.0, L"rad/s", L"rad/s"},
    {Si(14), 14, 1.0, L"N/m\u00B3", L"n/m\u00B3|n/m3|n/m^3"},
    {Si(15), 15, 1.0, L"1/K", L"1/k"},
    {Si(16), 16, 1.0, L"kg/m\u00B3", L"kg/m\u00B3|kg/m3|kg/m^3"},
    {Si(17), 17, 1.0, L"F", L"f|farad|farads"},
    {Si(18), 18, 1.0, L"C", L"c|coulomb|coulombs"},
    {Si(19), 19, 1.0, L"S", L"s|siemens"},
    {Si(20), 20, 1.0, L"V/m", L"v/m"},
    {Si(21), 21, 1.0, L"H", L"h|henry|henries|henrys"},
    {Si(22), 22, 1.0, L"V", L"v|volt|volts"},
    {Si(23), 23, 1.0, L"\u03A9", L"\u03C9|ohm|ohms"},
    {Si(24), 24, 1.0, L"J", L"j|joule|joules"},
    {Si(25), 25, 1.0, L"J/K", L"j/k"},
    {Si(26), 26, 1.0, L"W/(m\u00B2\u00B7K)", L"w/(m\u00B2\u00B7k)|w/(m2*k)|w/(m^2*k)"},
    {Si(27), 27, 1.0, L"N", L"n|newton|newtons"},
    {Si(28), 28, 1.0, L"N/m", L"n/m"},
    {Si(29), 29, 1.0, L"Hz", L"hz|hertz"},
    {Si(30), 30, 1.0, L"J/K", L"j/k"},
    {Si(31), 31, 1.0, L"W/m\u00B2", L"w/m\u00B2|w/m2|w/m^2"},
    {Si(32), 32, 1.0, L"W/m", L"w/m"},
    {Si(33), 33, 1.0, L"W/m\u00B3", L"w/m\u00B3|w/m3|w/m^3"},
    {Si(34), 34, 1.0, L"lx", L"lx|lux"},
    {Si(35), 35, 1.0, L"m/s\u00B2", L"m/s\u00B2|m/s2|m/s^2"},
    {Si(36), 36, 1.0, L"kg/m", L"kg/m"},
    {Si(37), 37, 1.0, L"kg\u00B7m/s", L"kg\u00B7m/s|kg*m/s"},
    {Si(38), 38, 1.0, L"m/s", L"m/s"},
    {Si(39), 39, 1.0, L"lm", L"lm|lumen|lumens"},
    {Si(40), 40, 1.0, L"A/m", L"a/m"},
    {Si(41), 41, 1.0, L"Wb", L"wb|weber|webers"},
    {Si(42), 42, 1.0, L"T", L"t|tesla|teslas"},
    {Si(43), 43, 1.0, L"kg/s", L"kg/s"},
    {Si(44), 44, 1.0, L"kg\u00B7m\u00B2", L"kg\u00B7m\u00B2|kg*m2|kg*m^2"},
    {Si(45), 45, 1.0, L"m\u2074", L"m\u2074|m4|m^4"},
    {Si(46), 46, 1.0, L"W", L"w|watt|watts"},
    {Si(47), 47, 1.0, L"Pa", L"pa|pascal|pascals"},
    {Si(48), 48, 1.0, L"J/(kg\u00B7K)", L"j/(kg\u00B7k)|j/(kg*k)"},
    {Si(49), 49, 1.0, L"Pa", L"pa|pascal|pascals"},
    {Si(50), 50, 1.0, L"N/m", L"n/m"},
    {Si(51), 51, 1.0, L"W/(m\u00B7K)", L"w/(m\u00B7k)|w/(m*k)"},
    {Si(52), 52, 1.0, L"N\u00B7m", L"n\u00B7m|n*m"},
    {Si(53), 53, 1.0, L"m\u00B3", L"m\u00B3|m3|m^3"},
    {Si(54), 54, 1.0, L"m\u00B3/s", L"m\u00B3/s|m3/s|m^3/s"},
    {Si(55), 55, 1.0, L"Pa\u00B7s", L"pa\u00B7s|pa*s"},
    {Si(56), 56, 1.0, L"m\u00B2/s", L"m\u00B2/s|m2/s|m^2/s"},
    {Si(UOM_TYPE_SCALAR), UOM_TYPE_SCALAR, 1.0, L"", L""},
    {Si(58), 58, 1.0, L"m\u00B3", L"m\u00B3|m3|m^3"},
};

// Four decimals for the types that have no format of their own in the settings.
constexpr tagUomFormat kSiFormat{UOM_DECIMAL, 4};

UomSettings& Settings() {
  static UomSettings settings;
  return settings;
}

// Points into the live settings; null means the type has no choice there and uses its SI unit.
const UomChoice* ChoiceOf(int unitType) {
  const UomSettings& s = Settings();
  switch (unitType) {
    case UOM_TYPE_LENGTH: return &s.length;
    case UOM_TYPE_ANGLE: return &s.angle;
    case UOM_TYPE_AREA: return &s.area;
    default: return nullptr;
  }
}

// The kind of unit a type is measured in: an area in a length unit, squared.
int KindOf(int unitType) { return unitType == UOM_TYPE_AREA ? UOM_TYPE_LENGTH : unitType; }

// The unit a value of the type is shown in: the settings' unit, else the type's SI unit.
int DisplayUnit(int unitType) {
  const UomChoice* choice = ChoiceOf(unitType);
  return choice ? choice->unit : Si(unitType);
}

// The unit (0: the display unit) when it belongs to the type, else null.
const Unit* UnitOf(int unitType, int unitId) {
  // Turns away type numbers out of range before they are used to build an SI code.
  if (!UomKnownUnitType(unitType)) return nullptr;
  const int code = unitId == 0 ? DisplayUnit(unitType) : unitId;
  // The first row with the code decides. A foot asked for as an angle gives null, while a foot
  // asked for as an area is accepted, because KindOf turns area into length. A settings unit of
  // the wrong kind gives null as well.
  for (const Unit& unit : kUnits)
    if (unit.code == code) return unit.kind == KindOf(unitType) ? &unit : nullptr;
  return nullptr;
}

tagUomFormat DisplayFormat(int unitType) {
  const UomChoice* choice = ChoiceOf(unitType);
  return choice ? choice->format : kSiFormat;
}

double DbuPerUnit(int unitType, const Unit& unit) {
  // An area factor is the length factor squared: one square foot is 0.3048 * 0.3048 = 0.09290304.
  return unitType == UOM_TYPE_AREA ? unit.dbuPerUnit * unit.dbuPerUnit : unit.dbuPerUnit;
}

std::wstring Lower(std::wstring_view text) {
  std::wstring lower(text);
  for (wchar_t& c : lower) c = basekit::LowerChar(c);
  return lower;
}

// Walks the '|'-separated list and compares whole names, so "m" does not match "mm". An empty list
// matches nothing, not even an empty name, so the scalar unit cannot be named in text.
bool NamesUnit(const Unit& unit, std::wstring_view name) {
  std::wstring_view names = unit.names;
  while (!names.empty()) {
    size_t bar = names.find(L'|');
    if (names.substr(0, bar) == name) return true;
    names.remove_prefix(bar == std::wstring_view::npos ? names.size() : bar + 1);
  }
  return false;
}

// The unit of the type that name (lower case) stands for; areas are a length name with
// "2", "^2" or "²" after it.
const Unit* UnitNamed(int unitType, std::wstring name) {
  if (unitType == UOM_TYPE_AREA) {
    // "^2" is tested before "2", since "ft^2" ends with both and cutting one character would leave
    // "ft^". Without a suffix the name is a plain length and is refused as an area.
    size_t suffix = name.ends_with(L"^2") ? 2 : (name.ends_with(L"2") || name.ends_with(L"²")) ? 1 : 0;
    if (suffix == 0) return nullptr;
    name.resize(name.size() - suffix);
  }
  for (const Unit& unit : kUnits)
    if (unit.kind == KindOf(unitType) && NamesUnit(unit, name)) return &unit;
  return nullptr;
}

// Reads the longest number at the start of text ([sign] digits [. digits] [e [sign] digits]).
bool ReadNumber(std::wstring_view text, size_t& pos, double& value) {
  // Collects the accepted characters as narrow text for from_chars, which does not depend on the
  // locale. On success pos stands just after the number.
  std::string number;
  auto take = [&](auto accept) {
    size_t start = pos;
    while (pos < text.size() && accept(text[pos])) number += static_cast<char>(text[pos++]);
    return pos > start;
  };
  auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) number += static_cast<char>(text[pos++]);
  // from_chars takes a leading minus but no leading plus.
  if (number == "+") number.clear();
  bool whole = take(digit);
  bool fraction = false;
  if (pos < text.size() && text[pos] == L'.') {
    number += text[pos++];
    fraction = take(digit);
  }
  // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
  if (!whole && !fraction) return false;
  size_t beforeExponent = pos;
  if (pos < text.size() && (text[pos] == L'e' || text[pos] == L'E')) {
    // Kept so that an 'e' without digits after it can be given back as the start of the unit text.
    std::string mantissa = number;
    number += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) number += static_cast<char>(text[pos++]);
    if (!take(digit)) {  // "2 em" is no exponent
      pos = beforeExponent;
      number = mantissa;
    }
  }
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole collected text must have been used, and a value too large for a double, such as
  // 1e999, is refused.
  return error == std::errc() && end == number.data() + number.size() && std::isfinite(value);
}

std::wstring Decimal(double value, int places) {
  places = std::clamp(places, 0, 12);
  // With two places the limit is 0.005, so -0.004 becomes 0 and shows as "0.00".
  if (std::fabs(value) < 0.5 * std::pow(10.0, -places)) value = 0.0;  // no "-0.00"
  // The longest result is a sign, 309 digits, the point and 12 decimals, 323 characters in all.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
  return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

// Writes value as a whole number and a reduced fraction. 2.375 with denominator 16 gives 38 steps,
// so whole 2 and rest 6; the common divisor 2 turns 6/16 into 3/8, and the text is "2 3/8".
std::wstring Fraction(double value, int denominator) {
  // Denominators below 2 leave no fraction to show.
  if (denominator < 2) return Decimal(value, 0);
  denominator = std::min(denominator, 1024);
  double steps = std::round(std::fabs(value) * denominator);
  // Below this limit a double still holds each whole number exactly and the cast to long long
  // fits; larger values are shown without a fraction.
  if (steps > 9.0e15) return Decimal(value, 0);
  auto n = static_cast<long long>(steps);
  long long whole = n / denominator, rest = n % denominator, divisor = std::gcd(rest, static_cast<long long>(denominator));
  // The sign depends on the rounded steps, so a small negative value that rounds to nothing shows
  // as "0", not "-0".
  std::wstring text = (value < 0 && n != 0) ? L"-" : L"";
  // A zero whole part is dropped when a fraction follows: 0.5 shows as "1/2", while 0 itself stays
  // "0".
  if (whole != 0 || rest == 0) text += std::to_wstring(whole);
  if (rest != 0) {
    if (whole != 0) text += L' ';
    text += std::to_wstring(rest / divisor) + L'/' + std::to_wstring(denominator / divisor);
  }
  return text;
}

}  // namespace

// Hands out the live settings, so a caller that keeps the reference sees later changes.
const UomSettings& GetUomSettings() { return Settings(); }

// Stores the settings unchecked. A unit that does not fit its type shows up later, when the
// functions that use the display unit return 0.
void SetUomSettings(const UomSettings& settings) { Settings() = settings; }

int GetDefaultUnitFormat(int unitType, tagUomFormat* format) {
  if (!UomKnownUnitType(unitType) || !format) return 0;
  *format = DisplayFormat(unitType);
  return 1;
}

// Divides the stored value by the unit's factor: 0.3048 in inches is 0.3048 / 0.0254 = 12. A
// unitId of 0 asks for the display unit. On 0 as result, unitValue is left as it was.
int ConvertDbuToUnit(int unitType, double dbuValue, double* unitValue, int unitId) {
  const Unit* unit = UnitOf(unitType, unitId);
  if (!unit || !unitValue || !std::isfinite(dbuValue)) return 0;
  *unitValue = dbuValue / DbuPerUnit(unitType, *unit);
  return 1;
}

int ConvertUnitToDbu(int unitType, double unitValue, double* dbuValue, int unitId) {
  const Unit* unit = UnitOf(unitType, unitId);
  if (!unit || !dbuValue || !std::isfinite(unitValue)) return 0;
  const double converted = unitValue * DbuPerUnit(unitType, *unit);
  // A finite input can still overflow when multiplied by a large factor; dbuValue is written only
  // after this check.
  if (!std::isfinite(converted)) return 0;
  *dbuValue = converted;
  return 1;
}

// Judges the size without its sign. NaN fails both comparisons and so is out of range.
bool UomLengthInRange(double size) {
  const double magnitude = std::fabs(size);
  return magnitude >= UOM_LENGTH_MIN && magnitude <= UOM_LENGTH_MAX;
}

// Writes a stored value as number and abbreviation: 3.048 as a length in feet with two decimals
// gives "10.00 ft". Without a format the type's display format is used. The text and the optional
// results are written only on success.
int FormatUnit(int unitType, double dbuValue, GUserText& text, const tagUomFormat* format, int unitId, int* unitUsed,
               int* precisionUsed) {
  const Unit* unit = UnitOf(unitType, unitId);
  double value = 0;
  // Passes the code of the row already found, so the number and the abbreviation belong to the
  // same unit even when unitId is 0.
  if (!unit || !ConvertDbuToUnit(unitType, dbuValue, &value, unit->code)) return 0;
  tagUomFormat shown = format ? *format : DisplayFormat(unitType);
  // The precision means two things: the denominator for a fraction, the number of decimals
  // otherwise.
  std::wstring number = shown.style == UOM_FRACTION ? Fraction(value, shown.precision) : Decimal(value, shown.precision);
  std::wstring abbreviation = unit->abbreviation;
  if (unitType == UOM_TYPE_AREA) abbreviation += L"²";
  // Degrees stand right after the number, as in "90°", and a unit without an abbreviation must not
  // leave a trailing space.
  const bool joined = unit->code == UOM_DEGREE || abbreviation.empty();
  text = joined ? number + abbreviation : number + L' ' + abbreviation;
  if (unitUsed) *unitUsed = unit->code;
  // Reports the precision as asked for, before Decimal or Fraction limits it.
  if (precisionUsed) *precisionUsed = shown.precision;
  return 1;
}

// Reads one number and at most one unit name. "12 ft" gives 12 * 0.3048 = 3.6576 whatever unitId
// is; a bare "12" is taken in unitId, or in the display unit when that is 0. Compound input such
// as 6' 2" is refused, because all the text after the first number must be one name.
int ParseUnit(int unitType, int unitId, const wchar_t* text, double* dbuValue, int* unitFound) {
  // unitId must fit the type even if the text goes on to name its own unit.
  if (!text || !dbuValue || !UnitOf(unitType, unitId)) return 0;
  std::wstring_view rest = text;
  auto skipBlanks = [&rest] {
    while (!rest.empty() && (rest.front() == L' ' || rest.front() == L'\t')) rest.remove_prefix(1);
  };
  skipBlanks();
  size_t pos = 0;
  double value = 0;
  if (!ReadNumber(rest, pos, value)) return 0;
  rest.remove_prefix(pos);
  skipBlanks();
  while (!rest.empty() && (rest.back() == L' ' || rest.back() == L'\t')) rest.remove_suffix(1);
  const Unit* unit = rest.empty() ? UnitOf(unitType, unitId) : UnitNamed(unitType, Lower(rest));
  // Does not compare the result with the length limits; that is what UomLengthInRange answers.
  if (!unit || !ConvertUnitToDbu(unitType, value, dbuValue, unit->code)) return 0;
  if (unitFound) *unitFound = unit->code;
  return 1;
}

int FormatNumber(double value, int decimals, GUserText& text) {
  // Decimals out of range are refused here, where Decimal would clamp them.
  if (!std::isfinite(value) || decimals < 0 || decimals > 12) return 0;
  wchar_t shown[64] = {};
  std::swprintf(shown, 64, L"%.*f", decimals, value);
  text = shown;
  return 1;
}

// Reads a plain number without a unit. Spaces may follow it, but any other text, as in "3 m",
// makes it fail and leaves value alone.
int ParseNumber(const wchar_t* text, double* value) {
  if (!text || !value) return 0;
  wchar_t* end = nullptr;
  const double read = std::wcstod(text, &end);
  if (end == text) return 0;
  while (*end == L' ') ++end;
  // wcstod also understands words such as "inf" and "nan", so the finite check is needed.
  if (*end != 0 || !std::isfinite(read)) return 0;
  *value = read;
  return 1;
}

int GetUnitName(int unitType, GUserText& text) {
  // Indexed by unit type minus one, so the order must follow the type numbers. A name missing at
  // the end would leave a null pointer, as the array's length is fixed.
  static const wchar_t* const kNames[kUomTypeCount] = {
      L"Distance", L"Angle", L"Mass", L"Time", L"Temperature", L"Electric current", L"Luminous intensity",
      L"Amount of substance", L"Solid angle", L"Angular acceleration", L"Angular momentum", L"Angular velocity",
      L"Area", L"Body force", L"Thermal expansion", L"Density", L"Capacitance", L"Electric charge",
      L"Conductance", L"Electric field strength", L"Inductance", L"Electric potential", L"Resistance", L"Energy",
      L"Entropy", L"Film coefficient", L"Force", L"Force per distance", L"Frequency", L"Heat capacity",
      L"Heat flux per area", L"Heat flux per distance", L"Heat source", L"Illuminance", L"Linear acceleration",
      L"Linear density", L"Linear momentum", L"Linear velocity", L"Luminous flux", L"Magnetic field strength",
      L"Magnetic flux", L"Magnetic flux density", L"Mass flow rate", L"Mass moment of inertia",
      L"Moment of inertia", L"Power", L"Pressure", L"Specific heat", L"Stress", L"Surface tension",
      L"Thermal conductivity", L"Torque", L"Volume", L"Volume flow rate", L"Dynamic viscosity",
      L"Kinematic viscosity", L"Scalar", L"Section modulus"};
  if (unitType < 1 || unitType > kUomTypeCount) return 0;
  text = GUserText(kNames[unitType - 1]);
  return 1;
}

bool UomKnownUnitType(int unitType) { return unitType >= 1 && unitType <= kUomTypeCount; }

// Guesses a length unit from loose text, mostly by its first letter after trimming spaces and
// raising case. Null, empty and unmatched text give metres. The order of the tests matters: the
// exact two-letter forms must come before the first-letter rule that would swallow them, as "CH"
// before C and "TE" before T.
int UnitCodeOfAbbreviation(const wchar_t* text) {
  if (!text) return UOM_METRE;
  std::wstring_view view = text;
  while (!view.empty() && view.front() == L' ') view.remove_prefix(1);
  while (!view.empty() && view.back() == L' ') view.remove_suffix(1);
  std::wstring t(view);
  for (wchar_t& c : t) c = static_cast<wchar_t>(std::towupper(c));
  const wchar_t first = t.empty() ? L'\0' : t.front();
  // A single quote means feet, two in a row mean inches, so the second character has to be looked
  // at before the foot test.
  const bool oneQuote = first == L'\'' && (t.size() < 2 || t[1] != L'\'');
  if (t == L"CH") return UOM_CHAIN;
  if (first == L'C') return UOM_CENTIMETRE;
  if (t == L"FR") return UOM_FURLONG;
  if (first == L'F' || oneQuote) return UOM_FOOT;
  if (first == L'H') return UOM_HUNDREDTH;
  if (t == L"''" || first == L'"' || first == L'I') return UOM_INCH;
  if (first == L'K') return UOM_KILOMETRE;
  if (first == L'L') return UOM_LINK;
  if (t == L"MI" || t == L"ML") return UOM_MILE;
  if (t == L"MM") return UOM_MILLIMETRE;
  // Reached only after miles and millimetres are ruled out, so other words with M mean metres.
  if (first == L'M') return UOM_METRE;
  if (first == L'N') return UOM_NAUTICAL_MILE;
  if (t == L"PL") return UOM_POLE;
  if (first == L'P') return UOM_POINT;
  if (first == L'R') return UOM_ROD;
  if (t == L"TE") return UOM_TENTH;
  if (first == L'T') return UOM_THOUSANDTH;
  if (first == L'Y') return UOM_YARD;
  // 0 is the id that the conversion functions read as the display unit.
  if (t == L"00") return 0;
  return UOM_METRE;
}
