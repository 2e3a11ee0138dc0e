/*
 * Reads and writes preferences by name, with every value passing through as UTF-8 text. Setting
 * and getting try the same families in the same order: command associations, text, number, then
 * integer, and the first family that knows the name handles it. The helpers come in parse and
 * format pairs, so what is read out as text can be given back to the setter. Text that does not
 * parse is refused with E_INVALIDARG before a command association or an integer preference is
 * written.
 */
#include "prefkeeper/preferences.h"

#include <charconv>
#include <cstdio>

#include "com/guid.h"
#include "com/unknown.h"
#include "intpref.h"
#include "numberpref.h"
#include "textpref.h"
#include "prefkeeper/cmdassocprefs.h"
#include "resfile/utf8.h"

namespace prefkeeper {
namespace {

constexpr std::string_view kAssociationStem = "CommandAssociation";

// Accepts decimal digits, or hexadecimal ones after '#', and the whole text must be used up. "#FF"
// gives 255, while "", "12x" and "-1" give nullopt.
std::optional<DWORD> ParseNumber(std::string_view text) {
  int base = 10;
  if (text.starts_with('#')) {
    text.remove_prefix(1);
    base = 16;
  }
  // Parsed wider than a DWORD so that a negative or too large number is still visible to the range
  // test: "4294967296" is refused instead of wrapping to 0.
  long long value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 0xFFFFFFFFLL)
    return std::nullopt;
  return static_cast<DWORD>(value);
}

// "#RRGGBB" of a colour stored as 0x00BBGGRR.
std::optional<DWORD> ParseColor(std::string_view text) {
  std::optional<DWORD> value = ParseNumber(text);
  // Only the '#' form is in red-green-blue order and needs its bytes swapped: "#FF8000" is stored
  // as 0x000080FF. A plain decimal number is taken as the stored value already, so "255" is pure
  // red.
  if (!value || !text.starts_with('#')) return value;
  return RGB((*value >> 16) & 0xFF, (*value >> 8) & 0xFF, *value & 0xFF);
}

std::string FormatColor(COLORREF color) {
  // '#', six hex digits and the terminator fill the eight characters exactly.
  char text[8];
  std::snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

// A failed conversion comes back as an empty string, which ParseAssociation then refuses as a
// macro name.
std::wstring Wide(std::string_view text) {
  std::wstring wide;
  return resfile::Utf8ToWide(text, wide) ? wide : std::wstring();
}

std::string FormatNumber(double value) {
  char text[40] = {};
  // Seventeen significant digits are enough to read the same double back, at the price of text
  // such as "0.10000000000000001" for 0.1.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Narrow(std::wstring_view text) {
  std::string narrow;
  return resfile::WideToUtf8(text, narrow) ? narrow : std::string();
}

// The type and element class of "CommandAssociation<type>.<class id or Default>".
struct AssociationName {
  int type = 0;
  // GUID_NULL stands for the "Default" entry of the type.
  GUID element = GUID_NULL;
};

// "CommandAssociation5.Default" gives type 5 with a null element. A malformed name gives nullopt,
// and the callers then go on to try it as an ordinary preference.
std::optional<AssociationName> ParseAssociationName(std::string_view name) {
  if (!name.starts_with(kAssociationStem)) return std::nullopt;
  name.remove_prefix(kAssociationStem.size());
  AssociationName parsed;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), parsed.type);
  // The number has to stop at a '.', and the end test comes first because the view has no
  // terminator to read.
  if (error != std::errc() || end == name.data() + name.size() || *end != '.' || parsed.type < 0)
    return std::nullopt;
  std::string_view which(end + 1, name.data() + name.size() - (end + 1));
  if (which == "Default") return parsed;
  std::optional<GUID> element = com::ParseGuid(Wide(which));
  // An explicit null GUID is refused, since it would otherwise be mistaken for the default entry.
  if (!element || *element == GUID_NULL) return std::nullopt;
  parsed.element = *element;
  return parsed;
}

