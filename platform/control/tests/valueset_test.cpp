// Value sets, their drop-down, the colour picker and picture buttons, on the pictures the
// module resources carry: what a pick tells the parent, what the window answers a script,
// and which picture a button shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx/modstate.h"
#include "control/buttonpicture.h"
#include "control/ctl.h"
#include "control/messages.h"
#include "control/vexbutton.h"
#include "control/vexcolorpicker.h"
#include "control/vexlumovalueset.h"
#include "control/vexpicturedropdown.h"
#include "control/vexvaluesetdropdown.h"
#include "resourcesession.h"
#include "win/api.h"

namespace {

// A parent window that keeps the WM_COMMAND notifications it hears as (id, code).
class ValueSetParent : public CWnd {
 public:
  std::vector<std::pair<int, int>> heard;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the control id and the high word the notification code. The
    // message is only noted here and still goes on to CWnd.
    if (message == WM_COMMAND) heard.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Parses the resource script into a table and loads that as the module the tests take pictures
// from. The base SetUp runs before anything else and the base TearDown last, with the parent
// window destroyed in between.
class control_ValueSet : public ResourceSession {
 protected:
  void SetUp() override {
    ResourceSession::SetUp();
    std::ifstream source(std::string(VEX_RESOURCES_2D) + "/scribebitmaps.drs");
    std::stringstream text;
    text << source.rdbuf();
    resfile::ResourceTable table;
    std::string error;
    ASSERT_TRUE(resfile::ParseSource(text.str(), "scribebitmaps.drs", table, error)) << error;
    resources = Load(table);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Ribbon", WS_VISIBLE, 0, 0, 400, 40, nullptr, nullptr));
  }
  void TearDown() override {
    parent.DestroyWindow();
    ResourceSession::TearDown();
  }
  std::wstring Text(CWnd& window, int index) {
    wchar_t text[64] = {};
    // LB_GETTEXT carries no buffer size, so an entry name must fit in 64 characters with its
    // terminator.
    window.SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
  }
  LRESULT Find(CWnd& window, const wchar_t* text) {
    // A start index of -1 makes the search begin at the first entry and cover the whole list.
    return window.SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  }

