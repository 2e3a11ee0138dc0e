// The commit that keeps relationships true, as the user sees it in the dump: which
// relationships a manipulation keeps, replaces or deletes, dimensions that survive with
// their new values, every result solved and holding, one undo step that undo takes back
// exactly; and a commit whose solve fails taken back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "drawcore/eng.h"
#include "moverfixture.h"
#include "moverids.h"
#include "picturex/picturex.h"
#include "shell/clickpoints.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;


// A corner of two lines selected (a horizontal, b vertical, connected, their starts level)
// with a length dimension driving a, and a line o left out, kept parallel to a.
class mover_Commit : public MoverSession {
 protected:
  void SetUp() override {
    MoverSession::SetUp();
    // In drawing order a and b form the corner, o lies to the right on the same level, and
    // diagonal rises at 45 degrees through (70, 10), where the mirror tests click it.
    a = AddLine(10, 10, 20, 10);
    b = AddLine(20, 10, 20, 20);
    o = AddLine(40, 10, 50, 10);
    diagonal = AddLine(60, 0, 80, 20);
    ASSERT_EQ(RelAddHorizontal(a->Identity(), nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(RelAddVertical(b->Identity(), nullptr, nullptr, 0), S_OK);
    // Key point 1 is a line's end and 0 its start: the end of a meets the start of b at (20, 10).
    ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
    // Holds two key points level instead of a whole line, which a commit may have to treat
    // differently from the horizontal on a itself.
    ASSERT_EQ(RelAddHorizontalPoints(a->Identity(), 0, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
    // The one relationship that reaches outside the selection, so it shows what happens to ties
    // with elements that stay behind.
    ASSERT_EQ(RelAddParallel(a->Identity(), o->Identity(), nullptr, nullptr, 0), S_OK);
    IUnknown* dimension = nullptr;
    ASSERT_EQ(PixPlaceLineLengthDimension(nullptr, a->Identity(), 0, 0, 0, 0, 1, &dimension, 0), S_OK);
    IVexDimension* driving = nullptr;  // a locked value: the dimension drives
    // QueryInterface adds a reference of its own, so both pointers are released once the dimension
    // drives.
    ASSERT_EQ(dimension->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(&driving)), S_OK);
    ASSERT_EQ(driving->SetDriving(VARIANT_TRUE), S_OK);
    driving->Release();
    dimension->Release();
    // Solves the drawing before the undo stack is cleared, so the tests start from a settled state
    // with no steps in it.
    ASSERT_EQ(EngRecompute(), S_OK);
    Doc()->Undo().Clear();
    Select({a, b});
  }
  // The kinds of the relationships, each with the ids of its elements and key points.
  std::vector<std::string> RelationshipsShown() {
    std::vector<std::string> shown;
    for (const nlohmann::json& r : Relationships()) {
      // Checked here so that each comparison of the list also confirms that the relationships in
      // it hold after the solve.
      EXPECT_EQ(r["satisfied"], true) << r.dump();
      shown.push_back(r["kind"].get<std::string>() + " " + r["elements"].dump() + " " + r["keyPoints"].dump());
    }
    // Sorted because a replaced relationship may take another place in the dump; the expected
    // lists are sorted the same way.
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  // Builds the text RelationshipsShown produces, so the order of elements and key points has to
  // match the dump. A key point of -1 stands for the whole element, as in the plain horizontal.
  std::string Rel(const char* kind, std::vector<drawcore::Element*> elements, std::vector<int> keyPoints) {
    nlohmann::json ids = nlohmann::json::array();
    for (drawcore::Element* e : elements) ids.push_back(e->Id());
    return std::string(kind) + " " + ids.dump() + " " + nlohmann::json(keyPoints).dump();
  }
  // The relationships among a and b, as they were made.
  std::vector<std::string> InsideTheCorner() {
    // Four of the five relationships from SetUp; the parallel to o is left out since it reaches
    // beyond the corner.
    std::vector<std::string> made = {Rel("connect", {a, b}, {1, 0}), Rel("horizontal", {a}, {-1}),
                                     Rel("horizontal", {a, b}, {0, 0}), Rel("vertical", {b}, {-1})};
    std::sort(made.begin(), made.end());
    return made;
  }
  // Takes the first dimension in the drawing, so there has to be one; SetUp places a single one,
  // on a.
  nlohmann::json Dimension() { return Elements("dimension")[0]["geometry"]; }

  // The corner turned a quarter: horizontal and vertical swapped, for lines and key points.
  std::vector<std::string> TurnedAQuarter() {
    std::vector<std::string> made = {Rel("connect", {a, b}, {1, 0}), Rel("vertical", {a}, {-1}),
                                     Rel("vertical", {a, b}, {0, 0}), Rel("horizontal", {b}, {-1})};
    std::sort(made.begin(), made.end());
    return made;
  }
  // The rotate command about (10, 10) from +x, by the typed degrees, counterclockwise.
  void Rotate(const char* degrees) {
    StartCommand("Rotate_Command");
    ClickPoints(*session, {{10, 10}, {20, 10}});
    Type(IDC_ROTATE_ANGLE, degrees);
    ClickPoints(*session, {{11, 20}});
  }

  drawcore::Line *a = nullptr, *b = nullptr, *o = nullptr, *diagonal = nullptr;
};

// One table row per kind of manipulation, each giving the undo text, the value of the dimension
// and the relationships expected afterwards. The loop then checks that one undo brings back the
// elements and relationships from before and that a redo repeats the outcome.
TEST_F(mover_Commit, EachManipulationTreatsTheRelationshipsAsItsKindAsks) {
  struct Case {
    const char* what;
    std::function<void()> manipulate;
    int undoText;
    double dimensionValue;
    std::function<std::vector<std::string>()> expected;
  } cases[] = {
      {"a move keeps what lies inside the set and deletes the tie to the line left in place",
       [this] {
         StartCommand("Move_Command");
         ClickPoints(*session, {{10, 10}});
         // Typed distances are taken as sizes, so the click at (15, 15), to the upper right of the
         // base point, makes both of them positive.
         Type(IDC_MOVE_DX, "5");
         Type(IDC_MOVE_DY, "5");
         ClickPoints(*session, {{15, 15}});
       },
       12531, 10.0,
       [this] { return InsideTheCorner(); }},
      {"a scale keeps horizontal and vertical; the driving dimension takes the new length",
       [this] {
         StartCommand("Scale_Command");
         // With the factor typed first, the click on the origin commits at once. The length of a
         // goes from 10 to 20, and the dimension must follow, as its old value would pull the line
         // back.
         Type(IDC_SCALE_FACTOR, "2");
         ClickPoints(*session, {{10, 10}});
       },
       12534, 20.0,
       [this] { return InsideTheCorner(); }},
      {"a quarter turn swaps horizontal and vertical, for lines and key points", [this] { Rotate("90"); }, 12532, 10.0,
       [this] { return TurnedAQuarter(); }},
      {"a half turn keeps them", [this] { Rotate("180"); }, 12532, 10.0, [this] { return InsideTheCorner(); }},
      {"another angle deletes the key-point ones; a lone horizontal or vertical line has nothing to be parallel to",
       [this] { Rotate("60"); }, 12532, 10.0, [this] { return std::vector<std::string>{Rel("connect", {a, b}, {1, 0})}; }},
      {"a mirror about a line at 45 degrees counts as a quarter turn",
       [this] {
         StartCommand("Mirror_Command");
         // Picks diagonal, the line y = x - 60. Reflection about it swaps x and y directions, so a
         // becomes vertical and b horizontal, just as a quarter turn makes them.
         ClickPoints(*session, {{70, 10}});
       },
       12533, 10.0, [this] { return TurnedAQuarter(); }},
  };
  for (Case& c : cases) {
    // Taken anew for each row. The rows select nothing themselves and count on the corner being
    // drawn and selected again after Fresh.
    const nlohmann::json before = Drawing();
    c.manipulate();
    session->Pump();
    EXPECT_EQ(UndoNames().size(), 1u) << c.what;
    EXPECT_EQ(Dump()["undo"][0]["textId"], c.undoText) << c.what;
    EXPECT_EQ(RelationshipsShown(), c.expected()) << c.what;
    // A dimension that kept its value but had stopped driving would pass the check on the value
    // alone, so both are compared.
    EXPECT_EQ(Dimension()["driving"], true) << c.what;
    EXPECT_NEAR(Dimension()["value"].get<double>(), c.dimensionValue, 1e-9) << c.what;
    const nlohmann::json after = Drawing();
    ASSERT_TRUE(Undo()) << c.what;
    EXPECT_EQ(Drawing()["elements"], before["elements"]) << c.what;
    EXPECT_EQ(Drawing()["relationships"], before["relationships"]) << c.what << ": undo restores every relationship";
    std::string error;
    ASSERT_TRUE(session->Redo(1, &error)) << error;
    EXPECT_EQ(Drawing()["relationships"], after["relationships"]) << c.what;
    Fresh();
  }
}

// A line and its associative offset copy: a mirror or a scale of both deletes the offset
// relationship, a move or a turn keeps it, a move of the copy alone drops its tie.
class mover_OffsetTie : public MoverSession {
 protected:
  void SetUp() override {
    MoverSession::SetUp();
    source = AddLine(10, 10, 20, 10);
    // Lies 2 above the source, which is its left side as seen from the source's start to its end,
    // matching the distance and the side given to RelAddOffset.
    copy = AddLine(10, 12, 20, 12);
    AddLine(60, 0, 80, 20);  // the mirror's axis
    const double distance = 2.0;
    const LONG left = 1;
    ASSERT_EQ(RelAddOffset(source->Identity(), copy->Identity(), &distance, &left, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(EngRecompute(), S_OK);
    Doc()->Undo().Clear();
  }
  size_t OffsetsShown() {
    size_t count = 0;
    for (const nlohmann::json& r : Relationships()) count += r["kind"] == "offset" ? 1 : 0;
    return count;
  }
  drawcore::Line *source = nullptr, *copy = nullptr;
};

// Rows differ in what is selected and how it is manipulated, and the number of offset
// relationships left is compared. Doubling the pair makes the gap 4 where the relationship says 2,
// and a mirror puts the copy on the other side; a move or turn of both changes neither distance
// nor side.
TEST_F(mover_OffsetTie, MirrorAndScaleDeleteTheOffsetRelationshipMoveAndRotateKeepIt) {
  struct Case {
    const char* what;
    bool copyAlone;
    std::function<void()> manipulate;
    size_t offsetsAfter;
  } cases[] = {
      {"move both",
       false,
       [this] {
         StartCommand("Move_Command");
         ClickPoints(*session, {{10, 10}, {15, 30}});
       },
       1},
      {"rotate both", false,
       [this] {
         StartCommand("Rotate_Command");
         ClickPoints(*session, {{10, 10}, {20, 10}});
         Type(IDC_ROTATE_ANGLE, "90");
         ClickPoints(*session, {{11, 20}});
       },
       1},
      {"scale both", false,
       [this] {
         StartCommand("Scale_Command");
         Type(IDC_SCALE_FACTOR, "2");
         ClickPoints(*session, {{10, 10}});
       },
       0},
      {"mirror both", false,
       [this] {
         StartCommand("Mirror_Command");
         ClickPoints(*session, {{70, 10}});
       },
       0},
      {"move the copy alone", true,
       [this] {
         StartCommand("Move_Command");
         // Lifts the copy by 18 while the source stays, so the distance of 2 no longer holds
         // between them.
         ClickPoints(*session, {{10, 12}, {10, 30}});
       },
       0},
  };
  for (Case& c : cases) {
    if (c.copyAlone) Select({copy});
    else Select({source, copy});
    const nlohmann::json before = Drawing();
    c.manipulate();
    session->Pump();
    EXPECT_EQ(UndoNames().size(), 1u) << c.what;
    EXPECT_EQ(OffsetsShown(), c.offsetsAfter) << c.what;
    if (c.offsetsAfter == 1) {
      // Still tied: the copy lies 2 left of its source wherever the manipulation put them.
      const std::pair<double, double> s0 = shell::testing::Start(Lines()[0]), s1 = shell::testing::End(Lines()[0]);
      const std::pair<double, double> c0 = shell::testing::Start(Lines()[1]);
      const double dx = s1.first - s0.first, dy = s1.second - s0.second;
      // The cross product of the source's direction with the vector to the copy's start, divided
      // by the length, is the signed distance to the left. At first it is (10 * 2 - 0 * 0) / 10 =
      // 2; after the quarter turn the copy starts at (8, 10) and (0 * 0 - 10 * -2) / 10 is again
      // 2.
      const double left = (dx * (c0.second - s0.second) - dy * (c0.first - s0.first)) / std::hypot(dx, dy);
      EXPECT_NEAR(left, 2.0, 1e-9) << c.what;
    }
    ASSERT_TRUE(Undo()) << c.what;
    EXPECT_EQ(Drawing()["relationships"], before["relationships"]) << c.what;
    Fresh();
  }
}

TEST_F(mover_Commit, LinesThatWereHorizontalBecomeParallelToTheFirstOfThemAfterAnOddTurn) {
  drawcore::Line* c = AddLine(10, 30, 20, 30);
  ASSERT_EQ(RelAddHorizontal(c->Identity(), nullptr, nullptr, 0), S_OK);
  Doc()->Undo().Clear();
  // Adds c to the a and b selected in SetUp: all three turn, as the parallel between a and c
  // expected below requires.
  Select({c});
  Rotate("60");
  session->Pump();
  // Neither line is horizontal after 60 degrees, but they still share a direction, so one parallel
  // with a as its first member replaces the two horizontals. The vertical on b has no partner and
  // goes.
  std::vector<std::string> made = {Rel("connect", {a, b}, {1, 0}), Rel("parallel", {a, c}, {-1, -1})};
  std::sort(made.begin(), made.end());
  EXPECT_EQ(RelationshipsShown(), made);
  const std::vector<std::pair<double, double>> ends = {shell::testing::Start(Lines()[0]), shell::testing::End(Lines()[0])};
  // The line is 10 long and started level, so after 60 degrees its end lies 10 * sin(60) = 8.66
  // above its start.
  EXPECT_NEAR(ends[1].second - ends[0].second, 10 * std::sin(std::numbers::pi / 3), 1e-7) << "a turned with its set";
}

TEST_F(mover_Commit, MirroredCopiesAboutAPickedLineAreTiedToTheirSourcesUnlessTheFirstTieCannotHold) {
  struct Case {
    const char* what;
    bool fixed;
    // Two sources, a and b, give two ties when they hold. With a fixed the count is 0 and not 1: b
    // gets no tie either once the first has failed.
    size_t symmetric;
  } cases[] = {{"free copies: one tie each", false, 2}, {"a fixed source's copy cannot be mirrored: no tie", true, 0}};
  for (const Case& c : cases) {
    if (c.fixed) {
      // Fixing a before the undo stack is cleared keeps this relationship out of the single step
      // counted below.
      ASSERT_EQ(Relate(solvekit::RelKind::Fix, {a}), S_OK);
    }
    Doc()->Undo().Clear();
    StartCommand("Mirror_Command");
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(kCopyBox, &error)) << error;
    ClickPoints(*session, {{70, 10}});
    session->Pump();
    size_t symmetric = 0;
    for (const nlohmann::json& r : Relationships())
      if (r["kind"] == "symmetric") {
        ++symmetric;
        // The mirror line comes first among the members, so this shows that the tie refers to the
        // line that was picked.
        EXPECT_EQ(r["elements"][0], diagonal->Id()) << c.what;
        EXPECT_EQ(r["satisfied"], true) << c.what;
      }
    EXPECT_EQ(symmetric, c.symmetric) << c.what;
    EXPECT_EQ(UndoNames().size(), 1u) << c.what;
    Fresh();
  }
}

TEST_F(mover_Commit, ACommitWhoseSolveFailsIsTakenBackWholeAndReported) {
  StartCommand("Move_Command");
  ClickPoints(*session, {{10, 10}});
  Move(15, 15);
  // Taken with the command under way and the pointer on its target, so whatever differs afterwards
  // comes from the commit.
  const nlohmann::json before = Drawing();
  const nlohmann::json cursor = Dump()["display"]["cursor"];
  const size_t errors = Errors();
  // Put in place after the base point and the move, so that the commit's own solve is the one that
  // fails.
  drawcore::SetSolver([](IVexPersistManager*) { return E_FAIL; });
  Click(15, 15);
  // Brings the working solver back before messages are pumped. The replacement is set through a
  // free function and not on the session, so it would otherwise stay in force for the commit
  // further down.
  solvekit::InstallEngineHooks();
  session->Pump();
  EXPECT_GT(Errors(), errors);
  EXPECT_EQ(Drawing()["elements"], before["elements"]);
  EXPECT_EQ(Drawing()["relationships"], before["relationships"]) << "the deleted tie is back";
  EXPECT_EQ(Dump()["display"]["cursor"], cursor);
  EXPECT_TRUE(UndoNames().empty()) << "nothing of it is left to merge into the next step";
  // The command is still waiting for its target point after the failure, so a further click
  // commits without starting over.
  ClickPoints(*session, {{16, 16}});
  session->Pump();
  ASSERT_EQ(UndoNames().size(), 1u);
  ASSERT_TRUE(Undo());
  // Had changes from the failed commit been left behind, undoing this one step would not lead back
  // to the first snapshot.
  EXPECT_EQ(Drawing()["elements"], before["elements"]) << "the next commit is one step of its own";
}

}  // namespace
}  // namespace mover_testing
