// Automation objects over an element's attribute sets: the "AttributeSets" collection,
// each set (its "SetName", its attributes) and each attribute ("Name", "Value"). Changes
// made through them are recorded for undo like any other change of the element.
#pragma once

#include "com/dispatch.h"

namespace drawcore {

class Element;

// One reference for the caller.
IDispatch* NewAttributeSetsObject(Element* element);

}  // namespace drawcore
