/*
 * Checks that GetTextExtentPoint32 on a stock font agrees with the render library's own measuring
 * of the same face and pixel size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/text_measure.h"
#include "win/host.h"
#include "win/textapi.h"
#include "win/windows.h"

namespace {

TEST(render_StockFontExtent, TheWindowLayerMeasuresItsStockFontsInTheFontSet) {
  win::Host::Reset({});
  HDC dc = GetDC(nullptr);
  SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  const win::StockFont& font = *win::StockFontOf(GetStockObject(ANSI_VAR_FONT));
  for (const wchar_t* text : {L"Normal", L"Heading 1", L"WWW", L"iii"}) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, text, static_cast<int>(wcslen(text)), &size));
    const render::FontFace face{font.family, font.bold, false};
    // Widths round to the nearest pixel but heights round up: 20.3 by 11.3 would give 20 by 12.
    EXPECT_EQ(size.cx, std::lround(render::RunWidth(face, text, font.pixelSize))) << "text " << text;
    EXPECT_EQ(size.cy, std::ceil(render::FaceMetrics(face, font.pixelSize).LineHeight()));
  }
  ReleaseDC(nullptr, dc);
}

}  // namespace
