// Where picturex's new elements go: the container a caller names (or the add container of
// the document at hand) becomes a free element's home, or receives the element at once.
#pragma once

#include "com/unknown.h"
#include "drawcore/element.h"

namespace picturex {

// container with a reference for the caller, or, when it is null or kVexNoContainer, the
// add container of context's document (the active document's without one); null when
// there is none.
IUnknown* ResolveContainer(IUnknown* container, IUnknown* context);
// Hands made (its creation reference) out through out: kept free with container as its
// home (free 1), or added to container (free 0). E_INVALIDARG for a null made.
HRESULT Deliver(drawcore::Element* made, IUnknown* container, LONG free, IUnknown** out);

}  // namespace picturex
