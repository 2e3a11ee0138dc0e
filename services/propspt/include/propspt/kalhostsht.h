// The modal property sheet a command shows over its own pages: parented to the host window
// when the engine runs in one and no parent is given; the button row of the system's sheets
// (KalArrangeSheetButtons) with a Help button that shows the active page's help, else the
// sheet's topic; and, when the command asks for it, the user attribute page, which the sheet
// owns and shows last. A sheet names OnCreate and OnHelp in its message map.
#pragma once

#include <memory>

#include "afx/propertysheet.h"

class CKalUserAttrPage;

// Where the help of the active page is read: the template a system page was built with, the
// class library's help id of any page, or the context-help id a system page carries.
enum class KalSheetPageHelp { kTemplate, kHelpId, kContextHelpId };

// The help of a sheet: the Help button and its text (a button 0: the sheet keeps the class
// library's button row), the topic when the page names none, and where a page names its own.
struct KalSheetHelp {
  UINT helpButton;
  UINT buttonText;
  UINT defaultTopic;
  KalSheetPageHelp pageHelp;
};

class CKalHostedSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CKalHostedSheet)

 public:
  CKalHostedSheet(LPCWSTR caption, CWnd* parent, UINT startPage, const KalSheetHelp& help);
  CKalHostedSheet(UINT captionId, CWnd* parent, UINT startPage, const KalSheetHelp& help);
  ~CKalHostedSheet() override;

  BOOL OnInitDialog() override;
  // The user attribute page (when made) is added as the last page first.
  INT_PTR DoModal() override;

  // Makes the user attribute page once and answers it.
  CKalUserAttrPage* AddUserAttrPage();
  void RemoveUserAttrPage();

 protected:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnHelp();
  // The caption of the string resource becomes the sheet's (and its caption id); a string
  // that does not load leaves the caption as it is.
  void ShowCaption(UINT captionId);

 private:
  static constexpr char kSource[] = "services/propspt/kalhostsht";
  void UseHostWindowAsParent();
  UINT ActivePageTopic();

  KalSheetHelp m_help;
  std::unique_ptr<CKalUserAttrPage> m_userAttrPage;
};
