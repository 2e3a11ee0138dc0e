// The offset command's placing: the distance follows the pointer in whole steps on its side,
// the dynamics show the arrow and the result, a click makes the new elements by kind as one
// undo step (connected when the preference says so), typed values and their messages,
// refusals, and failures that leave nothing half-recorded.
#include <gtest/gtest.h>

#include "contourerfixture.h"
#include <algorithm>
#include <cmath>

#include "drawcore/elements/line_string.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/views/view.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace {

using contourer_testing::ContourerSession;

constexpr long kOffsetPlacePromptId = 61515;

// The placing tests share one pattern: draw the sources, let PlaceWithStep hand them to the
// command as a preselection, then move and click and compare what the drawing holds. The helpers
// read the session afresh on every call, so a result taken before a Move or Click does not follow
// later changes.
class contourer_OffsetPlace : public ContourerSession {
 protected:
  // The command placing the selection with a step of 1.
  void PlaceWithStep(const std::vector<drawcore::Element*>& selection, bool remember = true) {
    // The preference and the selection are both in place before the command begins, so it finds a
    // preselection and needs no selecting click. The step is typed last because its field belongs
    // to the running command.
    KalPrefsTessel().SetRememberRelationship(18, remember ? 1 : 0);
    for (drawcore::Element* element : selection) Doc()->Selection()->Add(element->Identity());
    Begin("Offset_Command");
    Type(IDC_OFFSET_STEP, "1");
  }
  std::vector<std::string> Kinds() {
    std::vector<std::string> kinds;
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"]) kinds.push_back(e["kind"]);
    return kinds;
  }
  size_t Connects() {
    size_t count = 0;
    // Only "connect" relationships are counted, so a relationship of another kind in the drawing
    // does not disturb the expected numbers.
    for (const std::string& kind : RelationshipKinds()) count += kind == "connect" ? 1 : 0;
    return count;
  }
  // The lines the dynamics show, each as its start and end.
  std::vector<std::pair<tagGPosition2d, tagGPosition2d>> DynamicLines() {
    std::vector<std::pair<tagGPosition2d, tagGPosition2d>> lines;
    for (const auto* curve : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity())) {
      // Arcs and other curves are skipped, so an index into the result counts lines alone.
      if (curve->kind != G2D_KIND_LINE) continue;
      const G2dLine& l = curve->record.line;
      // A line record holds a base, a direction and a parameter range, so its ends have to be
      // computed. With base (10, 12), direction (1, 0), t0 = 0 and t1 = 20 the pair is (10, 12)
      // and (30, 12).
      lines.push_back({{l.base.x + l.t0 * l.direction.x, l.base.y + l.t0 * l.direction.y},
                       {l.base.x + l.t1 * l.direction.x, l.base.y + l.t1 * l.direction.y}});
    }
    return lines;
  }
};

TEST_F(contourer_OffsetPlace, TheDistanceFollowsThePointerInWholeStepsOnItsSide) {
  auto* line = AddLine(10, 10, 30, 10);
  PlaceWithStep({line});
  Move(20, 12.7);
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 2.0) << "2.7 steps show 2";
  Move(20, 10.4);
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 2.0) << "below one step the distance does not change";
  EXPECT_EQ(Dynamics().dump().find("\"p\"") != std::string::npos || !Dynamics().empty(), true);
  // The pointer is only 0.4 above the source here, yet the result lies at 10 + 2 = 12: the pointer
  // gives the side, and the distance is the last one that reached a whole step.
  Click(20, 10.4);
  const nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(shell::testing::Start(lines[1]).second, 12.0, 1e-9) << "on the pointer's side";
  EXPECT_EQ(UndoNames().front(), L"Offset");
  EXPECT_EQ(Selected(), std::vector<long>{line->Id()}) << "the source stays selected";
  // The source is still selected, so no new selecting click is needed. The pointer is now 3 below
  // the line at y = 10, which puts the second offset at y = 7.
  Move(20, 7);
  Click(20, 7);
  ASSERT_EQ(Lines().size(), 3u) << "the next click offsets again";
  EXPECT_NEAR(shell::testing::Start(Lines()[2]).second, 7.0, 1e-9) << "now below";
}

