/*
 * Paints the colour page's sample straight into the frame window. Draw finds the square and passes
 * it to DrawShapes, which lays out the shapes in fractions of the square's side and hands two of
 * its coordinates on to DrawBitmapsAndTexts. Later shapes cover earlier ones, so the background
 * fill has to come first. GDI objects are put back in the device context before they are deleted.
 */
#include "optcolorpreview.h"

#include <algorithm>

#include "appverbsids.h"
#include "resfile/resfile.h"
#include "win/api.h"
#include "win/gdi.h"

namespace {

constexpr int kInset = 10, kTopInset = 5, kHandle = 6;
constexpr int kTextHeight = 14, kTextWidth = 5, kPreviewTextWeight = 400;

// Draws with a pen of its own, put back and freed afterwards.
class PenIn {
 public:
  PenIn(HDC dc, int style, int width, COLORREF colour)
      : m_dc(dc), m_pen(CreatePen(style, width, colour)), m_previous(SelectObject(dc, m_pen)) {}
  ~PenIn() {
    // A pen must not be deleted while it is selected, so the previous one goes back first.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_pen);
  }

 private:
  HDC m_dc;
  // Members are initialised in this order, and m_previous selects m_pen, so the pen has to be
  // declared before it.
  HPEN m_pen;
  HGDIOBJ m_previous;
};

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

SIZE SizeOf(HBITMAP bitmap) {
  const resfile::Image* image = win::ImageOf(bitmap);
  // A bitmap without an image counts as 0 by 0, which leaves positions worked out from it
  // unshifted.
  return image ? SIZE{image->width, image->height} : SIZE{0, 0};
}

// Combines the bitmap into the drawing with its top left corner at (x, y).
void Combine(HDC dc, HBITMAP bitmap, int x, int y) {
  const SIZE size = SizeOf(bitmap);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // ANDing keeps the drawing where the bitmap is white and turns it black where the bitmap is
  // black.
  BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCAND);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

}  // namespace

COptionsColorPreview::COptionsColorPreview(const std::array<COLORREF, 6>& colors, HINSTANCE resources)
    : m_colors(colors), m_hResources(resources) {}

CRect COptionsColorPreview::SquareIn(const RECT& client) {
  CRect area(client.left + kInset, client.top + kInset + kTopInset, client.right - kInset, client.bottom - kInset);
  // A client area of 200 by 120 leaves 180 by 95, so the side is 95 and the square runs from (52,
  // 15) to (147, 110). A frame smaller than the insets gives side 0 rather than a negative one.
  const int side = std::max(0, std::min(area.Width(), area.Height()));
  const int left = area.left + (area.Width() - side) / 2;
  const int top = area.top + (area.Height() - side) / 2;
  return CRect(left, top, left + side, top + side);
}

void COptionsColorPreview::Draw(HWND frame) const {
  RECT client{};
  GetClientRect(frame, &client);
  const CRect square = SquareIn(client);
  HDC dc = GetDC(frame);
  DrawShapes(dc, square);
  ReleaseDC(frame, dc);
}

