// The class library's search for the resource library that holds a named resource.
#pragma once

#include "win/resource_search.h"

// The library that holds the resource of that name and type (FindResource): the current
// state's resource library, then its module, then the engine's resource library, then the
// resource libraries of the other loaded modules; AfxGetResourceHandle() when none holds it.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
