// A combo box of colours: the special colours "By layer" (-1) and "By style" (-2), then the
// standard colours, each entry carrying its colour as item data. A colour the list lacks is
// added as an entry of its own when it is set; pages add special entries of their own
// (AddColor(-2 ... "no fill")).
//
//   VexColorComboBox colours;
//   colours.SubclassDlgItem(1338, page);
//   colours.SetCurrentColor(RGB(255, 0, 0));
//   COLORREF chosen = colours.GetCurrentColor();   // kNoColor while nothing is selected
#pragma once

#include "afx/combobox.h"

class VexColorComboBox : public CComboBox {
  DECLARE_DYNAMIC(VexColorComboBox)

 public:
  static constexpr COLORREF kNoColor = static_cast<COLORREF>(-3);  // answer while nothing is selected

  // The standard entries (made on first use when the list is empty).
  void Fill();
  // Adds an entry for colour with a name; answers its index.
  int AddColor(COLORREF color, LPCWSTR name);
  // A page's own meaning of a special colour (-2 "no fill" on a fill colour combo): the
  // standard entries are made, the one of that colour is replaced by an entry named by
  // string nameId at its end. Answers its index, CB_ERR when the string does not load.
  int AddExtraColor(COLORREF color, UINT nameId);
  // Selects the entry of colour, adding one named by its RGB values when there is none.
  void SetCurrentColor(COLORREF color);
  COLORREF GetCurrentColor() const;

 private:
  int FindColor(COLORREF color) const;
};
