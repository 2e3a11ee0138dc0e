// planar: polylines (kind 'h').
#include "planar/polylines.h"

#include <cstring>

#include "planar/memory.h"
#include "vec.h"

namespace {

// 1 << 24 is 16,777,216 points; G2dKindHAlloc refuses a larger count before it works out a byte
// size.
constexpr int kMostPolylinePoints = 1 << 24;

// A record that says what it holds: two or more finite points within its capacity.
bool PolylineWellFormed(const G2dPolyline* polyline) {
  // The count tests come before the loop, so no point is read from a null array or past the
  // capacity.
  if (!polyline || !polyline->points || polyline->count < 2 || polyline->count > polyline->capacity) return false;
  for (int i = 0; i < polyline->count; ++i)
    if (!planar::Finite(polyline->points[i])) return false;
  return true;
}

}  // namespace

void G2dKindHAlloc(int count, G2dPolyline* out, int* status) {
  if (!out || count < 0 || count > kMostPolylinePoints) return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  // A count of 0 or 1 is reported as degenerate, unlike a negative or oversized count, which is a
  // bad argument.
  if (count < 2) return (void)planar::Fail(status, G2D_DEGENERATE);
  auto* points = static_cast<tagGPosition2d*>(G2dAlloc(sizeof(tagGPosition2d) * static_cast<size_t>(count)));
  if (!points) return (void)planar::Fail(status, G2D_NO_MEMORY);
  // Zeroed points are finite, so the new record passes PolylineWellFormed before the caller fills
  // it in. Until here a failure leaves out untouched; from here its old contents are overwritten
  // without being freed.
  std::memset(points, 0, sizeof(tagGPosition2d) * static_cast<size_t>(count));
  *out = G2dPolyline{};
  out->points = points;
  out->count = count;
  out->capacity = count;
  planar::Done(status);
}

void G2dKindHCopy(const G2dPolyline* source, G2dPolyline* target, int* status) {
  // The target must already own an array with room for the source's points, since nothing is
  // allocated here; its old count doesn't matter.
  if (!PolylineWellFormed(source) || !target || !target->points || target->capacity < source->count)
    return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  // memmove permits overlap, so source and target may share an array.
  std::memmove(target->points, source->points, sizeof(tagGPosition2d) * static_cast<size_t>(source->count));
  target->count = source->count;
  target->closed = source->closed ? 1 : 0;
  planar::Done(status);
}

void G2dKindHFreeArrays(G2dPolyline* polyline, int* status) {
  if (!polyline) return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  G2dFree(polyline->points);
  // Clearing pointer and counts makes PolylineWellFormed refuse the emptied record, which itself
  // stays allocated.
  polyline->points = nullptr;
  polyline->count = 0;
  polyline->capacity = 0;
  planar::Done(status);
}

// Releases the points first, while the record holding their pointer still exists, then the record.
// G2dKindHAlloc fills a record supplied by the caller, so one on the stack belongs with
// G2dKindHFreeArrays instead.
void G2dKindHFree(G2dPolyline* polyline, int* status) {
  if (!polyline) return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  G2dKindHFreeArrays(polyline, nullptr);
  G2dFree(polyline);
  planar::Done(status);
}

void G2dKindHIsClosed(const G2dPolyline* polyline, int* closed, int* status) {
  if (!PolylineWellFormed(polyline) || !closed) return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  // Coinciding ends count as closed from three points up; two equal points without the flag stay
  // open.
  const tagGPosition2d& first = polyline->points[0];
  const tagGPosition2d& last = polyline->points[polyline->count - 1];
  *closed = polyline->closed || (polyline->count > 2 && NumPoints2dEqual(first, last)) ? 1 : 0;
  planar::Done(status);
}

// Only the closed flag makes the end equal the start. Without it the stored last point is
// returned, even where G2dKindHIsClosed reports closed because the ends coincide.
void G2dKindHEndPoints(const G2dPolyline* polyline, tagGPosition2d* start, tagGPosition2d* end, int* status) {
  if (!PolylineWellFormed(polyline) || !start || !end) return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  *start = polyline->points[0];
  *end = polyline->closed ? polyline->points[0] : polyline->points[polyline->count - 1];
  planar::Done(status);
}
