// The interfaces that few callers ask of an element, each asking answered by a small object of
// its own that holds the element and calls its members (drawcore/element.h).
#pragma once

#include "com/unknown.h"

namespace drawcore {

class Element;

// Whether iid is one of those interfaces.
bool IsTearOffInterface(REFIID iid);
// The interface iid of element on a new object, with one reference for the caller in *out.
HRESULT MakeElementTearOff(Element* element, REFIID iid, void** out);

}  // namespace drawcore