TEST_F(contourer_OffsetPlace, EachKindComesBackAsItsKindAndUndoRestoresTheDrawing) {
  struct Case {
    const char* name;
    std::function<drawcore::Element*()> draw;
    std::string kind;
  };
  const std::vector<Case> cases = {
      {"a circle stays a circle", [this] { return AddCircle(30, 30, 5); }, "circle"},
      {"an arc stays an arc", [this] { return AddArc(30, 30, 5, 0, 1.5); }, "arc"},
      {"an ellipse becomes the curve planar gives", [this] { return AddEllipse(30, 30, 8, 4); },
       "bspline"},
      {"a rectangle stays one rectangle",
       [this] { return PutDirectly(drawcore::Rectangle::Create(G2dRect{{20, 20}, 20, 10, 0})); },
       "rectangle"},
      {"a line string stays one line string",
       [this] { return PutDirectly(drawcore::LineString::Create({{20, 20}, {40, 20}, {40, 35}, {20, 35}}, true)); },
       "lineString"},
  };
  for (const Case& c : cases) {
    // A new session per case gives an empty drawing, so index 0 of the kinds is the source, index
    // 1 is the offset, and the first undo name belongs to this case.
    NewSession();
    drawcore::Element* source = c.draw();
    // The snapshot is taken before the command begins, so the comparison after the undo covers
    // everything the placement did to the drawing.
    const nlohmann::json before = Drawing();
    PlaceWithStep({source});
    // (30, 45) lies outside every shape in the table, so each offset grows. The circle of radius 5
    // around (30, 30) is 15 away from the pointer and gets radius 20.
    Move(30, 45);
    Click(30, 45);
    const std::vector<std::string> kinds = Kinds();
    ASSERT_EQ(kinds.size(), 2u) << c.name;
    EXPECT_EQ(kinds[1], c.kind) << c.name;
    EXPECT_EQ(Connects(), 0u) << c.name << ": one piece is connected to nothing";
    EXPECT_EQ(UndoNames().front(), L"Offset") << c.name;
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing(), before) << c.name << ": undo restores the drawing exactly";
  }
}

TEST_F(contourer_OffsetPlace, ConsecutivePiecesAreConnectedWhenTheRememberPreferenceIsOn) {
  struct Case {
    const char* name;
    bool dShape;  // a line closed by a half circle; else a triangle
    double pointerY;
    bool remember;
    size_t pieces;
    // A ring of n pieces has n connects, because the last piece is also tied to the first. A ring
    // of two is the exception: its single connect already joins both pieces, so 1 is expected and
    // not 2.
    size_t connects;
  };
  const Case cases[] = {
      {"a triangle inward: three pieces, also last to first", false, 13, true, 3, 3},
      {"a triangle outward: rounded corners, six pieces in a ring", false, 7, true, 6, 6},
      {"a closed result of exactly two pieces: first to second only", true, 12, true, 2, 1},
      {"the preference off: none", false, 13, false, 3, 0},
  };
  for (const Case& c : cases) {
    NewSession();
    std::vector<drawcore::Element*> sources;
    if (c.dShape) {
      // The half circle starts at (30, 10), the line's end, and returns over (20, 20) to (10, 10).
      // The pointer at (20, 12) is inside and 2 from the line, so the result is a line at y = 12
      // and an arc of radius 8.
      sources = {AddLine(10, 10, 30, 10), AddArc(20, 10, 10, 0, 3.141592653589793)};
    } else {
      // The sides share their end points, which makes the outline closed. Pointer heights 13 and 7
      // are both 3 from the bottom side, one inside and one outside; only the outside offset opens
      // gaps at the corners, and three arcs fill them.
      sources = {AddLine(10, 10, 40, 10), AddLine(40, 10, 25, 40), AddLine(25, 40, 10, 10)};
    }
    PlaceWithStep(sources, c.remember);
    Move(c.dShape ? 20 : 25, c.pointerY);
    Click(c.dShape ? 20 : 25, c.pointerY);
    // The dump holds the sources as well as the new pieces: the outward triangle gives 3 + 6 = 9
    // elements.
    EXPECT_EQ(Kinds().size(), sources.size() + c.pieces) << c.name;
    EXPECT_EQ(Connects(), c.connects) << c.name;
    EXPECT_EQ(UndoNames().front(), L"Offset") << c.name;
  }
}

