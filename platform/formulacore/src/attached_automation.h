// The automation object an engine object hands its clients: the one attached to it already
// (while a client holds it), else a new one of the class given, attached now.
#pragma once

#include "com/unknown.h"

namespace formulacore {

HRESULT AttachedAutomation(IUnknown* engineObject, REFCLSID automationClass, void** dispatch);

}  // namespace formulacore