  // The order matters: a name's place here is the entry index the tests pick, so IDB_JUSCR_SC is
  // entry 2.
  static constexpr const wchar_t* kJustification[] = {L"IDB_JUSCL_SC", L"IDB_JUSCM_SC", L"IDB_JUSCR_SC"};
  HINSTANCE resources = nullptr;
  ValueSetParent parent;
};

TEST_F(control_ValueSet, APickMakesTheButtonCurrentTellsTheParentAndClosesTheDropDown) {
  VexLumoValueSet set;
  ASSERT_TRUE(set.Create(WS_CHILD, RECT{}, &parent, 33333));
  // With no spacing the content size is the pictures alone: one column 16 wide and three rows of
  // 16, which makes 48.
  set.SetSpacing(0, 0);
  ASSERT_EQ(set.SetButtons(kJustification, 3, 1, resources), S_OK);
  set.EnableTracking(TRUE);
  set.SizeToContent();
  RECT size{};
  set.GetClientRect(&size);
  EXPECT_EQ(size.right - size.left, 16);
  EXPECT_EQ(size.bottom - size.top, 48) << "three small pictures in one column";
  VexValueSetDropdown dropdown;
  // The set was created without WS_VISIBLE and stays hidden after being attached; ShowDropDown is
  // what brings it up.
  ASSERT_TRUE(dropdown.Create(&set, &parent));
  EXPECT_FALSE(set.IsWindowVisible());
  ASSERT_EQ(dropdown.ShowDropDown(), S_OK);
  EXPECT_TRUE(set.IsWindowVisible());

  EXPECT_EQ(set.SendMessage(LB_GETCOUNT), 3);
  EXPECT_EQ(Text(set, 1), L"IDB_JUSCM_SC");
  EXPECT_EQ(Find(set, L"idb_juscr_sc"), 2) << "names are found ignoring case";
  EXPECT_EQ(Find(set, L"IDB_JUSC"), LB_ERR) << "a name is found whole";
  // One accepted pick returns 1 and does three things, checked below: it moves the selection,
  // sends the parent a single CBN_SELCHANGE under the set's own id, and closes the drop-down.
  EXPECT_EQ(set.SendMessage(VexChooseEntry, 2), 1);
  EXPECT_EQ(set.GetCurSel(), 2);
  EXPECT_EQ(parent.heard, (std::vector<std::pair<int, int>>{{33333, CBN_SELCHANGE}}));
  EXPECT_FALSE(dropdown.IsDroppedDown());
  EXPECT_FALSE(set.IsWindowVisible());
  // Entry 3 is one past the last. The refusal returns 0 and sends nothing, so the parent's count
  // stays at 1.
  EXPECT_EQ(set.SendMessage(VexChooseEntry, 3), 0) << "no such entry";
  EXPECT_EQ(parent.heard.size(), 1u);
}

TEST_F(control_ValueSet, ButtonsOfMissingPicturesAreRefusedWholly) {
  VexValueSet set;
  ASSERT_TRUE(set.Create(WS_CHILD, RECT{}, &parent, 44444));
  // The first picture exists and the second does not, so a count of 0 afterwards shows that the
  // good one was not kept either.
  const wchar_t* names[] = {L"IDB_NOBRD_LM", L"IDB_NONE_LM"};
  EXPECT_EQ(set.SetButtons(names, 2, 1, resources), E_INVALIDARG);
  EXPECT_EQ(set.GetCount(), 0);
  // A count of 1 leaves out the missing name, so the zero columns are the only reason for this
  // refusal.
  EXPECT_EQ(set.SetButtons(names, 1, 0, resources), E_INVALIDARG) << "no columns";
}

TEST_F(control_ValueSet, EveryPictureSetOfTheRibbonsIsThereInItsFourForms) {
  for (const wchar_t* set : {L"IDB_JUSCL", L"IDB_JUSCM", L"IDB_JUSCR", L"IDB_NOBRD", L"IDB_BORDR", L"IDB_SHADO"})
    for (const wchar_t* form : {L"_LC", L"_LM", L"_SC", L"_SM"}) {
      std::wstring name = std::wstring(set) + form;
      HBITMAP bitmap = LoadBitmap(resources, name.c_str());
      ASSERT_NE(bitmap, nullptr) << std::string(name.begin(), name.end());
      BITMAP info{};
      GetObject(bitmap, sizeof info, &info);
      // form[1] is the letter after the underscore: L stands for a picture 24 wide, S for one 16
      // wide.
      EXPECT_EQ(info.bmWidth, form[1] == L'L' ? 24 : 16);
      // LoadBitmap hands the caller a bitmap of its own, so each of the 24 is deleted here.
      DeleteObject(bitmap);
    }
}

TEST_F(control_ValueSet, TheColourPickerShowsOnAskingAndAPickGivesItsColour) {
  VexColorPicker picker;
  ASSERT_TRUE(picker.Create(&parent, 0, 0, 0x80800006, 1051));
  EXPECT_FALSE(picker.IsDroppedDown());
  EXPECT_EQ(picker.GetColor(), VexColorPicker::kAutomatic);
  picker.SetColor(RGB(0, 0, 255));
  EXPECT_EQ(picker.GetColor(), RGB(0, 0, 255));
  ASSERT_EQ(picker.ShowDropDown(), S_OK);
  EXPECT_TRUE(picker.IsDroppedDown());
  // The entry is looked up by name, so the test does not depend on where red sits in the picker.
  LRESULT red = Find(picker, L"Red");
  ASSERT_NE(red, LB_ERR);
  EXPECT_EQ(picker.SendMessage(VexChooseEntry, red), 1);
  EXPECT_EQ(picker.GetColor(), RGB(255, 0, 0));
  EXPECT_FALSE(picker.IsDroppedDown());
  // Only the pick is heard: neither SetColor nor opening the picker notified the parent.
  EXPECT_EQ(parent.heard, (std::vector<std::pair<int, int>>{{1051, CBN_SELCHANGE}}));
  // An unknown colour does not leave the red picked before in place; the picker falls back to
  // automatic.
  picker.SetColor(RGB(1, 2, 3));
  EXPECT_EQ(picker.GetColor(), VexColorPicker::kAutomatic) << "a colour the picker lacks";
}

TEST_F(control_ValueSet, AButtonShowsThePictureLoadedAndItsMaskColour) {
  VexButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD, RECT{0, 0, 20, 20}, &parent, 1141));
  EXPECT_TRUE(button.LoadBitmap(resources, L"IDB_JUSCR_SC"));
  EXPECT_EQ(button.BitmapName(), L"IDB_JUSCR_SC");
  EXPECT_FALSE(button.LoadBitmap(resources, L"IDB_MISSING"));
  EXPECT_EQ(button.BitmapName(), L"IDB_JUSCR_SC") << "a missing picture changes nothing";
  HINSTANCE before = AfxGetResourceHandle();
  // FillMaskColor takes no module, so the picture has to be reachable through the current resource
  // handle. The earlier handle is put back at the end because the setting outlasts this test.
  AfxSetResourceHandle(resources);
  EXPECT_TRUE(button.FillMaskColor(RGB(255, 0, 0), L"IDB_PTCO2"));
  EXPECT_EQ(button.MaskColor(), RGB(255, 0, 0));
  EXPECT_EQ(button.BitmapName(), L"IDB_PTCO2");
  AfxSetResourceHandle(before);
}

TEST_F(control_ValueSet, BarIdsAreHandedOutOnceUntilGivenBack) {
  UINT first = CtlGetFreeBarId();
  UINT second = CtlGetFreeBarId();
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  // The second id is still held here, so the next request shows that a returned id is handed out
  // again.
  CtlReleaseBarId(first);
  EXPECT_EQ(CtlGetFreeBarId(), first);
  CtlReleaseBarId(first);
  CtlReleaseBarId(second);
  EXPECT_FALSE(CtlUseLargeButtons());
  EXPECT_TRUE(CtlUseColorButtons());
  CtlSetButtonLook(TRUE, FALSE);
  EXPECT_TRUE(CtlUseLargeButtons());
  EXPECT_FALSE(CtlUseColorButtons());
  // Small colour buttons are the look the test found, and other tests name their pictures by it.
  CtlSetButtonLook(FALSE, TRUE);
}

