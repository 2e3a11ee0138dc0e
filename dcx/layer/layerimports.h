// What the module imports from tiergroups by number: the layers dialog (1 after OK, else 0).
#pragma once

#include "com/unknown.h"

int InvokeLayersDialog(HINSTANCE resources, IUnknown* document, IUnknown* view);
