// What a module's frame uses of the class library: module state, application object and
// object factories.
#pragma once

#include "afx/modstate.h"
#include "afx/olefact.h"
#include "afx/winapp.h"
