/*
 * Hands out the solver library's version constant without exposing its header.
 */
#include "solverlink/solverlink.h"

#include "solvekit/version.h"

int GetDcmVersion() { return solvekit::kSolverVersion; }
