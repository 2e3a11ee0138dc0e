/*
 * Finds which of a rectangle's four sides a position or a key point refers to. Both entry points
 * resolve the element to its rectangle and let NearestSide compare distances between candidate
 * sides.
 */
#include "verbframe/vexrectangleside.h"

#include <cmath>

#include "drawcore/element.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"

namespace {

drawcore::Rectangle* RectangleOf(IUnknown* element) {
  if (!element) return nullptr;
  if (drawcore::RectangleSide* side = drawcore::RectangleSide::From(element)) return side->Owner();
  return dynamic_cast<drawcore::Rectangle*>(drawcore::Element::From(element));
}

// How far position lies from side index of the rectangle (from the segment, not its carrier).
double GapToSide(const G2dRect& record, int index, const tagGPosition2d& position) {
  const auto corners = drawcore::Rectangle::Corners(record);
  const tagGPosition2d& a = corners[index];
  const tagGPosition2d& b = corners[(index + 1) % 4];
  const double dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
  // t is the projection of position onto the side, clamped to its ends below. From (0,0) to (4,0)
  // with position (6,3), t is 24/16 = 1.5, clamped to 1, so the gap is hypot(2,3). A side of no
  // length keeps t at 0 and avoids dividing by zero.
  double t = squared > 0.0 ? ((position.x - a.x) * dx + (position.y - a.y) * dy) / squared : 0.0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return std::hypot(position.x - (a.x + t * dx), position.y - (a.y + t * dy));
}

int NearestSide(const G2dRect& record, const tagGPosition2d& position, int first, int second) {
  // The strict comparison keeps first on a tie, so at equal gaps the lower index wins in
  // VexRectangleSideAt.
  return GapToSide(record, second, position) < GapToSide(record, first, position) ? second : first;
}

}  // namespace

HRESULT VexRectangleSideAt(IUnknown* element, const tagGPosition2d& position, IUnknown** side) {
  if (!side) return E_POINTER;
  *side = nullptr;
  drawcore::Rectangle* rectangle = RectangleOf(element);
  if (!rectangle) return S_FALSE;
  int nearest = 0;
  for (int index = 1; index < 4; ++index) nearest = NearestSide(rectangle->Record(), position, nearest, index);
  *side = rectangle->Side(nearest)->Identity();
  (*side)->AddRef();
  return S_OK;
}

// Key points 0 to 3 are corners and 4 to 7 belong to one side each: 6 gives side 2 with its key
// point 2. Corner 0 gives side 0 with key point 0, or side 3 with key point 1 if side 3 is
// strictly nearer. On false the outputs are left untouched.
bool VexRectangleSideKeyPoint(IUnknown* element, LONG keyPoint, const tagGPosition2d& position, IUnknown** side,
                              LONG* sideKeyPoint) {
  auto* rectangle = dynamic_cast<drawcore::Rectangle*>(drawcore::Element::From(element));
  if (!rectangle || keyPoint < 0 || keyPoint > 7) return false;
  int index = keyPoint < 4 ? static_cast<int>(keyPoint) : static_cast<int>(keyPoint - 4);
  LONG own = keyPoint < 4 ? 0 : 2;
  // A corner starts side keyPoint and ends the side before it.
  if (keyPoint < 4 && NearestSide(rectangle->Record(), position, index, (index + 3) % 4) != index) {
    index = (index + 3) % 4;
    own = 1;
  }
  *side = rectangle->Side(index)->Identity();
  *sideKeyPoint = own;
  return true;
}
