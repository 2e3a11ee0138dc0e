/*
 * Checks drawing through device contexts by what the host keeps of it. Drawing on a window's
 * context adds shapes to that window's list, which GdiShapes returns in order with the pen, brush
 * and raster operation in force; drawing on a memory context changes the pixels of its selected
 * bitmap until a BitBlt copies them to the window. GetPixel reads both kinds. Objects selected
 * into a context shape each later call, so the order of selecting, drawing, restoring and deleting
 * matters. A spin control and the clock of _ftime are tested here too.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "fixture.h"
#include "win/gdi.h"
#include "win/host.h"
#include "win/timeb.h"

namespace {

class WinGdiDraw : public wintest::SessionTest {
 protected:
  // Builds an expected line. The brush is part of each shape even where a line does not use it,
  // and "white" is what a context holds until another is selected.
  static win::GdiShape Line(int rop, win::GdiPen pen, LONG x1, LONG y1, LONG x2, LONG y2, const char* brush = "white") {
    return win::GdiShape{.kind = "line", .rop = rop, .pen = pen, .brush = brush, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
  }
};

// Solid, width 0, black: the pen a context starts with.
const win::GdiPen kBlack{PS_SOLID, 0, 0};

TEST_F(WinGdiDraw, ShapesAreRecordedPerWindowInOrderWithTheirPenBrushAndRop) {
  HWND first = Recorder();
  HWND second = Recorder();
  HDC dc = GetDC(first);
  // SetROP2 answers the mode that was set before.
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN) << "a device context starts copying";
  HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  HPEN grey = CreatePen(PS_SOLID, 0, 0xC8C8C8);
  ASSERT_NE(dotted, nullptr);
  // SelectObject answers the object it replaces, which is kept so that it can be put back.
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
  // The two rectangles carry the raster operation and hollow brush in force when they were drawn;
  // the lines show the restored defaults. The second line starts at 3, 4, where the first one
  // ended.
  const std::vector<win::GdiShape> expected = {
      {.kind = "rectangle", .rop = R2_XORPEN, .pen = {PS_SOLID, 0, 0xC8C8C8}, .brush = "null", .x1 = 10, .y1 = 20, .x2 = 90, .y2 = 60},
      {.kind = "rectangle", .rop = R2_XORPEN, .pen = {PS_DOT, 0, 0}, .brush = "null", .x1 = 30, .y1 = 20, .x2 = 70, .y2 = 60},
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
  // The first pass draws the long line and then the short one. The second repeats just the long
  // line, which inverts the same pixels back.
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
  // The short line that was left and two copied rectangles: equal shapes do not cancel when
  // copying.
  EXPECT_EQ(win::GdiShapes(window).size(), 3u);
  EXPECT_EQ(SetROP2(dc, 0), 0) << "no such operation";
  EXPECT_EQ(SetROP2(nullptr, R2_NOT), 0);
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  ReleaseDC(window, dc);
  EXPECT_EQ(win::RopName(R2_XORPEN), "xorpen");
}

TEST_F(WinGdiDraw, AMemoryContextDrawsPixelsThatABitBltShowsOnTheWindow) {
  HWND window = Recorder();
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 3);
  ASSERT_NE(bitmap, nullptr);
  // The context's own bitmap is kept so that it can be selected again before the new one is
  // deleted.
  HGDIOBJ first = SelectObject(memory, bitmap);
  EXPECT_NE(first, nullptr) << "a memory context starts with a bitmap of its own";
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(memory, red);
  // In 4 by 3 pixels the pen's frame takes the whole border, which leaves 1, 1 and 2, 1 for the
  // brush. That is why two red pixels are counted below.
  ASSERT_TRUE(Rectangle(memory, 0, 0, 4, 3));
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0)) << "the pen's frame";
  EXPECT_EQ(GetPixel(memory, 1, 1), RGB(255, 0, 0)) << "the brush inside";
  // Columns run from 0 to 3, so 4 is already outside.
  EXPECT_EQ(GetPixel(memory, 4, 0), CLR_INVALID);
  EXPECT_TRUE(win::GdiShapes(window).empty()) << "nothing shows until copied";
  ASSERT_TRUE(BitBlt(screen, 5, 6, 4, 3, memory, 0, 0, SRCCOPY));
  ASSERT_EQ(win::GdiShapes(window).size(), 1u);
  const win::GdiShape copied = win::GdiShapes(window)[0];
  EXPECT_EQ(copied.kind, "bitmap");
  // The far corner is the start plus the size: 5 + 4 and 6 + 3.
  EXPECT_EQ((std::vector<LONG>{copied.x1, copied.y1, copied.x2, copied.y2}), (std::vector<LONG>{5, 6, 9, 9}));
  EXPECT_EQ(std::count(copied.pixels.begin(), copied.pixels.end(), RGB(255, 0, 0)), 2);
  // Window pixel 6, 7 is source pixel 1, 1 moved by 5, 6.
  EXPECT_EQ(GetPixel(screen, 6, 7), RGB(255, 0, 0)) << "the window shows what was copied";
  EXPECT_EQ(GetPixel(screen, 50, 40), GetSysColor(COLOR_BTNFACE)) << "elsewhere its face";
  ASSERT_TRUE(BitBlt(screen, 5, 6, 4, 3, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(win::GdiShapes(window).size(), 1u) << "a bitmap hides the one it covers";
  // Takes the bitmap out of the context before it is deleted.
  SelectObject(memory, first);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_FALSE(DeleteDC(screen)) << "a window's context is released, not deleted";
  ReleaseDC(window, screen);
}

TEST_F(WinGdiDraw, AnAndCopyCombinesTheBitmapWithWhatTheTargetShows) {
  HWND window = Recorder();
  HDC screen = GetDC(window);
  HBRUSH teal = CreateSolidBrush(RGB(0x10, 0xF0, 0xC0));
  RECT area{0, 0, 20, 20};
  ASSERT_EQ(FillRect(screen, &area, teal), 1);
  EXPECT_EQ(GetPixel(screen, 3, 3), RGB(0x10, 0xF0, 0xC0)) << "the window shows its fill";
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
  HGDIOBJ first = SelectObject(memory, bitmap);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  RECT left{0, 0, 1, 1};
  // Fills the left pixel only; the right one keeps the black of a new bitmap.
  ASSERT_EQ(FillRect(memory, &left, white), 1);
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 255, 255)) << "a fill paints a memory context's pixels";
  EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0, 0, 0));
  // The two pixels land on 4, 5 and 5, 5 and are combined bit by bit with the teal there: FF
  // leaves each colour part as it is, 00 clears it.
  ASSERT_TRUE(BitBlt(screen, 4, 5, 2, 1, memory, 0, 0, SRCAND));
  EXPECT_EQ(GetPixel(screen, 4, 5), RGB(0x10, 0xF0, 0xC0)) << "white keeps what was there";
  EXPECT_EQ(GetPixel(screen, 5, 5), RGB(0, 0, 0)) << "black covers it";
  EXPECT_EQ(win::GdiShapes(window).back().kind, "bitmap");
  EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 1, memory, 0, 0, 0x00EE0086)) << "other raster operations are refused";
  SelectObject(memory, first);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_TRUE(DeleteObject(teal));
  ReleaseDC(window, screen);
}

// Copying a one-bit bitmap to a colour context turns set bits into the background colour and clear
// bits into the text colour, so two unusual colours reveal which bits the mask holds.
TEST_F(WinGdiDraw, ACursorMaskCopiedIntoColourTakesTheTargetsColours) {
  HWND window = Recorder();
  HDC screen = GetDC(window);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(LoadCursor(nullptr, IDC_ARROW), &info));
  ASSERT_NE(info.hbmMask, nullptr);
  EXPECT_EQ(info.hbmColor, nullptr) << "monochrome";
  BITMAP size{};
  ASSERT_EQ(GetObject(info.hbmMask, sizeof size, &size), static_cast<int>(sizeof size));
  EXPECT_EQ(size.bmBitsPixel, 1);
  EXPECT_EQ(size.bmHeight, 2 * size.bmWidth) << "the AND mask over the XOR mask";
  HDC mask = CreateCompatibleDC(screen);
  SelectObject(mask, info.hbmMask);
  SetBkColor(screen, RGB(1, 2, 3));
  SetTextColor(screen, RGB(9, 9, 9));
  ASSERT_TRUE(BitBlt(screen, 0, 0, size.bmWidth, 1, mask, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(screen, 0, 0), RGB(1, 2, 3)) << "a system cursor has no pixels: its mask keeps the screen";
  // Starting at half the height skips the AND mask and reads the first row of the XOR mask.
  ASSERT_TRUE(BitBlt(screen, 0, 0, size.bmWidth, 1, mask, 0, size.bmHeight / 2, SRCCOPY));
  EXPECT_EQ(GetPixel(screen, 0, 0), RGB(9, 9, 9)) << "and its XOR half is clear";
  // The mask is still selected into this context, so the context goes first.
  DeleteDC(mask);
  // GetIconInfo hands out a bitmap that the caller has to delete.
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_FALSE(GetIconInfo(static_cast<HICON>(nullptr), &info));
  ReleaseDC(window, screen);
}

TEST_F(WinGdiDraw, ASpinControlKeepsItsPositionInItsRange) {
  HWND parent = Recorder();
  HWND spin = Control(L"msctls_updown32", parent, 7, 0);
  ASSERT_NE(spin, nullptr);
  // The upper end is in the low word and the lower end in the high word, so the range is 3 to 12.
  SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(12, 3));
  EXPECT_EQ(SendMessage(spin, UDM_GETRANGE, 0, 0), MAKELONG(12, 3));
  SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(7, 0));
  EXPECT_EQ(LOWORD(SendMessage(spin, UDM_GETPOS, 0, 0)), 7);
  SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(40, 0));
  EXPECT_EQ(LOWORD(SendMessage(spin, UDM_GETPOS, 0, 0)), 12) << "held to its range";
}

TEST_F(WinGdiDraw, FtimeReadsTheVirtualClock) {
  _timeb start{};
  _ftime(&start);
  win::Host::Current().Advance(1250);
  _timeb later{};
  _ftime(&later);
  // Joins whole seconds and milliseconds before subtracting, so that a carry into the next second
  // does no harm: from 5.900 to 7.150 is still 1.25.
  const double elapsed = (later.time + later.millitm * 0.001) - (start.time + start.millitm * 0.001);
  EXPECT_DOUBLE_EQ(elapsed, 1.25);
  EXPECT_EQ(later.timezone, 0);
}

// Draws one shape of each kind and then checks how each was recorded. Selecting objects and
// setting colours add no shapes of their own, so four calls give four entries.
TEST_F(WinGdiDraw, FilledShapesArcsTextAndBitmapsAreRecordedAsDrawn) {
  HWND window = Recorder();
  HDC dc = GetDC(window);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT box{0, 0, 10, 10};
  EXPECT_EQ(FillRect(dc, &box, red), 1);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(Ellipse(dc, 1, 2, 11, 12));
  // The first four numbers are the bounding box. The last four are the points that set where the
  // arc starts and ends, recorded as x3, y3 and x4, y4.
  EXPECT_TRUE(Arc(dc, 0, 0, 20, 20, 20, 10, 10, 0));
  HFONT font = CreateFont(14, 5, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
  ASSERT_NE(SelectObject(dc, font), nullptr) << "a made font selects";
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 255));
  // The count is given by hand: "X : -2.5" has eight characters.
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
  // For text the pen's colour field holds the text colour.
  EXPECT_EQ(shapes[3].pen.colour, RGB(0, 0, 255));
  EXPECT_EQ(shapes[3].brush, "null") << "a transparent background";
  EXPECT_GT(shapes[3].x2, shapes[3].x1) << "its box as measured";
  EXPECT_EQ(win::StockFontOf(font)->pixelSize, 14.0);
  EXPECT_TRUE(DeleteObject(font));
  // The font is looked up by its handle, which stands for nothing once deleted.
  EXPECT_EQ(win::StockFontOf(font), nullptr);
  EXPECT_TRUE(DeleteObject(red));
  ReleaseDC(window, dc);
}

}  // namespace
