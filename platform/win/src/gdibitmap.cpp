// Bitmaps, memory device contexts, solid brushes, colours and the masks of cursors.
#include "gdibitmap.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "lasterror.h"
#include "state.h"
#include "text.h"
#include "win/gdi.h"

namespace win::detail {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
// A monochrome pixel is opaque white when set and opaque black when clear, so as a device colour
// it reads 0xFFFFFF or 0.
constexpr std::uint32_t kSetBit = 0xFFFFFFFF;
constexpr std::uint32_t kClearBit = 0xFF000000;
constexpr COLORREF kFaceColour = 0xF0F0F0;

// Images keep 0xAARRGGBB; device colours are COLORREF (0x00BBGGRR).
std::uint32_t ToPixel(COLORREF colour) {
  // Red and blue change places: COLORREF 0x00332211 has red 0x11 in its low byte and becomes pixel
  // 0xFF112233.
  return kOpaque | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}
COLORREF ToColour(std::uint32_t pixel) {
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

// Null for a window's context as well as for a memory context without a bitmap; the paint
// functions turn that null into their false result.
resfile::Image* BitmapOf(const DeviceContext& context) {
  return context.memory && context.bitmap ? Session().gdi.FindBitmap(context.bitmap) : nullptr;
}

// The index of a pixel of the image; none outside it (or beyond pixels it does not hold).
std::optional<size_t> IndexIn(const resfile::Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
  // Pixels lie row by row: in an image 4 wide, the point (2, 1) has index 1 * 4 + 2 = 6. The sum
  // is done in size_t so that large images do not overflow int.
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x);
  return index < image.pixels.size() ? std::optional<size_t>(index) : std::nullopt;
}

// Points outside the image are dropped, which is all the clipping that lines, outlines and copies
// get.
void Put(resfile::Image& image, int x, int y, COLORREF colour) {
  if (auto index = IndexIn(image, x, y)) image.pixels[*index] = ToPixel(colour);
}

// The colour a source pixel lands in: a mask's bits take the target's colours.
COLORREF Converted(const resfile::Image& source, std::uint32_t pixel, const DeviceContext& target) {
  if (source.kind != "mask") return ToColour(pixel);
  // A set bit takes the target's background colour and a clear bit its text colour, so SetBkColor
  // and SetTextColor on the target change how a mask is copied.
  return pixel == kSetBit ? target.backColour : target.textColour;
}

// The result holds cx * cy colours, row by row, whatever the source's size. Neither cx nor cy may
// be negative, since both are cast to size_t; BitBlt checks that first.
std::vector<COLORREF> CopiedPixels(const resfile::Image& source, int x, int y, int cx, int cy,
                                   const DeviceContext& target) {
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<size_t>(cx) * static_cast<size_t>(cy));
  for (int row = y; row < y + cy; ++row)
    for (int column = x; column < x + cx; ++column) {
      const auto index = IndexIn(source, column, row);
      // A point outside the source counts as a clear bit: black from a colour image, the target's
      // text colour from a mask.
      pixels.push_back(Converted(source, index ? source.pixels[*index] : kClearBit, target));
    }
  return pixels;
}

// The window's picture at a point: the last bitmap copied or rectangle filled over it.
COLORREF WindowPixel(const std::vector<GdiShape>& shapes, int x, int y) {
  // Newest first, since later shapes lie on top. Right and bottom edges are exclusive, and lines,
  // text and outlines are passed over.
  for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
    if (x < shape->x1 || y < shape->y1 || x >= shape->x2 || y >= shape->y2) continue;
    COLORREF fill = 0;
    // A fill with the null brush has no colour to name, so the search goes on to the shapes
    // beneath it.
    if (shape->kind == "fill" && GdiRecord::NamedColour(shape->brush, &fill)) return fill;
    if (shape->kind == "bitmap" && !shape->pixels.empty())
      return shape->pixels[static_cast<size_t>(y - shape->y1) * static_cast<size_t>(shape->x2 - shape->x1) +
                           static_cast<size_t>(x - shape->x1)];
  }
  return kFaceColour;
}

