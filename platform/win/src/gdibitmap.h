// Drawing into the bitmap of a memory device context, pixel by pixel.
#pragma once

#include "dctable.h"

namespace win::detail {

// False when the context has no bitmap selected.
bool PaintRectangle(const DeviceContext& context, int left, int top, int right, int bottom);
bool PaintLine(const DeviceContext& context, POINT from, POINT to);
// Fills the rectangle with the brush's colour (the null brush paints nothing).
bool PaintFill(const DeviceContext& context, const RECT& rect, HGDIOBJ brush);

}  // namespace win::detail
