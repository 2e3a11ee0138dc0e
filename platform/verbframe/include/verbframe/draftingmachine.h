// The engine's drafting machine in the pointer evaluation: while the machine is installed,
// shown and not hidden by a running command (drawcore::DraftingMachineHideCount), a point is
// taken in the machine's axes (its origin, turned by its rotation), each coordinate rounded
// to a whole number of steps from the origin, and a coordinate whose lock is in force
// replaced by the lock distance on the side of the origin the point is on; the result,
// turned back, is the point relationship sensing then works on. What sensing makes of it
// the preferences keep as the last evaluated point while the machine is installed.
#pragma once

#include <string>

#include "numerics/numerics.h"

namespace verbframe {

// True when the machine moved the point (it is in force).
bool EvaluateThroughDraftingMachine(tagGPosition2d* point);
void KeepEvaluatedPoint(const tagGPosition2d& point);
// Whether the machine is drawn and used: installed, shown and not hidden.
bool DraftingMachineInForce();
// The SVG of its two axes through its origin, each drawn where it crosses the model
// rectangle (x0, y0, width, height) and one pixel wide (pixel: the model size of one pixel of
// the view), while it is in force; empty otherwise. (The dump's display entry
// "draftingMachine" is registered here too.)
std::string DraftingMachineSvg(double x0, double y0, double width, double height, double pixel);

}  // namespace verbframe