// What the target shows at a point: its bitmap's pixel, or its window's.
COLORREF TargetPixel(const DeviceContext& target, const std::vector<GdiShape>& shapes, int x, int y) {
  if (!target.memory) return WindowPixel(shapes, x, y);
  const resfile::Image* image = BitmapOf(target);
  const auto index = image ? IndexIn(*image, x, y) : std::nullopt;
  // A default context stands in for the target here, so the bits of a mask read in the default
  // colours and not in those set on the target.
  return index ? Converted(*image, image->pixels[*index], DeviceContext{}) : 0;
}

// SRCAND: each copied pixel combined with what the target shows under it.
void AndWithTarget(std::vector<COLORREF>& pixels, const DeviceContext& target, int x, int y, int cx) {
  // The shapes are fetched once for the whole copy, as Shapes returns a copy of the list on each
  // call.
  const std::vector<GdiShape> shapes = target.memory ? std::vector<GdiShape>{} : Session().drawn.Shapes(target.window);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Undoes the row by row order of CopiedPixels: with cx = 4, pixel 6 is column 2 of row 1. With
    // cx = 0 there are no pixels, so nothing is divided by zero.
    const int column = static_cast<int>(i % static_cast<size_t>(cx)), row = static_cast<int>(i / static_cast<size_t>(cx));
    // White in the source (0xFFFFFF) leaves the target's colour as it is, black (0) makes it
    // black.
    pixels[i] &= TargetPixel(target, shapes, x + column, y + row);
  }
}

// A cursor's AND mask over its XOR mask: transparent pixels keep the screen (AND set, XOR
// clear); opaque ones replace it (AND clear), white ones through a set XOR bit.
resfile::Image CursorMask(const resfile::Image& cursor) {
  resfile::Image mask;
  mask.width = cursor.width;
  mask.height = 2 * cursor.height;
  mask.pixels.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), kSetBit);
  // Both masks share one image, AND in the upper half and XOR in the lower. For a 32 by 32 cursor
  // the mask is 32 by 64 and half is 1024, so bit i of the AND mask belongs with bit 1024 + i.
  const size_t half = static_cast<size_t>(cursor.width) * static_cast<size_t>(cursor.height);
  std::fill(mask.pixels.begin() + static_cast<std::ptrdiff_t>(half), mask.pixels.end(), kClearBit);
  for (size_t i = 0; i < cursor.pixels.size() && i < half; ++i) {
    const std::uint32_t pixel = cursor.pixels[i];
    // Only alpha 0 is transparent; a pixel that is partly see-through counts as opaque. Skipped
    // pixels keep the values filled in above, AND set and XOR clear.
    if ((pixel >> 24) == 0) continue;
    mask.pixels[i] = kClearBit;
    const int brightness = static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
    // An average of 128 per channel is enough for white: grey (128, 128, 128) adds up to 384 and
    // is white, pure red adds up to 255 and stays black.
    if (brightness >= 3 * 128) mask.pixels[half + i] = kSetBit;
  }
  return mask;
}

}  // namespace

bool PaintFill(const DeviceContext& context, const RECT& rect, HGDIOBJ brush) {
  resfile::Image* image = BitmapOf(context);
  if (!image) return false;
  COLORREF fill = 0;
  // No colour means nothing to paint, as with the null brush, and that is success: false is kept
  // for a context without a bitmap.
  if (!Session().drawn.BrushColour(brush, &fill)) return true;
  // Cutting the rectangle to the image first keeps the loops short even when the rectangle is far
  // larger than the bitmap.
  const LONG left = std::max<LONG>(rect.left, 0), top = std::max<LONG>(rect.top, 0);
  const LONG right = std::min<LONG>(rect.right, image->width), bottom = std::min<LONG>(rect.bottom, image->height);
  for (LONG y = top; y < bottom; ++y)
    for (LONG x = left; x < right; ++x) Put(*image, x, y, fill);
  return true;
}

