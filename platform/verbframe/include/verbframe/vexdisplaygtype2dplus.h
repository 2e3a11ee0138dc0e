// A display list of curves that a command keeps adding to while it runs (the segment lines
// and point markers of a measurement), drawn like VexDisplayGType2d's lists.
//
//   VexDisplayGType2dPlus kept;
//   kept.AddElement(view, 1, record, G2D_KIND_LINE, 1, 0, colour);
//   kept.RemoveAll(view, 1);
#pragma once

#include "verbframe/vexdisplaygtype2d.h"

class VexDisplayGType2dPlus : public VexDisplayGType2d {
 public:
  // Adds one curve to those the list shows in view (a list shown in another view moves to
  // this one). Errors as DisplayElements; the list then stays as it was.
  HRESULT AddElement(IUnknown* view, LONG mode, const tagGCurve2d& curve, unsigned char kind, int style, int weight,
                     COLORREF colour);
  // Empties the list.
  HRESULT RemoveAll(IUnknown* view, LONG mode) { return ClearElements(view, mode); }
  size_t Count() const { return Curves().size(); }
};
