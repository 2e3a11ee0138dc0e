// Where commands start: the application's active document and that document's active view.
#pragma once

#include "com/unknown.h"

namespace drawcore {

// No references are given; either may be null.
void ActiveDocumentAndView(IUnknown** document, IUnknown** view);
// The application object as an IUnknown (no reference).
IUnknown* ApplicationObject();

}  // namespace drawcore
