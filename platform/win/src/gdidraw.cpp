// Pens, the raster operation and the shapes drawn on device contexts, recorded per window.
#include <algorithm>
#include <cstdio>

#include "gdibitmap.h"
#include "lasterror.h"
#include "state.h"
#include "win/gdi.h"
#include "windowops.h"

namespace win::detail {
namespace {

constexpr std::uintptr_t kStockDrawingBase = 0x7E000000;

bool IsXor(int rop) { return rop == R2_NOT || rop == R2_XORPEN; }

const GdiPen kBlackPen{PS_SOLID, 0, 0x000000};
const GdiPen kWhitePen{PS_SOLID, 0, 0xFFFFFF};
const GdiPen kNullPen{PS_NULL, 0, 0x000000};

}  // namespace

HPEN GdiRecord::AddPen(const GdiPen& pen) {
  const std::uintptr_t handle = nextPen_;
  nextPen_ += 4;
  pens_.emplace(handle, pen);
  return reinterpret_cast<HPEN>(handle);
}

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
  brushes_.emplace(handle, colour & 0xFFFFFF);
  return reinterpret_cast<HBRUSH>(handle);
}

bool GdiRecord::DeleteBrush(HGDIOBJ object) { return brushes_.erase(reinterpret_cast<std::uintptr_t>(object)) != 0; }

bool GdiRecord::IsBrush(HGDIOBJ object) const {
  return object == StockPenOrBrush(WHITE_BRUSH) || object == StockPenOrBrush(NULL_BRUSH) ||
         brushes_.count(reinterpret_cast<std::uintptr_t>(object)) != 0;
}

std::string GdiRecord::BrushName(HGDIOBJ object) const {
  if (object == StockPenOrBrush(NULL_BRUSH)) return "null";
  COLORREF colour = 0;
  if (!object || !BrushColour(object, &colour) || colour == 0xFFFFFF) return "white";
  char name[8];
  std::snprintf(name, sizeof name, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return name;
}

bool GdiRecord::BrushColour(HGDIOBJ object, COLORREF* colour) const {
  if (!object || object == StockPenOrBrush(WHITE_BRUSH)) return *colour = 0xFFFFFF, true;
  auto found = brushes_.find(reinterpret_cast<std::uintptr_t>(object));
  if (found == brushes_.end()) return false;
  *colour = found->second;
  return true;
}

void GdiRecord::Draw(HWND window, const GdiShape& shape) {
  std::vector<GdiShape>& shown = shapes_[window];
  if (shape.kind == "bitmap") {  // a bitmap hides the bitmaps it covers whole
    std::erase_if(shown, [&](const GdiShape& below) {
      return below.kind == "bitmap" && below.x1 >= shape.x1 && below.y1 >= shape.y1 && below.x2 <= shape.x2 &&
             below.y2 <= shape.y2;
    });
  }
  if (IsXor(shape.rop)) {
    auto same = std::find(shown.rbegin(), shown.rend(), shape);
    if (same != shown.rend()) {
      shown.erase(std::next(same).base());
      return;
    }
  }
  shown.push_back(shape);
}

std::vector<GdiShape> GdiRecord::Shapes(HWND window) const {
  auto found = shapes_.find(window);
  return found == shapes_.end() ? std::vector<GdiShape>{} : found->second;
}

namespace {

GdiShape ShapeIn(const DeviceContext& context, const char* kind) {
  GdiShape shape;
  shape.kind = kind;
  shape.rop = context.rop;
  const GdiPen* pen = Session().drawn.Pen(context.pen ? context.pen : GdiRecord::StockPenOrBrush(BLACK_PEN));
  if (pen) shape.pen = *pen;
  shape.brush = Session().drawn.BrushName(context.brush);
  return shape;
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_NULL || width < 0) return Fail(ERROR_INVALID_PARAMETER, HPEN{});
  return Session().drawn.AddPen(win::GdiPen{style, width, colour & 0xFFFFFF});
}

int SetROP2(HDC dc, int rop) {
  DeviceContext* context = Session().dcs.Find(dc);
  if (!context) return Fail(ERROR_INVALID_HANDLE, 0);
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
    PaintLine(*context, context->position, POINT{x, y});
    context->position = POINT{x, y};
    return TRUE;
  }
  win::GdiShape line = ShapeIn(*context, "line");
  line.x1 = context->position.x;
  line.y1 = context->position.y;
  line.x2 = x;
  line.y2 = y;
  Session().drawn.Draw(context->window, line);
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
  Session().drawn.Draw(context->window, box);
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
  return rop >= 1 && rop <= 16 ? kNames[rop - 1] : std::to_string(rop);
}

}  // namespace win
