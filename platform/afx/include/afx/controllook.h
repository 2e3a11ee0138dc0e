// What the scripted user reads off a control of a dialog, page or sheet: its text, and for a
// list or combo box its entries (caption, joined by line breaks), their count (x), the
// selected index (y) and an extended combo's pictures (source, "image/selected" joined by
// ","); a combo or list box's text is its selected entry; for a grid its cells (caption, rows joined
// by line breaks, cells by tabs); for an owner-drawn list box (painted first) and any other
// control what is drawn on it (source: shapes "kind left,top,right,bottom" joined by ";", a
// bitmap with its pixel count per colour, a text with what it says, its colour, background
// and font weight: `text 0,0,90,16 "* Walls" #ff0000 on white weight 700`).
#pragma once

#include <string>

#include "win/host.h"
#include "win/types.h"

void AfxLookIntoControl(HWND control, win::Event& event);

// What is drawn on a control since its last redraw, shapes joined by ";": the kind and its
// points, for a bitmap how many pixels of each colour it holds ("#rrggbb*count"), for a text
// the text in quotes, its colour, "on" its background ("null" when transparent, "white" or
// "#rrggbb") and "weight" its font's weight.
std::string AfxDrawnOn(HWND control);
// A colour as "#rrggbb".
std::string AfxColourName(COLORREF colour);
