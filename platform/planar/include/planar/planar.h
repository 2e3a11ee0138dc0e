// planar: 2D curve records and the functions over them (lines, arcs, ellipses, rectangles,
// B-splines, polylines, any curve). Every function ends with an `int* status` (0 done; see G2dStatus).
#pragma once

#include "planar/along.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "planar/chains.h"
#include "planar/curves.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "planar/polylines.h"
#include "planar/projection.h"
#include "planar/records.h"
#include "planar/rects.h"
#include "planar/regions.h"
