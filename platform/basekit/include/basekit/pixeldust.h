// The default pixel dust of the screen the session shows: elements smaller than the dust
// are drawn as dots. The slope grows with the screen's width (1000 and 100 per 384 pixels
// of it, so 1500 on a 1920-pixel screen); the largest width is a pixel per 540 of the
// screen's height, at least 1.
#pragma once

#include "win/types.h"

// flags: 0 (the only value). E_POINTER for a null out pointer.
HRESULT CalculateDefaultPixelDust(double* slope, int flags, UINT* maxWidth);
