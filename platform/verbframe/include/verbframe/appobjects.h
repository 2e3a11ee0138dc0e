// Application objects: element classes an application adds to the drawing and whose elements
// carry their own commands (a double click asks the element which command to start, as it
// asks a placed symbol). An application names its classes once, at load.
//
//   VerbRegisterApplicationObject(CLSID_Bracket);
//   if (IsObjectApplicationObject(clsid)) ...   // the element's IVexCommandInfo is asked
#pragma once

#include "com/unknown.h"

// TRUE for a class an application registered as its own object.
BOOL IsObjectApplicationObject(REFCLSID clsid);
// S_FALSE when the class was registered already; E_INVALIDARG for the null class id.
HRESULT VerbRegisterApplicationObject(REFCLSID clsid);
