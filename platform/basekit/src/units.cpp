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

struct Unit {
  int code;
  bool angle;
  double dbuPerUnit;
  const wchar_t* abbreviation;
  const wchar_t* names;  // what a user may type, '|'-separated, matched without case
};

constexpr double kPi = 3.14159265358979323846;

constexpr Unit kUnits[] = {
    {UOM_METRE, false, 1.0, L"m", L"m|metre|metres|meter|meters"},
    {UOM_MILLIMETRE, false, 0.001, L"mm", L"mm|millimetre|millimetres|millimeter|millimeters"},
    {UOM_CENTIMETRE, false, 0.01, L"cm", L"cm|centimetre|centimetres|centimeter|centimeters"},
    {UOM_KILOMETRE, false, 1000.0, L"km", L"km|kilometre|kilometres|kilometer|kilometers"},
    {UOM_INCH, false, 0.0254, L"in", L"in|inch|inches|\""},
    {UOM_FOOT, false, 0.3048, L"ft", L"ft|foot|feet|'"},
    {UOM_YARD, false, 0.9144, L"yd", L"yd|yard|yards"},
    {UOM_MILE, false, 1609.344, L"mi", L"mi|mile|miles"},
    {UOM_NAUTICAL_MILE, false, 1852.0, L"nmi", L"nmi|nautical mile|nautical miles"},
    {UOM_TENTH, false, 0.00254, L"te", L"te|tenth|tenths"},
    {UOM_HUNDREDTH, false, 0.000254, L"hn", L"hn|hundredth|hundredths"},
    {UOM_THOUSANDTH, false, 0.0000254, L"th", L"th|mil|mils|thousandth|thousandths"},
    {UOM_ROD, false, 5.0292, L"rd", L"rd|rod|rods"},
    {UOM_POLE, false, 5.0292, L"pl", L"pl|pole|poles"},
    {UOM_LINK, false, 0.201168, L"lk", L"lk|link|links"},
    {UOM_CHAIN, false, 20.1168, L"ch", L"ch|chain|chains"},
    {UOM_POINT, false, 0.0254 / 72, L"pt", L"pt|point|points"},
    {UOM_FURLONG, false, 201.168, L"fur", L"fur|furlong|furlongs"},
    {UOM_RADIAN, true, 1.0, L"rad", L"rad|radian|radians"},
    {UOM_DEGREE, true, kPi / 180.0, L"°", L"deg|degree|degrees|°"},
};

UomSettings& Settings() {
  static UomSettings settings;
  return settings;
}

const UomChoice* ChoiceOf(int unitType) {
  const UomSettings& s = Settings();
  switch (unitType) {
    case UOM_TYPE_LENGTH: return &s.length;
    case UOM_TYPE_ANGLE: return &s.angle;
    case UOM_TYPE_AREA: return &s.area;
    default: return nullptr;
  }
}

// The unit (0: the settings' unit) when it belongs to the type, else null.
const Unit* UnitOf(int unitType, int unitId) {
  const UomChoice* choice = ChoiceOf(unitType);
  if (!choice) return nullptr;
  int code = unitId == 0 ? choice->unit : unitId;
  for (const Unit& unit : kUnits)
    if (unit.code == code) return unit.angle == (unitType == UOM_TYPE_ANGLE) ? &unit : nullptr;
  return nullptr;
}

double DbuPerUnit(int unitType, const Unit& unit) {
  return unitType == UOM_TYPE_AREA ? unit.dbuPerUnit * unit.dbuPerUnit : unit.dbuPerUnit;
}

std::wstring Lower(std::wstring_view text) {
  std::wstring lower(text);
  for (wchar_t& c : lower) c = basekit::LowerChar(c);
  return lower;
}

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
    size_t suffix = name.ends_with(L"^2") ? 2 : (name.ends_with(L"2") || name.ends_with(L"²")) ? 1 : 0;
    if (suffix == 0) return nullptr;
    name.resize(name.size() - suffix);
  }
  for (const Unit& unit : kUnits)
    if (unit.angle == (unitType == UOM_TYPE_ANGLE) && NamesUnit(unit, name)) return &unit;
  return nullptr;
}

// Reads the longest number at the start of text ([sign] digits [. digits] [e [sign] digits]).
bool ReadNumber(std::wstring_view text, size_t& pos, double& value) {
  std::string number;
  auto take = [&](auto accept) {
    size_t start = pos;
    while (pos < text.size() && accept(text[pos])) number += static_cast<char>(text[pos++]);
    return pos > start;
  };
  auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) number += static_cast<char>(text[pos++]);
  if (number == "+") number.clear();
  bool whole = take(digit);
  bool fraction = false;
  if (pos < text.size() && text[pos] == L'.') {
    number += text[pos++];
    fraction = take(digit);
  }
  if (!whole && !fraction) return false;
  size_t beforeExponent = pos;
  if (pos < text.size() && (text[pos] == L'e' || text[pos] == L'E')) {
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
  return error == std::errc() && end == number.data() + number.size() && std::isfinite(value);
}

