/*
 * Passes a request for a view's filter set on to drawcore.
 */
#include "sightfilter/sightfilter.h"

HRESULT VfGetFilterSet(IUnknown* sheetView, BOOL create, IVexDisplayFilterSet** set) {
  return drawcore::FilterSetOfView(sheetView, create != FALSE, set);
}
