#include <gmock/gmock.h>

#include "com/ref.h"
#include "drawcore/eng.h"
#include "planar/records.h"
#include "selectorfixture.h"
#include "solvekit/solvekit.h"

namespace selector_testing {
namespace {

TEST_F(selector_Module, RunsAsTheIdleCommandAndIsEnabled) {
  EXPECT_EQ(session->ActiveCommandName(), "KALNWArrow_Command");
  EXPECT_EQ(session->Commands()->CommandState(CLSID_KalNWArrowCmd2d, L""), 1);
  EXPECT_EQ(Errors(), 0u);
}

// A bare relationship selected alone shows the elements it relates highlighted; a line
// selected instead shows nothing of the kind.
TEST_F(selector_Click, ASelectedRelationshipHighlightsTheElementsItRelates) {
  NewSession(false);
  const long a = AddLine(100, 100, 300, 100);
  const long b = AddLine(300, 100, 300, 300);
  com::Ref<IUnknown> connect;
  ASSERT_EQ(RelAddConnectPoints(Doc()->FindElement(a)->Identity(), 1, Doc()->FindElement(b)->Identity(), 0, nullptr,
                                connect.put(), 0),
            S_OK);
  ASSERT_TRUE(connect);
  ASSERT_EQ(Doc()->Selection()->Add(connect.get()), S_OK);
  connect.reset();
  StartTool();  // the tool wakes with the relationship selected
  auto highlighted = [this] {
    std::vector<Ids> shown;
    const nlohmann::json dump = Dump();
    for (const auto& entry : dump["display"]["highlights"]) shown.push_back(entry["elements"].get<Ids>());
    return shown;
  };
  EXPECT_THAT(highlighted(), ::testing::Contains(::testing::UnorderedElementsAre(a, b)));
  session->Click(200, 100);
  ASSERT_EQ(Selected(), Ids{a});
  EXPECT_THAT(highlighted(), ::testing::Not(::testing::Contains(::testing::UnorderedElementsAre(a, b))));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(selector_Click, ClickSelectsTheElementUnderThePointerAlone) {
  long a = AddLine(100, 100, 300, 100);
  long b = AddLine(100, 300, 300, 300);
  session->Click(200, 100);
  EXPECT_EQ(Selected(), Ids{a});
  session->Click(200, 300);
  EXPECT_EQ(Selected(), Ids{b});
  EXPECT_EQ(Errors(), 0u);
}

// A click on empty space clears the selection already on the press.
TEST_F(selector_Click, PressOnEmptySpaceClearsAtOnce) {
  long a = AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  ASSERT_EQ(Selected(), Ids{a});
  session->Press(500, 500);
  EXPECT_EQ(Selected(), Ids{});
  session->Release(500, 500);
  EXPECT_EQ(Selected(), Ids{});
}

struct ModifiedClick {
  const char* name;
  int modifiers;
};

class selector_ToggleClick : public SelectorSession, public ::testing::WithParamInterface<ModifiedClick> {};

// Shift and Ctrl add an unselected element on the press and remove a selected one on the
// release.
TEST_P(selector_ToggleClick, AddsAndRemovesOneElement) {
  long a = AddLine(100, 100, 300, 100);
  long b = AddLine(100, 300, 300, 300);
  session->Click(200, 100);
  session->Press(200, 300, GetParam().modifiers);
  EXPECT_EQ(Selected(), (Ids{a, b}));
  session->Release(200, 300, GetParam().modifiers);
  EXPECT_EQ(Selected(), (Ids{a, b}));
  session->Press(200, 100, GetParam().modifiers);
  EXPECT_EQ(Selected(), (Ids{a, b}));
  session->Release(200, 100, GetParam().modifiers);
  EXPECT_EQ(Selected(), Ids{b});
  session->Click(500, 500, GetParam().modifiers);
  EXPECT_EQ(Selected(), Ids{b}) << "a modified click on empty space keeps the selection";
}

INSTANTIATE_TEST_SUITE_P(ShiftAndCtrl, selector_ToggleClick,
                         ::testing::Values(ModifiedClick{"Shift", shell::kShift}, ModifiedClick{"Ctrl", shell::kCtrl}),
                         [](const auto& info) { return std::string(info.param.name); });

// A click on one element of a selection of several makes it the only one, on the release.
TEST_F(selector_Click, ClickInsideASelectionNarrowsItOnRelease) {
  long a = AddLine(100, 100, 300, 100);
  long b = AddLine(100, 300, 300, 300);
  ClickToSelect({{200, 100}, {200, 300}});
  ASSERT_EQ(Selected(), (Ids{a, b}));
  session->Press(200, 300);
  EXPECT_EQ(Selected(), (Ids{a, b}));
  session->Release(200, 300);
  EXPECT_EQ(Selected(), Ids{b});
}

TEST_F(selector_Click, RightClickReplacesOrKeepsTheSelection) {
  long a = AddLine(100, 100, 300, 100);
  long b = AddLine(100, 300, 300, 300);
  long c = AddLine(100, 500, 300, 500);
  ClickToSelect({{200, 100}, {200, 300}});
  session->RightClick(200, 300);
  EXPECT_EQ(Selected(), (Ids{a, b})) << "a right click on a selected element keeps the selection";
  session->RightClick(200, 500);
  EXPECT_EQ(Selected(), Ids{c}) << "a right click on an unselected element replaces it";
  session->RightClick(600, 200);
  EXPECT_EQ(Selected(), Ids{});
}

// Two lines that cross: a click at the crossing opens the pick list and changes nothing;
// the entry clicked in the list is selected, and the release of that click is ignored.
TEST_F(selector_PickList, PickListChoosesAmongOverlappingElements) {
  long a = AddLine(100, 100, 300, 300);
  long b = AddLine(100, 300, 300, 100);
  long c = AddLine(500, 100, 700, 100);
  session->Click(600, 100);
  ASSERT_EQ(Selected(), Ids{c});
  session->Click(200, 200);
  EXPECT_EQ(PickListsShown(), 1u);
  EXPECT_EQ(Selected(), Ids{c});
  SendToView(VexSelectionControlMove, 0);
  SendToView(VexSelectionControlClick, 1);
  const Ids chosen = Selected();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_TRUE(chosen[0] == a || chosen[0] == b);
  session->Release(200, 200);
  EXPECT_EQ(Selected(), chosen);
  // The top-down locate lists the top-most element first: the one added last.
  EXPECT_EQ(chosen[0], a);
  EXPECT_EQ(Errors(), 0u);
}

// A press that opens the pick list takes away the glyph of the key point sensed under the
// resting pointer: the list chooses an element, not that key point.
TEST_F(selector_PickList, APressThatOpensTheListTakesTheSensedKeyPointsGlyphAway) {
  AddLine(100, 100, 200, 200);
  AddLine(200, 200, 300, 100);  // the two lines' ends meet at (200, 200)
  const auto glyphs = [this] {
    size_t count = 0;
    const nlohmann::json dump = Dump();
    for (const auto& kinds : dump["display"]["dynamics"])
      for (const auto& kind : kinds) count += kind.get<int>() == static_cast<int>(G2D_KIND_ELLIPSE) ? 1 : 0;
    return count;
  };
  session->Move(200, 200);
  ASSERT_EQ(glyphs(), 1u) << "the shared end is sensed and shown";
  session->Press(200, 200);
  ASSERT_EQ(PickListsShown(), 1u);
  EXPECT_EQ(glyphs(), 0u);
  EXPECT_EQ(Errors(), 0u);
}

// The user's pick: the pointer over an entry highlights its element, the click selects it.
TEST_F(selector_PickList, APickOfTheListHighlightsThenSelectsItsEntry) {
  long a = AddLine(100, 100, 300, 300);
  long b = AddLine(100, 300, 300, 100);
  session->Click(200, 200);
  ASSERT_EQ(PickListsShown(), 1u);
  std::string error;
  EXPECT_FALSE(session->Pick(3, &error));
  EXPECT_EQ(error, "the pick list has 2 entries");
  ASSERT_TRUE(session->Pick(2, &error)) << error;
  EXPECT_EQ(Selected(), Ids{a}) << "entry 2 of a top-down list: the bottom-most element";
  EXPECT_FALSE(session->Pick(1, &error)) << "the list closed";
  session->Move(150, 250);
  const nlohmann::json highlights = Dump()["display"]["highlights"];
  ASSERT_EQ(highlights.size(), 1u) << highlights;
  EXPECT_EQ(highlights[0]["elements"], nlohmann::json::array({b})) << "the hovered element";
}

TEST_F(selector_PickList, PickListEntryOutOfRangeChoosesNothing) {
  long c = ClickOnACrossingWithALineSelected();
  ASSERT_EQ(PickListsShown(), 1u);
  SendToView(VexSelectionControlClick, 7);
  EXPECT_EQ(Selected(), Ids{c});
  session->Click(600, 100);
  EXPECT_EQ(Selected(), Ids{c}) << "the closed list no longer swallows clicks";
}

// With top-down locate a click on a stack prefers the selected element of it.
TEST_F(selector_PickList, TopDownClickPrefersTheSelectedElementOfAStack) {
  long a = AddLine(100, 100, 300, 300);
  AddLine(100, 300, 300, 100);
  session->Click(120, 120);
  ASSERT_EQ(Selected(), Ids{a});
  session->Click(200, 200);
  EXPECT_EQ(PickListsShown(), 0u);
  EXPECT_EQ(Selected(), Ids{a});
}

}  // namespace
}  // namespace selector_testing
