// Gathering the elements to manipulate while nothing was selected at the start: clicks,
// Shift and Ctrl, fences, the pick list and the hover highligh
#include <gtest/gtest.h>

#include <functional>

#include "drawcore/elements/class_ids.h"
#include "moverfixture.h"
#include "shell/inertelement.h"
#include "shell/script.h"

namespace mover_testing {
namespace {

const std::wstring kFromPrompt = L"Click the point to move from.";

// A stand-in boundary fill: a filled box from (x0, y0) to (x1, y1) that answers the fills'
// class id.
class TestFill : public shell::testing::InertElementBase {
 public:
  TestFill(double x0, double y0, double x1, double y1) { range_.Add(x0, y0), range_.Add(x1, y1); }
  const char* KindName() const override { return "fill"; }
  const CLSID& ClassId() const override { return CLSID_BoundaryFill; }
  drawcore::Extent2d ComputeRange() const override { return range_; }
  // Answers a query for the fill's class id as well, so the element passes for a fill whichever
  // way it is asked; other ids get null.
  void* KindInterface(REFIID iid) override { return iid == CLSID_BoundaryFill ? Identity() : nullptr; }

 private:
  drawcore::Extent2d range_;
};

// Lays out the same four elements for each test and keeps their ids, so that expectations can name
// elements instead of numbers.
class mover_Gathering : public MoverSession {
 protected:
  // Two lines crossing at (20, 20), a line apart and a fill box apar
  void Place() {
    crossA = AddLine(10, 10, 30, 30)->Id();
    crossB = AddLine(10, 30, 30, 10)->Id();
    apart = AddLine(50, 10, 60, 10)->Id();
    auto* fill = new TestFill(50, 40, 60, 50);
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), fill), S_OK);
    // Gives up the test's own reference; from here the document's hold on its new member keeps the
    // fill alive, and reading the id below relies on that.
    fill->Release();
    fillId = fill->Id();
  }
  // No highlight at all and a first highlight without elements both come back as an empty array,
  // so one comparison covers both.
  nlohmann::json Highlighted() {
    nlohmann::json highlights = Dump()["display"]["highlights"];
    return highlights.empty() ? nlohmann::json::array() : highlights[0]["elements"];
  }
  long crossA = 0, crossB = 0, apart = 0, fillId = 0;
};

TEST_F(mover_Gathering, ClicksFencesThePickListAndKeysGatherAsTheUserMeans) {
  struct Case {
    const char* what;
    std::function<void()> act;
    // A function, not a list: the table is built before Place has run, so the ids must be read
    // from the fixture when the case is checked.
    std::function<std::vector<long>()> selected;
    std::wstring prompt;
  };
  // The fence from (5, 5) to (35, 35) holds both crossing lines, which span 10 to 30. The one from
  // x 45 to 58 cuts the line that runs from 50 to 60, so it takes nothing.
  const std::vector<Case> cases = {
      {"a click on an element selects it and goes on",
       [this] { Click(55, 10); }, [this] { return std::vector<long>{apart}; }, kFromPrompt},
      {"a click on empty space selects nothing",
       [this] { Click(70, 50); }, [] { return std::vector<long>{}; }, kGatherPrompt},
      {"Shift-clicks add and remove and wait for the key",
       [this] {
         session->KeyDown(VK_SHIFT);
         Click(55, 10, shell::kShift);
         Click(12, 12, shell::kShift);
         // The second Shift-click on the same line removes it again, which leaves only crossA;
         // Shift stays down, so the command goes on gathering.
         Click(55, 10, shell::kShift);
       },
       [this] { return std::vector<long>{crossA}; }, kGatherPrompt},
      {"releasing Shift goes on",
       [this] {
         session->KeyDown(VK_SHIFT);
         Click(55, 10, shell::kShift);
         session->KeyUp(VK_SHIFT);
         session->Pump();
       },
       [this] { return std::vector<long>{apart}; }, kFromPrompt},
      {"Ctrl-clicks add and wait too",
       [this] {
         session->KeyDown(VK_CONTROL);
         Click(55, 10, shell::kCtrl);
       },
       [this] { return std::vector<long>{apart}; }, kGatherPrompt},
      {"a fence takes exactly the top-level elements inside it",
       [this] { session->Drag(5, 5, 35, 35, 4); },
       [this] { return std::vector<long>{crossA, crossB}; }, kFromPrompt},
      {"a fence crossing an element leaves it",
       [this] { session->Drag(45, 5, 58, 15, 4); }, [] { return std::vector<long>{}; }, kGatherPrompt},
      {"a click over overlapping elements opens the pick list and pick chooses",
       [this] {
         // Both diagonals pass through (20, 20), so the click alone cannot decide; entry 2 is
         // expected to be crossA, the one added first.
         Click(20, 20);
         EXPECT_TRUE(Selected().empty()) << "nothing chosen yet";
         std::string error;
         EXPECT_TRUE(session->Pick(2, &error)) << error;
       },
       [this] { return std::vector<long>{crossA}; }, kFromPrompt},
  };
  for (const Case& c : cases) {
    Place();
    StartCommand("Move_Command");
    // An empty spot beyond the lines and the fill box, so no case starts with the pointer over an
    // element.
    Move(70, 55);
    c.act();
    std::vector<long> expected = c.selected();
    std::vector<long> selected = Selected();
    // Sorted on both sides because the cases state which elements are selected, not in which
    // order.
    std::sort(expected.begin(), expected.end());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, expected) << c.what;
    EXPECT_EQ(Prompt(), c.prompt) << c.what;
    Fresh();
  }
}

TEST_F(mover_Gathering, AFenceThinnerThanTheZeroToleranceDrawsNothing) {
  Place();
  StartCommand("Move_Command");
  session->Press(5, 5);
  session->Move(35, 35, 0);
  EXPECT_EQ(Dump()["display"]["dynamics"].size(), 1u) << "the fence shows while dragged";
  // Back to the height of the press: the fence is still 30 wide but 0 high. The release below
  // happens in this state and must select nothing.
  session->Move(35, 5, 0);
  EXPECT_TRUE(Dump()["display"]["dynamics"].empty()) << "no height: nothing drawn";
  session->Release(35, 5);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(mover_Gathering, TheHoverHighlightsTheElementUnderThePointerButNeverAFill) {
  Place();
  StartCommand("Move_Command");
  Move(55, 10);
  EXPECT_EQ(Highlighted(), nlohmann::json::array({apart}));
  // The middle of the fill box, away from the lines, so only the fill could be highlighted here.
  Move(55, 45);
  EXPECT_EQ(Highlighted(), nlohmann::json::array()) << "the fill under the pointer";
  Click(55, 45);
  EXPECT_EQ(Selected(), std::vector<long>{fillId}) << "a click still takes it";
}

TEST_F(mover_Gathering, ThePauseOverSeveralElementsShowsTheirCursor) {
  Place();
  StartCommand("Move_Command");
  Move(20, 20);
  // The cursor is read only after the pointer has rested; the same wait over a single line below
  // shows that the number of elements makes the difference, not the pause.
  session->Wait(750);
  EXPECT_EQ(Dump()["display"]["cursor"], 1039) << "zone 4, several elements";
  Move(55, 10);
  session->Wait(750);
  EXPECT_EQ(Dump()["display"]["cursor"], 1022) << "one element: the gather cursor";
}

}  // namespace
}  // namespace mover_testing
