/*
 * Checks the font manager's enumeration and lookup against the pinned font set. The callbacks
 * receive a vector through the context pointer and steer the enumeration by their return value: 1
 * goes on, 0 stops it. Each test gives back the manager it obtained.
 */
#include "render/font_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/font_set.h"

namespace {

int Collect(const wchar_t* name, void* context) {
  static_cast<std::vector<std::wstring>*>(context)->push_back(name);
  return 1;
}

int StopAfterOne(const wchar_t* name, void* context) {
  static_cast<std::vector<std::wstring>*>(context)->push_back(name);
  return 0;
}

int CollectLanguage(unsigned short language, void* context) {
  static_cast<std::vector<unsigned short>*>(context)->push_back(language);
  return 1;
}

TEST(render_FontManager, ListsThePinnedFamiliesAndStopsWhenTheCallbackSays) {
  IRndFontManager* fonts = RndGetFontManager();
  ASSERT_NE(fonts, nullptr);
  std::vector<std::wstring> names;
  EXPECT_EQ(fonts->EnumFonts(Collect, &names), S_OK);
  ASSERT_EQ(names.size(), render::FontSet::Pinned().Families().size());
  EXPECT_NE(std::find(names.begin(), names.end(), L"DejaVu Serif"), names.end());
  // Collect and StopAfterOne append, so the first listing has to go before the count of 1 below
  // means anything.
  names.clear();
  // A listing cut short by its callback reports S_FALSE, a complete one S_OK.
  EXPECT_EQ(fonts->EnumFonts(StopAfterOne, &names), S_FALSE);
  EXPECT_EQ(names.size(), 1u);
  RndReleaseFontManager(fonts);
}

TEST(render_FontManager, FindsFontsAndTheirLanguages) {
  IRndFontManager* fonts = GetFontMgr2();
  // The answer is 0 for a pinned family, whatever the case of its letters, and 1 for an unknown
  // one.
  EXPECT_EQ(fonts->FindFont(L"dejavu sans mono"), 0);
  EXPECT_EQ(fonts->FindFont(L"Arial"), 1);
  std::vector<unsigned short> languages;
  EXPECT_EQ(fonts->EnumLanguages(L"DejaVu Sans", CollectLanguage, &languages), S_OK);
  EXPECT_EQ(languages, render::FontSet::Pinned().Languages("DejaVu Sans"));
  EXPECT_EQ(fonts->EnumLanguages(L"Arial", CollectLanguage, &languages), E_INVALIDARG);
  ReleaseFontMgr2(fonts);
}

}  // namespace
