/*
 * Lists the languages a font supports, with the language id kept as each entry's item data. Names
 * are for display only: selection and lookup compare ids. OnLanguageSelected records choices in a
 * recent list shared by all these combo boxes, and GetLocaleFromMRU uses it to propose a language
 * for the current list.
 */
#include "verbframe/kallanguagecombobox.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "render/font_manager.h"

IMPLEMENT_DYNAMIC(KalLanguageComboBox, CComboBox)

namespace {

struct KalLanguageEntry {
  unsigned short id;
  const wchar_t* name;
};

constexpr KalLanguageEntry kKalLanguageNames[] = {
    {0x0409, L"English"},   {0x0407, L"German"},   {0x040C, L"French"},  {0x0C0A, L"Spanish"},
    {0x0410, L"Italian"},   {0x0416, L"Portuguese"}, {0x0413, L"Dutch"},  {0x041D, L"Swedish"},
    {0x0415, L"Polish"},    {0x0405, L"Czech"},    {0x041F, L"Turkish"}, {0x0419, L"Russian"},
    {0x0422, L"Ukrainian"}, {0x0408, L"Greek"},    {0x040D, L"Hebrew"},  {0x0401, L"Arabic"},
    {0x0411, L"Japanese"},  {0x0412, L"Korean"},   {0x0804, L"Chinese (Simplified)"},
};

constexpr size_t kKalLanguageMruSize = 8;

// Most recent first, without duplicates, and at most kKalLanguageMruSize entries long;
// OnLanguageSelected keeps it so.
std::vector<unsigned short>& KalLanguageMru() {
  static std::vector<unsigned short> recent;
  return recent;
}

int AddLanguageEntry(unsigned short language, void* context) {
  auto* combo = static_cast<KalLanguageComboBox*>(context);
  const int index = combo->AddString(KalLanguageComboBox::LanguageName(language).c_str());
  // The id goes to the index AddString returned, which in a sorted box need not be the last. A
  // negative index means that the entry was not added.
  if (index >= 0) combo->SetItemData(index, language);
  return 1;
}

}  // namespace

std::wstring KalLanguageComboBox::LanguageName(unsigned short language) {
  for (const KalLanguageEntry& entry : kKalLanguageNames)
    if (entry.id == language) return entry.name;
  // For an id not in the table, such as 0x0C07, the name is "Language 0x0C07": 15 characters,
  // which fit the buffer with the terminator.
  wchar_t name[32];
  std::swprintf(name, 32, L"Language 0x%04X", language);
  return name;
}

void KalLanguageComboBox::ClearMRU() { KalLanguageMru().clear(); }

HRESULT KalLanguageComboBox::SetupLanguagesByFontname(const std::wstring& fontName) {
  ResetContent();
  IRndFontManager* fonts = GetFontMgr2();
  if (!fonts) return E_FAIL;
  HRESULT hr = fonts->EnumLanguages(fontName.c_str(), AddLanguageEntry, this);
  ReleaseFontMgr2(fonts);
  return FAILED(hr) ? hr : S_OK;
}

BOOL KalLanguageComboBox::SelectLanguage(unsigned short language) {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemData(i) == language) {
      SetCurSel(i);
      return TRUE;
    }
  // An id that is not listed clears the selection, so no earlier language stays chosen.
  SetCurSel(-1);
  return FALSE;
}

unsigned short KalLanguageComboBox::GetSelectedLanguage() const {
  const int selected = GetCurSel();
  // 0 stands for no selection, and OnLanguageSelected does not record it.
  return selected == CB_ERR ? 0 : static_cast<unsigned short>(GetItemData(selected));
}

void KalLanguageComboBox::OnLanguageSelected() {
  const unsigned short language = GetSelectedLanguage();
  if (!language) return;
  auto& recent = KalLanguageMru();
  // Removed first and then put in front: with A, B, C recorded, choosing C gives C, A, B. A ninth
  // language pushes out the oldest.
  recent.erase(std::remove(recent.begin(), recent.end(), language), recent.end());
  recent.insert(recent.begin(), language);
  if (recent.size() > kKalLanguageMruSize) recent.resize(kKalLanguageMruSize);
}

// The most recently used language that this list offers; failing that, the list's first entry, or
// 0 for an empty list. The outer loop runs over the recent list, so recency decides and not the
// list order.
unsigned short KalLanguageComboBox::GetLocaleFromMRU() const {
  for (unsigned short language : KalLanguageMru())
    for (int i = 0; i < GetCount(); ++i)
      if (GetItemData(i) == language) return language;
  return GetCount() > 0 ? static_cast<unsigned short>(GetItemData(0)) : 0;
}
