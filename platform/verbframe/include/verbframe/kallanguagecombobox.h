// The language combo box of the text pages: the languages a font covers, by name, each
// carrying its language id. The languages chosen last are remembered for the process, the
// most recent first, so that a new font starts with the language the user works in.
//
//   KalLanguageComboBox languages;
//   languages.SubclassDlgItem(1639, page);
//   languages.SetupLanguagesByFontname(L"DejaVu Sans");
//   languages.SelectLanguage(languages.GetLocaleFromMRU());
//   ... on CBN_SELCHANGE: languages.OnLanguageSelected();
#pragma once

#include <string>

#include "afx/combobox.h"

class KalLanguageComboBox : public CComboBox {
  DECLARE_DYNAMIC(KalLanguageComboBox)

 public:
  // Empties the list and fills it with the languages of the font; E_INVALIDARG for a font
  // the render library lacks (the list stays empty).
  HRESULT SetupLanguagesByFontname(const std::wstring& fontName);
  // Selects the entry of language id; nothing selected when none is listed (FALSE).
  BOOL SelectLanguage(unsigned short language);
  // The selected entry's language id; 0 while nothing is selected.
  unsigned short GetSelectedLanguage() const;
  // The user chose the selected entry: it becomes the most recently used language.
  void OnLanguageSelected();
  // The most recently used language the list holds, else the list's first; 0 when empty.
  unsigned short GetLocaleFromMRU() const;

  // The name shown for a language id.
  static std::wstring LanguageName(unsigned short language);
  // Forgets the recently used languages (a new session starts without them).
  static void ClearMRU();
};
