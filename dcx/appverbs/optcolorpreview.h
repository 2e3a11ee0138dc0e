// The colour page's sample drawing: a square as large as the frame allows (10 pixels in
// from each side, 5 more from the top), centred on the frame's longer axis, showing the
// background in colour 0, a circle in the highlight colour 1, an arc in colour 3, a line
// in colour 2 with its handles and tick in colour 4, dashed guides, the drafting cross and
// readout bitmaps and the readout's two texts.
#pragma once

#include <array>

#include "afx/rect.h"
#include "win/types.h"

class COptionsColorPreview {
 public:
  COptionsColorPreview(const std::array<COLORREF, 6>& colors, HINSTANCE resources);
  // Draws into the frame's window at the square's place.
  void Draw(HWND frame) const;
  // The square in the frame's client rectangle.
  static CRect SquareIn(const RECT& client);

 private:
  void DrawShapes(HDC dc, const CRect& square) const;
  void DrawBitmapsAndTexts(HDC dc, const CRect& square, int cx, int yb) const;

  const std::array<COLORREF, 6>& m_colors;
  HINSTANCE m_hResources;
};
