// The page of the symbol browser's home folder (template 133): the preference "Browse-Home"
// in edit 1043, a folder picked with button 1044. It needs no target and sets the font of
// the whole sheet it joins, and of the sheet's owner.
#pragma once

#include <string>

#include "symbpgext.h"

class BrowseHomePageExt final : public SymbolPageExt {
 public:
  explicit BrowseHomePageExt(IUnknown* outer);
  ~BrowseHomePageExt() override;

 protected:
  bool NeedsTarget() const override { return false; }
  INT_PTR OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnApply(HWND page) override;

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\browsehome";
  BOOL OnInitDialog(HWND page);
  void MakeFont();
  void Browse(HWND page);

  HFONT m_hFont = nullptr;
};
