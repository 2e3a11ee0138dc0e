// The one-paragraph descriptions of text style values that the style sheets show.
#include <cstdio>
#include <string>

#include "library_style.h"

namespace style {

namespace {

// How a length is shown: the factor from metres to the unit, and the label put after the number.
struct ShownUnit {
  double perMetre;
  const wchar_t* name;
};

// Codes other than 61 and 62 fall back to inches, about 39.37 to the metre.
ShownUnit UnitOfCode(LONG unitCode) {
  if (unitCode == 61) return {1000.0, L"mm"};
  if (unitCode == 62) return {100.0, L"cm"};
  return {1.0 / 0.0254, L"in"};
}

// Precision is held to 0 to 10 decimals. For example, 0.0035 with unit code 61 and precision 1
// gives "3.5 mm".
std::wstring Length(double metres, LONG unitCode, LONG precision) {
  const ShownUnit unit = UnitOfCode(unitCode);
  wchar_t text[64];
  std::swprintf(text, 64, L"%.*f %ls", static_cast<int>(precision < 0 ? 0 : precision > 10 ? 10 : precision),
                metres * unit.perMetre, unit.name);
  return text;
}

}  // namespace

// The default values with unit code 61 and precision 1 give "DejaVu Sans 3.5 mm, colour #000000,
// sized on paper. ", with a space after the full stop.
std::wstring DescribeCharacters(const VexTextCharData& data, LONG unitCode, LONG precision) {
  std::wstring text = std::wstring(data.fontName) + L" " + Length(data.size, unitCode, precision);
  if (data.flags & kVexTextBold) text += L", bold";
  if (data.flags & kVexTextItalic) text += L", italic";
  if (data.flags & kVexTextUnderline) text += L", underlined";
  // The value 0xFFFFFFFF leaves the colour out of the text.
  if (data.color != 0xFFFFFFFF) {
    wchar_t colour[16];
    // A COLORREF has red in its lowest byte, so 0x000000FF is written as #FF0000.
    std::swprintf(colour, 16, L"#%02X%02X%02X", static_cast<unsigned>(data.color & 0xFF),
                  static_cast<unsigned>((data.color >> 8) & 0xFF), static_cast<unsigned>((data.color >> 16) & 0xFF));
    text += std::wstring(L", colour ") + colour;
  }
  text += data.sizeUnit == kVexTextModelUnits ? L", sized in model units" : L", sized on paper";
  return text + L". ";
}

std::wstring DescribeParagraph(const VexTextParaData& data, LONG unitCode, LONG precision) {
  static constexpr const wchar_t* kAlignments[] = {L"Left aligned", L"Centred", L"Right aligned"};
  // A justification outside 0 to 2 is described as left aligned, which also keeps the index inside
  // the array.
  const LONG alignment = data.justification >= 0 && data.justification <= 2 ? data.justification : 0;
  wchar_t spacing[32];
  std::swprintf(spacing, 32, L"%.2f", data.lineSpacing);
  return std::wstring(kAlignments[alignment]) + L", " + Length(data.spaceBefore, unitCode, precision) + L" before and " +
         Length(data.spaceAfter, unitCode, precision) + L" after paragraphs, line spacing " + spacing + L".";
}

}  // namespace style
