// DDX_Control: a wrapper member bound once to its dialog control and working on that control.
#include <gtest/gtest.h>

#include "afx/afx.h"
#include "afx/dlgtemplate.h"
#include "resourcesession.h"

namespace {

class CDdxControlHost : public CWnd {
 public:
  CListBox names;
  CWnd missing;
  // Runs one exchange in the direction from members to controls without UpdateData. DDX_Control's
  // failure is read from m_bFail afterwards.
  BOOL Exchange(int id, CWnd& control) {
    CDataExchange dx(this, FALSE);
    DDX_Control(&dx, id, control);
    return !dx.m_bFail;
  }
};

using afx_DdxControl = ResourceSession;

TEST_F(afx_DdxControl, AListBoxMemberIsBoundOnceToItsControl) {
  CDdxControlHost host;
  ASSERT_TRUE(AfxCreateFromTemplate(host, ValueDialog(6073), nullptr, 0, 0));
  ASSERT_TRUE(host.Exchange(1012, host.names));
  HWND list = host.GetDlgItem(1012)->m_hWnd;
  EXPECT_EQ(host.names.m_hWnd, list);
  host.names.AddString(L"Fire_Rating");
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
  // Control 1011 is a different control, yet the exchange has to succeed and leave the member on
  // the handle of 1012.
  ASSERT_TRUE(host.Exchange(1011, host.names)) << "a bound member stays bound";
  EXPECT_EQ(host.names.m_hWnd, list);
  // The member is still unbound, so control 4711 really is looked for; the failure must leave its
  // handle null.
  EXPECT_FALSE(host.Exchange(4711, host.missing));
  EXPECT_EQ(host.missing.m_hWnd, nullptr);
  host.DestroyWindow();
}

}  // namespace
