// The chamfer interface (IVexChamfer) that a chamfer line answers through its relationship.
#pragma once

#include "com/unknown.h"

namespace solvekit {

// For IID_IVexChamfer on the line of a chamfer relationship: its chamfer interface with one
// reference for the caller; null for any other element or interface.
IUnknown* ChamferInterfaceOf(IUnknown* element, REFIID iid);

}  // namespace solvekit
