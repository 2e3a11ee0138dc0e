// The border type list of the text box pages: 24 border types, each with its name and its
// picture (bitmap 9266 of the resource library, 16 by 15 pixels a picture, black
// transparent), in list order. The list stores a type code: the entry of a code is selected
// when it is shown, no entry for a code the list lacks; a list without a choice reads 0.
#pragma once

#include "afx/comboboxex.h"

class KalBorderTypeCombo : public CComboBoxEx {
 public:
  ~KalBorderTypeCombo() override;

  // The entries with their pictures (the picture list is made once per combo); a name that
  // does not load ends the filling with a failure.
  HRESULT Fill();
  void SelectType(int type);
  int SelectedType() const;

  // The border type a list position stands for (0 outside the list) and back (-1 for none).
  static int TypeAtPosition(int position);
  static int PositionOfType(int type);
  // Border types 6 and 7 draw no fill.
  static bool DrawsNoFill(int type) { return type == 6 || type == 7; }

 private:
  HIMAGELIST m_hPictures = nullptr;  // owned
};
