// The box ribbon's bar and the keys of the text ribbons: the box button shows and hides the
// bar in the main frame, Escape in the box ribbon closes it for the rest of the command,
// Tab in the main ribbon's boxes moves to the next box.
#include <gtest/gtest.h>

#include "drawcore/mainframe.h"
#include "prefkeeper/preferences.h"
#include "scribefixture.h"
#include "verbframe/vexdialogbar.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace scribe_testing {
namespace {

constexpr int kBoxButton = 1202;
constexpr int kStyleBox = 1099;
constexpr int kFontBox = 1135;
constexpr int kFlowDown = 20260;

class scribe_BoxRibbon : public TextSession {
 protected:
  static VexRibbon* BoxRibbon() { return VexRibbon::AwakeWith(IDC_BOX_HEIGHT); }
  static VexRibbon* MainRibbon() { return VexRibbon::AwakeWith(kBoxButton); }
  static VexDialogBar* Bar() {
    VexRibbon* ribbon = BoxRibbon();
    CWnd* parent = ribbon ? ribbon->GetParent() : nullptr;
    return parent && parent->IsKindOf(RUNTIME_CLASS(VexDialogBar)) ? static_cast<VexDialogBar*>(parent) : nullptr;
  }
  void Press(int id) {
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(id, &error)) << error;
  }
  // The user clicks into a control of a ribbon: it has the keyboard focus.
  static void ClickInto(VexRibbon* ribbon, int id) { SetFocus(ribbon->GetDlgItem(id)->GetSafeHwnd()); }
  static int Focused() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(scribe_BoxRibbon, TheBoxButtonShowsAndHidesTheBarDockedInTheMainFrame) {
  VexMainFrame* frame = EngGetMainFrame();
  ASSERT_NE(frame, nullptr);
  VexDialogBar* bar = Bar();
  ASSERT_NE(bar, nullptr) << "the box ribbon lives in a bar of its own";
  EXPECT_EQ(bar->GetParent(), frame);
  EXPECT_EQ(bar->GetDockingStyle(), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
  CString title;
  bar->GetWindowText(title);
  EXPECT_STREQ(title.GetString(), L"Text Box");
  EXPECT_FALSE(bar->IsBarShown()) << "hidden at first";
  int layouts = frame->LayoutCount();
  Press(kBoxButton);
  EXPECT_TRUE(bar->IsBarShown());
  EXPECT_EQ(frame->LayoutCount(), layouts + 1);
  EXPECT_EQ(MainRibbon()->IsDlgButtonChecked(kBoxButton), static_cast<UINT>(BST_CHECKED));
  Press(kBoxButton);
  EXPECT_FALSE(bar->IsBarShown());
  EXPECT_EQ(frame->LayoutCount(), layouts + 2);
  EXPECT_EQ(MainRibbon()->IsDlgButtonChecked(kBoxButton), static_cast<UINT>(BST_UNCHECKED));
}

// Dragged off its dock, the bar floats in a frame of its own: the box button shows and hides
// that frame with the bar, and both frames lay out again.
TEST_F(scribe_BoxRibbon, TheBoxButtonShowsAFloatingBarWithItsFrame) {
  VexMainFrame* frame = EngGetMainFrame();
  VexDialogBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->Float());
  CWnd* floating = bar->GetParentFrame();
  ASSERT_NE(floating, frame);
  int layouts = frame->LayoutCount(), floatingLayouts = bar->FloatingLayoutCount();
  Press(kBoxButton);
  EXPECT_TRUE(bar->IsBarShown());
  EXPECT_TRUE(floating->GetStyle() & WS_VISIBLE) << "the floating frame shows with the bar";
  EXPECT_EQ(bar->FloatingLayoutCount(), floatingLayouts + 1);
  EXPECT_EQ(frame->LayoutCount(), layouts + 1);
  RECT barRect{}, frameRect{};
  bar->GetWindowRect(&barRect);
  floating->GetWindowRect(&frameRect);
  EXPECT_EQ(frameRect.right - frameRect.left, barRect.right - barRect.left) << "the frame fits the bar";
  Press(kBoxButton);
  EXPECT_FALSE(bar->IsBarShown());
  EXPECT_FALSE(floating->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(frame->LayoutCount(), layouts + 2);
}

TEST_F(scribe_BoxRibbon, EscapeInTheBoxRibbonClosesItAndItsBarForTheRestOfTheCommand) {
  Press(kBoxButton);
  Press(kFlowDown);
  ASSERT_NE(Bar(), nullptr);
  ClickInto(BoxRibbon(), IDC_BOX_WIDTH);
  session->Key(VK_ESCAPE);
  EXPECT_EQ(BoxRibbon(), nullptr);
  EXPECT_EQ(prefkeeper::GetPreference("TextBoxFlowOri"), "1") << "the box preferences are written as it closes";
  EXPECT_EQ(Prompt(), kPlacingPrompt) << "the command runs on";
  Drag(10, 40, 60, 10);
  Chars(L"ab");
  RightClick(10, 40);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Text(Boxes()[0]), "ab");
  StartCommand("Text_Command");  // the command's final sleep skips the closed ribbon
  EXPECT_NE(BoxRibbon(), nullptr) << "the next text command has its own";
}

TEST_F(scribe_BoxRibbon, TabInTheMainRibbonsBoxesMovesToTheNextBoxWithoutTyping) {
  Click(10, 40);
  Chars(L"ab");
  ClickInto(MainRibbon(), IDC_TEXT_SIZE);
  session->Key(VK_TAB);
  EXPECT_EQ(Focused(), kStyleBox) << "round to the first box";
  session->Key(VK_TAB);
  EXPECT_EQ(Focused(), kFontBox);
  EXPECT_EQ(Text(Boxes()[0]), "ab") << "the tab is not typed into the text";
}

}  // namespace
}  // namespace scribe_testing
