// A modal property sheet: pages side by side at one page area, the size of the largest page
// template, with the buttons OK, Cancel, Apply and (with PSH_HASHELP) Help in a row below
// them, right-aligned. The sheet lays itself out in pixels from the templates:
//
//   page area at (kPropSheetMargin, kPropSheetMargin), as large as the largest page;
//   buttons kPropSheetButtonCx x kPropSheetButtonCy, kPropSheetButtonGap apart, their top
//   kPropSheetMargin below the page area, the last one kPropSheetMargin from the right edge;
//   the sheet as wide as the page area plus a margin each side and as high as the button row
//   plus a margin below it.
//
// Headless, DoModal asks the session's scripted user: the next sheet answer's steps run in
// order (make a page active, type, choose, tick, press, send a key, ask for help or a context
// menu over a control), and whatever leaves the sheet open then ends in Cancel, as does no
// answer at all. The sheet records Event{"dialog", text = caption, textId = caption id,
// answer = result} in the session's event log.
//
// OK: the active page's OnKillActive must succeed, then every page that has a window gets
// OnOK; Cancel: every page that has a window gets OnCancel; Apply: OnKillActive of the active
// page, then OnApply of every page with a window. Key messages go through PreTranslateMessage
// first; what it leaves gets the dialog's own handling: Escape (key down) presses Cancel, F1
// (key down) sends WM_HELP about the focused control to the active page.
#pragma once

#include <functional>
#include <vector>

#include "afx/propertypage.h"
#include "afx/size.h"

constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
// Sent to a sheet whose changes can no longer be taken back by its pages: the Cancel button
// is titled "Close" (it still ends the sheet with IDCANCEL).
constexpr UINT PSM_CANCELTOCLOSE = 0x0400 + 107;
constexpr DWORD PSH_HASHELP = 0x0200;
// Sent by a page (wParam its window) whose controls changed: the sheet's Apply button is
// enabled.
constexpr UINT PSM_CHANGED = 0x0400 + 104;
constexpr int ID_APPLY_NOW = 12321;
constexpr int kPropSheetMargin = 7;
constexpr int kPropSheetButtonCx = 75;
constexpr int kPropSheetButtonCy = 23;
constexpr int kPropSheetButtonGap = 6;

struct PROPSHEETHEADER {
  DWORD dwFlags = 0;
  UINT nStartPage = 0;
};

// For tests that read what a scripted sheet shows while it is still open (the document's
// dump, say): called after each step the scripted user takes in a sheet. None by default; an
// empty function removes it.
void AfxSetSheetStepHook(std::function<void()> hook);

// A control with an id (1 to 0xFFFE) on a page of a sheet, with its text and window class.
struct CPageControl {
  CPropertyPage* page;
  HWND window;
  int id;
  CString text;
  CString windowClass;
  bool Is(LPCWSTR className) const { return windowClass.CompareNoCase(className) == 0; }
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet();
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  // Each control with an id on each page that has a window, page by page.
  void ForEachPageControl(const std::function<void(const CPageControl&)>& visit) const;
  // Null while the sheet has no window.
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return m_nActive; }
  int GetPageIndex(const CPropertyPage* page) const;
  // The active page's OnKillActive must succeed; the new page gets its window when it has
  // none, then OnSetActive, and is painted (WM_PAINT). FALSE when either refused.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCWSTR caption);

  // IDOK or IDCANCEL (or what EndDialog was given); -1 when the window could not be made.
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  // After the sheet's window, buttons and first page exist.
  virtual BOOL OnInitDialog();
  // The page area in the sheet's client coordinates.
  CRect PageRect() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  PROPSHEETHEADER m_psh;
  CString m_strCaption;
  UINT m_nIDCaption = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  void OnOK();
  void OnCancel();
  void OnApplyNow();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  friend class CPropertySheetUser;
  BOOL CreateSheetWindow();
  void CreateButtons(const CSize& pageSize);
  CSize LargestPage() const;
  LRESULT QueryPages(WPARAM wParam, LPARAM lParam);
  void Press(int button);

  std::vector<CPropertyPage*> m_pages;
  int m_nActive = -1;
  int m_nModalResult = -1;
};
