// The solver's drag of a selection: what follows, what holds, what an unended drag leaves,
// and the query that tells a rigid drag from a solved one.
#include "com/ref.h"
#include "com/unknown_enum.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

// Takes selections of lines through the drag calls and compares their ends and the undo state with
// expected values. RelDragBegin gets a set and an origin, RelDragStep and RelDragTo follow the
// pointer, RelDragEnd drops, and RelDragRelease closes the drag or gives it up. The calls share an
// open drag that the fixture does not hold. Expected positions are the ends found at RelDragBegin
// plus the target point minus the origin, so moves do not add up. A separate query tells
// beforehand whether a set needs the solver.
constexpr double kDragTight = 1e-9;

class solvekit_RelDrag : public DocumentFixture {
 public:
  void TearDown() override {
    // Returns S_OK with no drag open, so it suits tests that ended theirs as well. It runs before
    // the base TearDown because releasing an unended drag puts elements back, and a drag left open
    // would reach the next test.
    RelDragRelease();
    DocumentFixture::TearDown();
  }
  // An enumerator over lines, as a select set's enumerator is handed over.
  static com::Ref<IUnknown> SetOf(std::initializer_list<drawcore::Line*> lines) {
    std::vector<IUnknown*> items;
    for (drawcore::Line* line : lines) items.push_back(line->Identity());
    // Adopt takes over the reference that Create returns. Callers pass .get() of the temporary,
    // which lives until the end of the full expression and so outlasts the call it is passed to.
    return com::Ref<IUnknown>::Adopt(static_cast<IEnumUnknown*>(com::UnknownEnum::Create(items)));
  }
  static void ExpectDragEnds(drawcore::Line* line, std::vector<double> expected) {
    std::vector<double> ends = Ends(line);
    // The order is start x, start y, end x, end y. The expected vector needs four values, since it
    // is indexed without a check.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ends[i], expected[i], kDragTight) << "coordinate " << i;
  }
  static int Query(IUnknown* set) {
    // Starts at neither answer, so a query that leaves the flag alone cannot pass for 0 or 1.
    int flag = -1;
    EXPECT_EQ(RelSetDragQuery(set, &flag), S_OK);
    return flag;
  }
};

TEST_F(solvekit_RelDrag, RigidDragEndMovesTheSelectionByTheDisplacementInsideTheOpenGroup) {
  drawcore::Line* dragged = Place(0, 0, 10, 0);
  drawcore::Line* other = Place(0, 5, 10, 5);
  const size_t stepsBefore = document->Undo().UndoSteps().size();
  document->Undo().BeginGroup(12607, L"");
  const tagGPosition2d origin{2, 0}, drop{5, 4};
  ASSERT_EQ(RelDragBegin(SetOf({dragged}).get(), &origin), S_OK);
  ASSERT_EQ(RelDragEnd(&drop), S_OK);
  // Releasing after RelDragEnd must not take the move back.
  ASSERT_EQ(RelDragRelease(), S_OK);
  // The displacement is (5 - 2, 4 - 0) = (3, 4), so (0, 0) goes to (3, 4) and (10, 0) to (13, 4).
  ExpectDragEnds(dragged, {3, 4, 13, 4});
  ExpectDragEnds(other, {0, 5, 10, 5});
  // The drag works inside the caller's group and must leave it open; the move then becomes one
  // undo step when the group ends.
  ASSERT_EQ(document->Undo().GroupDepth(), 1);
  document->Undo().EndGroup(false);
  ASSERT_EQ(document->Undo().UndoSteps().size(), stepsBefore + 1);
  EXPECT_EQ(document->Undo().UndoSteps()[0].textId, 12607);
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  ExpectDragEnds(dragged, {0, 0, 10, 0});
}

TEST_F(solvekit_RelDrag, ConnectedPartnerFollowsEveryMoveAndTheConnectionHoldsAtTheEnd) {
  drawcore::Line* dragged = Place(0, 0, 10, 0);
  drawcore::Line* partner = Place(10, 0, 20, 0);
  // Key point 1 is a line's end and 0 its start; -1 elsewhere means the whole line.
  ASSERT_EQ(RelAddConnectPoints(dragged->Identity(), 1, partner->Identity(), 0, nullptr, nullptr, 0), S_OK);
  EngRecompute();
  const tagGPosition2d origin{5, 0};
  ASSERT_EQ(RelDragBegin(SetOf({dragged}).get(), &origin), S_OK);
  for (double y : {1.0, 2.0, 3.0}) {
    const tagGPosition2d to{5, y};
    ASSERT_EQ(RelDragStep(), S_OK);
    ASSERT_EQ(RelDragTo(&to), S_OK);
    ExpectDragEnds(dragged, {0, y, 10, y});
    EXPECT_NEAR(Ends(partner)[0], 10, kDragTight);
    EXPECT_NEAR(Ends(partner)[1], y, kDragTight);
  }
  const tagGPosition2d drop{7, 4};
  ASSERT_EQ(RelDragEnd(&drop), S_OK);
  // The drop is (2, 4) from the origin, measured from where the line stood at RelDragBegin and not
  // from the last move at y = 3.
  ExpectDragEnds(dragged, {2, 4, 12, 4});
  EXPECT_NEAR(Ends(partner)[0], 12, kDragTight);
  EXPECT_NEAR(Ends(partner)[1], 4, kDragTight);
  EXPECT_NEAR(Ends(partner)[2], 20, kDragTight);
  EXPECT_EQ(Relationships()[0]["satisfied"], true);
}

