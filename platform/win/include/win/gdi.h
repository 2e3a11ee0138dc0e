// Drawing on a window's device context: pens, stock pens and brushes, the raster operation,
// lines and rectangles. Nothing is rasterised; each shape drawn is recorded, in order, on a
// list of its window (with the pen, brush and raster operation it was drawn with), which a
// redraw of the window (InvalidateRect) empties. A shape drawn with R2_NOT or R2_XORPEN over
// the same shape drawn so before removes both, as XOR drawing does on a screen.
//
//   HDC dc = GetDC(window);
//   int oldRop = SetROP2(dc, R2_NOT);
//   HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
//   MoveToEx(dc, 10, 10, nullptr); LineTo(dc, 50, 20);
//   SelectObject(dc, oldPen); SetROP2(dc, oldRop); ReleaseDC(window, dc);
//   win::GdiShapes(window);   // the line, until drawn again or the window is redrawn
#pragma once

#include <string>
#include <vector>

#include "win/textapi.h"
#include "win/types.h"


constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
// Stock objects of GetStockObject beside its fonts: the white and null brushes and the three
// pens. A device context starts with the black pen and the white brush.
constexpr int WHITE_BRUSH = 0;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

// A pen of its own, freed with DeleteObject.
HPEN CreatePen(int style, int width, COLORREF colour);
// The previous raster operation; 0 for a handle that is no device context or an
// operation outside 1..16.
int SetROP2(HDC dc, int rop);
int GetROP2(HDC dc);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// A line from the current position to (x, y), which becomes the current position.
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// The window's area (or rect) needs no repaint: what it shows now stays.
BOOL ValidateRect(HWND hwnd, const RECT* rect);

// Filled shapes, arcs, text and bitmaps, recorded as the lines and rectangles are: an
// ellipse in its box; an arc of the ellipse in the box, counter-clockwise from the ray
// towards (xStart, yStart) to the ray towards (xEnd, yEnd) (kept as x3, y3, x4, y4); a
// rectangle filled with a brush (kind "fill", no pen); text at (x, y) (kind "text", its box
// as measured, the text colour as the pen's, the background colour as the brush's, "null"
// when transparent); a bitmap of a resource library copied from a memory context (kind
// "bitmap", its box, the bitmap's name as text).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCAND = 0x008800C6;
// A solid brush of its own, freed with DeleteObject; its name is the colour, "#rrggbb".
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count);
// A memory context: drawing into it is not recorded; a bitmap selected into it is copied
// to a window's context with BitBlt. DeleteDC frees it.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop);
// The text metrics of the selected font: its height and external leading, in pixels.
struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
};
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

namespace win {

struct GdiPen {
  int style = PS_SOLID;
  int width = 0;
  COLORREF colour = 0;
  bool operator==(const GdiPen&) const = default;
};

// A shape drawn: kind "line" (from x1, y1 to x2, y2) or "rectangle" (left, top, right,
// bottom), its raster operation, pen and brush ("null" or "white").
struct GdiShape {
  std::string kind;
  int rop = R2_COPYPEN;
  GdiPen pen;
  std::string brush;
  LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  LONG x3 = 0, y3 = 0, x4 = 0, y4 = 0;  // an arc's start and end rays
  std::string text;                      // text (UTF-8) or a bitmap's name
  bool operator==(const GdiShape&) const = default;
};

// What the window shows drawn since its last redraw, in drawing order.
std::vector<GdiShape> GdiShapes(HWND window);
// The raster operation's name as the dump writes it ("not", "xorpen", "copypen", ...).
std::string RopName(int rop);

}  // namespace win