std::wstring Decimal(double value, int places) {
  places = std::clamp(places, 0, 12);
  if (std::fabs(value) < 0.5 * std::pow(10.0, -places)) value = 0.0;  // no "-0.00"
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
  return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

std::wstring Fraction(double value, int denominator) {
  if (denominator < 2) return Decimal(value, 0);
  denominator = std::min(denominator, 1024);
  double steps = std::round(std::fabs(value) * denominator);
  if (steps > 9.0e15) return Decimal(value, 0);
  auto n = static_cast<long long>(steps);
  long long whole = n / denominator, rest = n % denominator, divisor = std::gcd(rest, static_cast<long long>(denominator));
  std::wstring text = (value < 0 && n != 0) ? L"-" : L"";
  if (whole != 0 || rest == 0) text += std::to_wstring(whole);
  if (rest != 0) {
    if (whole != 0) text += L' ';
    text += std::to_wstring(rest / divisor) + L'/' + std::to_wstring(denominator / divisor);
  }
  return text;
}

}  // namespace

const UomSettings& GetUomSettings() { return Settings(); }

void SetUomSettings(const UomSettings& settings) { Settings() = settings; }

int GetDefaultUnitFormat(int unitType, tagUomFormat* format) {
  const UomChoice* choice = ChoiceOf(unitType);
  if (!choice || !format) return 0;
  *format = choice->format;
  return 1;
}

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
  if (!std::isfinite(converted)) return 0;
  *dbuValue = converted;
  return 1;
}

bool UomLengthInRange(double size) {
  const double magnitude = std::fabs(size);
  return magnitude >= UOM_LENGTH_MIN && magnitude <= UOM_LENGTH_MAX;
}

int FormatUnit(int unitType, double dbuValue, GUserText& text, const tagUomFormat* format, int unitId, int* unitUsed,
               int* precisionUsed) {
  const Unit* unit = UnitOf(unitType, unitId);
  double value = 0;
  if (!unit || !ConvertDbuToUnit(unitType, dbuValue, &value, unit->code)) return 0;
  tagUomFormat shown = format ? *format : ChoiceOf(unitType)->format;
  std::wstring number = shown.style == UOM_FRACTION ? Fraction(value, shown.precision) : Decimal(value, shown.precision);
  std::wstring abbreviation = unit->abbreviation;
  if (unitType == UOM_TYPE_AREA) abbreviation += L"²";
  text = unit->code == UOM_DEGREE ? number + abbreviation : number + L' ' + abbreviation;
  if (unitUsed) *unitUsed = unit->code;
  if (precisionUsed) *precisionUsed = shown.precision;
  return 1;
}

int ParseUnit(int unitType, int unitId, const wchar_t* text, double* dbuValue, int* unitFound) {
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
  if (!unit || !ConvertUnitToDbu(unitType, value, dbuValue, unit->code)) return 0;
  if (unitFound) *unitFound = unit->code;
  return 1;
}

int FormatNumber(double value, int decimals, GUserText& text) {
  if (!std::isfinite(value) || decimals < 0 || decimals > 12) return 0;
  wchar_t shown[64] = {};
  std::swprintf(shown, 64, L"%.*f", decimals, value);
  text = shown;
  return 1;
}

int ParseNumber(const wchar_t* text, double* value) {
  if (!text || !value) return 0;
  wchar_t* end = nullptr;
  const double read = std::wcstod(text, &end);
  if (end == text) return 0;
  while (*end == L' ') ++end;
  if (*end != 0 || !std::isfinite(read)) return 0;
  *value = read;
  return 1;
}

int GetUnitName(int unitType, GUserText& text) {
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

int UnitCodeOfAbbreviation(const wchar_t* text) {
  if (!text) return UOM_METRE;
  std::wstring_view view = text;
  while (!view.empty() && view.front() == L' ') view.remove_prefix(1);
  while (!view.empty() && view.back() == L' ') view.remove_suffix(1);
  std::wstring t(view);
  for (wchar_t& c : t) c = static_cast<wchar_t>(std::towupper(c));
  const wchar_t first = t.empty() ? L'\0' : t.front();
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
  if (first == L'M') return UOM_METRE;
  if (first == L'N') return UOM_NAUTICAL_MILE;
  if (t == L"PL") return UOM_POLE;
  if (first == L'P') return UOM_POINT;
  if (first == L'R') return UOM_ROD;
  if (t == L"TE") return UOM_TENTH;
  if (first == L'T') return UOM_THOUSANDTH;
  if (first == L'Y') return UOM_YARD;
  if (t == L"00") return 0;
  return UOM_METRE;
}
