// The version of the solver's relationship model: raised whenever what a solve gives for the
// same relationships changes.
#pragma once

namespace solvekit {

inline constexpr int kSolverVersion = 70;

}  // namespace solvekit
