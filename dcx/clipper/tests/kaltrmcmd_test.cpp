// The trim command as the user meets it: the piece under the pointer is shown (the prompt
// says so) and a click removes it; a stroke removes every piece it crosses. One undo step
// per click or stroke, undone and redone exactly.
#include <gtest/gtest.h>

#include "clipperfixture.h"
#include "drawcore/select_set.h"
#include "planar/memory.h"

namespace clipper_testing {
namespace {

constexpr const wchar_t* kTrimPickPrompt = L"Click the piece of an element to trim, or drag across the pieces to trim.";
constexpr const wchar_t* kPiecePrompt = L"Click to trim the highlighted piece.";

class clipper_Trim : public ClipperSession {
 protected:
  // A wall from (10, 30) to (70, 30) cut by two posts at x = 30 and x = 50.
  drawcore::Line* WallWithPosts() {
    drawcore::Line* wall = AddLine(10, 30, 70, 30);
    AddLine(30, 20, 30, 40);
    AddLine(50, 20, 50, 40);
    return wall;
  }
  // Puts element on its own layer, in red, with an attribute set: what every part of it
  // keeps and undo gives back.
  void Dress(drawcore::Element* element) {
    ASSERT_NE(Doc()->AddLayer(L"Walls"), E_INVALIDARG);
    ASSERT_EQ(element->SetLayerName(L"Walls"), S_OK);
    ASSERT_EQ(element->SetSymbology({RGB(255, 0, 0), 0.5, L"Solid", L""}), S_OK);
    drawcore::AttributeSet set{L"Fire", {}};
    VARIANT rating;
    VariantInit(&rating);
    rating.vt = VT_I4;
    rating.lVal = 90;
    ASSERT_EQ(set.Set(L"Rating", rating), S_OK);
    ASSERT_EQ(element->SetAttributes({set}), S_OK);
  }
  // How many elements of the drawing carry that dress.
  size_t Dressed() {
    size_t count = 0;
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"])
      if (e["layer"] == "Walls" && e.contains("attributeSets") && e["symbology"]["width"] == 0.5) ++count;
    return count;
  }
};

TEST_F(clipper_Trim, HoverShowsThePieceAndLeavingItDropsIt) {
  WallWithPosts();
  Begin("Trim_Command");
  EXPECT_EQ(Prompt(), kTrimPickPrompt);
  Move(40, 30);
  EXPECT_EQ(Prompt(), kPiecePrompt);
  Move(40, 45);  // off the piece
  EXPECT_EQ(Prompt(), kTrimPickPrompt);
  Click(40, 45);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(clipper_Trim, TheShownPieceIsInTheDumpsDisplayAndOverThePicture) {
  drawcore::Line* wall = WallWithPosts();
  Begin("Trim_Command");
  Move(40, 30);
  nlohmann::json shown = {{{"mode", 0}, {"shown", {{{"element", wall->Id()}, {"what", "piece"}}}}}};
  EXPECT_EQ(Display()["segmentedHighlights"], shown);
  EXPECT_NE(DynamicsSvg().find("<line x1=\"30\" y1=\"30\" x2=\"50\" y2=\"30\""), std::string::npos) << DynamicsSvg();
  Move(40, 45);
  EXPECT_TRUE(Display()["segmentedHighlights"].empty());
  EXPECT_EQ(DynamicsSvg().find("<line"), std::string::npos);
}

TEST_F(clipper_Trim, AClickRemovesTheShownPieceAsOneStepUndoneAndRedoneExactly) {
  struct Case {
    const char* name;
    double x, y;
    size_t lines, arcs, circles;  // what the drawing holds after the click
    bool changes;
    size_t dressed;  // elements on the wall's layer with its symbology and attribute set
  };
  const Case cases[] = {
      {"end piece shortens the wall", 20, 30, 3, 0, 1, true, 2},
      {"middle piece splits the wall", 40, 30, 4, 0, 1, true, 3},
      {"piece of a circle leaves an arc", 5, 50, 3, 1, 0, true, 2},
      {"nothing in the element's range", 75, 5, 3, 0, 1, false, 2},
      {"no piece shown: empty space", 40, 10, 3, 0, 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSession();
    drawcore::Line* wall = WallWithPosts();
    Dress(wall);
    LONG wallId = wall->Id();
    Dress(AddCircle(5, 45, 5));  // cut by the line below
    AddLine(0, 45, 12, 45);     // across the circle
    AddLine(72, 2, 78, 8);      // nothing else in its range
    nlohmann::json before = Drawing();
    Begin("Trim_Command");
    Doc()->Selection()->Add(wall->Identity());
    Move(c.x, c.y);
    Click(c.x, c.y);
    nlohmann::json after = Drawing();
    EXPECT_EQ(Elements("line").size(), c.lines + 2);
    EXPECT_EQ(Elements("arc").size(), c.arcs);
    EXPECT_EQ(Elements("circle").size(), c.circles);
    EXPECT_EQ(Dressed(), c.dressed);
    EXPECT_EQ(Selected().empty(), c.changes) << "a trim clears the select set";
    if (!c.changes) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(UndoSteps(), 0u);
      continue;
    }
    ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Trim"});
    EXPECT_NE(Doc()->FindElement(wallId), nullptr);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing(), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Drawing(), after);
  }
}

TEST_F(clipper_Trim, TheMiddlePieceLeavesBothEndsTheFirstKeepingTheWallsId) {
  drawcore::Line* wall = WallWithPosts();
  LONG id = wall->Id();
  Begin("Trim_Command");
  Move(40, 30);
  Click(40, 30);
  nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["id"], id);
  EXPECT_EQ(Start(lines[0]), std::make_pair(10.0, 30.0));
  EXPECT_EQ(End(lines[0]), std::make_pair(30.0, 30.0));
  EXPECT_EQ(Start(lines[3]), std::make_pair(50.0, 30.0));
  EXPECT_EQ(End(lines[3]), std::make_pair(70.0, 30.0));
  EXPECT_EQ(Prompt(), kTrimPickPrompt);
}

TEST_F(clipper_Trim, AStrokeTrimsEveryCrossedPieceAsOneStep) {
  WallWithPosts();
  AddLine(10, 10, 70, 10);
  AddLine(30, 5, 30, 15);  // a post on the lower wall too
  nlohmann::json before = Drawing();
  Begin("Trim_Command");
  Stroke(20, 35, 20, 5);  // crosses both walls left of the posts
  nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Start(lines[0]), std::make_pair(30.0, 30.0));
  EXPECT_EQ(Start(lines[3]), std::make_pair(30.0, 10.0));
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Trim"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
}