TEST_F(solvekit_RelDrag, ADragReleasedWithoutEndLeavesEveryElementWhereBeginFoundIt) {
  drawcore::Line* dragged = Place(0, 0, 10, 0);
  drawcore::Line* partner = Place(10, 0, 20, 0);
  ASSERT_EQ(RelAddConnectPoints(dragged->Identity(), 1, partner->Identity(), 0, nullptr, nullptr, 0), S_OK);
  EngRecompute();
  const size_t stepsBefore = document->Undo().UndoSteps().size();
  document->Undo().BeginGroup(12607, L"");
  const tagGPosition2d origin{0, 0}, to{3, 3};
  ASSERT_EQ(RelDragBegin(SetOf({dragged}).get(), &origin), S_OK);
  ASSERT_EQ(RelDragTo(&to), S_OK);
  ASSERT_EQ(RelDragRelease(), S_OK);
  ExpectDragEnds(dragged, {0, 0, 10, 0});
  ExpectDragEnds(partner, {10, 0, 20, 0});
  EXPECT_EQ(document->Undo().GroupDepth(), 1);
  document->Undo().EndGroup(false);
  EXPECT_EQ(document->Undo().UndoSteps().size(), stepsBefore);  // nothing changed: no step
  // A new drag lets an unended one go the same way.
  ASSERT_EQ(RelDragBegin(SetOf({dragged}).get(), &origin), S_OK);
  ASSERT_EQ(RelDragTo(&to), S_OK);
  // No release comes before this second begin. The drag it opens is left for TearDown.
  ASSERT_EQ(RelDragBegin(SetOf({partner}).get(), &origin), S_OK);
  ExpectDragEnds(dragged, {0, 0, 10, 0});
}

TEST_F(solvekit_RelDrag, FixedGeometryHoldsAndWhatIsTiedToItInTheSetFollowsTheTie) {
  drawcore::Line* fixed = Place(0, 0, 10, 0);
  drawcore::Line* tied = Place(0, 0, 0, 10);
  ASSERT_EQ(CreateRelationship({RelKind::Fix, {{fixed->Identity(), -1}}}, nullptr), S_OK);
  ASSERT_EQ(RelAddConnectPoints(tied->Identity(), 0, fixed->Identity(), 0, nullptr, nullptr, 0), S_OK);
  EngRecompute();
  const tagGPosition2d origin{0, 0}, to{3, 4};
  ASSERT_EQ(RelDragBegin(SetOf({fixed, tied}).get(), &origin), S_OK);
  ASSERT_EQ(RelDragTo(&to), S_OK);
  ExpectDragEnds(fixed, {0, 0, 10, 0});
  // The displacement (3, 4) would carry this start to (3, 4), but the connection to the fixed
  // start keeps it at (0, 0).
  EXPECT_NEAR(Ends(tied)[0], 0, kDragTight);
  EXPECT_NEAR(Ends(tied)[1], 0, kDragTight);
  EXPECT_EQ(Relationships()[1]["satisfied"], true);
}

TEST_F(solvekit_RelDrag, QueryAsksForASolveOnlyForTiesOutsideTheSetOrFixedGeometry) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 0);
  drawcore::Line* c = Place(0, 5, 10, 5);
  EXPECT_EQ(Query(SetOf({a, b}).get()), 0);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  // The connection now lies wholly inside the set, so the answer stays 0; with a alone, b is
  // outside and the answer becomes 1.
  EXPECT_EQ(Query(SetOf({a, b}).get()), 0);
  EXPECT_EQ(Query(SetOf({a}).get()), 1);
  EXPECT_EQ(Query(SetOf({c}).get()), 0);
  ASSERT_EQ(CreateRelationship({RelKind::Fix, {{c->Identity(), -1}}}, nullptr), S_OK);
  EXPECT_EQ(Query(SetOf({c}).get()), 1);
}

TEST_F(solvekit_RelDrag, CallsOutOfOrderOrWithoutASetAreRefused) {
  const tagGPosition2d at{0, 0};
  EXPECT_EQ(RelDragStep(), E_UNEXPECTED);
  EXPECT_EQ(RelDragTo(&at), E_UNEXPECTED);
  EXPECT_EQ(RelDragEnd(&at), E_UNEXPECTED);
  EXPECT_EQ(RelDragRelease(), S_OK);
  EXPECT_EQ(RelDragBegin(nullptr, &at), E_POINTER);
  EXPECT_EQ(RelDragPrepare(nullptr), E_POINTER);
  int flag = 0;
  EXPECT_EQ(RelSetDragQuery(nullptr, &flag), E_POINTER);
  EXPECT_EQ(RelSetDragQuery(document->Identity(), &flag), E_INVALIDARG);
  drawcore::Line* loose = Free(0, 0, 1, 1);
  EXPECT_EQ(RelDragBegin(SetOf({loose}).get(), &at), E_INVALIDARG);
  EXPECT_EQ(RelDragPrepare(SetOf({loose}).get()), E_INVALIDARG);
  EXPECT_EQ(RelDragPrepare(SetOf({Place(0, 0, 1, 1)}).get()), S_OK);
  // RelDragPrepare succeeded just before, yet it opens no drag, so a step is still refused.
  EXPECT_EQ(RelDragStep(), E_UNEXPECTED);
}

}  // namespace
}  // namespace solvekit::testing
