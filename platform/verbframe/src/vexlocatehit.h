// What one locate looks for, in model units: a point with a reach (the pixel zone of the
// view) or a fence rectangle. It lists the view's top-level candidates from its spatial
// index and tells whether an element, at any level, is hit: a curve at a point only when
// the curve itself passes within the reach, not just its range box; a composite at a point
// only through a member hit.
#pragma once

#include <vector>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/views/view.h"
#include "numerics/numerics.h"
#include "verbframe/vexlocatefilter.h"

class VexLocateHit {
 public:
  // E_POINTER without a view that has a device transform and a locate index.
  static HRESULT Make(IUnknown* view, POINT point, LONG pixels, VexLocateHit* hit);
  static HRESULT Make(IUnknown* view, const RECT& rectangle, VexLocateHit* hit);

  // Makes the locate (at a device point with a pixel zone, or in a device rectangle) and
  // answers what collect answers for it; the locate's own failure otherwise.
  template <class Collect, class... Where>
  static HRESULT Run(IUnknown* view, Collect&& collect, const Where&... where) {
    VexLocateHit hit;
    HRESULT hr = Make(view, where..., &hit);
    return FAILED(hr) ? hr : collect(hit);
  }

  // The view's top-level elements the locate may hit, top-most first.
  std::vector<drawcore::Element*> Candidates() const;
  bool AtPoint() const { return atPoint_; }
  // A locate at a point: the point and its reach, in model units.
  const tagGPosition2d& Point() const { return point_; }
  double Reach() const { return reach_; }
  // Whether element is hit, with its relation (inside or overlapping) and second word (bit 0:
  // under the point).
  bool Hits(drawcore::Element* element, LONG* relation, LONG* word) const;
  // The side under the point of a rectangle that a locate at a point through filter may take
  // for it (counted); null for another element, a fence locate or a filter that takes no sides.
  com::Ref<IUnknown> SideAt(drawcore::Element* element, const VexLocateFilter& filter) const;

 private:
  bool MemberHit(const drawcore::MemberList& members, LONG* relation, LONG* word) const;

  drawcore::View* view_ = nullptr;
  bool atPoint_ = false;
  tagGPosition2d point_{};
  double reach_ = 0.0;
  drawcore::Extent2d fence_;
};
