/*
 * Fills a combo box with the font manager's font names and reads or sets the chosen one by name.
 */
#include "verbframe/kalfontcombobox.h"

#include "afx/cstring.h"
#include "render/font_manager.h"

IMPLEMENT_DYNAMIC(KalFontComboBox, CComboBox)

namespace {
int AddFontEntry(const wchar_t* name, void* context) {
  static_cast<KalFontComboBox*>(context)->AddString(name);
  return 1;
}
}  // namespace

HRESULT KalFontComboBox::SetupFonts() {
  IRndFontManager* fonts = RndGetFontManager();
  if (!fonts) return E_FAIL;
  // Emptied first, so a second setup does not list the fonts twice.
  ResetContent();
  HRESULT hr = fonts->EnumFonts(AddFontEntry, this);
  RndReleaseFontManager(fonts);
  return FAILED(hr) ? hr : S_OK;
}

std::wstring KalFontComboBox::GetCurFont() const {
  CString text;
  const int selected = GetCurSel();
  // With no list entry selected, the text in the edit part counts as the font.
  if (selected != CB_ERR) GetLBText(selected, text);
  else GetWindowText(text);
  return std::wstring(text);
}

BOOL KalFontComboBox::SetCurFont(const std::wstring& name) {
  int found = CB_ERR;
  for (int i = 0; i < GetCount() && found == CB_ERR; ++i) {
    CString entry;
    GetLBText(i, entry);
    if (std::wstring(entry) == name) found = i;
  }
  // FindStringExact ignores case, so it comes second: an entry with the exact spelling wins over
  // one differing only in case. If neither is found, CB_ERR (-1) clears the selection.
  if (found == CB_ERR) found = FindStringExact(-1, name.c_str());
  SetCurSel(found);
  return found != CB_ERR;
}