TEST_F(contourer_OffsetPlace, LineStringPiecesAreNeverConnected) {
  struct Case {
    const char* name;
    double pointerY;
    size_t pieces;
    size_t connects;
  };
  // An open chain: a line string along the floor and up the right wall, a line back along the top.
  const Case cases[] = {
      {"inward: the line string and the line, nothing connected", 13, 2, 0},
      {"outward: the corner arc is connected to the line only", 7, 3, 1},
  };
  for (const Case& c : cases) {
    NewSession();
    const std::vector<drawcore::Element*> sources = {
        PutDirectly(drawcore::LineString::Create({{10, 10}, {40, 10}, {40, 40}}, false)), AddLine(40, 40, 10, 40)};
    PlaceWithStep(sources);
    Move(25, c.pointerY);
    Click(25, c.pointerY);
    const std::vector<std::string> kinds = Kinds();
    ASSERT_EQ(kinds.size(), sources.size() + c.pieces) << c.name;
    // One of the two is the source and the other its offset. A larger count would mean the offset
    // had been split into several line strings.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "lineString"), 2) << c.name << ": the line string's offset is one";
    EXPECT_EQ(Connects(), c.connects) << c.name;
  }
}

TEST_F(contourer_OffsetPlace, TheArrowPointsFromTheSourceToThePointersSide) {
  auto* line = AddLine(10, 10, 30, 10);
  PlaceWithStep({line});
  // A shaft of 2% of the view's diagonal (100 units) from the foot point, barbs of a quarter
  // of it back from its tip at about 45 degrees, one each side.
  for (double sign : {1.0, -1.0}) {
    Move(20, 10 + 4 * sign);
    const auto lines = DynamicLines();
    ASSERT_EQ(lines.size(), 4u) << "the arrow's three lines and the offset";
    // The order of the lines matters here: index 0 is the shaft, 1 and 2 are the barbs, and 3 is
    // the offset.
    const auto& [foot, tip] = lines[0];
    EXPECT_NEAR(foot.x, 20, 1e-9);
    EXPECT_NEAR(foot.y, 10, 1e-9) << "from the source";
    EXPECT_NEAR(tip.x, 20, 1e-9);
    EXPECT_NEAR(tip.y, 10 + 2 * sign, 1e-9) << "toward the pointer";
    for (size_t barb : {1u, 2u}) {
      EXPECT_NEAR(lines[barb].first.y, tip.y, 1e-9);
      // A barb is 0.5 long, so at 45 degrees it reaches back 0.5 * sqrt(0.5), about 0.354. With
      // the pointer above, the tip is at y = 12 and the barb ends near 11.646; below, they are at
      // 8 and 8.354.
      EXPECT_NEAR(lines[barb].second.y, tip.y - 0.5 * std::sqrt(0.5) * sign, 0.01) << "back toward the source";
    }
    // The shaft stands at x = 20, so barb ends mirrored about it add up to 40. The next check
    // fixes how far out they are, since two barbs lying on the shaft would also add up to 40.
    EXPECT_NEAR(lines[1].second.x + lines[2].second.x, 40, 0.01) << "one barb each side of the shaft";
    EXPECT_NEAR(std::abs(lines[1].second.x - 20), 0.5 * std::sqrt(0.5), 0.01);
    EXPECT_NEAR(lines[3].first.y, 10 + 4 * sign, 1e-9) << "the offset itself, on the pointer's side";
  }
}