// The button look is the control library's setting; each case puts it back.
struct ButtonLookCase {
  BOOL large;
  BOOL color;
  const wchar_t* name;
};

TEST_F(control_ValueSet, AButtonPictureTakesTheFormOfTheButtonLookAndShowsAtOnce) {
  VexButton button;
  ASSERT_TRUE(button.Create(L"Justify", WS_CHILD, RECT{0, 0, 20, 20}, &parent, 1141));
  HINSTANCE before = AfxGetResourceHandle();
  // Covers the four looks: the first letter of the suffix follows the size, the second follows
  // colour, so large without colour gives _LM.
  for (ButtonLookCase look : {ButtonLookCase{TRUE, TRUE, L"IDB_JUSCM_LC"}, ButtonLookCase{TRUE, FALSE, L"IDB_JUSCM_LM"},
                              ButtonLookCase{FALSE, TRUE, L"IDB_JUSCM_SC"}, ButtonLookCase{FALSE, FALSE, L"IDB_JUSCM_SM"}}) {
    CtlSetButtonLook(look.large, look.color);
    std::wstring name = CtlButtonBitmapName(L"IDB_JUSCM");
    EXPECT_EQ(name, look.name);
    // Taken just before the call, so the check below sees exactly the one repaint the new picture
    // causes.
    int paints = win::PaintCount(button.GetSafeHwnd());
    ASSERT_TRUE(CtlShowButtonPicture(button, resources, name, L"IDB_JUSCM"));
    EXPECT_EQ(button.BitmapName(), look.name);
    EXPECT_EQ(win::PaintCount(button.GetSafeHwnd()), paints + 1) << "redrawn at once";
    EXPECT_EQ(AfxGetResourceHandle(), before) << "the previous resource handle is current again";
  }
  CtlSetButtonLook(FALSE, TRUE);
  wchar_t text[32] = {};
  button.GetWindowText(text, 32);
  // The last argument of CtlShowButtonPicture becomes the button's text, replacing "Justify".
  EXPECT_STREQ(text, L"IDB_JUSCM");
  EXPECT_FALSE(CtlShowButtonPicture(button, resources, L"IDB_MISSING_SC", L"X"));
  button.GetWindowText(text, 32);
  EXPECT_STREQ(text, L"IDB_JUSCM") << "a missing picture changes nothing";
}

TEST_F(control_ValueSet, APictureDropDownOpensUnderItsButtonAndTellsTheRibbonOfAPick) {
  VexButton button;
  ASSERT_TRUE(button.Create(L"Border", WS_CHILD | BS_AUTOCHECKBOX, RECT{40, 4, 74, 18}, &parent, 1200));
  // The button starts checked so that the test can see ShowUnder clear the check as it opens the
  // list.
  button.SetCheck(BST_CHECKED);
  VexPictureDropDown border;
  // The names are given without a suffix; under the small colour look, entry 2 becomes
  // IDB_SHADO_SC.
  ASSERT_EQ(border.Create(&parent, 44444, {L"IDB_NOBRD", L"IDB_BORDR", L"IDB_SHADO"}, 1, resources), S_OK);
  EXPECT_EQ(border.Set().GetEntryText(2), L"IDB_SHADO_SC");
  EXPECT_FALSE(border.Set().IsWindowVisible());
  ASSERT_EQ(border.ShowUnder(button), S_OK);
  EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
  EXPECT_TRUE(border.DropDown().IsDroppedDown());
  RECT under{};
  border.Set().GetWindowRect(&under);
  RECT anchor{};
  button.GetWindowRect(&anchor);
  EXPECT_EQ(under.left, anchor.left);
  // Both rectangles come from GetWindowRect in screen coordinates, so they compare directly
  // although the button was placed relative to its parent.
  EXPECT_EQ(under.top, anchor.bottom);
  EXPECT_EQ(border.Set().SendMessage(VexChooseEntry, 1), 1);
  EXPECT_EQ(border.GetCurSel(), 1);
  EXPECT_FALSE(border.DropDown().IsDroppedDown());
  EXPECT_EQ(parent.heard, (std::vector<std::pair<int, int>>{{44444, CBN_SELCHANGE}}));
  VexPictureDropDown missing;
  // One missing picture fails the whole creation, and the object then answers ShowUnder with
  // E_UNEXPECTED instead of opening.
  EXPECT_EQ(missing.Create(&parent, 55555, {L"IDB_NOBRD", L"IDB_NONE"}, 1, resources), E_INVALIDARG);
  EXPECT_FALSE(missing.IsCreated());
  EXPECT_EQ(missing.ShowUnder(button), E_UNEXPECTED);
}

}  // namespace
