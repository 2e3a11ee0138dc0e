// A display list of planar geometry records shown in a view as a command's dynamics, such as
// the fence rectangle of a command that gathers elements: the same list as
// VexDisplayGType2d, drawn on the view's dynamics layer and listed in the dump's display
// section.
//
//   VexDisplay2d fence;
//   fence.DisplayElement(view, 1, rectangle, G2D_KIND_RECT, 1, 0, colour);
//   fence.ClearElements(view, 1);
#pragma once

#include "verbframe/vexdisplaygtype2d.h"

class VexDisplay2d : public VexDisplayGType2d {};
