// Solver workspaces that outlive the sketches they served, a few per thread. A caller that
// builds a new sketch for every solve (a document solves a sketch made afresh each time)
// would otherwise allocate every buffer of the solve anew, and memory the heap has just
// given back to the system costs a page fault per page when taken again: a new solve
// takes a spare workspace, its buffers already in memory, and a sketch that goes gives
// its workspaces back. A spare is any workspace: it analyses its first matrix anew unless
// that has the very structure of its last. A large component takes the spare with the most
// room, the small ones of a solve the one with the least.
#pragma once

#include <memory>

#include "component_solver.h"

namespace solvekit {

enum class Room { Least, Most };
std::shared_ptr<SolverWorkspace> TakeSpareWorkspace(Room room);
// Kept while the thread holds fewer than its few spares, nothing else holds it and it is
// not of a very large component.
void GiveSpareWorkspace(std::shared_ptr<SolverWorkspace> workspace);

}  // namespace solvekit
