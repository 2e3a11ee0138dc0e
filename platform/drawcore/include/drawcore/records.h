// Geometry records that the engine interfaces pass by pointer. Positions, boxes and the
// tagged curve record are numerics' and planar's: only their names are needed here. The
// fuzz record is the engine's own: how far around a range a graphic still counts as hit.
// Curve records (planar's line, arc, ellipse, rectangle and B-spline records) and
// numerics' 3D transform record travel as untyped pointers: the engine copies them byte
// for byte, with the sizes each interface names.
#pragma once

#include "win/types.h"

struct tagGPosition2d;  // x, y
struct tagGPosition;    // x, y, z
struct tagGBox;         // two tagGPosition: minimum, maximum

struct tagVexFUZZDEFN {
  LONG pixels;   // tolerance in device pixels
  double model;  // tolerance in model units
  double paper;  // tolerance in paper units
};

// The engine's string holder: a wide text with its length in bytes, made with
// EngStringInitA/EngStringInitW and freed with EngStringFree (drawcore/eng.h).
struct tagVexSTRING {
  wchar_t* text;
  ULONG bytes;
};
