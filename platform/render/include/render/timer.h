// The redraw timer of the dynamics displays. A process has one timer callback at a time; the
// session's virtual clock calls it every period milliseconds once for each dynamics display
// shown (the selected-element list, a rubber band), in the order they were shown:
//
//   callback(&answer, displayId, elapsed, context)
//
// answer starts at 1; a callback that sets it to 0 asks for a redraw of that display, which
// is counted in the session's event log (type "dynamicsRedraw", textId = the display id).
// elapsed is the milliseconds since the callback was installed. With no display shown the
// callback is not called.
//
//   RndSetTimerCallback(OnRedrawTimer, this, 10);      // dynamics start
//   RndSetTimerCallback(nullptr, nullptr, 0);          // they end: nothing calls back afterwards
//
// Displays announce themselves with ShowDynamicsDisplay / HideDynamicsDisplay under an id
// from NewDisplayId. Everything here belongs to the current session (win::Host): a host Reset
// forgets the callback and the shown displays.
#pragma once

#include <vector>

#include "win/types.h"

using RndTimerCallback = int (*)(int* answer, int displayId, unsigned elapsed, void* context);

// Installs callback as the process's one timer callback (replacing any other) with period
// milliseconds (0 counts as 10); a null callback removes it. S_OK.
HRESULT RndSetTimerCallback(RndTimerCallback callback, void* context, unsigned period);

namespace render {

// A fresh display id (never 0).
int NewDisplayId();
// A display's dynamics are shown (again) or taken away; showing twice lists it once.
void ShowDynamicsDisplay(int displayId);
void HideDynamicsDisplay(int displayId);
std::vector<int> ShownDynamicsDisplays();
// Whether a callback is installed now.
bool TimerCallbackInstalled();

}  // namespace render
