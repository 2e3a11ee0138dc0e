/*
 * Exercises a control bar that is built from a dialog template as a child of a host window. For
 * each test the fixture makes the host, then the bar, then the combo box entries. Tests set
 * controls by id, move values between controls and members with UpdateData, and send commands. A
 * command is offered to the bar's message map first and goes on to the host when the bar has no
 * entry for it; both windows log what they heard, which shows who handled it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afx.h"
#include "resourcesession.h"

namespace {

constexpr UINT kRibbon = 6100;
constexpr UINT kBarId = 59431;

// The window the bar lives in: hears the commands the bar leaves to its owner.
class CHostWnd : public CWnd {
 public:
  // Commands that got as far as the host, in order of arrival. It stays empty for a command the
  // bar handled.
  std::vector<std::string> heard;

 protected:
  void OnApply() { heard.push_back("host apply"); }
  void OnLengthChange() { heard.push_back("host length change"); }
  DECLARE_MESSAGE_MAP()
};

// The bar's own map has no entry for either of these ids, which is why their commands reach this
// one.
BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
  ON_BN_CLICKED(1040, OnApply)
  ON_EN_CHANGE(1008, OnLengthChange)
END_MESSAGE_MAP()

class CValueBar : public CDialogBar {
 public:
  double m_length = 0;
  int m_count = 0;
  int m_lock = 0;
  // Starts outside the group's indices 0 and 1, so a value of 0 or 1 must have been set by a test
  // or read from the buttons.
  int m_shape = -1;
  CString m_style;
  std::vector<std::string> heard;

  // Serves both directions of UpdateData. The length goes first, so a length that does not convert
  // keeps the choices after it, such as m_lock, from being read.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1008, m_length);
    ExchangeValueChoices(dx, m_count, m_lock, m_style, m_shape);
  }

 protected:
  void OnStyleChange() { heard.push_back("bar style change"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CValueBar, CDialogBar)
  ON_CBN_SELCHANGE(1011, OnStyleChange)
END_MESSAGE_MAP()

class afx_DialogBar : public ResourceSession {
 protected:
  void SetUp() override {
    ResourceSession::SetUp();
    resfile::ResourceTable table;
    table.dialogs[kRibbon] = ValueDialog(kRibbon);
    resources = Load(table);
    // The host needs its window before the bar can be created as a child of it.
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(bar.Create(resources, &host, kRibbon, CBRS_TOP | CBRS_SIZE_DYNAMIC, kBarId));
    // The cast relies on GetDlgItem giving a CComboBox object for this control, which the first
    // test confirms.
    combo = static_cast<CComboBox*>(bar.GetDlgItem(1011));
    for (const wchar_t* style : {L"Normal", L"Dashed", L"Hidden"}) combo->AddString(style);
  }
  // Takes down the bar before its parent, and both before the base class ends the session they
  // were created in.
  void TearDown() override {
    bar.DestroyWindow();
    host.DestroyWindow();
    ResourceSession::TearDown();
  }
  CString Text(int id) {
    CString text;
    bar.GetDlgItemText(id, text);
    return text;
  }

  HINSTANCE resources = nullptr;
  CHostWnd host;
  CValueBar bar;
  // Not owned by the fixture: it refers to the bar's control 1011 and is of no use once TearDown
  // has destroyed the bar.
  CComboBox* combo = nullptr;
};

TEST_F(afx_DialogBar, IsBuiltFromItsTemplate) {
  EXPECT_EQ(bar.GetParent(), &host);
  EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(kBarId));
  EXPECT_EQ(bar.GetBarStyle(), CBRS_TOP | CBRS_SIZE_DYNAMIC);
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(240, 40));
  CString caption;
  bar.GetWindowText(caption);
  EXPECT_EQ(caption, L"Line values");

  // The texts come from the template. No UpdateData(FALSE) has run, or the edit controls would
  // show the members' zeros instead of 25 and 3.
  struct Expected {
    int id;
    const wchar_t* className;
    const wchar_t* text;
  } controls[] = {
      {1008, L"EDIT", L"25"},      {1009, L"EDIT", L"3"},       {1010, L"BUTTON", L"Lock"},
      {1011, L"COMBOBOX", L""},    {1012, L"LISTBOX", L""},     {1020, L"BUTTON", L"Open"},
      {1022, L"STATIC", L"Length:"}, {1040, L"BUTTON", L"Apply"}, {IDOK, L"BUTTON", L"OK"},
  };
  for (const Expected& e : controls) {
    CWnd* control = bar.GetDlgItem(e.id);
    ASSERT_NE(control, nullptr) << e.id;
    wchar_t className[32] = {};
    GetClassName(control->m_hWnd, className, 32);
    EXPECT_EQ(CString(className).CompareNoCase(e.className), 0) << e.id;
    EXPECT_EQ(Text(e.id), e.text) << e.id;
    EXPECT_EQ(control->GetDlgCtrlID(), e.id);
    EXPECT_EQ(control->GetParent(), &bar);
  }
  // The kind of a button is a number in the low bits of its style, not a flag of its own, so it
  // has to be masked out before comparing.
  EXPECT_EQ(bar.GetDlgItem(1010)->GetStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_EQ(bar.GetDlgItem(IDOK)->GetStyle() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(bar.GetDlgItem(1021)->GetStyle() & BS_TYPEMASK, BS_AUTORADIOBUTTON);
  // The kind of a combo box fills the lowest two bits: 1 is simple, 2 is drop-down and 3 is
  // drop-down list.
  EXPECT_EQ(bar.GetDlgItem(1011)->GetStyle() & 0x3, CBS_DROPDOWNLIST);
  EXPECT_EQ(bar.GetDlgItem(4711), nullptr);
  // Controls without an object of their own come as objects of their wrapper class.
  EXPECT_TRUE(bar.GetDlgItem(1011)->IsKindOf(RUNTIME_CLASS(CComboBox)));
  EXPECT_TRUE(bar.GetDlgItem(1008)->IsKindOf(RUNTIME_CLASS(CEdit)));
  EXPECT_TRUE(bar.GetDlgItem(1012)->IsKindOf(RUNTIME_CLASS(CListBox)));
  EXPECT_TRUE(bar.GetDlgItem(1022)->IsKindOf(RUNTIME_CLASS(CStatic)));
  EXPECT_TRUE(bar.GetDlgItem(IDOK)->IsKindOf(RUNTIME_CLASS(CButton)));
}

TEST_F(afx_DialogBar, HoldsItsControlsValuesById) {
  bar.SetDlgItemText(1008, L"42.5");
  bar.CheckDlgButton(1010, BST_CHECKED);
  combo->SetCurSel(1);
  static_cast<CListBox*>(bar.GetDlgItem(1012))->AddString(L"node 1");
  bar.SetDlgItemInt(1009, 7);

  EXPECT_EQ(Text(1008), L"42.5");
  EXPECT_EQ(Text(1009), L"7");
  EXPECT_EQ(bar.GetDlgItemInt(1009), 7u);
  EXPECT_EQ(bar.IsDlgButtonChecked(1010), BST_CHECKED);
  EXPECT_EQ(bar.IsDlgButtonChecked(1020), BST_UNCHECKED);
  EXPECT_EQ(combo->GetCurSel(), 1);
  CString entry;
  combo->GetLBText(combo->GetCurSel(), entry);
  EXPECT_EQ(entry, L"Dashed");
  EXPECT_EQ(static_cast<CListBox*>(bar.GetDlgItem(1012))->GetCount(), 1);
  EXPECT_EQ(Text(1009), L"7") << "one control's value leaves the others alone";
}

TEST_F(afx_DialogBar, ExchangesValuesWithItsMembers) {
  // "Hidden" is the third entry, so the combo box must end on index 2. A shape of 1 checks the
  // second radio button, 1021, and leaves 1020 clear.
  bar.m_length = 12.25, bar.m_count = 4, bar.m_lock = 1, bar.m_style = L"Hidden", bar.m_shape = 1;
  ASSERT_TRUE(bar.UpdateData(FALSE));
  EXPECT_EQ(Text(1008), L"12.25");
  EXPECT_EQ(Text(1009), L"4");
  EXPECT_EQ(bar.IsDlgButtonChecked(1010), BST_CHECKED);
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(bar.IsDlgButtonChecked(1020), BST_UNCHECKED);
  EXPECT_EQ(bar.IsDlgButtonChecked(1021), BST_CHECKED);

  // Blanks around a number are accepted, so this reads as 0.5.
  bar.SetDlgItemText(1008, L" 0.5 ");
  bar.SetDlgItemText(1009, L"9");
  // CheckDlgButton changes just the named button, even in a radio group. Clearing 1021 and
  // checking 1020 by hand leaves one button on, which reads back as index 0.
  bar.CheckDlgButton(1021, BST_UNCHECKED);
  bar.CheckDlgButton(1020, BST_CHECKED);
  combo->SetCurSel(0);
  ASSERT_TRUE(bar.UpdateData(TRUE));
  EXPECT_DOUBLE_EQ(bar.m_length, 0.5);
  EXPECT_EQ(bar.m_count, 9);
  EXPECT_EQ(bar.m_style, L"Normal");
  EXPECT_EQ(bar.m_shape, 0);
}

TEST_F(afx_DialogBar, AValueThatFailsLeavesTheMembersAfterItUnreadAndTellsTheUser) {
  struct Case {
    const wchar_t* length;
    const wchar_t* count;
    // Whether both values pass. The count takes 10 but neither 11 nor 0; "2x" fails on the letter
    // after the digit, and 99999999999 does not fit a 32-bit int. "1e3" and "+3" are valid
    // spellings.
    bool ok;
  } cases[] = {
      {L"1.5", L"10", true}, {L"1.5", L"11", false}, {L"1.5", L"0", false}, {L"1.5", L"2x", false},
      {L"abc", L"5", false}, {L"", L"5", false},     {L"1e3", L"+3", true}, {L"1.5", L"99999999999", false},
  };
  for (const Case& c : cases) {
    // With the member at 0 and the check box on, m_lock can turn 1 just when the exchange got past
    // both the length and the count.
    bar.m_lock = 0;
    bar.CheckDlgButton(1010, BST_CHECKED);
    bar.SetDlgItemText(1008, c.length);
    bar.SetDlgItemText(1009, c.count);
    size_t boxes = win::Host::Current().Events().OfType("messageBox").size();
    EXPECT_EQ(bar.UpdateData(TRUE) != FALSE, c.ok) << c.length << " " << c.count;
    EXPECT_EQ(bar.m_lock, c.ok ? 1 : 0) << "the check box comes after the failed value";
    // A failed case adds exactly one box, even though values after the failure are left unread,
    // and a good case adds none.
    EXPECT_EQ(win::Host::Current().Events().OfType("messageBox").size(), boxes + (c.ok ? 0 : 1));
  }
}

TEST_F(afx_DialogBar, CommandsGoToTheBarThenToItsOwner) {
  CWnd* apply = bar.GetDlgItem(1040);
  // BM_CLICK makes the button send BN_CLICKED to its parent, the bar. The bar has no entry for
  // 1040, so the command ends at the host.
  apply->SendMessage(BM_CLICK);
  EXPECT_EQ(host.heard, std::vector<std::string>{"host apply"});

  bar.SetDlgItemText(1008, L"30");  // the edit control tells the bar, the bar its owner
  EXPECT_EQ(host.heard.back(), "host length change");

  host.heard.clear();
  // CComboBox::SetCurSel would not do here, since selecting by message sends no CBN_SELCHANGE.
  // This call enters the value in a way that notifies the bar.
  ASSERT_TRUE(AfxEnterControlValue(bar.m_hWnd, 1011, L"Hidden"));
  EXPECT_EQ(bar.heard, std::vector<std::string>{"bar style change"});
  EXPECT_TRUE(host.heard.empty()) << "handled by the bar itself";
  EXPECT_EQ(combo->GetCurSel(), 2);
}

TEST_F(afx_DialogBar, AMissingTemplateMakesNoBar) {
  CDialogBar other;
  EXPECT_FALSE(other.Create(resources, &host, 4711, CBRS_TOP, 1));
  EXPECT_EQ(other.m_hWnd, nullptr);
  AfxSetResourceHandle(resources);
  // The failed Create above left the object without a window, so the same object can be created
  // again from a template that exists.
  EXPECT_TRUE(other.Create(&host, kRibbon, CBRS_BOTTOM, 2)) << "the current resource handle";
  EXPECT_NE(other.GetDlgItem(1008), nullptr);
  AfxSetResourceHandle(nullptr);
}

}  // namespace
