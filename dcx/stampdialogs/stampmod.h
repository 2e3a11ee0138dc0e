// The module's own state: the resource library it attached when it loaded.
#pragma once

#include "win/types.h"

// The attached resource library (2D.DRX); null when none is attached.
HINSTANCE SymbolDialogResources();
// The module's own instance.
HINSTANCE SymbolDialogModule();
