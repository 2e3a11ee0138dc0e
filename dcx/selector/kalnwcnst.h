// Whether an object is a bare relationship: a relationship that is neither a dimension nor
// a transformable element. The select tool passes over bare relationships when it looks for
// the element a selection is about; the modules that read a selection the same way compile
// this source in.
#pragma once

#include "com/unknown.h"

// FALSE for null.
BOOL IsConstraint(IUnknown* object);
