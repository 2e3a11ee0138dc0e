// The base of every property page of the system. It remembers the template it was built
// with (the properties sheet gives help by it), carries a context-help protocol keyed by a
// help id (inactive while the id is 0, as every page of the system leaves it), and a
// cancelled flag that the sheet raises before it cancels, so that a page can tell that the
// sheet is being dismissed.
#pragma once

#include "afx/point.h"
#include "afx/propertypage.h"

class CKalPropertyPage : public CPropertyPage {
  DECLARE_DYNCREATE(CKalPropertyPage)

 public:
  CKalPropertyPage();
  explicit CKalPropertyPage(UINT templateId);
  CKalPropertyPage(UINT templateId, UINT captionId);
  ~CKalPropertyPage() override;

  UINT GetTemplateId() const { return m_nTemplateId; }
  UINT GetHelpId() const { return m_nHelpId; }
  void SetCancelled(BOOL cancelled) { m_bCancelled = cancelled; }
  BOOL IsCancelled() const { return m_bCancelled; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The sheet's context-help style follows the page's help id; the cancelled flag drops.
  BOOL OnInitDialog() override;

 protected:
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnWhatsThis();
  DECLARE_MESSAGE_MAP()

  CPoint m_ptContextMenu;
  UINT m_nHelpId = 0;
  UINT m_nTemplateId = 0;
  BOOL m_bCancelled = FALSE;

 private:
  static constexpr char kSource[] = "services/propspt/kalprpg";
  // The window itself, or the next tab item after a static without id.
  HWND HelpTarget(HWND window) const;
  void ShowHelp(HWND about);
};