bool PaintRectangle(const DeviceContext& context, int left, int top, int right, int bottom) {
  resfile::Image* image = BitmapOf(context);
  if (!image) return false;
  // The inside is filled first, so that the outline drawn afterwards lies on top of it. A context
  // without a brush is filled white.
  PaintFill(context, RECT{left, top, right, bottom}, context.brush);
  const GdiPen* pen = Session().drawn.Pen(context.pen ? context.pen : GdiRecord::StockPenOrBrush(BLACK_PEN));
  if (!pen || pen->style == PS_NULL) return true;
  // Right and bottom are exclusive, so the outline lies one pixel inside them: for 0, 0, 10, 5 it
  // takes columns 0 and 9 and rows 0 and 4. It is one pixel wide whatever the pen's width.
  for (int x = left; x < right; ++x) {
    Put(*image, x, top, pen->colour);
    Put(*image, x, bottom - 1, pen->colour);
  }
  for (int y = top; y < bottom; ++y) {
    Put(*image, left, y, pen->colour);
    Put(*image, right - 1, y, pen->colour);
  }
  return true;
}

// The line's pixels from its start up to, not including, its end (Bresenham).
bool PaintLine(const DeviceContext& context, POINT from, POINT to) {
  resfile::Image* image = BitmapOf(context);
  if (!image) return false;
  const GdiPen* pen = Session().drawn.Pen(context.pen ? context.pen : GdiRecord::StockPenOrBrush(BLACK_PEN));
  if (!pen || pen->style == PS_NULL) return true;
  // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1), dx is 3,
  // dy is -1 and error starts at 2; the pixels set are (0, 0), (1, 0) and (2, 1). A line that ends
  // where it starts sets none.
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  for (POINT at = from; at.x != to.x || at.y != to.y;) {
    Put(*image, at.x, at.y, pen->colour);
    const int twice = 2 * error;
    if (twice >= dy) error += dy, at.x += sx;
    if (twice <= dx) error += dx, at.y += sy;
  }
  return true;
}

}  // namespace win::detail

using namespace win::detail;

DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return 0xFFFFFF;
    case COLOR_WINDOWTEXT: return 0x000000;
    case COLOR_BTNFACE: return kFaceColour;
    case COLOR_GRAYTEXT: return 0x808080;
    default: return 0;
  }
}

HBRUSH CreateSolidBrush(COLORREF colour) { return Session().drawn.AddBrush(colour); }

HDC CreateCompatibleDC(HDC dc) {
  // A null dc is accepted; any other must be a known context, though nothing is taken over from
  // it.
  if (dc && !Session().dcs.Find(dc)) return Fail(ERROR_INVALID_HANDLE, HDC{});
  HDC memory = GetDC(nullptr);
  DeviceContext* context = Session().dcs.Find(memory);
  // This flag sends later drawing to the selected bitmap instead of the window's list of shapes.
  context->memory = true;
  // A memory context starts with a one-pixel monochrome bitmap, as the system's do.
  resfile::Image first;
  first.width = first.height = 1;
  first.pixels = {kClearBit};
  context->bitmap = Session().gdi.AddMonochrome(first);
  return memory;
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* context = Session().dcs.Find(dc);
  // Printer contexts leave the table directly and memory contexts go through ReleaseDC, which
  // matches the GetDC that made them. A window's context is refused.
  if (context && context->printer) return Session().dcs.Remove(dc) ? TRUE : Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!context || !context->memory) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return ReleaseDC(nullptr, dc) ? TRUE : FALSE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy) {
  if (!Session().dcs.Find(dc)) return Fail(ERROR_INVALID_HANDLE, HBITMAP{});
  // The product is taken as long long because two sides within their limits can overflow int.
  // 10000 by 10000 is just accepted, 100000 by 1001 is not.
  if (cx <= 0 || cy <= 0 || cx > 100000 || cy > 100000 || static_cast<long long>(cx) * cy > 100'000'000)
    return Fail(ERROR_INVALID_PARAMETER, HBITMAP{});
  resfile::Image image;
  image.width = cx;
  image.height = cy;
  image.pixels.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy), kClearBit);
  return Session().gdi.AddBitmap(image);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* context = Session().dcs.Find(dc);
  // The top byte is dropped, so a stored colour never equals CLR_INVALID and the previous colour
  // cannot be taken for a failure.
  return context ? std::exchange(context->textColour, colour & 0xFFFFFF) : Fail(ERROR_INVALID_HANDLE, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* context = Session().dcs.Find(dc);
  return context ? std::exchange(context->backColour, colour & 0xFFFFFF) : Fail(ERROR_INVALID_HANDLE, CLR_INVALID);
}

