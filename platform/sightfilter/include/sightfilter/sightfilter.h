// sightfilter: the display filter set of a view (drawcore/display_filter.h states what its
// entries mean and how the view draws them).
//
//   IVexDisplayFilterSet* set = nullptr;
//   VfGetFilterSet(sheetView, TRUE, &set);   // made on first use
//   BOOL hidden = FALSE;
//   set->SetEntry(3, layerId, &hidden, nullptr, 0, nullptr, nullptr, 0);
#pragma once

#include "drawcore/display_filter.h"

// The filter set of the view sheetView (any interface of a view), made when create is
// nonzero and the view has none; S_FALSE and a null *set when it has none and create is 0;
// E_POINTER for a null set, E_INVALIDARG for what is no view of a document.
HRESULT VfGetFilterSet(IUnknown* sheetView, BOOL create, IVexDisplayFilterSet** set);