// Three forms are understood: "none", "macro:name arguments" and a command's class id. "macro:Foo
// a b" gives the macro "Foo" with the arguments "a b".
std::optional<KalCmdAssocPrefs::Association> ParseAssociation(std::string_view text) {
  KalCmdAssocPrefs::Association association;
  if (text == "none") return association;
  constexpr std::string_view kMacro = "macro:";
  if (text.starts_with(kMacro)) {
    text.remove_prefix(kMacro.size());
    const size_t space = text.find(' ');
    association.kind = KalCmdAssocPrefs::CommandMacro;
    // The first space ends the macro name, so a name cannot contain one. With no space, find
    // returns npos and substr takes the rest of the text.
    association.macro = Wide(text.substr(0, space));
    if (space != std::string_view::npos) association.arguments = Wide(text.substr(space + 1));
    return association.macro.empty() ? std::nullopt : std::optional(association);
  }
  std::optional<GUID> command = com::ParseGuid(Wide(text));
  if (!command) return std::nullopt;
  association.kind = KalCmdAssocPrefs::CommandClass;
  association.clsid = *command;
  return association;
}

// Writes the forms that ParseAssociation reads. A lookup that fails reads as "none", so the caller
// gets no error from here.
std::string FormatAssociation(const AssociationName& name) {
  KalCmdAssocPrefs prefs;
  KalCmdAssocPrefs::Association found;
  HRESULT hr = name.element == GUID_NULL
                   ? prefs.FindDefaultAssociation(name.type, &found.kind, &found.clsid, nullptr, &found.macro,
                                                  &found.arguments)
                   : prefs.FindAssociation(name.type, name.element, &found.kind, &found.clsid, nullptr,
                                           &found.macro, &found.arguments);
  if (FAILED(hr)) return "none";
  if (found.kind == KalCmdAssocPrefs::CommandMacro) {
    std::string text = "macro:";
    text += Narrow(found.macro);
    if (!found.arguments.empty()) {
      text += ' ';
      text += Narrow(found.arguments);
    }
    return text;
  }
  return Narrow(com::FormatGuid(found.clsid));
}

HRESULT SetAssociationByName(const AssociationName& name, std::string_view value) {
  // Parsed before the association preferences are opened, so a bad value changes nothing.
  std::optional<KalCmdAssocPrefs::Association> association = ParseAssociation(value);
  if (!association) return E_INVALIDARG;
  KalCmdAssocPrefs prefs;
  return name.element == GUID_NULL ? prefs.SetDefaultAssociation(name.type, *association)
                                   : prefs.SetAssociation(name.type, name.element, *association);
}

}  // namespace

HRESULT SetPreference(std::string_view name, std::string_view value) {
  if (auto association = ParseAssociationName(name)) return SetAssociationByName(*association, value);
  if (auto text = TextPref::Named(name)) return text->Write(Wide(value));
  if (auto number = NumberPref::Named(name)) return number->WriteText(value);
  std::optional<IntPref> pref = IntPref::Named(name);
  if (!pref) return E_INVALIDARG;
  // A colour and a plain number differ only in how '#' is read, hence the choice by preference.
  std::optional<DWORD> number = pref->IsColor() ? ParseColor(value) : ParseNumber(value);
  if (!number) return E_INVALIDARG;
  return pref->Write(*number);
}

// Nullopt means that no family knows the name. A well-formed association name gets an answer even
// when nothing is associated, namely "none".
std::optional<std::string> GetPreference(std::string_view name) {
  if (auto association = ParseAssociationName(name)) return FormatAssociation(*association);
  if (auto text = TextPref::Named(name)) return Narrow(text->Read());
  if (auto number = NumberPref::Named(name)) return FormatNumber(number->Read());
  std::optional<IntPref> pref = IntPref::Named(name);
  if (!pref) return std::nullopt;
  return pref->IsColor() ? FormatColor(pref->Read()) : std::to_string(pref->Read());
}

}  // namespace prefkeeper
