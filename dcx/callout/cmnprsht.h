// The property sheet of the leader and balloon property commands: the class library's sheet
// without its Apply button (Cancel takes its place and OK Cancel's) and with a Help button
// that shows the help of the active page (its help id). When one element is shown, the user
// attribute page comes last; the sheet owns it.
#pragma once

#include "propspt/kalhostsht.h"

class CommonPropertySheet : public CKalHostedSheet {
  DECLARE_DYNAMIC(CommonPropertySheet)

 public:
  // Without a parent, a host window (when the engine runs in one) is the parent.
  CommonPropertySheet(LPCWSTR caption, CWnd* parent, UINT initialPage);

 protected:
  DECLARE_MESSAGE_MAP()
};
