/*
 * Turns a device point or rectangle into model units and tests elements against it. Make fills the
 * hit, Candidates asks the view's locate index, and Hits decides for one element, going down
 * through composites with MemberHit. The atPoint_ flag chooses between point_ with reach_ and
 * fence_, and the other side is then not read.
 */
#include "vexlocatehit.h"

#include <algorithm>

#include "drawcore/member_list.h"
#include "drawcore/views/locateindex.h"
#include "verbframe/vexlocate2d.h"
#include "verbframe/vexrectangleside.h"
#include "vexelementcurve.h"
#include "vexviewmetrics.h"

HRESULT VexLocateHit::Make(IUnknown* view, POINT point, LONG pixels, VexLocateHit* hit) {
  hit->view_ = VexViewMetrics::ViewOf(view);
  if (!hit->view_) return E_POINTER;
  hit->atPoint_ = true;
  HRESULT hr = VexViewMetrics::ToModel(view, point, &hit->point_);
  // A zone of 0 or less is raised to one pixel, so the reach does not shrink to nothing.
  if (SUCCEEDED(hr)) hr = VexViewMetrics::PixelsToModel(view, std::max<LONG>(pixels, 1), &hit->reach_);
  return hr;
}

HRESULT VexLocateHit::Make(IUnknown* view, const RECT& rectangle, VexLocateHit* hit) {
  hit->view_ = VexViewMetrics::ViewOf(view);
  if (!hit->view_) return E_POINTER;
  hit->atPoint_ = false;
  tagGPosition2d a{}, b{};
  HRESULT hr = VexViewMetrics::ToModel(view, POINT{rectangle.left, rectangle.top}, &a);
  if (SUCCEEDED(hr)) hr = VexViewMetrics::ToModel(view, POINT{rectangle.right, rectangle.bottom}, &b);
  hit->fence_ = drawcore::Extent2d{};
  hit->fence_.Add(a.x, a.y);
  hit->fence_.Add(b.x, b.y);
  return hr;
}

std::vector<drawcore::Element*> VexLocateHit::Candidates() const {
  if (atPoint_) return view_->Locator().AtPoint(point_.x, point_.y, reach_);
  return view_->Locator().InFence(fence_, drawcore::SpatialIndex::Fence::Overlap);
}

bool VexLocateHit::Hits(drawcore::Element* element, LONG* relation, LONG* word) const {
  const drawcore::Extent2d range = element->Range();
  if (atPoint_) {
    if (!range.Contains(point_.x, point_.y, reach_)) return false;
    if (const drawcore::MemberList* members = element->OwnMembers()) return MemberHit(*members, relation, word);
    VexElementCurve curve(element->Identity());
    tagGPosition2d nearest{};
    double distance = 0.0;
    // A curve's nearest point must be found within the reach: at a reach of 2, a distance of 2
    // hits and 2.5 does not. What is neither a curve nor a composite is hit by its range alone.
    if (curve.IsCurve() && (!curve.Nearest(point_, &nearest, &distance) || distance > reach_)) return false;
    *relation = kVexLocateOverlap;
    *word = 1;
    return true;
  }
  if (!range.Overlaps(fence_)) return false;
  const bool inside = fence_.Contains(range.minX, range.minY) && fence_.Contains(range.maxX, range.maxY);
  *relation = inside ? kVexLocateInside : kVexLocateOverlap;
  *word = 0;
  return true;
}

com::Ref<IUnknown> VexLocateHit::SideAt(drawcore::Element* element, const VexLocateFilter& filter) const {
  com::Ref<IUnknown> side;
  if (atPoint_ && filter.TakesRectangleSides()) VexRectangleSideAt(element->Identity(), point_, side.put());
  return side;
}

bool VexLocateHit::MemberHit(const drawcore::MemberList& members, LONG* relation, LONG* word) const {
  // The first member hit ends the search, and its relation and word stand for the whole composite.
  for (drawcore::Element* member : members.Members())
    if (Hits(member, relation, word)) return true;
  return false;
}
