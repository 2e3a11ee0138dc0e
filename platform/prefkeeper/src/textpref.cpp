/*
 * Ties each text preference to a set, a value name and a default, and applies one validity rule in
 * both directions. Named turns a public name into a TextPref by trying the annotation, offset,
 * placement and options names first, then the "Dimension" and "TextBox" stems. Read gives the
 * default when the stored text is missing or fails Valid, and Write refuses such text before it
 * reaches PrefStore.
 */
#include "textpref.h"


#include <array>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "annotationpref.h"
#include "namedentry.h"
#include "optionspref.h"
#include "placementpref.h"
#include "prefstore.h"

namespace prefkeeper {
namespace {

struct TextBoxTextEntry {
  const wchar_t* name;
  const wchar_t* fallback;
  bool length;
};
constexpr std::array<TextBoxTextEntry, 7> kTextBoxTexts{{
    {L"LeftMargin", L"0", true},
    {L"RightMargin", L"0", true},
    {L"TopMargin", L"0", true},
    {L"BottomMargin", L"0", true},
    {L"ShadowOffset", L"0", true},
    {L"BorderLineWidth", L"0", true},
    {L"BorderLineStyle", L"Solid", false},
}};
constexpr std::string_view kTextPrefStem = "TextBox";
constexpr std::string_view kDimensionTextStem = "Dimension";
constexpr std::array<std::wstring_view, 3> kToleranceTexts{L"UpperTolerance", L"LowerTolerance", L"ToleranceClass"};
constexpr std::array<std::wstring_view, 4> kAdditionTexts{L"Prefix", L"Suffix", L"Superfix", L"Subfix"};
constexpr int kRememberedAdditions = 4;

// The whole text has to be consumed, so "0.5" gives 0.5 while "0.5 m" and "" give nullopt. wcstod
// also accepts "inf" and "nan", which isfinite turns away; zero passes.
std::optional<double> ParseLength(std::wstring_view text) {
  const std::wstring whole(text);
  wchar_t* end = nullptr;
  const double value = std::wcstod(whole.c_str(), &end);
  if (whole.empty() || end != whole.c_str() + whole.size() || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

}  // namespace

TextPref::TextPref(std::wstring set, std::wstring name, std::wstring fallback, bool length)
    : set_(std::move(set)), name_(std::move(name)), fallback_(std::move(fallback)), length_(length) {}

// A preference that is not a length accepts every text, the empty one included.
bool TextPref::Valid(std::wstring_view value) const { return !length_ || ParseLength(value).has_value(); }

std::wstring TextPref::Read() const {
  std::optional<std::wstring> stored = PrefStore::ReadString(set_, name_);
  return stored && Valid(*stored) ? *stored : fallback_;
}

std::optional<std::wstring> TextPref::Stored() const { return PrefStore::ReadString(set_, name_); }

// Zero stands in when even the default is no length, as for "BorderLineStyle" with "Solid".
double TextPref::ReadLength() const { return ParseLength(Read()).value_or(0.0); }

HRESULT TextPref::Write(std::wstring_view value) const {
  if (!Valid(value)) return E_INVALIDARG;
  return PrefStore::WriteString(set_, name_, value);
}

HRESULT TextPref::WriteLength(double value) const {
  wchar_t text[40];
  // Seventeen significant digits bring a double back exactly from its text.
  std::swprintf(text, 40, L"%.17g", value);
  return Write(text);
}

TextPref TextPref::TextBox(std::wstring_view name) {
  const TextBoxTextEntry* entry = NamedEntry(kTextBoxTexts, name);
  if (!entry) return TextPref(L"TextBox", std::wstring(name), L"", false);
  return TextPref(L"TextBox", entry->name, entry->fallback, entry->length);
}

bool TextPref::IsDimensionText(std::wstring_view name) {
  for (std::wstring_view tolerance : kToleranceTexts)
    if (name == tolerance) return true;
  for (std::wstring_view addition : kAdditionTexts) {
    if (name == addition) return true;
    // "Prefix1" to "Prefix4" match, "Prefix0" and "Prefix5" do not; the tolerance texts have no
    // numbered entries.
    for (int index = 1; index <= kRememberedAdditions; ++index)
      if (name == std::wstring(addition) + std::to_wstring(index)) return true;
  }
  return false;
}

TextPref TextPref::OffsetStep() { return TextPref(L"Offset", L"StepDistance", L"0.001", true); }
TextPref TextPref::OffsetDistance() { return TextPref(L"Offset", L"Distance", L"0.001", true); }

TextPref TextPref::Dimension(std::wstring_view name) { return TextPref(L"Dimension", std::wstring(name), L"", false); }

std::optional<TextPref> TextPref::Named(std::string_view name) {
  if (auto annotation = AnnotationText(name)) return annotation;
  if (name == "OffsetStepDistance") return OffsetStep();
  if (name == "OffsetDistance") return OffsetDistance();
  if (auto placement = PlacementText(name)) return placement;
  if (auto options = OptionsText(name)) return options;
  if (name.starts_with(kDimensionTextStem)) {
    // "DimensionPrefix3" leaves "Prefix3". An unknown remainder ends the search here with nullopt.
    const std::wstring valueName(name.begin() + kDimensionTextStem.size(), name.end());
    if (IsDimensionText(valueName)) return Dimension(valueName);
    return std::nullopt;
  }
  if (!name.starts_with(kTextPrefStem)) return std::nullopt;
  name.remove_prefix(kTextPrefStem.size());
  const std::wstring wide(name.begin(), name.end());
  // Looked up before TextBox is called, because TextBox answers an unlisted name with an unchecked
  // preference instead of refusing it.
  const TextBoxTextEntry* entry = NamedEntry(kTextBoxTexts, wide);
  if (!entry) return std::nullopt;
  return TextBox(entry->name);
}

}  // namespace prefkeeper
