/*
 * Serves the reference file and symbol placement preferences from two tables, one of integers and
 * one of values held as text. A getter or setter passes a row's name, and Int or Text finds the
 * row and builds the pref that reads or writes the store. Scales and the rotation are doubles to
 * callers but text in the store, so ReadNumber and SetNumber convert between the two. The names in
 * the methods must match the table rows, because they are joined only at run time.
 */
#include "prefkeeper/prefsplacement.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <string_view>

#include "namedentry.h"
#include "placementpref.h"
#include "prefaccess.h"

using prefkeeper::IntPref;
using prefkeeper::TextPref;

namespace prefkeeper {

namespace {

constexpr wchar_t kReferenceSet[] = L"ReferenceFiles";
constexpr wchar_t kSymbolSet[] = L"SymbolPlacement";
// The largest value a signed 32-bit int holds, 2147483647, so a DWORD within this bound fits the
// int a getter hands out.
constexpr DWORD kMostIndex = 0x7FFFFFFF;

struct IntEntry {
  const char* name;
  const wchar_t* set;
  const wchar_t* valueName;
  DWORD fallback, minimum, maximum;
};
// The rows with the range 0 to 1 are written through SetFlag and the rest through SetInt, so a
// changed range may call for a different setter.
constexpr IntEntry kInts[] = {
    {"ReferenceFilesLocationScale", kReferenceSet, L"LocationScale", 1, 1, 3},
    {"ReferenceFilesSelectedScaleIndex", kReferenceSet, L"SelectedScaleIndex", 0, 0, kMostIndex},
    {"ReferenceFilesUnits", kReferenceSet, L"Units", 0, 0, kMostIndex},
    {"ReferenceFilesLink", kReferenceSet, L"Link", 0, 0, 1},
    {"ReferenceFilesCoincidentLocation", kReferenceSet, L"CoincidentLocation", 0, 0, 1},
    {"SymbolLockScale", kSymbolSet, L"LockScale", 0, 0, 1},
    {"SymbolStyleSetting", kSymbolSet, L"StyleSetting", 0, 0, kMostIndex},
    {"SymbolInsertionType", kSymbolSet, L"InsertionType", 0, 0, kMostIndex},
};

// The fallback is text as well. ReadNumber parses it when the stored text is no number, so a row
// read that way needs a fallback wcstod accepts.
struct NumberEntry {
  const char* name;
  const wchar_t* set;
  const wchar_t* valueName;
  const wchar_t* fallback;
};
constexpr NumberEntry kTexts[] = {
    {"ReferenceFilesScaleSelected", kReferenceSet, L"ScaleSelected", L""},
    {"ReferenceFilesScaleX", kReferenceSet, L"ScaleX", L"1"},
    {"ReferenceFilesScaleY", kReferenceSet, L"ScaleY", L"1"},
    {"ReferenceFilesCustomScaleX", kReferenceSet, L"CustomScaleX", L"1"},
    {"ReferenceFilesCustomScaleY", kReferenceSet, L"CustomScaleY", L"1"},
    {"SymbolRotation", kSymbolSet, L"Rotation", L"0"},
    {"SymbolScaleFactor", kSymbolSet, L"ScaleFactor", L"1"},
};

// A name without a row gives a pref with empty names and the range 0 to 0 instead of a null
// dereference. The mismatch is not reported here.
IntPref Int(std::string_view name) {
  const IntEntry* e = NamedEntry(kInts, name);
  return e ? IntPref(e->set, e->valueName, e->fallback, e->minimum, e->maximum) : IntPref(L"", L"", 0, 0, 0);
}

TextPref Text(std::string_view name) {
  const NumberEntry* e = NamedEntry(kTexts, name);
  return e ? TextPref(e->set, e->valueName, e->fallback, false) : TextPref(L"", L"", L"", false);
}

// A number stored as text; the default's value when the text does not read in full.
double ReadNumber(std::string_view name) {
  const std::wstring text = Text(name).Read();
  // wcstod sets end to the first character it did not use. For "1.5" that is the terminator, so
  // 1.5 is returned; for "1.5x" it is the x, so the fallback is.
  wchar_t* end = nullptr;
  const double value = std::wcstod(text.c_str(), &end);
  // Empty text needs its own test: wcstod reads nothing there, end points at the terminator and
  // the text would pass as 0. The finite test turns away "inf" and "nan", which wcstod reads in
  // full.
  if (!text.empty() && end && *end == L'\0' && std::isfinite(value)) return value;
  const NumberEntry* e = NamedEntry(kTexts, name);
  return e ? std::wcstod(e->fallback, nullptr) : 0.0;
}

HRESULT GetNumber(std::string_view name, double* value) {
  if (!value) return E_POINTER;
  *value = ReadNumber(name);
  return S_OK;
}

// The caller works out valid from its own range rule. NaN fails a comparison such as scale > 0,
// but infinity passes it and SetRotation passes plain true, so isfinite is tested as well.
HRESULT SetNumber(std::string_view name, double value, bool valid) {
  if (!valid || !std::isfinite(value)) return E_INVALIDARG;
  wchar_t text[40];
  // 17 significant digits let the text read back as the same double: 0.1 becomes
  // 0.10000000000000001. The longest finite result has 24 characters, well within the 40.
  std::swprintf(text, 40, L"%.17g", value);
  return Text(name).Write(text);
}

HRESULT GetInt(std::string_view name, int* value) { return ReadInt(Int(name), value); }
// Negative values are refused first because the table's bounds are unsigned; as a DWORD, -1 would
// be 4294967295.
HRESULT SetInt(std::string_view name, int value) { return value < 0 ? E_INVALIDARG : WriteInt(Int(name), value); }
HRESULT SetFlag(std::string_view name, int value) { return WriteFlag(Int(name), value); }

}  // namespace

// Passes Int as the builder, so a pref looked up from outside is made by the same code the methods
// use.
std::optional<IntPref> PlacementInt(std::string_view name) { return ListedPref(kInts, name, Int); }

std::optional<TextPref> PlacementText(std::string_view name) { return ListedPref(kTexts, name, Text); }

}  // namespace prefkeeper

