// The picture of the session's view honours the view's filter set: the elements of a hidden
// layer are left out (and back after undo), an override colour is drawn in place of their own.
#include <gtest/gtest.h>

#include "com/ref.h"
#include "drawcore/display_filter.h"
#include "drawcore/layer_manager.h"
#include "drawcore/views/view.h"
#include "shell/docwriter.h"
#include "shell/sessiontest.h"

namespace {

// Renders the session's document to SVG and counts pieces of the markup to see what the view's
// filter set does to the picture. SetUp leaves two lines, one of them on the new layer, so an
// entry for that layer must affect exactly one. The tests write entries through set and read the
// effect through Drawn, which renders afresh on each call.
class shell_ViewFilter : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(Doc()->LayerTable().CreateLayer(L"Walls", &walls), S_OK);
    AddLine(0, 0, 10, 0);
    drawcore::Line* onWalls = AddLine(0, 5, 10, 5);
    ASSERT_EQ(onWalls->SetLayerId(walls), S_OK);
    ASSERT_EQ(drawcore::FilterSetOfView(session->DocumentView()->Identity(), true, set.put()), S_OK);
  }
  void TearDown() override {
    // Released before the base class tears down, while the fixture's session is still there.
    set = nullptr;
    SessionTest::TearDown();
  }
  size_t Drawn(const std::string& what) {
    std::string svg = shell::DocumentSvg(*session);
    size_t count = 0;
    for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++count;
    return count;
  }

  uint16_t walls = 0;
  com::Ref<IVexDisplayFilterSet> set;
};

TEST_F(shell_ViewFilter, AHiddenLayersElementsAreLeftOutUntilUndo) {
  ASSERT_EQ(Drawn("<path"), 2u);
  Doc()->Undo().BeginGroup(1, L"Hide");
  // FALSE is the value that hides the layer: with it the count falls from 2 to 1.
  BOOL hidden = FALSE;
  ASSERT_EQ(set->SetEntry(kVexFilterLayer, walls, &hidden, nullptr, 0, nullptr, nullptr, 0), S_OK);
  Doc()->Undo().EndGroup(false);
  EXPECT_EQ(Drawn("<path"), 1u);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawn("<path"), 2u);
}

TEST_F(shell_ViewFilter, AnOverrideColourIsDrawnInPlaceOfTheElementsOwn) {
  VexOverrideRecord record;
  record.kind = 11;
  record.present = kVexOverrideColor;
  // Three different channels expose a red and blue swap: RGB packs red lowest (0x563412), while
  // the SVG text has it first.
  record.color = RGB(0x12, 0x34, 0x56);
  ASSERT_EQ(set->SetEntry(kVexFilterLayer, walls, nullptr, nullptr, 0, &record, nullptr, kVexOverrideColor), S_OK);
  EXPECT_EQ(Drawn("stroke=\"#123456\""), 1u) << "only the element on the layer";
}

}  // namespace
