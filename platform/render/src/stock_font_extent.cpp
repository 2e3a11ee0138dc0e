// The window layer's text extents in its stock fonts come from the font set's metrics, so a
// width measured for a combo box matches what the same face lays out elsewhere. Installed
// when the library loads.
#include <cmath>
#include <string_view>

#include "render/text_measure.h"
#include "win/api.h"
#include "win/textapi.h"

namespace render {

namespace {

SIZE StockFontExtent(const win::StockFont& font, const wchar_t* text, int count) {
  const FontFace face{font.family, font.bold, false};
  const std::wstring_view run(text ? text : L"", text ? static_cast<size_t>(count) : 0);
  const double width = RunWidth(face, run, font.pixelSize);
  const double height = FaceMetrics(face, font.pixelSize).LineHeight();
  return SIZE{static_cast<LONG>(std::lround(width)), static_cast<LONG>(std::ceil(height))};
}

[[maybe_unused]] const bool kStockFontExtentInstalled = [] {
  win::SetTextExtentMeasurer(StockFontExtent);
  return true;
}();

}  // namespace

}  // namespace render
