// Whether an object is a bare relationship: a relationship that is neither a dimension nor
// a transformable element. The select tool passes over bare relationships when it looks for
// the element a selection is about; the symbol modify command, the default modify and the
// default properties commands read a selection the same way.
#pragma once

#include "com/unknown.h"

// FALSE for null.
BOOL IsConstraint(IUnknown* object);
