// The link from the application's commands to the constraint solver: what they may ask of
// it without holding a document.
#pragma once

// The solver's version number (solvekit::kSolverVersion).
int GetDcmVersion();