TEST_F(clipper_Trim, AStrokeCrossingAnElementTwiceTrimsAtTheFirstCrossingThenWhatLiesAtTheSecond) {
  drawcore::Line* wall = WallWithPosts();
  nlohmann::json before = Drawing();
  Begin("Trim_Command");
  StrokeThrough({{20, 35}, {20, 25}, {40, 25}, {40, 35}});  // down across the wall at 20, up at 40
  // At 20 the end piece went (the wall now starts at the first post); at 40 the piece
  // between the posts is then the wall's end piece.
  EXPECT_DOUBLE_EQ(wall->Start().x, 50.0);
  EXPECT_DOUBLE_EQ(wall->End().x, 70.0);
  EXPECT_EQ(Lines().size(), 3u);
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Trim"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
}

TEST_F(clipper_Trim, AFailingEngineCallIsReportedAndLosesNothing) {
  drawcore::Line* wall = WallWithPosts();
  nlohmann::json before = Drawing();
  Begin("Trim_Command");
  G2dFailAllocationsAfter(0);  // planar memory runs out
  Stroke(20, 35, 20, 25);
  G2dFailAllocationsAfter(-1);
  EXPECT_GT(Errors(), 0u) << "the failure is reported";
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Prompt(), kTrimPickPrompt) << "the command stays, ready for the next pick";
  Move(20, 30);
  Click(20, 30);
  EXPECT_DOUBLE_EQ(wall->Start().x, 30.0);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Trim"}) << "nothing half-recorded joined it";
}

TEST_F(clipper_Trim, AStrokeCrossingNothingChangesNothingAndOpensNoStep) {
  WallWithPosts();
  nlohmann::json before = Drawing();
  Begin("Trim_Command");
  Stroke(5, 5, 75, 10);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(clipper_Trim, ARefusingElementIsLeftAndTheMessageShownOncePerStroke) {
  drawcore::Line* upper = WallWithPosts();
  drawcore::Line* lower = AddLine(10, 10, 70, 10);
  AddLine(30, 5, 30, 15);
  drawcore::Line* third = AddLine(10, 50, 70, 50);
  AddLine(30, 45, 30, 55);
  Protect(upper);
  Protect(third);
  Begin("Trim_Command");
  Stroke(20, 55, 20, 5);
  EXPECT_EQ(Start(Dump()["elements"][0]), std::make_pair(10.0, 30.0));  // the protected wall stays
  EXPECT_DOUBLE_EQ(lower->Start().x, 30.0);                             // the other is trimmed
  EXPECT_EQ(MessageBoxes(12033), 1u);
  const auto boxes = session->Events().OfType("messageBox");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().flags, 0x2040u);
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(clipper_Trim, EscapeDownFromSomeHitOnSkipsTheRestButKeepsWhatWasTrimmedAsOneStep) {
  drawcore::Line* upper = WallWithPosts();
  drawcore::Line* lower = AddLine(10, 10, 70, 10);
  AddLine(30, 5, 30, 15);
  Begin("Trim_Command");
  win::Host::Current().Input().keyGoingDown = {VK_ESCAPE, 1};  // down from the second hit on
  Stroke(20, 35, 20, 5);
  win::Host::Current().Input().keyDown[VK_ESCAPE] = false;
  EXPECT_DOUBLE_EQ(upper->Start().x, 30.0) << "the first hit was trimmed";
  EXPECT_DOUBLE_EQ(lower->Start().x, 10.0) << "the second was skipped";
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Trim"});
}

}  // namespace
}  // namespace clipper_testing

namespace clipper_testing {
namespace {

TEST_F(clipper_Trim, AStrokeExaminesAtMostOneHundredCandidates) {
  constexpr int kRungs = 110;
  for (int i = 0; i < kRungs; ++i) AddLine(20, 4 + i * 0.5, 50, 4 + i * 0.5);
  AddLine(40, 2, 40, 60);
  Begin("Trim_Command");
  Stroke(45, 59, 45, 3, 40);
  int trimmed = 0;
  for (const auto& line : Lines())
    if (End(line).first == 40.0 && Start(line).first == 20.0) ++trimmed;  // a rung cut at the post
  EXPECT_EQ(trimmed, 100);
  EXPECT_EQ(UndoSteps(), 1u);
}

}  // namespace
}  // namespace clipper_testing
