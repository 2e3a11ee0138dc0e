// A page of a property sheet: a dialog template shown inside the sheet. A page gets its
// window (a child of the sheet, at the sheet's page area) only when the sheet first makes it
// active; until then it has none and the sheet tells it nothing.
#pragma once

#include "afx/dialog.h"

// The page answers F1 with help of its own (the sheet's Help button is enabled on it).
constexpr DWORD PSP_HASHELP = 0x0020;
// Sent by a page to its sheet, which passes it to every page that has a window until one
// answers nonzero; that answer is the result.
constexpr UINT PSM_QUERYSIBLINGS = 0x0400 + 108;

// The page's tab text is pszTitle (kept alive by the page) instead of its caption string or
// template caption.
constexpr DWORD PSP_USETITLE = 0x0008;

struct PROPSHEETPAGE {
  DWORD dwFlags = 0;
  UINT pszTemplate = 0;  // the template id
  LPCWSTR pszTitle = nullptr;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage();
  // captionId 0: the template's own caption is the page's tab text.
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  // Called by the sheet. Make the window, as a child of the sheet at its page area, then
  // send WM_INITDIALOG; FALSE when the template is missing.
  BOOL CreatePage(CPropertySheet* sheet);
  // The page becomes the active one: TRUE lets it.
  virtual BOOL OnSetActive();
  // The page stops being the active one (or the sheet closes with OK): reads and checks its
  // controls (UpdateData); FALSE keeps it active.
  virtual BOOL OnKillActive();
  // The sheet closes with OK, with Cancel; Apply was pressed (TRUE: applied).
  void OnOK() override;
  void OnCancel() override;
  virtual BOOL OnApply();
  // Marks the page changed: the sheet's Apply button is enabled while a page is.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bChanged; }
  // Sends PSM_QUERYSIBLINGS through the sheet to every page that has a window.
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
  // The tab text: pszTitle with PSP_USETITLE, else the caption string, else the template's
  // caption.
  CString GetCaption() const;
  CPropertySheet* GetSheet() const;

  PROPSHEETPAGE m_psp;
  UINT m_nIDCaption = 0;

 private:
  BOOL m_bChanged = FALSE;
};
