// The layer dialogs as the module exports them (ordinals 4 and 5); the groups command calls
// the groups dialog directly.
#pragma once

#include "com/unknown.h"
#include "win/types.h"

extern "C" int InvokeLayersDialog(HINSTANCE resources, IUnknown* document, IUnknown* view);
extern "C" int InvokeGroupsDialog(HINSTANCE resources, IUnknown* document, IUnknown* unused, BOOL editable);
