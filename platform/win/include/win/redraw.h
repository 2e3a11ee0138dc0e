// Redrawing a window at once: its area (or a part of it) made invalid and painted now.
#pragma once

#include "win/types.h"

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_UPDATENOW = 0x0100;

// RDW_INVALIDATE invalidates rect (null: the whole window; regions are not kept and count
// as the whole window), RDW_UPDATENOW then paints what is invalid (see UpdateWindow).
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
