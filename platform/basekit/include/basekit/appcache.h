// basekit's application caches. A process that is not the application itself (a page the
// shell hosts over a drawing file) names the application whose settings basekit serves
// before it uses basekit; the application's own process never needs to.
#pragma once

#include <string>

#include "win/types.h"

// Keeps the application's program id; E_INVALIDARG for a null or empty one.
HRESULT InitializeCache(LPCWSTR progId);
// The program id given last; empty until InitializeCache succeeds.
std::wstring CachedApplicationProgId();
