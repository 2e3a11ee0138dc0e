// Pens, the raster operation and the shapes drawn on device contexts, recorded per window.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gdibitmap.h"
#include "lasterror.h"
#include "state.h"
#include "win/gdi.h"
#include "text.h"
#include "win/textapi.h"
#include "windowops.h"

namespace win::detail {
namespace {

// A stock object's handle is this base plus its id, so it needs no table entry and is the same on
// each call. Handles given out by AddPen and AddBrush must stay clear of this range.
constexpr std::uintptr_t kStockDrawingBase = 0x7E000000;

// Drawing the same shape twice with one of these operations restores what was there before; Draw
// relies on this to take shapes off the list.
bool IsXor(int rop) { return rop == R2_NOT || rop == R2_XORPEN; }

const GdiPen kBlackPen{PS_SOLID, 0, 0x000000};
const GdiPen kWhitePen{PS_SOLID, 0, 0xFFFFFF};
const GdiPen kNullPen{PS_NULL, 0, 0x000000};

}  // namespace

HPEN GdiRecord::AddPen(const GdiPen& pen) {
  const std::uintptr_t handle = nextPen_;
  // The counter only goes up, so a deleted pen's handle is not given to the next pen.
  nextPen_ += 4;
  pens_.emplace(handle, pen);
  return reinterpret_cast<HPEN>(handle);
}

// Null for an unknown handle. The pointer leads into the table itself, so it must not be used
// after the pen is deleted.
const GdiPen* GdiRecord::Pen(HGDIOBJ object) const {
  if (object == StockPenOrBrush(BLACK_PEN)) return &kBlackPen;
  if (object == StockPenOrBrush(WHITE_PEN)) return &kWhitePen;
  if (object == StockPenOrBrush(NULL_PEN)) return &kNullPen;
  auto found = pens_.find(reinterpret_cast<std::uintptr_t>(object));
  return found == pens_.end() ? nullptr : &found->second;
}

bool GdiRecord::DeletePen(HGDIOBJ object) { return pens_.erase(reinterpret_cast<std::uintptr_t>(object)) != 0; }

HGDIOBJ GdiRecord::StockPenOrBrush(int id) {
  switch (id) {
    case WHITE_BRUSH:
    case NULL_BRUSH:
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
      return reinterpret_cast<HGDIOBJ>(kStockDrawingBase + static_cast<std::uintptr_t>(id));
    default:
      return nullptr;
  }
}

HBRUSH GdiRecord::AddBrush(COLORREF colour) {
  const std::uintptr_t handle = nextBrush_;
  nextBrush_ += 4;
  // Only the three colour bytes are kept, so the colour survives the trip through ColourName and
  // NamedColour unchanged.
  brushes_.emplace(handle, colour & 0xFFFFFF);
  return reinterpret_cast<HBRUSH>(handle);
}

bool GdiRecord::DeleteBrush(HGDIOBJ object) { return brushes_.erase(reinterpret_cast<std::uintptr_t>(object)) != 0; }

bool GdiRecord::IsBrush(HGDIOBJ object) const {
  return object == StockPenOrBrush(WHITE_BRUSH) || object == StockPenOrBrush(NULL_BRUSH) ||
         brushes_.count(reinterpret_cast<std::uintptr_t>(object)) != 0;
}

std::string GdiRecord::BrushName(HGDIOBJ object) const {
  // Tested before the colour because the null brush has none and would otherwise come out as
  // "white", the name used for no brush and for unknown handles.
  if (object == StockPenOrBrush(NULL_BRUSH)) return "null";
  COLORREF colour = 0;
  return !object || !BrushColour(object, &colour) ? "white" : ColourName(colour);
}

std::string GdiRecord::ColourName(COLORREF colour) {
  if ((colour & 0xFFFFFF) == 0xFFFFFF) return "white";
  // Room for "#", six digits and the closing NUL. COLORREF 0x332211 gives "#112233", red first.
  char name[8];
  std::snprintf(name, sizeof name, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return name;
}

bool GdiRecord::NamedColour(const std::string& name, COLORREF* colour) {
  if (name == "white") return *colour = 0xFFFFFF, true;
  unsigned r = 0, g = 0, b = 0;
  // The length is tested as well because sscanf alone would take "#11223" or "#11223344". Other
  // names, "null" among them, give false and leave *colour untouched.
  if (name.size() != 7 || std::sscanf(name.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) return false;
  *colour = RGB(r, g, b);
  return true;
}

bool GdiRecord::BrushColour(HGDIOBJ object, COLORREF* colour) const {
  // No brush at all counts as white, so a context in which none was selected still fills.
  if (!object || object == StockPenOrBrush(WHITE_BRUSH)) return *colour = 0xFFFFFF, true;
  auto found = brushes_.find(reinterpret_cast<std::uintptr_t>(object));
  if (found == brushes_.end()) return false;
  *colour = found->second;
  return true;
}

void GdiRecord::Draw(HWND window, const GdiShape& shape) {
  std::vector<GdiShape>& shown = shapes_[window];
  if (shape.kind == "bitmap") {  // a bitmap hides the bitmaps it covers whole
    // Only bitmaps lying wholly inside go: one at 0, 0, 100, 100 removes one at 10, 10, 50, 50 but
    // keeps one at 90, 90, 110, 110. Without this the list would grow with each repaint of the
    // same picture.
    std::erase_if(shown, [&](const GdiShape& below) {
      return below.kind == "bitmap" && below.x1 >= shape.x1 && below.y1 >= shape.y1 && below.x2 <= shape.x2 &&
             below.y2 <= shape.y2;
    });
  }
  if (IsXor(shape.rop)) {
    // The newest equal shape is taken off and the new one is not added, so drawing a rubber band a
    // second time erases it. A shape that differs in any compared value is added instead.
    auto same = std::find(shown.rbegin(), shown.rend(), shape);
    if (same != shown.rend()) {
      // base() of a reverse iterator points one element further on, hence the step first: for a
      // match at index 2, same.base() is index 3 and next(same).base() is index 2.
      shown.erase(std::next(same).base());
      return;
    }
  }
  shown.push_back(shape);
}

std::vector<GdiShape> GdiRecord::Shapes(HWND window) const {
  // Looked up with find, so asking about a window that was never drawn on adds no entry and gives
  // an empty list.
  auto found = shapes_.find(window);
  return found == shapes_.end() ? std::vector<GdiShape>{} : found->second;
}

namespace {

// The pen is copied and the brush kept by name, so deleting either object later does not change
// shapes already recorded. A context without a pen draws with the black one.
GdiShape ShapeIn(const DeviceContext& context, const char* kind) {
  GdiShape shape;
  shape.kind = kind;
  shape.rop = context.rop;
  const GdiPen* pen = Session().drawn.Pen(context.pen ? context.pen : GdiRecord::StockPenOrBrush(BLACK_PEN));
  if (pen) shape.pen = *pen;
  shape.brush = Session().drawn.BrushName(context.brush);
  return shape;
}

// Records a shape on the context's window (a memory context or the screen's records nothing).
void RecordShape(const DeviceContext& context, const GdiShape& shape) {
  if (context.window) Session().drawn.Draw(context.window, shape);
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

HPEN CreatePen(int style, int width, COLORREF colour) {
  // The accepted styles are the whole range from PS_SOLID to PS_NULL, which relies on their values
  // being in sequence.
  if (style < PS_SOLID || style > PS_NULL || width < 0) return Fail(ERROR_INVALID_PARAMETER, HPEN{});
  return Session().drawn.AddPen(win::GdiPen{style, width, colour & 0xFFFFFF});
}

int SetROP2(HDC dc, int rop) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, 0);
  // Valid operations run from 1 to 16, which leaves 0 free to mean failure.
  if (rop < 1 || rop > 16) return Fail(ERROR_INVALID_PARAMETER, 0);
  return std::exchange(context->rop, rop);
}

int GetROP2(HDC dc) {
  DeviceContext* context = Session().dcs.Find(dc);
  return context ? context->rop : Fail(ERROR_INVALID_HANDLE, 0);
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (previous) *previous = context->position;
  context->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (context->memory) {
    // The result is not used: the position moves on and the call succeeds even if the context has
    // no bitmap. Rectangle fails in that case.
    PaintLine(*context, context->position, POINT{x, y});
    context->position = POINT{x, y};
    return TRUE;
  }
  win::GdiShape line = ShapeIn(*context, "line");
  line.x1 = context->position.x;
  line.y1 = context->position.y;
  line.x2 = x;
  line.y2 = y;
  RecordShape(*context, line);
  // The end becomes the next start: from (0, 0), lines to (10, 0) and then (10, 5) are recorded as
  // 0, 0, 10, 0 and 10, 0, 10, 5.
  context->position = POINT{x, y};
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (context->memory) return PaintRectangle(*context, left, top, right, bottom) ? TRUE : Fail(ERROR_INVALID_PARAMETER, FALSE);
  win::GdiShape box = ShapeIn(*context, "rectangle");
  box.x1 = left;
  box.y1 = top;
  box.x2 = right;
  box.y2 = bottom;
  RecordShape(*context, box);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, FALSE);
  win::GdiShape ellipse = ShapeIn(*context, "ellipse");
  ellipse.x1 = left, ellipse.y1 = top, ellipse.x2 = right, ellipse.y2 = bottom;
  RecordShape(*context, ellipse);
  return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, FALSE);
  win::GdiShape arc = ShapeIn(*context, "arc");
  // An arc encloses no area to fill, so the context's brush is overridden.
  arc.brush = "null";
  arc.x1 = left, arc.y1 = top, arc.x2 = right, arc.y2 = bottom;
  arc.x3 = xStart, arc.y3 = yStart, arc.x4 = xEnd, arc.y4 = yEnd;
  RecordShape(*context, arc);
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = Session().dcs.Find(dc);
  // A null brush handle is refused here although BrushColour would take it as white.
  if (!context || !rect || !brush || !Session().drawn.IsBrush(brush)) return Fail(ERROR_INVALID_PARAMETER, 0);
  if (context->memory) return PaintFill(*context, *rect, brush) ? 1 : Fail(ERROR_INVALID_PARAMETER, 0);
  win::GdiShape fill = ShapeIn(*context, "fill");
  // A fill has no outline and uses the brush passed in, so the pen and brush that ShapeIn took
  // from the context are both replaced.
  fill.pen = win::GdiPen{PS_NULL, 0, 0};
  fill.brush = Session().drawn.BrushName(brush);
  fill.x1 = rect->left, fill.y1 = rect->top, fill.x2 = rect->right, fill.y2 = rect->bottom;
  RecordShape(*context, fill);
  return 1;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return Fail(ERROR_INVALID_PARAMETER, 0);
  return std::exchange(context->backMode, mode);
}

BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context || !text || count < 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Starts at zero, so the box is empty unless the measuring call fills in a size.
  SIZE extent{};
  GetTextExtentPoint32(dc, text, count, &extent);
  win::GdiShape shape = ShapeIn(*context, "text");
  // The text colour travels in the pen and the background in the brush, "null" when the mode is
  // transparent.
  shape.pen = win::GdiPen{PS_SOLID, 0, context->textColour};
  shape.brush = context->backMode == TRANSPARENT ? "null" : GdiRecord::ColourName(context->backColour);
  shape.x1 = x, shape.y1 = y, shape.x2 = x + extent.cx, shape.y2 = y + extent.cy;
  // The length comes from count, so the text need not end in a NUL.
  shape.text = ToUtf8(std::wstring_view(text, static_cast<size_t>(count)));
  shape.weight = win::FontWeight(*win::StockFontOf(context->font));
  RecordShape(*context, shape);
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!metrics) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  SIZE extent{};
  if (!GetTextExtentPoint32(dc, L"X", 1, &extent)) return FALSE;
  // Integer division: a height of 16 gives descent 3 and ascent 13, which always add up to the
  // height again. The height's tenth is raised to 1 for fonts lower than 10.
  const LONG descent = extent.cy / 5;
  *metrics = TEXTMETRIC{extent.cy, extent.cy - descent, descent, 0, std::max<LONG>(1, extent.cy / 10), extent.cx};
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (hwnd && !IsWindow(hwnd)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  Window* window = hwnd ? WindowOf(hwnd) : nullptr;
  if (window && !rect) window->invalid = false;
  return TRUE;
}

namespace win {

std::vector<GdiShape> GdiShapes(HWND window) { return Session().drawn.Shapes(window); }

std::string RopName(int rop) {
  static const char* const kNames[] = {"black", "notmergepen", "masknotpen", "notcopypen", "maskpennot", "not",
                                       "xorpen", "notmaskpen", "maskpen", "notxorpen", "nop", "mergenotpen",
                                       "copypen", "mergepennot", "mergepen", "white"};
  // Names are stored from index 0 while operations start at 1: 7 gives "xorpen" and 13 "copypen".
  // A value out of range comes back as its number.
  return rop >= 1 && rop <= 16 ? kNames[rop - 1] : std::to_string(rop);
}

}  // namespace win
