// The font combo box of the text pages: the fonts of the render library by name.
//
//   KalFontComboBox fonts;
//   fonts.SubclassDlgItem(1608, page);
//   fonts.SetupFonts();
//   fonts.SetCurFont(L"DejaVu Serif");
//   std::wstring name = fonts.GetCurFont();
#pragma once

#include <string>

#include "afx/combobox.h"

class KalFontComboBox : public CComboBox {
  DECLARE_DYNAMIC(KalFontComboBox)

 public:
  // Lists the fonts (sorted by the render library); E_FAIL without a font manager.
  HRESULT SetupFonts();
  // The chosen entry's name, else the text of the edit field.
  std::wstring GetCurFont() const;
  // Selects the entry of that name, the one equal in case first, else one equal ignoring
  // case; nothing selected when none is listed. FALSE then.
  BOOL SetCurFont(const std::wstring& name);
};
