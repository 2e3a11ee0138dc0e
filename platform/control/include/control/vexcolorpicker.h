// The colour picker of a ribbon's colour button: a hidden value set of colours (entry 0
// "Automatic", the element's own colour, then sixteen named colours) shown by
// ShowDropDown. A pick hides it, makes that colour current and tells the parent
// WM_COMMAND (id, CBN_SELCHANGE). GetColor gives 0xFFFFFFFF for "Automatic".
#pragma once

#include "control/vexvalueset.h"

class VexColorPicker : public VexValueSet {
  DECLARE_DYNAMIC(VexColorPicker)

 public:
  static constexpr COLORREF kAutomatic = 0xFFFFFFFF;

  // A hidden picker at (x, y) of parent; style's WS_* bits are the window's.
  BOOL Create(CWnd* parent, int x, int y, DWORD style, UINT id);
  HRESULT ShowDropDown();
  BOOL IsDroppedDown() const;
  COLORREF GetColor() const;
  // The entry of that colour becomes current (none for a colour the picker lacks).
  void SetColor(COLORREF color);
  HRESULT Choose(int index) override;
};
