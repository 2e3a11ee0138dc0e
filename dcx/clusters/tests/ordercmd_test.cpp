/*
 * Checks the four drawing-order commands by placing lines, selecting some, running a command and
 * comparing member ids from backmost to frontmost. A table covers the movement rules; further
 * tests cover a selection spread over two owners, members inside a group, large selections and a
 * failing engine call. The undo history is cleared once the lines are placed, so the step checks
 * see the command alone.
 */
#include <gtest/gtest.h>

#include <array>

#include "clustersfixture.h"

namespace clusters_testing {
namespace {

using drawcore::Element;

class clusters_Order : public ClustersTest {
 protected:
  // Boxes as short lines; index i's id in the case's terms.
  std::vector<Element*> Place(const std::vector<std::array<double, 4>>& lines) {
    std::vector<Element*> placed;
    for (const auto& l : lines) placed.push_back(AddLine(l[0], l[1], l[2], l[3]));
    Doc()->Undo().Clear();
    return placed;
  }
};

// Each case places lines back to front, selects some (by index, in that order), runs one
// command and expects the drawing order (by index, backmost first).
TEST_F(clusters_Order, EachCommandMovesTheSelectionAsItsRuleSays) {
  struct Case {
    const char* what;
    const char* command;
    std::vector<std::array<double, 4>> lines;
    std::vector<int> selection;
    std::vector<int> order;
  };
  // Overlapping lines share the x range 0..10 at y = 0; a line at y = 5 overlaps nothing.
  const std::array<double, 4> over{0, 0, 10, 0}, apart{20, 5, 30, 5}, touching{10 + 5e-9, 0, 12, 0};
  const Case cases[] = {
      {"front keeps the relative order of the moved", "BringToFront_Command", {over, over, over, over}, {1, 0}, {2, 3, 0, 1}},
      {"back keeps the relative order of the moved", "SendToBack_Command", {over, over, over, over}, {3, 2}, {2, 3, 0, 1}},
      {"forward skips a non-overlapping element", "BringForward_Command", {over, apart, over, over}, {0}, {1, 2, 0, 3}},
      {"forward passes a selected element already handled", "BringForward_Command", {over, {0, 0, 2, 0}, {8, 0, 10, 0}}, {0, 1}, {1, 2, 0}},
      {"forward with nothing overlapping in front stays", "BringForward_Command", {over, apart}, {0}, {0, 1}},
      {"backward goes just behind the nearest overlapping", "SendBackward_Command", {over, over, apart, over}, {3}, {0, 3, 1, 2}},
      {"backward passes a selected element already handled", "SendBackward_Command", {{8, 0, 10, 0}, {0, 0, 2, 0}, over}, {2, 1}, {2, 0, 1}},
      {"touching within the zero tolerance overlaps", "BringForward_Command", {over, touching}, {0}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewSession();
    std::vector<Element*> placed = Place(c.lines);
    std::vector<Element*> selection;
    for (int i : c.selection) selection.push_back(placed[i]);
    Select(selection);
    Run(c.command);
    Ids expected;
    for (int i : c.order) expected.push_back(placed[i]->Id());
    EXPECT_EQ(TopLevel(), expected);
  }
}

TEST_F(clusters_Order, ASelectionOverTwoOwnersChangesNothing) {
  std::vector<Element*> lines = Lines(4);
  Group({lines[0], lines[1]});
  const nlohmann::json before = Drawing();
  Select({lines[0], lines[2]});
  EXPECT_EQ(State(CLSID_BringToFrontCmd), kVexCommandEnabled) << "the common owner is not part of the enablement";
  Run("BringToFront_Command");
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(clusters_Order, MembersOfAGroupMoveWithinItAsOneNamedUndoStep) {
  std::vector<Element*> lines = Lines(3);
  drawcore::Group* group = Group(lines);
  const nlohmann::json before = Drawing();
  Select({lines[2]});
  Run("SendToBack_Command");
  EXPECT_EQ(MembersOf(group), (Ids{lines[2]->Id(), lines[0]->Id(), lines[1]->Id()}));
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Send to Back"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
}

// 301 selected elements (heap arrays) move exactly as 300 (stack arrays) do.
TEST_F(clusters_Order, ThreeHundredAndOneSelectedBehaveAsThreeHundred) {
  for (int selected : {300, 301}) {
    SCOPED_TRACE(selected);
    NewSession();
    // Two lines stay unselected; they must end up backmost, with the moved ones in front in their
    // old order.
    std::vector<Element*> lines = Lines(selected + 2);
    std::vector<Element*> picked(lines.begin(), lines.begin() + selected);
    Select(picked);
    Run("BringToFront_Command");
    Ids expected{lines[selected]->Id(), lines[selected + 1]->Id()};
    for (Element* e : picked) expected.push_back(e->Id());
    EXPECT_EQ(TopLevel(), expected);
  }
}

TEST_F(clusters_Order, AFailingReorderIsReportedAndUndoRestoresTheOrder) {
  std::vector<Element*> lines = Lines(3);
  const Ids before = TopLevel();
  // Two lines are selected so that the unchanged order also shows that the second is not moved
  // once the first move has failed.
  Select({lines[0], lines[1]});
  FailEngineCall("IVexGraphicContainer::MoveInDrawingOrder", kInjectedFailure, 1);
  Run("BringToFront_Command");
  EXPECT_EQ(ErrorsFrom("IVexGraphicContainer::MoveInDrawingOrder"), 1u);
  EXPECT_EQ(TopLevel(), before) << "the first move failed: nothing moved";
}

}  // namespace
}  // namespace clusters_testing