BOOL BitBlt(HDC target, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY, DWORD rop) {
  DeviceContext* to = Session().dcs.Find(target);
  DeviceContext* from = Session().dcs.Find(source);
  if (!to || !from) return Fail(ERROR_INVALID_HANDLE, FALSE);
  const resfile::Image* bitmap = BitmapOf(*from);
  // The source must be a memory context with a bitmap; copying from a window's context is refused.
  if ((rop != SRCCOPY && rop != SRCAND) || !bitmap || cx < 0 || cy < 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // The pixels are taken out before the target is written, so a copy between overlapping areas of
  // the same bitmap does not read what it has just written.
  std::vector<COLORREF> pixels = CopiedPixels(*bitmap, sourceX, sourceY, cx, cy, *to);
  if (rop == SRCAND) AndWithTarget(pixels, *to, x, y, cx);
  if (to->memory) {
    resfile::Image* image = BitmapOf(*to);
    if (!image) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    for (int row = 0; row < cy; ++row)
      for (int column = 0; column < cx; ++column)
        Put(*image, x + column, y + row, pixels[static_cast<size_t>(row) * static_cast<size_t>(cx) + static_cast<size_t>(column)]);
    return TRUE;
  }
  win::GdiShape shape;
  shape.kind = "bitmap";
  shape.pen = win::GdiPen{PS_NULL, 0, 0};
  shape.brush = "null";
  shape.x1 = x;
  shape.y1 = y;
  // The box has to span exactly cx by cy, since WindowPixel works out its index into pixels from
  // these corners.
  shape.x2 = x + cx;
  shape.y2 = y + cy;
  shape.text = ToUtf8(bitmap->name);
  shape.pixels = std::move(pixels);
  Session().drawn.Draw(to->window, shape);
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, CLR_INVALID);
  if (!context->memory) return WindowPixel(Session().drawn.Shapes(context->window), x, y);
  const resfile::Image* image = BitmapOf(*context);
  const auto index = image ? IndexIn(*image, x, y) : std::nullopt;
  // A point outside the bitmap gives CLR_INVALID, which tells it from a black pixel.
  return index ? Converted(*image, image->pixels[*index], DeviceContext{}) : CLR_INVALID;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  const resfile::Image* cursor = Session().gdi.Find(icon);
  if (!cursor || cursor->kind != "cursor") return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!info) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  resfile::Image shape = *cursor;
  // A cursor without pixels becomes fully transparent: alpha 0 throughout leaves the AND half set
  // and the XOR half clear.
  if (shape.pixels.empty()) shape.pixels.assign(static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height), 0);
  *info = ICONINFO{FALSE, static_cast<DWORD>(cursor->hotX), static_cast<DWORD>(cursor->hotY),
                   Session().gdi.AddMonochrome(CursorMask(shape)), nullptr};
  return TRUE;
}
