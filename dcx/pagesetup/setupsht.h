// The sheet setup sheet: the size and scale page, the border page (left out while the shown
// sheet is a background sheet) and the information page over one SheetSetupRecord. It takes
// its font from the resource library; its Apply button, titled by the library, walks every
// page so that each stores its values in the record and saves them as the user's sheet setup
// preferences, leaving the active page active; Help opens the active page's topic.
#pragma once

#include "drawcore/sheet_setup.h"
#include "propspt/kalhostsht.h"
#include "setuprec.h"

class CSInfoDlg;
class CSSizeScaleDlg;
class CSBorderDlg;

class CSetupsheet : public CKalHostedSheet {
  DECLARE_DYNAMIC(CSetupsheet)

 public:
  CSetupsheet(LPCWSTR caption, CWnd* parent, UINT firstPage);
  CSetupsheet(UINT captionId, CWnd* parent, UINT firstPage);
  ~CSetupsheet() override;

  // What the sheet works on (set before it runs; none counted: the command's): every page
  // gets the record.
  void SetRun(SheetSetupRecord* record, IVexSheetSetup* setup, IVexSheetCollection* sheets, CSInfoDlg* info,
              CSSizeScaleDlg* size, CSBorderDlg* border);

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnSaveDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateSheetFont();
  // Every page stores its values; the page that was active is active again.
  void WalkPages();
  HRESULT SaveDefaults();

  SheetSetupRecord* m_pRecord = nullptr;
  IVexSheetSetup* m_pSetup = nullptr;
  IVexSheetCollection* m_pSheets = nullptr;
  CSInfoDlg* m_pInfoPage = nullptr;
  CSSizeScaleDlg* m_pSizePage = nullptr;
  CSBorderDlg* m_pBorderPage = nullptr;
  HFONT m_font = nullptr;  // owned while the window lives
};
