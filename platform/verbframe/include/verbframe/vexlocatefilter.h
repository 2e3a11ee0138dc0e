// The interface filter of a locator: with no interfaces given every element passes,
// otherwise only the elements that answer one of them. A filter that asks for curves or
// lines (IVexGeometry2d, IVexLine2d, IVexLineGeometry) and for no whole element (IVexGraphic)
// and no rectangle takes a rectangle as its side lines: where the filters refuse the
// rectangle, the locators answer its side under the point (the leaf locate always, as the
// rectangle's member), which such a filter passes.
#pragma once

#include <vector>

#include "com/unknown.h"

class VexLocateFilter {
 public:
  // Only elements that answer iid (replaces any earlier filter).
  HRESULT SetInterface(REFIID iid);
  // Only elements that answer one of the count interfaces; count 0 removes the filter.
  HRESULT SetInterfaceArray(int count, const IID* iids);
  bool Accepts(IUnknown* element) const;
  bool TakesRectangleSides() const;
  // Whether iid is one of the interfaces given.
  bool Names(REFIID iid) const;

 private:
  std::vector<IID> interfaces_;
};