using namespace prefkeeper;

HRESULT KalPrefsReferenceFiles::GetLocationScale(int* mode) const { return GetInt("ReferenceFilesLocationScale", mode); }
HRESULT KalPrefsReferenceFiles::SetLocationScale(int mode) { return SetInt("ReferenceFilesLocationScale", mode); }
HRESULT KalPrefsReferenceFiles::GetSelectedScaleIndex(int* index) const {
  return GetInt("ReferenceFilesSelectedScaleIndex", index);
}
HRESULT KalPrefsReferenceFiles::SetSelectedScaleIndex(int index) {
  return SetInt("ReferenceFilesSelectedScaleIndex", index);
}
// Copies at most size - 1 characters, adds the terminator and returns S_OK for shortened text too.
// With size 4 and "1:100" stored, the caller gets "1:1".
HRESULT KalPrefsReferenceFiles::GetScaleSelected(wchar_t* text, int size) const {
  if (!text) return E_POINTER;
  // Has to precede the cast below: for size 0, size - 1 is -1, which would become a huge size_t.
  if (size <= 0) return E_INVALIDARG;
  const std::wstring stored = Text("ReferenceFilesScaleSelected").Read();
  const size_t count = std::min(stored.size(), static_cast<size_t>(size - 1));
  std::wmemcpy(text, stored.c_str(), count);
  text[count] = L'\0';
  return S_OK;
}
HRESULT KalPrefsReferenceFiles::SetScaleSelected(const wchar_t* text) {
  return Text("ReferenceFilesScaleSelected").Write(text ? text : L"");
}
HRESULT KalPrefsReferenceFiles::GetScaleX(double* scale) const { return GetNumber("ReferenceFilesScaleX", scale); }
// Zero is allowed for ScaleX and ScaleY, while the custom scales and the symbol's scale factor
// must be above zero.
HRESULT KalPrefsReferenceFiles::SetScaleX(double scale) { return SetNumber("ReferenceFilesScaleX", scale, scale >= 0); }
HRESULT KalPrefsReferenceFiles::GetScaleY(double* scale) const { return GetNumber("ReferenceFilesScaleY", scale); }
HRESULT KalPrefsReferenceFiles::SetScaleY(double scale) { return SetNumber("ReferenceFilesScaleY", scale, scale >= 0); }
HRESULT KalPrefsReferenceFiles::GetUnits(int* units) const { return GetInt("ReferenceFilesUnits", units); }
HRESULT KalPrefsReferenceFiles::SetUnits(int units) { return SetInt("ReferenceFilesUnits", units); }
HRESULT KalPrefsReferenceFiles::GetCustomScaleX(double* scale) const {
  return GetNumber("ReferenceFilesCustomScaleX", scale);
}
HRESULT KalPrefsReferenceFiles::SetCustomScaleX(double scale) {
  return SetNumber("ReferenceFilesCustomScaleX", scale, scale > 0);
}
HRESULT KalPrefsReferenceFiles::GetCustomScaleY(double* scale) const {
  return GetNumber("ReferenceFilesCustomScaleY", scale);
}
HRESULT KalPrefsReferenceFiles::SetCustomScaleY(double scale) {
  return SetNumber("ReferenceFilesCustomScaleY", scale, scale > 0);
}
HRESULT KalPrefsReferenceFiles::GetLink(int* link) const { return GetInt("ReferenceFilesLink", link); }
HRESULT KalPrefsReferenceFiles::SetLink(int link) { return SetFlag("ReferenceFilesLink", link); }
HRESULT KalPrefsReferenceFiles::IsCoincidentLocationSet(int* on) const {
  return GetInt("ReferenceFilesCoincidentLocation", on);
}
HRESULT KalPrefsReferenceFiles::SetCoincidentLocation(int on) { return SetFlag("ReferenceFilesCoincidentLocation", on); }

HRESULT KalPrefsSymbolUsr::GetRotation(double* angle) const { return GetNumber("SymbolRotation", angle); }
// Accepts any finite angle, negative ones and those beyond a full turn included.
HRESULT KalPrefsSymbolUsr::SetRotation(double angle) { return SetNumber("SymbolRotation", angle, true); }
HRESULT KalPrefsSymbolUsr::GetScaleFactor(double* factor) const { return GetNumber("SymbolScaleFactor", factor); }
HRESULT KalPrefsSymbolUsr::SetScaleFactor(double factor) { return SetNumber("SymbolScaleFactor", factor, factor > 0); }
HRESULT KalPrefsSymbolUsr::GetLockScale(int* locked) const { return GetInt("SymbolLockScale", locked); }
HRESULT KalPrefsSymbolUsr::SetLockScale(int locked) { return SetFlag("SymbolLockScale", locked); }
HRESULT KalPrefsSymbolUsr::GetStyleSetting(int* index) const { return GetInt("SymbolStyleSetting", index); }
HRESULT KalPrefsSymbolUsr::SetStyleSetting(int index) { return SetInt("SymbolStyleSetting", index); }
HRESULT KalPrefsSymbolUsr::GetInsertionType(int* type) const { return GetInt("SymbolInsertionType", type); }
HRESULT KalPrefsSymbolUsr::SetInsertionType(int type) { return SetInt("SymbolInsertionType", type); }
