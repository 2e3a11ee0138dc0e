/*
 * Checks where the main frame puts a control bar, docked on a side or floating in a window of its
 * own, and how it lists, shows and hides its bars. Each test makes child windows under the
 * engine's frame and hands them over by docking or floating them. The fixture owns the bar objects
 * and the frame deals in plain pointers to them, so teardown removes the bars before it closes the
 * frame.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "drawcore/mainframe.h"

namespace drawcore::testing {
namespace {

class DrawcoreMainFrame : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    frame = EngGetMainFrame();
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    for (auto& bar : bars) bar->DestroyWindow();
    bars.clear();
    drawcore::CloseMainFrame();
    CoreFixture::TearDown();
  }
  CControlBar* MakeBar(UINT id, DWORD docking, const wchar_t* title) {
    bars.push_back(std::make_unique<CControlBar>());
    // The bar is owned through a unique_ptr, so this pointer stays valid when a later MakeBar
    // makes the vector grow.
    CControlBar* bar = bars.back().get();
    EXPECT_TRUE(bar->CreateEx(0, nullptr, title, WS_CHILD, 0, 0, 200, 30, frame->GetSafeHwnd(),
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))));
    bar->EnableDocking(docking);
    return bar;
  }
  VexMainFrame* frame = nullptr;
  std::vector<std::unique_ptr<CControlBar>> bars;
};

TEST_F(DrawcoreMainFrame, DocksEachBarOnTheFirstSideBothAllowOrOnTheDockBarNamed) {
  struct Case {
    DWORD barDocking;
    DWORD frameDocking;
    UINT named;
    UINT expected;  // 0: not kept
  };
  // In the second row the bar allows bottom and left and the frame any side; bottom is tried
  // before left, so bottom wins. A named dock bar replaces that search but not the bar's own
  // limits: the fifth row names left for a bar that allows only top, and the bar is not kept.
  const Case cases[] = {
      {CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, CBRS_ALIGN_ANY, 0, AFX_IDW_DOCKBAR_TOP},
      {CBRS_ALIGN_BOTTOM | CBRS_ALIGN_LEFT, CBRS_ALIGN_ANY, 0, AFX_IDW_DOCKBAR_BOTTOM},
      {CBRS_ALIGN_ANY, CBRS_ALIGN_RIGHT, 0, AFX_IDW_DOCKBAR_RIGHT},
      {CBRS_ALIGN_ANY, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_LEFT},
      {CBRS_ALIGN_TOP, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_LEFT, 0},
      {0, CBRS_ALIGN_ANY, 0, 0},
  };
  UINT id = 0xE900;
  for (const Case& c : cases) {
    frame->EnableDocking(c.frameDocking);
    CControlBar* bar = MakeBar(++id, c.barDocking, L"Bar");
    RECT at{10, 20, 110, 50};
    frame->DockControlBar(bar, c.named, &at);
    EXPECT_EQ(frame->PlaceOf(bar).dockBarId, c.expected) << id;
    EXPECT_EQ(frame->GetControlBar(id) == bar, c.expected != 0) << id;
    if (c.expected) {
      EXPECT_FALSE(bar->GetBarStyle() & CBRS_FLOATING);
    }
  }
}

TEST_F(DrawcoreMainFrame, KeepsItsBarsInOrderFloatsThemAndTogglesTheirVisibility) {
  CControlBar* first = MakeBar(0xE901, CBRS_ALIGN_TOP, L"First");
  CControlBar* second = MakeBar(0xE902, CBRS_ALIGN_ANY, L"Second");
  frame->DockControlBar(first, nullptr);
  frame->FloatControlBar(second, CPoint(300, 200), CBRS_ALIGN_TOP);
  frame->DockControlBar(first, nullptr);  // kept in its place in the order
  EXPECT_EQ(frame->ControlBars(), (std::vector<CControlBar*>{first, second}));

  EXPECT_EQ(frame->PlaceOf(second).dockBarId, AFX_IDW_DOCKBAR_FLOAT);
  EXPECT_EQ(frame->PlaceOf(second).point.x, 300);
  EXPECT_EQ(frame->PlaceOf(second).point.y, 200);
  EXPECT_TRUE(second->IsFloating());
  CWnd* floating = frame->FloatingFrameOf(second);
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(second->GetParent()->GetSafeHwnd(), floating->GetSafeHwnd());
  EXPECT_EQ(frame->FloatingFrameOf(first), nullptr);

  // MakeBar creates bars without WS_VISIBLE, so the first check shows the bar and the second hides
  // it again.
  EXPECT_TRUE(frame->OnBarCheck(0xE902));
  EXPECT_TRUE(second->GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(floating->GetStyle() & WS_VISIBLE) << "its frame is shown with it";
  EXPECT_TRUE(frame->OnBarCheck(0xE902));
  EXPECT_FALSE(second->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(floating->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(frame->OnBarCheck(0xE9FF)) << "no bar has that id";

  second->DestroyWindow();
  EXPECT_EQ(frame->ControlBars(), std::vector<CControlBar*>{first}) << "a destroyed bar is no longer walked";
}

}  // namespace
}  // namespace drawcore::testing
