// The test command of the property-page library: started, it opens one undo group, shows a
// properties sheet over the select set with the pages its argument names, and closes the
// group with 0 after OK and 1 otherwise, as the properties commands do. The argument lists
// the pages' template ids in order; before a page id, "help:N" gives the pages from then on
// help id N, "veto" makes the next page veto OK, "runtime" makes the next page through the
// library page's run-time class; "start:N" makes page N the first one shown; "nohelp" leaves the sheet without
// a Help button; "info:N" adds the library's geometry information page of template N, "lsym" its linear symbology page, "attr" its user attribute page; "snap" makes the next test page
// record every page's controls when OK asks the pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cmdframe/cmdframe.h"
#include "verbframe/kalmsgtarget.h"

class CKalPropertyPage;

class PropSheetTestCmd : public KalMsgTarget {
  DECLARE_VEX_COMMAND(PropSheetTestCmd)

 public:
  static constexpr UINT kShowSheetRequest = 0x52D;

  PropSheetTestCmd();
  ~PropSheetTestCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  int GetResourceHandle(HINSTANCE* out) override;

 private:
  static constexpr char kSource[] = "services/propspt/testmodule/proptestcmd";
  HRESULT ShowSheet();
  void MakePages();
  std::unique_ptr<CKalPropertyPage> MakeInfoPage(UINT templateId);
  std::unique_ptr<CKalPropertyPage> MakeSymbologyPage();
  std::unique_ptr<CKalPropertyPage> MakeUserAttrPage();

  std::wstring m_arguments;
  UINT m_nStartPage = 0;
  bool m_bNoHelp = false;
  std::vector<std::unique_ptr<CKalPropertyPage>> m_pages;
};
