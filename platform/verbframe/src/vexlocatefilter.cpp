/*
 * Decides from the interfaces an element answers to whether a locate may take it. An empty list
 * takes everything; otherwise one interface of the list is enough, except for a rectangle side,
 * which is judged by which ids the list combines.
 */
#include "verbframe/vexlocatefilter.h"

#include <algorithm>

#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/elements/rectangle_side.h"
#include "drawcore/geometry_interfaces.h"

HRESULT VexLocateFilter::SetInterface(REFIID iid) {
  interfaces_.assign(1, iid);
  return S_OK;
}

HRESULT VexLocateFilter::SetInterfaceArray(int count, const IID* iids) {
  if (count < 0) return E_INVALIDARG;
  if (count > 0 && !iids) return E_POINTER;
  interfaces_.assign(iids, iids + count);
  return S_OK;
}

bool VexLocateFilter::Accepts(IUnknown* element) const {
  if (interfaces_.empty()) return true;
  if (drawcore::RectangleSide::From(element)) return TakesRectangleSides();
  return std::any_of(interfaces_.begin(), interfaces_.end(),
                     [element](const IID& iid) { return static_cast<bool>(com::QueryAs<IUnknown>(element, iid)); });
}

bool VexLocateFilter::Names(REFIID iid) const {
  return std::find(interfaces_.begin(), interfaces_.end(), iid) != interfaces_.end();
}

// Sides need a curve interface in the list and no whole-shape one: IID_IVexLine2d alone gives
// true, IID_IVexLine2d with IID_IVexGraphic gives false.
bool VexLocateFilter::TakesRectangleSides() const {
  const bool curves = Names(IID_IVexGeometry2d) || Names(IID_IVexLine2d) || Names(IID_IVexLineGeometry);
  const bool wholes = Names(IID_IVexGraphic) || Names(IID_IVexRectangle2d) || Names(IID_IVexRectangleGeometry) ||
                      Names(IID_IVexRectangleElement);
  return curves && !wholes;
}
