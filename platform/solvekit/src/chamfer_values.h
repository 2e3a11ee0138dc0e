// The chamfer interface (IVexChamfer) and element update that a chamfer line answers through
// its relationship.
#pragma once

#include "com/unknown.h"

namespace solvekit {

// For IID_IVexChamfer or IID_IVexElementUpdate on the line of a chamfer relationship: its
// chamfer interface, or its element update that moves it between its neighbours, with one
// reference for the caller; null for any other element or interface.
IUnknown* ChamferInterfaceOf(IUnknown* element, REFIID iid);

}  // namespace solvekit
