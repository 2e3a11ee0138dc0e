// The frame properties sheet: no Apply button (Cancel takes its place and OK moves along by
// the same distance), a help button labelled with string 12725 that opens help about the
// active page.
#pragma once

#include "afx/propertysheet.h"

class CEnclosureSheet : public CPropertySheet {
 public:
  CEnclosureSheet(UINT captionId, CWnd* parent, UINT firstPage);
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowHelp();
};
