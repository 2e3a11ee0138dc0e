/*
 * Exercises the message box, buttons, unit edits and combo boxes against a simulated window host.
 * Answers are queued with the host before a call, and its event log is inspected afterwards. One
 * fixture loads a small resource library; a second adds a unit combo inside a parent window that
 * records notifications. Many checks concern refused input, which must leave values and settings
 * unchanged.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "afx/dialogbar.h"
#include "basekit/units.h"
#include "control/kalmessagebox.h"
#include "control/vexbutton.h"
#include "control/vexdistanceedit.h"
#include "control/vexscalarcombobox.h"
#include "control/vexunitcombobox.h"
#include "control/vexunitedit.h"
#include "resourcesession.h"

namespace {

// Loads a fresh library for each test, with two strings and dialog 6100. The windows start
// uncreated; tests that need them call OpenBar or create the host themselves.
class control_Controls : public ResourceSession {
 protected:
  void SetUp() override {
    ResourceSession::SetUp();
    resfile::ResourceTable table;
    table.strings[12463] = L"The chamfer does not fit between the two lines.";
    table.strings[12464] = L"Chamfer";
    table.dialogs[6100] = ValueDialog(6100);
    resources = Load(table);
  }
  void TearDown() override {
    // The bar is a child of the host and goes first. The checks cover tests that never created
    // these windows, and the session ends only after both are gone.
    if (bar.m_hWnd) bar.DestroyWindow();
    if (host.m_hWnd) host.DestroyWindow();
    ResourceSession::TearDown();
  }
  std::vector<win::Event> Boxes() { return win::Host::Current().Events().OfType("messageBox"); }
  // A frame with the value dialog bar on top, where a control under test is placed.
  void OpenBar() {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Frame", WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(bar.Create(resources, &host, 6100, CBRS_TOP, 1));
  }

  HINSTANCE resources = nullptr;
  CWnd host;
  CDialogBar bar;
};

TEST_F(control_Controls, AMessageBoxShowsTheLibrarysTextsAndAnswersTheUsersButton) {
  win::UserAnswer answer;
  answer.id = IDNO;
  // Queued beforehand, because the box takes its answer during the call and returns at once.
  win::Host::Current().User().Queue(answer);
  EXPECT_EQ(KalMessageBox::DisplayMessage(resources, 12463, 12464, MB_YESNO), IDNO);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].textId, 12463);
  EXPECT_EQ(Boxes()[0].text, L"The chamfer does not fit between the two lines.");
  EXPECT_EQ(Boxes()[0].caption, L"Chamfer");
  // Masked, so other flag bits would not matter to the comparison.
  EXPECT_EQ(Boxes()[0].flags & MB_YESNO, static_cast<UINT>(MB_YESNO));
}

TEST_F(control_Controls, AMissingMessageIsReportedAndShowsNoBox) {
  // 4711 is not in the string table while caption 12464 is, so the missing message alone causes
  // the failure.
  EXPECT_EQ(KalMessageBox::DisplayMessage(resources, 4711, 12464, 0), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(win::Host::Current().Events().OfType("error").size(), 1u);
}

TEST_F(control_Controls, UnitValuesAreReadInTheDisplayUnitOrTheUnitTyped) {
  // Results are in metres and radians whatever unit is typed: "25 mm" gives 0.025, and 90 degrees
  // gives pi / 2. A unit in the text overrides the display unit, but only one of the same type is
  // accepted.
  struct Case {
    int unitType;
    const wchar_t* text;
    bool ok;
    double value;
  } cases[] = {
      {UOM_TYPE_LENGTH, L"2.5", true, 2.5},        // metres are the display unit
      {UOM_TYPE_LENGTH, L"25 mm", true, 0.025},
      {UOM_TYPE_LENGTH, L"-4", true, -4.0},
      {UOM_TYPE_ANGLE, L"90", true, std::numbers::pi / 2},  // degrees
      {UOM_TYPE_ANGLE, L"1 rad", true, 1.0},
      {UOM_TYPE_LENGTH, L"90 deg", false, 0.0},   // a unit of another type
      {UOM_TYPE_LENGTH, L"abc", false, 0.0},
      {UOM_TYPE_LENGTH, L"", false, 0.0},
  };
  for (const Case& c : cases) {
    // A marker value: for refused texts it must still be there after the call.
    double value = 123.0;
    HRESULT hr = VexUnitEdit::ParseValue(c.unitType, c.text, &value);
    EXPECT_EQ(SUCCEEDED(hr), c.ok) << c.text;
    EXPECT_NEAR(value, c.ok ? c.value : 123.0, 1e-12) << c.text;
  }
}

TEST_F(control_Controls, AUnitEditShowsAndReadsItsValue) {
  ASSERT_NO_FATAL_FAILURE(OpenBar());
  VexUnitEdit edit(UOM_TYPE_LENGTH);
  ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 60, 12), &bar, 2000));
  // Four decimals hold 0.125 exactly, so the value read back from the text can be compared without
  // a tolerance.
  ASSERT_EQ(edit.SetValue(0.125), S_OK);
  CString shown;
  edit.GetWindowText(shown);
  EXPECT_EQ(shown, L"0.1250 m");
  double value = 0.0;
  ASSERT_EQ(edit.GetValue(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 0.125);
  edit.SetWindowText(L"3 in");
  ASSERT_EQ(edit.GetValue(&value), S_OK);
  // Three inches of 0.0254 m each make 0.0762.
  EXPECT_NEAR(value, 0.0762, 1e-12);
  edit.SetWindowText(L"three");
  EXPECT_EQ(edit.GetValue(&value), E_INVALIDARG);
  EXPECT_NEAR(value, 0.0762, 1e-12) << "a refused text leaves the value alone";

  ASSERT_EQ(edit.SetUnitType(UOM_TYPE_ANGLE), S_OK);
  // This is pi / 6, or 30 degrees.
  ASSERT_EQ(edit.SetValue(0.5235987755982988), S_OK);
  edit.GetWindowText(shown);
  EXPECT_EQ(shown, L"30.00°") << "shown as an angle once the type changed";
  ASSERT_EQ(edit.GetValue(&value), S_OK);
  EXPECT_NEAR(value, 0.5235987755982988, 1e-9);
  EXPECT_EQ(edit.SetUnitType(999), E_INVALIDARG);
  EXPECT_EQ(edit.UnitType(), UOM_TYPE_ANGLE) << "an unknown type changes nothing";
  edit.DestroyWindow();
}

TEST_F(control_Controls, AUnitEditWithLocalUnitsShowsAndReadsThemWhateverTheSettings) {
  ASSERT_NO_FATAL_FAILURE(OpenBar());
  VexUnitEdit edit(UOM_TYPE_LENGTH);
  ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 60, 12), &bar, 2000));
  EXPECT_EQ(edit.SetLocalUnits(UOM_DEGREE), E_INVALIDARG) << "not a length";
  ASSERT_EQ(edit.SetLocalUnits(UOM_MILLIMETRE), S_OK);
  // One decimal is enough for 0.0035 m, which is 3.5 mm.
  ASSERT_EQ(edit.SetLocalFormat(tagUomFormat{UOM_DECIMAL, 1}), S_OK);
  ASSERT_EQ(edit.SetValue(0.0035), S_OK);
  CString shown;
  edit.GetWindowText(shown);
  EXPECT_EQ(shown, L"3.5 mm");
  edit.SetWindowText(L"7");
  double value = 0.0;
  ASSERT_EQ(edit.GetValue(&value), S_OK);
  EXPECT_NEAR(value, 0.007, 1e-12) << "a bare number is in the local unit";
  // With the local unit removed, the same text "7" means 7 m instead of 0.007 m.
  ASSERT_EQ(edit.SetLocalUnits(0), S_OK);
  edit.SetWindowText(L"7");
  ASSERT_EQ(edit.GetValue(&value), S_OK);
  EXPECT_NEAR(value, 7.0, 1e-12) << "back to the settings' metres";
  edit.DestroyWindow();
}

TEST_F(control_Controls, UnitAndDistanceEditsRegisterTheirClassesOnceAndMakeEdits) {
  ASSERT_TRUE(VexUnitEdit::RegisterControlClass());
  ASSERT_TRUE(VexUnitEdit::RegisterControlClass()) << "registering again is harmless";
  ASSERT_TRUE(VexDistanceEdit::RegisterControlClass());
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"Frame", WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  VexDistanceEdit edit;
  EXPECT_EQ(edit.UnitType(), UOM_TYPE_LENGTH);
  // Created by class name, which works only after the registration above and shows that the alias
  // behaves as an edit control.
  ASSERT_TRUE(edit.CreateEx(0, VexDistanceEdit::kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, host.m_hWnd,
                            nullptr));
  ASSERT_EQ(edit.SetValue(0.25), S_OK);
  double value = 0;
  ASSERT_EQ(edit.GetValue(&value), S_OK);
  EXPECT_NEAR(value, 0.25, 1e-9) << "the registered class edits text as an edit does";
  edit.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(control_Controls, ButtonsSwitchBetweenPushCheckAndRadioKinds) {
  ASSERT_TRUE(VexButton::RegisterControlClass());
  ASSERT_TRUE(VexButton::RegisterControlClass()) << "registering again is harmless";
  ASSERT_NO_FATAL_FAILURE(OpenBar());
  VexButton button;
  ASSERT_TRUE(button.CreateEx(0, VexButton::kClassName, L"Open", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20,
                              bar.m_hWnd, nullptr));
  button.SetButtonStyle(VexButton::kCheck);
  // The mask drops the window and other style bits, leaving just the button kind.
  EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
  // Set while the button is a check box, to see that the state survives the change to a radio
  // button.
  button.SetCheck(BST_CHECKED);
  button.SetButtonStyle(VexButton::kRadio);
  EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, BS_RADIOBUTTON);
  EXPECT_EQ(button.GetCheck(), BST_CHECKED) << "the check state stays";
  button.SetButtonStyle(VexButton::kPush);
  EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, BS_PUSHBUTTON);
  button.DestroyWindow();
}

// A parent window that keeps what its children tell it.
class Listener : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> heard;
  std::vector<LPARAM> decimals;  // what scalar combos said they show

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message numbers are spelled out, so the tests pin the values too: typing arrives as
    // 0x1026, a chosen entry as 0x1029 and a scalar format as 0x102A. The wParam kept beside the
    // first two is the sender's control id.
    if (message == 0x1026 || message == 0x1029) heard.emplace_back(message, wParam);
    if (message == 0x102A) decimals.push_back(lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Places a length combo with id 1198 in a Listener, so its notifications are recorded.
class control_UnitCombo : public control_Controls {
 protected:
  void SetUp() override {
    control_Controls::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Frame", WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 60, 80), &parent, 1198));
  }
  void TearDown() override {
    // The child window goes before its parent.
    combo.DestroyWindow();
    parent.DestroyWindow();
    control_Controls::TearDown();
  }
  std::wstring Shown() {
    CString text;
    combo.GetWindowText(text);
    return std::wstring(static_cast<const wchar_t*>(text));
  }
  Listener parent;
  VexUnitComboBox combo{UOM_TYPE_LENGTH};
};

TEST_F(control_UnitCombo, ShowsItsValueInTheDocumentsUnitOrItsFirstLocalUnit) {
  ASSERT_EQ(combo.SetValue(0.025), S_OK);
  EXPECT_EQ(Shown(), L"0.0250 m");
  EXPECT_EQ(combo.UsesDocumentUnits(), 1);
  EXPECT_EQ(combo.SetUnitMode(VexUnitComboBox::kLocalUnits), E_INVALIDARG) << "no local units yet";

  ASSERT_EQ(combo.SetLocalUnits(UOM_MILLIMETRE, UOM_INCH), S_OK);
  EXPECT_EQ(Shown(), L"25.0000 mm") << "shown again in the local unit";
  EXPECT_EQ(combo.UsesDocumentUnits(), 0);
  // The third unit starts at -1, so the expected 0 proves that the call wrote it, although only
  // two units were set.
  int first = 0, second = 0, third = -1;
  ASSERT_EQ(combo.GetLocalUnits(&first, &second, &third), S_OK);
  EXPECT_EQ(std::vector<int>({first, second, third}), std::vector<int>({UOM_MILLIMETRE, UOM_INCH, 0}));
  combo.SetWindowText(L"40");  // a bare number is read in the local unit
  double value = 0.0;
  ASSERT_EQ(combo.GetValue(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 0.04);

  // The bare "40" is read as millimetres before the mode switches, hence 0.0400 m.
  ASSERT_EQ(combo.SetUnitMode(VexUnitComboBox::kDocumentUnits), S_OK);
  EXPECT_EQ(Shown(), L"0.0400 m");
  EXPECT_EQ(combo.SetLocalUnits(UOM_DEGREE), E_INVALIDARG) << "an angle unit for a length";
  EXPECT_EQ(combo.UsesDocumentUnits(), 1) << "a refused unit changes nothing";
  combo.SetWindowText(L"wide");
  EXPECT_EQ(combo.GetValue(&value), E_INVALIDARG);
  // The value from the earlier read survives the refused text.
  EXPECT_DOUBLE_EQ(value, 0.04);
}

TEST_F(control_UnitCombo, ListEntriesAreItsOwnShownTextsAndTheParentHearsTypingAndChoices) {
  for (double length : {0.5, 1.0}) {
    combo.SetValue(length);
    // Room for the longest text SetValue shows, plus the terminator.
    wchar_t text[VexUnitComboBox::kMaxText + 1];
    combo.GetWindowText(text, VexUnitComboBox::kMaxText + 1);
    combo.AddString(text);
  }
  ASSERT_EQ(combo.GetCount(), 2);
  combo.TypeAndEnter(L"3 in");
  ASSERT_EQ(combo.ChooseEntry(0), S_OK);
  EXPECT_EQ(combo.ChooseEntry(2), E_INVALIDARG);
  // Typing and choosing send different messages, in order, each with the combo's id. The refused
  // index 2 adds nothing.
  EXPECT_EQ(parent.heard, (std::vector<std::pair<UINT, WPARAM>>{{0x1026, 1198}, {0x1029, 1198}}));
  double value = 0.0;
  ASSERT_EQ(combo.GetValue(&value), S_OK);
  // Choosing row 0 replaced the typed "3 in" with that row's text, so 0.5 is read.
  EXPECT_DOUBLE_EQ(value, 0.5);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(control_UnitCombo, AScalarComboShowsPlainNumbersWithTheDecimalsItIsSetToAndTellsItsParent) {
  VexScalarComboBox factor;
  ASSERT_TRUE(factor.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 60, 60, 140), &parent, 1194));
  ASSERT_EQ(factor.SetValue(2.5), S_OK);
  CString text;
  factor.GetWindowText(text);
  // Two decimals are the setting before any call to SetToDoubleControl.
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(text)), L"2.50");
  ASSERT_EQ(factor.SetToDoubleControl(3), S_OK);
  // One above the limit of 12, so it is refused before the parent is told.
  EXPECT_EQ(factor.SetToDoubleControl(13), E_INVALIDARG);
  EXPECT_EQ(parent.decimals, std::vector<LPARAM>{3}) << "only the accepted format is told";
  factor.SetValue(0.125);
  factor.GetWindowText(text);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(text)), L"0.125");
  double value = 0.0;
  // Blanks around the number are accepted.
  factor.SetWindowText(L" 4.75 ");
  ASSERT_EQ(factor.GetValue(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 4.75);
  // Unlike the unit combo, this one refuses a number followed by a unit.
  for (const wchar_t* refused : {L"2 mm", L"", L"twice"}) {
    factor.SetWindowText(refused);
    EXPECT_EQ(factor.GetValue(&value), E_INVALIDARG) << "no plain number";
    EXPECT_DOUBLE_EQ(value, 4.75);
  }
  factor.TypeAndEnter(L"3");
  // Only TypeAndEnter shows up here; the SetValue and SetWindowText calls before it sent no entry
  // message.
  EXPECT_EQ(parent.heard, (std::vector<std::pair<UINT, WPARAM>>{{0x1026, 1194}}));
  factor.DestroyWindow();
}

}  // namespace
