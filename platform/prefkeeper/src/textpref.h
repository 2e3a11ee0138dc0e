// One preference kept as text in the registry: a length (a decimal number of metres, not
// negative) or a name. Like IntPref, each default is stated once, here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace prefkeeper {

class TextPref {
 public:
  TextPref(std::wstring set, std::wstring name, std::wstring fallback, bool length);

  // The stored text when it is valid, else the default.
  std::wstring Read() const;
  // The stored text, nullopt when none is stored.
  std::optional<std::wstring> Stored() const;
  // The stored text as a length (the default's when unreadable).
  double ReadLength() const;
  // E_INVALIDARG (nothing written) for a length that is no number or negative.
  HRESULT Write(std::wstring_view value) const;
  HRESULT WriteLength(double value) const;

  // The text box's lengths and border line style (see prefkeeper/preferences.h).
  static TextPref TextBox(std::wstring_view name);
  // The dimension texts: "UpperTolerance", "LowerTolerance", "ToleranceClass", "Prefix",
  // "Suffix", "Superfix", "Subfix" and the remembered entries "Prefix1".."Subfix4".
  static TextPref Dimension(std::wstring_view name);
  // The offset commands' step and last distance (set "Offset").
  static TextPref OffsetStep();
  static TextPref OffsetDistance();
  // Whether a dimension text of that name exists.
  static bool IsDimensionText(std::wstring_view name);
  // By the public name ("TextBoxLeftMargin", ...); nullopt when unknown.
  static std::optional<TextPref> Named(std::string_view name);

 private:
  bool Valid(std::wstring_view value) const;

  std::wstring set_;
  std::wstring name_;
  std::wstring fallback_;
  bool length_;
};

}  // namespace prefkeeper