TEST_F(contourer_OffsetPlace, RefusedSelectionsShowTheMessageAndClearTheSelectSet) {
  struct Case {
    const char* name;
    std::function<std::vector<drawcore::Element*>()> draw;
  };
  const std::vector<Case> cases = {
      {"two lines that do not touch",
       [this] {
         return std::vector<drawcore::Element*>{AddLine(0, 10, 20, 10), AddLine(30, 10, 50, 10)};
       }},
      {"a closed curve with another element",
       [this] {
         return std::vector<drawcore::Element*>{AddCircle(30, 30, 5), AddLine(0, 10, 20, 10)};
       }},
  };
  for (const Case& c : cases) {
    NewSession();
    std::vector<drawcore::Element*> selection = c.draw();
    for (auto* element : selection) Doc()->Selection()->Add(element->Identity());
    Begin("Offset_Command");
    Move(25, 25);
    // The count is exactly one after both the start and a move, so the message must not come again
    // with each pointer move.
    EXPECT_EQ(MessageBoxes(IDS_OFFSET_NOT_OFFSETTABLE), 1u) << c.name;
    EXPECT_TRUE(Selected().empty()) << c.name;
    // The select set is empty by now and (25, 25) lies on none of the drawn elements, so the click
    // has nothing to select and nothing to offset.
    Click(25, 25);
    EXPECT_EQ(Kinds().size(), selection.size()) << c.name << ": nothing made";
  }
}

TEST_F(contourer_OffsetPlace, TypedValuesFollowTheRulesWithTheirMessages) {
  auto* line = AddLine(10, 10, 30, 10);
  PlaceWithStep({line});
  Move(20, 13.5);
  ASSERT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 3.0);
  Type(IDC_OFFSET_DISTANCE, "0");
  EXPECT_EQ(MessageBoxes(IDS_OFFSET_BAD_DISTANCE), 1u);
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 3.0) << "the previous distance shows again";
  Type(IDC_OFFSET_DISTANCE, "-4");
  EXPECT_EQ(MessageBoxes(IDS_OFFSET_BAD_DISTANCE), 2u);
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 3.0) << "unlocked: the pointer drives the distance again";
  // A negative step is reported, but its absolute value is taken. The distance then shows 5 as
  // well, although the pointer is only 3.5 from the line.
  Type(IDC_OFFSET_STEP, "-5");
  EXPECT_EQ(MessageBoxes(IDS_OFFSET_BAD_STEP), 1u);
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_STEP), 5.0);
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 5.0);
  // Zero is replaced by 0.001 without a message, so the message count stays at the one the
  // negative step caused.
  Type(IDC_OFFSET_STEP, "0");
  EXPECT_EQ(MessageBoxes(IDS_OFFSET_BAD_STEP), 1u) << "a zero step has no message";
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_STEP), 0.001);
  Type(IDC_OFFSET_DISTANCE, "2");
  Unlock(IDC_OFFSET_STEP);
  EXPECT_NEAR(Field(IDC_OFFSET_STEP), 0.0254, 1e-12) << "the released lock shows 0.0254";
  // The pointer is 8 from the line, but the distance of 2 was typed and is locked, so only the
  // side comes from the pointer and the offset lies at y = 12.
  Move(20, 18);
  Click(20, 18);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_NEAR(shell::testing::Start(Lines()[1]).second, 12.0, 1e-9) << "the typed distance stays in use";
  Type(IDC_OFFSET_DISTANCE, "5");
  Unlock(IDC_OFFSET_DISTANCE);
  EXPECT_NEAR(Field(IDC_OFFSET_DISTANCE), 0.0254, 1e-12) << "the released distance lock shows 0.0254";
  Move(20, 16.5);
  // The 0.0254 shown for the released step is not the step in use: whole steps of that size would
  // stop at 255 * 0.0254 = 6.477. Steps of 0.001, left from the typed zero, reach 6.5.
  EXPECT_NEAR(Field(IDC_OFFSET_DISTANCE), 6.5, 1e-9) << "and the pointer drives the distance again, in steps of 0.001";
}

