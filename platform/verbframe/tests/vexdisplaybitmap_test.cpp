/*
 * Shows bitmaps in a view and checks them through three outlets: the list of shown bitmaps, the
 * JSON dump and the SVG. DisplayBitmaps takes parallel arrays with one entry per bitmap, and
 * several of the arrays may be null. What a list shows stays registered for the view until
 * ClearElements is called.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "commandfixture.h"
#include "verbframe/displaydump.h"
#include "verbframe/vexdisplaybitmap.h"
#include "win/api.h"

namespace verbframe_testing {
namespace {

class verbframe_DisplayBitmap : public CommandFixture {};

TEST_F(verbframe_DisplayBitmap, BitmapsShowAtTheirPointsUntilClearedAndTheDumpNamesThem) {
  HBITMAP mark = LoadBitmap(resources, L"MARK");
  ASSERT_NE(mark, nullptr);
  VexDisplayBitmap marks;
  // The same handle may appear twice; each entry is shown separately at its own point.
  const HBITMAP bitmaps[2]{mark, mark};
  const POINT points[2]{{10, 20}, {30, 40}};
  const int justifications[2]{5, 5};
  ASSERT_EQ(marks.DisplayBitmaps(view->Identity(), 1, bitmaps, points, 2, nullptr, nullptr, nullptr, justifications,
                                 nullptr, nullptr, nullptr),
            S_OK);
  auto shown = VexDisplayBitmap::ShownIn(view->Identity());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].name, L"MARK");
  EXPECT_EQ(shown[1].at.x, 30);
  EXPECT_EQ(shown[1].justification, 5);
  nlohmann::json display = verbframe::DisplayJson(view->Identity());
  ASSERT_EQ(display["bitmaps"].size(), 2u) << display.dump();
  EXPECT_EQ(display["bitmaps"][0]["name"], "MARK");
  EXPECT_EQ(display["bitmaps"][0]["y"], 20);

  marks.ClearElements(view->Identity(), 1);
  EXPECT_TRUE(VexDisplayBitmap::ShownIn(view->Identity()).empty());
  DeleteObject(mark);
}

TEST_F(verbframe_DisplayBitmap, TheSvgDrawsEachOpaquePixelAsAViewPixelAboutThePoint) {
  HBITMAP mark = LoadBitmap(resources, L"MARK");  // 2 x 2, all opaque black
  VexDisplayBitmap centred, cornered;
  const HBITMAP bitmaps[1]{mark};
  const POINT at[1]{{10, 20}};
  // With 5 the 2 x 2 mark is centred, so at (10, 20) it covers device pixels 9 to 10 across and 19
  // to 20 down. The other list passes no justifications, and its point (100, 100) becomes the
  // top-left pixel.
  const int justifications[1]{5};
  const COLORREF second[2]{2, RGB(255, 0, 0)};
  ASSERT_EQ(centred.DisplayBitmaps(view->Identity(), 1, bitmaps, at, 1, nullptr, nullptr, nullptr, justifications,
                                   nullptr, second, nullptr),
            S_OK);
  const POINT far[1]{{100, 100}};
  ASSERT_EQ(cornered.DisplayBitmaps(view->Identity(), 1, bitmaps, far, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr),
            S_OK);
  const std::string svg = VexDisplayBitmap::SvgOfShown(view->Identity(), kScale);
  size_t rects = 0;
  for (size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) ++rects;
  // Two marks of 2 x 2 opaque pixels give 2 * 4 = 8 squares.
  EXPECT_EQ(rects, 8u) << svg;
  // Looks for the exact text of one pixel's square, so attribute order and number format matter.
  // The device point maps to the pixel's upper edge in model space, and subtracting kScale, the
  // size of one pixel, gives the lower edge that the rectangle starts from.
  auto squareAt = [&](int x, int y, const char* fill) {
    double mx = 0, my = 0;
    view->Transform().DeviceToModel(x, y, &mx, &my);
    char text[160];
    std::snprintf(text, sizeof text, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\"", mx, my - kScale,
                  kScale, kScale, fill);
    return svg.find(text) != std::string::npos;
  };
  EXPECT_TRUE(squareAt(9, 19, "#ff0000")) << "centred, in the second colour: " << svg;
  EXPECT_TRUE(squareAt(10, 20, "#ff0000")) << svg;
  EXPECT_TRUE(squareAt(100, 100, "#000000")) << "its own colour, the point its top-left corner: " << svg;
  EXPECT_TRUE(squareAt(101, 101, "#000000")) << svg;
  EXPECT_NE(svg.find("data-name=\"MARK\""), std::string::npos);

  centred.ClearElements(view->Identity(), 1);
  cornered.ClearElements(view->Identity(), 1);
  EXPECT_EQ(VexDisplayBitmap::SvgOfShown(view->Identity(), kScale), "");
  DeleteObject(mark);
}

TEST_F(verbframe_DisplayBitmap, ADeletedBitmapIsReportedAndShownNot) {
  HBITMAP kept = LoadBitmap(resources, L"MARK");
  // Both are loaded before either is deleted, so the dead handle cannot equal the live one.
  HBITMAP deleted = LoadBitmap(resources, L"MARK");
  ASSERT_TRUE(DeleteObject(deleted));
  // Counted beforehand so that only the error reported by this call is measured.
  const size_t errors = win::Host::Current().Events().OfType("error").size();
  VexDisplayBitmap marks;
  const HBITMAP bitmaps[2]{deleted, kept};
  const POINT points[2]{{1, 1}, {2, 2}};
  EXPECT_EQ(marks.DisplayBitmaps(view->Identity(), 1, bitmaps, points, 2, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
            static_cast<HRESULT>(0x80070006L));
  EXPECT_EQ(win::Host::Current().Events().OfType("error").size(), errors + 1);
  ASSERT_EQ(VexDisplayBitmap::ShownIn(view->Identity()).size(), 1u) << "only the bitmap that exists";
  DeleteObject(kept);
}

}  // namespace
}  // namespace verbframe_testing