void COptionsColorPreview::DrawShapes(HDC dc, const CRect& square) const {
  const int s = square.Width(), x0 = square.left, y0 = square.top;
  Fill(dc, square, m_colors[0]);
  // With a side of 240, c is 20, d is 80 and m is 10, so the circle's box runs from 10 to 90 both
  // ways.
  const int c = s / 12, d = 4 * c, m = s / 24;
  // The null brush keeps the circle's inside from being filled over the background.
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  {
    PenIn pen(dc, PS_SOLID, 2, m_colors[1]);
    Ellipse(dc, x0 + m, y0 + m, x0 + m + d, y0 + m + d);
  }
  // At side 240 this is (50, 90), the circle's lowest point, where the vertical guide ends and the
  // cross is centred.
  const int cx = (2 * m + d) / 2, yb = m + d;
  const int xa = s - d, ya = s - (5 * c) / 2, r = 2 * c;
  {
    PenIn pen(dc, PS_SOLID, 2, m_colors[3]);
    // The arc runs counterclockwise from the right to the top, a quarter circle: at side 240, from
    // (200, 190) to (160, 150) around (160, 190).
    Arc(dc, x0 + xa - r, y0 + ya - r, x0 + xa + r, y0 + ya + r, x0 + xa + r, y0 + ya, x0 + xa, y0 + ya - r);
  }
  // At side 240 the line lies at height 200 and runs leftwards from 200 to 60.
  const int lineY = s - r, lineStart = s - r, lineEnd = s - r - 7 * c;
  {
    PenIn pen(dc, PS_SOLID, 2, m_colors[2]);
    Line(dc, x0 + lineStart, y0 + lineY, x0 + lineEnd, y0 + lineY);
  }
  for (int x : {lineStart, lineEnd})
    Fill(dc, CRect(x0 + x - kHandle / 2, y0 + lineY - kHandle / 2, x0 + x + kHandle / 2, y0 + lineY + kHandle / 2),
         m_colors[4]);
  {
    PenIn pen(dc, PS_SOLID, 1, m_colors[4]);
    const int middle = (lineStart + lineEnd) / 2;
    // LineTo leaves out its end point, so the tick covers 7 pixels, 3 on either side of the line.
    Line(dc, x0 + middle, y0 + lineY - 3, x0 + middle, y0 + lineY + 4);
  }
  // The gaps between the dashes show what lies beneath instead of the background colour.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  {
    PenIn pen(dc, PS_DASH, 1, m_colors[1]);
    // The guides lead from the arc's top end left to below the circle, then up to its lowest
    // point.
    Line(dc, x0 + xa, y0 + ya - r, x0 + cx, y0 + ya - r);
  }
  {
    PenIn pen(dc, PS_DASH, 1, m_colors[2]);
    Line(dc, x0 + cx, y0 + ya - r, x0 + cx, y0 + yb);
  }
  SetBkMode(dc, oldMode);
  SelectObject(dc, brush);
  DrawBitmapsAndTexts(dc, square, cx, yb);
}

void COptionsColorPreview::DrawBitmapsAndTexts(HDC dc, const CRect& square, int cx, int yb) const {
  const int x0 = square.left, y0 = square.top;
  HBITMAP cross = LoadBitmap(m_hResources, MAKEINTRESOURCE(IDB_PREVIEW_CROSS));
  HBITMAP readout = LoadBitmap(m_hResources, MAKEINTRESOURCE(IDB_PREVIEW_READOUT));
  const SIZE crossSize = SizeOf(cross), readoutSize = SizeOf(readout);
  if (cross) Combine(dc, cross, x0 + cx - crossSize.cx / 2, y0 + yb - crossSize.cy / 2);
  // The readout starts at the cross's right edge, level with its centre, and the texts share that
  // left edge.
  const int readoutLeft = x0 + cx + crossSize.cx / 2, readoutTop = y0 + yb;
  if (readout) Combine(dc, readout, readoutLeft, readoutTop);
  HFONT font = CreateFont(kTextHeight, kTextWidth, 0, 0, kPreviewTextWeight, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkColor(dc, m_colors[0]);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int firstLine = readoutTop + readoutSize.cy;
  SetTextColor(dc, m_colors[1]);
  TextOut(dc, readoutLeft, firstLine, L"X : -2.5", 8);
  SetTextColor(dc, m_colors[2]);
  // The second text sits one full line lower, measured from the font actually selected.
  TextOut(dc, readoutLeft, firstLine + metrics.tmHeight + metrics.tmExternalLeading, L"Y : -1.0", 8);
  SelectObject(dc, previous);
  DeleteObject(font);
  if (cross) DeleteObject(cross);
  if (readout) DeleteObject(readout);
}
