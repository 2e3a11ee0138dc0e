// The module's own state: the resource library it attached when it loaded.
#pragma once

#include "com/unknown.h"
#include "win/types.h"

// The attached resource library (2D.DRX); null when none is attached.
HINSTANCE SymbolDialogResources();
// The module's own instance.
HINSTANCE SymbolDialogModule();
// Makes the resource library the resource handle of the caller's module state (export 4).
extern "C" HRESULT SetSymbolDialogResourceHandle();
