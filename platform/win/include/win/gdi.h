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
//
// Memory device contexts (CreateCompatibleDC) draw into the bitmap selected into them, pixel by
// pixel: rectangles, lines, filled rectangles and BitBlt copies (ellipses, arcs and text leave
// their pixels as they are). BitBlt onto a window is recorded as a shape "bitmap" holding the
// pixels as the window shows them after the copy, which hides the bitmaps copied before that
// it covers. A bitmap of one bit a pixel (the mask of GetIconInfo) copied into colour takes
// the target's background colour for set bits and its text colour for clear ones.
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

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// System colours: the window's background and text, and the face of dialogs and buttons.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;

struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // monochrome: the AND mask over the XOR mask, twice the cursor's height
  HBITMAP hbmColor;  // null for a monochrome cursor
};

// White window, black text, a light grey face, mid grey for disabled text; 0 for other indices.
DWORD GetSysColor(int index);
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
// Device capabilities: the pixels per inch (the screen's 96 unless the session sets them, a
// printer's 600) and, for a printer's context, its paper in pixels; 0 for other indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
int GetDeviceCaps(HDC dc, int index);
// A device context for the default printer (the device named as the session's printer; the
// driver and port are not looked at); null for any other device. Freed with DeleteDC.
HDC CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const void* mode);
// The user's profile: section "windows", key "device" is "PRINTER,winspool,Ne00:" when the
// session has a printer; every other value is the default. Characters copied, without the null.
DWORD GetProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size);
// Whether the window is minimised (ShowWindow with SW_MINIMIZE or SW_SHOWMINIMIZED until
// it is shown again otherwise).
BOOL IsIconic(HWND hwnd);

// The window's area (or rect) needs no repaint: what it shows now stays.
BOOL ValidateRect(HWND hwnd, const RECT* rect);

// Filled shapes, arcs and text, recorded as the lines and rectangles are: an ellipse in its
// box; an arc of the ellipse in the box, counter-clockwise from the ray towards (xStart,
// yStart) to the ray towards (xEnd, yEnd) (kept as x3, y3, x4, y4); a rectangle filled with
// a brush (kind "fill", no pen); text at (x, y) (kind "text", its box as measured, the text
// colour as the pen's, the background colour as the brush's, "null" when transparent).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCAND = 0x008800C6;
// A brush of one colour, freed with DeleteObject.
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A memory device context (DeleteDC frees it, and a printer context), and a bitmap (of the
// given size, black) to select into one.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy);
// The previous colour; CLR_INVALID for a handle that is no device context.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
// The previous mode; 0 for a bad handle or a mode neither TRANSPARENT nor OPAQUE.
int SetBkMode(HDC dc, int mode);
BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count);
// A memory device context (freed with DeleteDC), and a bitmap (of the given size, black) to
// select into one.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy);
// Copies the bitmap of a memory context onto a memory context or a window: SRCCOPY puts its
// pixels, SRCAND combines them with what the target shows. On a window the shape "bitmap"
// keeps the bitmap's name (a resource's) as its text.
BOOL BitBlt(HDC target, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, DWORD rop);
// A memory context's pixel; a window's pixel as the last bitmap copied or rectangle filled
// over it shows it, else the face colour. CLR_INVALID outside the bitmap or for a bad handle.
COLORREF GetPixel(HDC dc, int x, int y);
// A cursor's hot spot and its masks (monochrome: no colour bitmap); the caller deletes the
// bitmaps. System cursors have no pixels: their mask is all set (transparent).
BOOL GetIconInfo(HICON icon, ICONINFO* info);
inline BOOL GetIconInfo(HCURSOR cursor, ICONINFO* info) { return GetIconInfo(reinterpret_cast<HICON>(cursor), info); }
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

// A shape drawn: kind "line" (from x1, y1 to x2, y2), "rectangle", "fill", "ellipse",
// "text" or "bitmap" (left, top, right, bottom), "arc" (its box and rays), its raster
// operation, pen and brush ("null", "white" or "#rrggbb"); its text (UTF-8) or a bitmap's
// name, a bitmap's pixels (COLORREF, row by row), and the weight of the font text was drawn
// in.
struct GdiShape {
  std::string kind;
  int rop = R2_COPYPEN;
  GdiPen pen;
  std::string brush;
  LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  LONG x3 = 0, y3 = 0, x4 = 0, y4 = 0;  // an arc's start and end rays
  std::string text{};
  std::vector<COLORREF> pixels{};
  LONG weight = 0;
  bool operator==(const GdiShape&) const = default;
};

// What the window shows drawn since its last redraw, in drawing order.
std::vector<GdiShape> GdiShapes(HWND window);
// The raster operation's name as the dump writes it ("not", "xorpen", "copypen", ...).
std::string RopName(int rop);

}  // namespace win
