// The property sheet of the leader and balloon property commands: the class library's sheet
// without its Apply button (Cancel takes its place and OK Cancel's) and with a Help button
// that shows the help of the active page. When one element is shown, the user attribute
// page comes last; the sheet owns it.
#pragma once

#include <memory>

#include "afx/propertysheet.h"
#include "afx/rect.h"

class CKalUserAttrPage;

class CommonPropertySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CommonPropertySheet)

 public:
  // Without a parent, a host window (when the engine runs in one) is the parent.
  CommonPropertySheet(LPCWSTR caption, CWnd* parent, UINT initialPage);
  ~CommonPropertySheet() override;

  BOOL OnInitDialog() override;
  // The user attribute page (when made) is added as the last page first.
  INT_PTR DoModal() override;

  // Makes the user attribute page once and answers it.
  CKalUserAttrPage* AddUserAttrPage();
  void RemoveUserAttrPage();

 protected:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CKalUserAttrPage> m_userAttrPage;
};
