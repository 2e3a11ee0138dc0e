/*
 * Answers line, range, curve and key-point queries about one side of a rectangle. The coordinates
 * are worked out on each call from owner_ and index_, so they follow the rectangle as it changes.
 * Ends supplies the two corners behind the range, length, angle and end-point queries, while
 * GetCurves and GetLine take the line record from SideLine. Null output pointers are refused first
 * with E_POINTER, and a side without an owner then gives E_UNEXPECTED.
 */
#include "drawcore/elements/rectangle_side.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "com/query_among.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/rectangle.h"
#include "geometry_records.h"
#include "out_values.h"
#include "planar/memory.h"

namespace drawcore {

RectangleSide* RectangleSide::From(IUnknown* object) { return com::FromPrivate<RectangleSide>(object, IID_DrawcoreRectangleSide); }

HRESULT RectangleSide::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreRectangleSide, out)) return S_OK;
  return com::QueryAmong<IVexLine2d, IVexLineGeometry, IVexClassInfo, IVexKeypoints, IVexGeometry2d>(
      this, iid, out, {IID_IVexLine2d, IID_IVexLineGeometry, IID_IVexClassInfo, IID_IVexKeypoints, IID_IVexGeometry2d});
}

HRESULT RectangleSide::GetClassId(CLSID* out) { return GiveValue(CLSID_Line2d, out); }

// Packs the rectangle's id and the side index into one negative number that DecodeOwnerValue can
// take apart. Id 5 with index 2 gives -(20 + 2 + 1) = -23; a rectangle whose id is not positive
// gives 0, which does not decode.
HRESULT RectangleSide::GetOwnerRecord(LONG* out) {
  if (!out) return E_POINTER;
  if (!owner_) return E_UNEXPECTED;
  const LONG id = owner_->Id();
  *out = id > 0 ? -(4 * id + index_ + 1) : 0;
  return S_OK;
}

bool RectangleSide::DecodeOwnerValue(LONG value, LONG* rectangleId, int* index) {
  // The smallest LONG is refused because negating it would overflow. For -23 the code is 22, which
  // yields rectangle 22 / 4 = 5 and side 22 % 4 = 2. Values -1 to -4 yield rectangle 0 and return
  // false, although both outputs have then been written.
  if (value >= 0 || value == std::numeric_limits<LONG>::min()) return false;
  const LONG code = -value - 1;
  *rectangleId = code / 4;
  *index = static_cast<int>(code % 4);
  return *rectangleId > 0;
}

HRESULT RectangleSide::GetCurves(LONG, LONG, ULONG* count, G2dCurveRef** curves) {
  if (!count || !curves) return E_POINTER;
  *count = 0;
  *curves = nullptr;
  if (!owner_) return E_UNEXPECTED;
  // The record and the array are separate planar-memory blocks that pass to the caller on success.
  // The outputs are set only once both exist, so a failure leaves count 0 and a null pointer.
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  auto* array = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef)));
  if (!record || !array) {
    G2dFree(record);
    G2dFree(array);
    return E_OUTOFMEMORY;
  }
  *record = tagGCurve2d{};
  record->line = owner_->SideLine(index_);
  *array = {record, G2D_KIND_LINE};
  *count = 1;
  *curves = array;
  return S_OK;
}

HRESULT RectangleSide::GetGeometry(ULONG* count, void** records, LONG, LONG) {
  return GeometryRecordsOf(this, count, records);
}

// Maps a side's key point to the rectangle's numbering: start corner, end corner, then an entry
// from 4 upward. For side 3 the indices 0, 1 and 2 become 3, 0 and 7.
LONG RectangleSide::RectangleKeyPoint(int side, LONG index) {
  switch (index) {
    case 0: return side;
    case 1: return (side + 1) % 4;
    case 2: return 4 + side;
    default: return -1;
  }
}

HRESULT RectangleSide::GetKeyPointCount(LONG* count) { return GiveValue(kKeyPointCount, count); }

HRESULT RectangleSide::GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) {
  if (!x || !y || !z || !type) return E_POINTER;
  if (out) *out = nullptr;
  if (!owner_) return E_UNEXPECTED;
  KeyPoint point;
  if (!Rectangle::KeyPointOf(owner_->Record(), RectangleKeyPoint(index_, index), point)) return E_INVALIDARG;
  *x = point.x;
  *y = point.y;
  *z = point.z;
  *type = point.type;
  return S_OK;
}

bool RectangleSide::Ends(tagGPosition2d* start, tagGPosition2d* end) const {
  if (!owner_) return false;
  auto corners = Rectangle::Corners(owner_->Record());
  *start = corners[index_];
  *end = corners[(index_ + 1) % 4];
  return true;
}

HRESULT RectangleSide::GetCurveKind(LONG* kind) { return GiveValue(G2D_KIND_LINE, kind); }

HRESULT RectangleSide::GetRange2d(double* x0, double* y0, double* x1, double* y1) {
  if (!x0 || !y0 || !x1 || !y1) return E_POINTER;
  tagGPosition2d start{}, end{};
  if (!Ends(&start, &end)) return E_UNEXPECTED;
  *x0 = std::min(start.x, end.x);
  *y0 = std::min(start.y, end.y);
  *x1 = std::max(start.x, end.x);
  *y1 = std::max(start.y, end.y);
  return S_OK;
}

HRESULT RectangleSide::GetLength(double* length) {
  if (!length) return E_POINTER;
  tagGPosition2d start{}, end{};
  if (!Ends(&start, &end)) return E_UNEXPECTED;
  *length = NumDistance2d(start, end);
  return S_OK;
}

HRESULT RectangleSide::GetAngle(double* angle) {
  if (!angle) return E_POINTER;
  tagGPosition2d start{}, end{};
  // The angle follows the direction from start to end, in radians from -pi to pi, so swapping the
  // ends would turn it by half a turn.
  if (!Ends(&start, &end)) return E_UNEXPECTED;
  *angle = std::atan2(end.y - start.y, end.x - start.x);
  return S_OK;
}

HRESULT RectangleSide::GetStartPoint(double* x, double* y) {
  if (!x || !y) return E_POINTER;
  tagGPosition2d start{}, end{};
  if (!Ends(&start, &end)) return E_UNEXPECTED;
  *x = start.x;
  *y = start.y;
  return S_OK;
}

HRESULT RectangleSide::GetEndPoint(double* x, double* y) {
  if (!x || !y) return E_POINTER;
  tagGPosition2d start{}, end{};
  if (!Ends(&start, &end)) return E_UNEXPECTED;
  *x = end.x;
  *y = end.y;
  return S_OK;
}

HRESULT RectangleSide::GetLine(void* line) {
  if (!line) return E_POINTER;
  if (!owner_) return E_UNEXPECTED;
  G2dLine record = owner_->SideLine(index_);
  // The caller's buffer is untyped and must have room for a whole G2dLine.
  std::memcpy(line, &record, sizeof record);
  return S_OK;
}

}  // namespace drawcore
