// IVexObjectExtension of an element: a small object of its own that holds the element.
#pragma once

#include "com/unknown.h"

namespace drawcore {

class Element;

// The extension of element with one reference for the caller in *out.
HRESULT MakeElementExtension(Element* element, void** out);

}  // namespace drawcore
