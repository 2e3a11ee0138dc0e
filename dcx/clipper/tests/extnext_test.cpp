// The extend to next command as the user meets it: hovering near an end shows the extension
// to the next element in its way, a click makes it, a stroke extends every crossed element.
#include <gtest/gtest.h>

#include "clipperfixture.h"

namespace clipper_testing {
namespace {

constexpr const wchar_t* kExtendPickPrompt =
    L"Click near the end of an element to extend, or drag across the elements to extend.";
constexpr const wchar_t* kShownPrompt = L"Click to extend the element to the highlighted boundary.";

class clipper_Extend : public ClipperSession {};

TEST_F(clipper_Extend, AClickMakesTheShownExtensionAsOneStepUndoneAndRedoneExactly) {
  drawcore::Line* line = AddLine(10, 30, 30, 30);
  // The pointer at x = 28 is 2 from the line's end and 18 from its start, so the end is the one to
  // move. It must stop at the nearer boundary, x = 50, and not run on to x = 60.
  AddLine(50, 20, 50, 40);
  AddLine(60, 20, 60, 40);
  nlohmann::json before = Drawing();
  Begin("Extend_to_Next_Command");
  EXPECT_EQ(Prompt(), kExtendPickPrompt);
  Move(28, 30);
  EXPECT_EQ(Prompt(), kShownPrompt);
  Click(28, 30);
  EXPECT_DOUBLE_EQ(line->End().x, 50.0);
  EXPECT_DOUBLE_EQ(line->Start().x, 10.0);
  nlohmann::json after = Drawing();
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Extend to Next"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Drawing(), after);
}

TEST_F(clipper_Extend, TheShownExtensionIsInTheDumpsDisplayAndOverThePicture) {
  drawcore::Line* line = AddLine(10, 30, 30, 30);
  AddLine(50, 20, 50, 40);
  Begin("Extend_to_Next_Command");
  Move(28, 30);
  nlohmann::json shown = {{{"mode", 1}, {"shown", {{{"element", line->Id()}, {"what", "change"}}}}}};
  EXPECT_EQ(Display()["segmentedHighlights"], shown);
  EXPECT_NE(DynamicsSvg().find("x2=\"50\" y2=\"30\""), std::string::npos) << DynamicsSvg();
  // Here the pointer is 15 units off the line and picks nothing, so the extension shown before
  // must be gone.
  Move(28, 45);
  EXPECT_TRUE(Display()["segmentedHighlights"].empty());
}

TEST_F(clipper_Extend, NothingIsShownOrHeldWhenNothingVisibleLiesInTheWay) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;  // the would-be boundary
  };
  // The line's continuation runs along y = 30. The first boundary starts at y = 40 and is not met;
  // the second is met at (90, 30), but the view ends at x = 80, so it does not count.
  const Case cases[] = {
      {"a boundary beside the continuation", 50, 40, 50, 55},
      {"a boundary outside the view", 90, 20, 90, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSession();
    AddLine(10, 30, 30, 30);
    AddLine(c.x0, c.y0, c.x1, c.y1);
    nlohmann::json before = Drawing();
    Begin("Extend_to_Next_Command");
    Move(28, 30);
    EXPECT_EQ(Prompt(), kExtendPickPrompt);
    Click(28, 30);
    EXPECT_EQ(Drawing(), before);
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(clipper_Extend, AStrokeExtendsEachCrossedElementOnceAsOneStep) {
  drawcore::Line* upper = AddLine(10, 30, 30, 30);
  drawcore::Line* lower = AddLine(10, 20, 30, 20);
  AddLine(50, 10, 50, 40);
  nlohmann::json before = Drawing();
  Begin("Extend_to_Next_Command");
  Stroke(25, 35, 25, 15);
  EXPECT_DOUBLE_EQ(upper->End().x, 50.0);
  EXPECT_DOUBLE_EQ(lower->End().x, 50.0);
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Extend to Next"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
}

TEST_F(clipper_Extend, AStrokeCrossingAnElementTwicePicksItAtTheCrossingNearestTheStrokesStart) {
  drawcore::Line* line = AddLine(20, 30, 40, 30);
  AddLine(10, 20, 10, 40);  // the boundary before its start
  AddLine(60, 20, 60, 40);  // and after its end
  Begin("Extend_to_Next_Command");
  // The first crossing, at x = 25, is 5 from the start; the second, at x = 35, is 5 from the end.
  // Were the second used as well, the end would move to x = 60.
  StrokeThrough({{25, 35}, {25, 25}, {35, 25}, {35, 35}});  // across near the start first
  EXPECT_DOUBLE_EQ(line->Start().x, 10.0) << "the start, nearer the first crossing, is extended";
  EXPECT_DOUBLE_EQ(line->End().x, 40.0) << "once only";
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Extend to Next"});
}

TEST_F(clipper_Extend, EscapeBeforeTheFirstEntrySkipsEveryOneAndLeavesNoGroupOpen) {
  drawcore::Line* upper = AddLine(10, 30, 30, 30);
  AddLine(10, 20, 30, 20);
  AddLine(50, 10, 50, 40);
  nlohmann::json before = Drawing();
  Begin("Extend_to_Next_Command");
  {
    // With 0 the very first read finds the key down, so neither line is extended. The enclosing
    // block lets the key go before the click further down.
    EscapeHeld escape(0);
    Stroke(25, 35, 25, 15);
  }
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Errors(), 0u);
  Move(28, 30);
  Click(28, 30);  // the next click is a step of its own
  EXPECT_DOUBLE_EQ(upper->End().x, 50.0);
  // A single name here shows that the skipped stroke left no step behind.
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Extend to Next"});
}

TEST_F(clipper_Extend, AVeryShortVisibleContinuationStillFindsTheBoundaryOnIt) {
  // A view 1e-4 across: the strip along the line's visible continuation would be thinner
  // than the length tolerance, which it never is.
  session->SetView({100, 100, 1e-6, 0.0, 0.0});
  drawcore::Line* line = AddLine(1e-5, 5e-5, 3e-5, 5e-5);
  AddLine(8e-5, 1e-5, 8e-5, 9e-5);
  Begin("Extend_to_Next_Command");
  Move(2.8e-5, 5e-5);
  EXPECT_EQ(Prompt(), kShownPrompt);
  Click(2.8e-5, 5e-5);
  // The end moves by 5e-5, so a tolerance of 1e-12 still tells a reached boundary from an unmoved
  // end.
  EXPECT_NEAR(line->End().x, 8e-5, 1e-12);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Extend to Next"});
}

TEST_F(clipper_Extend, ARefusedExtensionShowsTheMessageAndChangesNothing) {
  drawcore::Line* line = AddLine(10, 30, 30, 30);
  AddLine(50, 20, 50, 40);
  // The refusal must cost the user one message and nothing else: the command stays active and
  // returns to its first prompt, ready for another pick.
  Protect(line);
  nlohmann::json before = Drawing();
  Begin("Extend_to_Next_Command");
  Move(28, 30);
  Click(28, 30);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(MessageBoxes(12033), 1u);
  EXPECT_EQ(Prompt(), kExtendPickPrompt);
}

}  // namespace
}  // namespace clipper_testing