TEST_F(contourer_OffsetPlace, AnOffsetPlanarCannotBuildShowsTheErrorCursorAndCommitsNothing) {
  ASSERT_EQ(KalPrefsTessel().SetToleranceZone(7), S_OK);
  auto* circle = AddCircle(30, 30, 5);
  PlaceWithStep({circle});
  // A pointer inside the circle is at most 5 from the curve, so a typed distance is what brings
  // the inward offset below radius zero.
  Type(IDC_OFFSET_DISTANCE, "8");
  Move(30, 28);  // inside: a circle of radius -3
  EXPECT_EQ(Cursor(), 9200) << "zone 7's error cursor";
  EXPECT_NE(Prompt().find(L"cannot be made"), std::wstring::npos) << "prompt 61508";
  Click(30, 28);
  EXPECT_EQ(Kinds().size(), 1u);
  // On the outside the same typed distance gives radius 5 + 8 = 13, which can be built, so the
  // error cursor has to go away without the command being restarted.
  Move(30, 45);
  EXPECT_NE(Cursor(), 9200);
}

TEST_F(contourer_OffsetPlace, ARightClickStartsOver) {
  auto* line = AddLine(10, 10, 30, 10);
  PlaceWithStep({line});
  Move(20, 13);
  RightClick(20, 13);
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(Dynamics().empty() || Dynamics().dump() == "[]" || Dynamics().dump() == "{}");
  // The click is 3 above the line, so it does not pick the source again.
  Click(20, 13);
  EXPECT_EQ(Lines().size(), 1u) << "nothing is placed without a selection";
}

TEST_F(contourer_OffsetPlace, ACommitFailingPartWayClosesTheStepForWhatWasMade) {
  std::vector<drawcore::Line*> lines = {AddLine(10, 10, 40, 10), AddLine(40, 10, 40, 40)};
  PlaceWithStep(std::vector<drawcore::Element*>(lines.begin(), lines.end()));
  Move(30, 5);
  // The remember preference is on by PlaceWithStep's default, and without it no connect would be
  // attempted and the injected failure would not be met.
  FailEngineCall("RelAddConnectPoints", kInjectedFailure, 1);
  const size_t before = UndoSteps();
  const size_t errors = Errors();
  Click(30, 5);
  EXPECT_GT(Errors(), errors) << "the failure is reported";
  EXPECT_GE(ErrorsFrom("RelAddConnectPoints"), 1u) << "reported with the failing call's own result";
  ASSERT_EQ(UndoSteps(), before + 1) << "the lines made are one step of their own";
  // Two sources and two offset lines: the lines already made stay in the drawing when connecting
  // them fails.
  EXPECT_EQ(Lines().size(), 4u);
  Move(30, 3);
  Click(30, 3);
  EXPECT_EQ(UndoSteps(), before + 2) << "the next placement is not merged into it";
  // The first undo takes back the second placement and the next one the failed placement, which
  // leaves the two sources. Had the steps been merged, the counts above would differ.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Lines().size(), 2u);
}

