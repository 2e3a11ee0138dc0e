#include <gtest/gtest.h>

#include "fixture.h"
#include "win/gdi.h"
#include "win/host.h"
#include "win/timeb.h"

namespace {

class WinGdiDraw : public wintest::SessionTest {
 protected:
  static win::GdiShape Line(int rop, win::GdiPen pen, LONG x1, LONG y1, LONG x2, LONG y2, const char* brush = "white") {
    return win::GdiShape{"line", rop, pen, brush, x1, y1, x2, y2};
  }
};

const win::GdiPen kBlack{PS_SOLID, 0, 0};

TEST_F(WinGdiDraw, ShapesAreRecordedPerWindowInOrderWithTheirPenBrushAndRop) {
  HWND first = Recorder();
  HWND second = Recorder();
  HDC dc = GetDC(first);
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN) << "a device context starts copying";
  HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  HPEN grey = CreatePen(PS_SOLID, 0, 0xC8C8C8);
  ASSERT_NE(dotted, nullptr);
  HGDIOBJ oldPen = SelectObject(dc, grey);
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(Rectangle(dc, 10, 20, 90, 60));
  SelectObject(dc, dotted);
  EXPECT_TRUE(Rectangle(dc, 30, 20, 70, 60));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SetROP2(dc, R2_COPYPEN);
  EXPECT_TRUE(MoveToEx(dc, 1, 2, nullptr));
  EXPECT_TRUE(LineTo(dc, 3, 4));
  EXPECT_TRUE(LineTo(dc, 5, 6)) << "from the current position on";
  ReleaseDC(first, dc);
  const std::vector<win::GdiShape> expected = {
      {"rectangle", R2_XORPEN, {PS_SOLID, 0, 0xC8C8C8}, "null", 10, 20, 90, 60},
      {"rectangle", R2_XORPEN, {PS_DOT, 0, 0}, "null", 30, 20, 70, 60},
      Line(R2_COPYPEN, kBlack, 1, 2, 3, 4),
      Line(R2_COPYPEN, kBlack, 3, 4, 5, 6),
  };
  EXPECT_EQ(win::GdiShapes(first), expected);
  EXPECT_TRUE(win::GdiShapes(second).empty()) << "per window";
  EXPECT_TRUE(DeleteObject(dotted));
  EXPECT_FALSE(DeleteObject(dotted));
  DeleteObject(grey);
  InvalidateRect(first, nullptr, FALSE);
  EXPECT_TRUE(win::GdiShapes(first).empty()) << "a redraw paints over them";
}

TEST_F(WinGdiDraw, AnXorShapeDrawnTwiceCancelsAndACopiedOneStays) {
  HWND window = Recorder();
  HDC dc = GetDC(window);
  SetROP2(dc, R2_NOT);
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 10, 10);
    if (pass == 0) {
      MoveToEx(dc, 5, 5, nullptr);
      LineTo(dc, 8, 8);
    }
  }
  EXPECT_EQ(win::GdiShapes(window), std::vector<win::GdiShape>{Line(R2_NOT, kBlack, 5, 5, 8, 8)})
      << "the line drawn twice is gone, the other stays";
  SetROP2(dc, R2_COPYPEN);
  Rectangle(dc, 0, 0, 4, 4);
  Rectangle(dc, 0, 0, 4, 4);
  EXPECT_EQ(win::GdiShapes(window).size(), 3u);
  EXPECT_EQ(SetROP2(dc, 0), 0) << "no such operation";
  EXPECT_EQ(SetROP2(nullptr, R2_NOT), 0);
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  ReleaseDC(window, dc);
  EXPECT_EQ(win::RopName(R2_XORPEN), "xorpen");
}

TEST_F(WinGdiDraw, FtimeReadsTheVirtualClock) {
  _timeb start{};
  _ftime(&start);
  win::Host::Current().Advance(1250);
  _timeb later{};
  _ftime(&later);
  const double elapsed = (later.time + later.millitm * 0.001) - (start.time + start.millitm * 0.001);
  EXPECT_DOUBLE_EQ(elapsed, 1.25);
  EXPECT_EQ(later.timezone, 0);
}

TEST_F(WinGdiDraw, FilledShapesArcsTextAndBitmapsAreRecordedAsDrawn) {
  HWND window = Recorder();
  HDC dc = GetDC(window);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT box{0, 0, 10, 10};
  EXPECT_EQ(FillRect(dc, &box, red), 1);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(Ellipse(dc, 1, 2, 11, 12));
  EXPECT_TRUE(Arc(dc, 0, 0, 20, 20, 20, 10, 10, 0));
  HFONT font = CreateFont(14, 5, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
  ASSERT_NE(SelectObject(dc, font), nullptr) << "a made font selects";
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 255));
  EXPECT_TRUE(TextOut(dc, 3, 4, L"X : -2.5", 8));
  const auto shapes = win::GdiShapes(window);
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[0].kind, "fill");
  EXPECT_EQ(shapes[0].brush, "#ff0000");
  EXPECT_EQ(shapes[1].kind, "ellipse");
  EXPECT_EQ(shapes[1].brush, "null");
  EXPECT_EQ(shapes[2].kind, "arc");
  EXPECT_EQ((std::vector<LONG>{shapes[2].x3, shapes[2].y3, shapes[2].x4, shapes[2].y4}), (std::vector<LONG>{20, 10, 10, 0}));
  EXPECT_EQ(shapes[3].kind, "text");
  EXPECT_EQ(shapes[3].text, "X : -2.5");
  EXPECT_EQ(shapes[3].pen.colour, RGB(0, 0, 255));
  EXPECT_EQ(shapes[3].brush, "null") << "a transparent background";
  EXPECT_GT(shapes[3].x2, shapes[3].x1) << "its box as measured";
  EXPECT_EQ(win::StockFontOf(font)->pixelSize, 14.0);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(win::StockFontOf(font), nullptr);
  EXPECT_TRUE(DeleteObject(red));
  ReleaseDC(window, dc);
}

}  // namespace