// The command keeps the selection's curve list between pointer moves: the offset placed after a
// wander of the pointer (across the source, to both sides, through distances planar refuses)
// is the one a single move to the same point places.
TEST_F(contourer_OffsetPlace, ManyPointerMovesPlaceWhatOneMovePlaces) {
  struct Case {
    const char* name;
    std::function<std::vector<drawcore::Element*>()> draw;
    // The pointer position of the last move and of the click, the same in both runs.
    tagGPosition2d at;
  };
  const std::vector<Case> cases = {
      {"a closed triangle, inward",
       [this] { return std::vector<drawcore::Element*>{AddLine(10, 10, 40, 10), AddLine(40, 10, 25, 40),
                                                       AddLine(25, 40, 10, 10)}; },
       {25, 13}},
      {"an open line and arc",
       [this] { return std::vector<drawcore::Element*>{AddLine(0, 10, 10, 10), AddArc(20, 10, 10, 3.141592653589793, 3.141592653589793)}; },
       {20, -3}},
      {"a line string (never kept)",
       [this] { return std::vector<drawcore::Element*>{PutDirectly(drawcore::LineString::Create({{20, 20}, {40, 20}, {40, 35}}, false))}; },
       {30, 23}},
  };
  // These points lie on both sides of the sources; for the triangle, (25, 30) and (25, 11) are
  // inside while (5, 5) and (60, 60) are outside.
  const tagGPosition2d wander[] = {{25, 30}, {5, 5}, {60, 60}, {25, 11}, {20, -20}, {30, 25}, {12, 12}};
  for (const Case& c : cases) {
    NewSession();
    const std::vector<drawcore::Element*> sources = c.draw();
    PlaceWithStep(sources);
    Move(c.at.x, c.at.y);
    Click(c.at.x, c.at.y);
    // The dump is kept as plain data because the next NewSession replaces the drawing it
    // describes. For the same reason the second run calls draw again and does not reuse the
    // element pointers in sources.
    const nlohmann::json once = Dump();
    EXPECT_GT(once["elements"].size(), sources.size()) << c.name << ": an offset was placed";

    NewSession();
    PlaceWithStep(c.draw());
    for (const tagGPosition2d& p : wander) Move(p.x, p.y);
    Move(c.at.x, c.at.y);
    Click(c.at.x, c.at.y);
    EXPECT_EQ(Dump()["elements"], once["elements"]) << c.name;
    EXPECT_EQ(Relationships(), once["relationships"]) << c.name;
  }
}

// A selected element that changes between two pointer moves is offset in its new place.
TEST_F(contourer_OffsetPlace, AMoveAfterTheSourceChangedOffsetsItsNewShape) {
  auto* line = AddLine(10, 10, 30, 10);
  PlaceWithStep({line});
  Move(20, 12.5);
  ASSERT_EQ(line->SetStartPoint(10, 4.5), S_OK);
  ASSERT_EQ(line->SetEndPoint(30, 4.5), S_OK);
  // The pointer returns to the same point, so only the changed source can alter the result: 4.5 +
  // 8 = 12.5, where the old line would give 10 + 2 = 12.
  Move(20, 12.5);
  Click(20, 12.5);
  const nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(shell::testing::Start(lines[1]).second, 12.5, 1e-9) << "eight steps above the moved line, not two above the old";
}

// A selection emptied between two pointer moves (a script step selecting a relationship the
// drawing lacks) leaves nothing to place: the next move shows no offset and the click makes none.
TEST_F(contourer_OffsetPlace, AMoveAfterTheSelectionWasEmptiedPlacesNothing) {
  AddLine(10, 10, 30, 10);
  // Only this second line is selected. The first stays in the drawing as a bystander, and the
  // final count of two lines shows that neither was offset.
  PlaceWithStep({AddLine(10, 30, 30, 30)});
  Move(20, 32.5);
  ASSERT_FALSE(Dynamics().empty()) << "the offset follows the pointer";
  std::string error;
  // The call succeeds although there is no such relationship; what the test needs from it is the
  // emptied selection, which the next assertion confirms.
  ASSERT_TRUE(session->SelectRelationship("connect", 1, &error)) << error;
  ASSERT_TRUE(Selected().empty());
  Move(20, 32.5);
  EXPECT_TRUE(Dynamics().empty()) << "no offset of the line that left the selection";
  Click(20, 32.5);
  EXPECT_EQ(Lines().size(), 2u) << "nothing made";
}

}  // namespace
