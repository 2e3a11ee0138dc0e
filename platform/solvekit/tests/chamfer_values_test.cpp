/*
 * Checks the chamfer interface that a line answers while a chamfer relationship ties it to two
 * neighbours. The fixture builds the same three lines for each test and queries the interface from
 * the chamfer line. The tests then read values, set them, move the line or remove the
 * relationship, and compare the ends of the lines with coordinates worked out by hand.
 */
#include <cmath>
#include <numbers>

#include "drawcore/geometry_interfaces.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

// A chamfer from (50, 0) to (60, 10) between A, (0, 0)-(50, 0), and B, (60, 10)-(60, 50):
// the corner lies at (60, 0), both setbacks are 10 and the angle 45 degrees.
class solvekit_Chamfer : public DocumentFixture {
 protected:
  void SetUp() override {
    DocumentFixture::SetUp();
    a = Place(0, 0, 50, 0);
    b = Place(60, 10, 60, 50);
    line = Place(50, 0, 60, 10);
    RelationshipSpec spec;
    spec.kind = RelKind::Chamfer;
    // The order matters: the chamfer line comes first, then the neighbour that setback 1 is
    // measured along, then that of setback 2.
    spec.members = {{line->Identity(), -1}, {a->Identity(), -1}, {b->Identity(), -1}};
    ASSERT_EQ(CreateRelationship(spec, nullptr), S_OK);
    ASSERT_EQ(line->Identity()->QueryInterface(IID_IVexChamfer, reinterpret_cast<void**>(&chamfer)), S_OK);
  }
  void TearDown() override {
    // The test framework calls TearDown even after a failed assertion in SetUp, when chamfer may
    // still be null.
    if (chamfer) chamfer->Release();
    DocumentFixture::TearDown();
  }
  struct Values {
    double angle, setback1, setback2;
  };
  Values Read() {
    Values v{};
    EXPECT_EQ(chamfer->GetAngle(&v.angle), S_OK);
    EXPECT_EQ(chamfer->GetSetback1(&v.setback1), S_OK);
    EXPECT_EQ(chamfer->GetSetback2(&v.setback2), S_OK);
    return v;
  }
  // Ends are the start's x and y, then the end's, so a line drawn the other way round would not
  // match.
  static void ExpectEnds(drawcore::Line* l, std::vector<double> ends, const char* what) {
    std::vector<double> now = Ends(l);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(now[i], ends[i], 1e-9) << what << " [" << i << "]";
  }

  drawcore::Line *a = nullptr, *b = nullptr, *line = nullptr;
  IVexChamfer* chamfer = nullptr;
};

TEST_F(solvekit_Chamfer, AChamferLineAnswersItsAngleAndSetbacksAndOtherLinesDoNot) {
  const Values v = Read();
  EXPECT_NEAR(v.angle, std::numbers::pi / 4, 1e-12);
  EXPECT_NEAR(v.setback1, 10, 1e-12);
  EXPECT_NEAR(v.setback2, 10, 1e-12);
  IUnknown* identity = nullptr;
  // COM requires the IUnknown query to give one same pointer for an object, so comparing pointers
  // proves whose interface it is.
  ASSERT_EQ(chamfer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, line->Identity()) << "the chamfer interface belongs to the line";
  identity->Release();
  IVexChamfer* none = nullptr;
  EXPECT_EQ(a->Identity()->QueryInterface(IID_IVexChamfer, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(solvekit_Chamfer, EachSetterMovesTheChamferAlongItsNeighboursWhichMeetItAgain) {
  struct Case {
    const char* what;
    HRESULT (IVexChamfer::*set)(double);
    double value;
    std::vector<double> chamferEnds, aEnds, bEnds;
  };
  // Setbacks count from the corner (60, 0): a first one of 20 puts A's end at 60 - 20 = 40. The
  // angle is the one at A, so 60 degrees with the first setback of 10 gives a second of 10 * tan
  // 60 = 17.32.
  const Case cases[] = {
      {"first setback 20 keeps the second", &IVexChamfer::SetSetback1, 20, {40, 0, 60, 10}, {0, 0, 40, 0}, {60, 10, 60, 50}},
      {"second setback 5 keeps the first", &IVexChamfer::SetSetback2, 5, {50, 0, 60, 5}, {0, 0, 50, 0}, {60, 5, 60, 50}},
      {"angle 60 degrees keeps the first setback", &IVexChamfer::SetAngle, std::numbers::pi / 3,
       {50, 0, 60, 10 * std::sqrt(3.0)}, {0, 0, 50, 0}, {60, 10 * std::sqrt(3.0), 60, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the original chamfer; otherwise the second would find a first setback
    // of 20, not 10. The framework's own SetUp and TearDown pair with these two calls.
    TearDown();
    SetUp();
    EXPECT_EQ((chamfer->*c.set)(c.value), S_OK);
    ExpectEnds(line, c.chamferEnds, "the chamfer");
    ExpectEnds(a, c.aEnds, "A");
    ExpectEnds(b, c.bEnds, "B");
  }
}

// One undo step must bring back A as well as the chamfer line, since the setter changes both.
TEST_F(solvekit_Chamfer, ASetterIsOneUndoableChange) {
  ASSERT_EQ(document->BeginUndoGroup(0, L"Chamfer", 0), S_OK);
  ASSERT_EQ(chamfer->SetSetback1(20), S_OK);
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  ExpectEnds(line, {50, 0, 60, 10}, "the chamfer");
  ExpectEnds(a, {0, 0, 50, 0}, "A");
}

// The chamfer's 45 degree carrier is taken through (57, 3), giving y = x - 54. It meets A's
// carrier at (54, 0) and B's at (60, 6), so both setbacks become 6.
TEST_F(solvekit_Chamfer, MovedByPointsAChamferMovesParallelToItselfBetweenItsNeighbours) {
  IVexElementUpdate* update = nullptr;
  ASSERT_EQ(line->Identity()->QueryInterface(IID_IVexElementUpdate, reinterpret_cast<void**>(&update)), S_OK);
  const tagGPosition2d from{55, 5}, to{57, 3};
  EXPECT_EQ(update->MoveByPoints(&from, &to), S_OK);
  ExpectEnds(line, {54, 0, 60, 6}, "the chamfer");
  ExpectEnds(a, {0, 0, 54, 0}, "A");
  ExpectEnds(b, {60, 6, 60, 50}, "B");
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  EXPECT_EQ(update->GetRange2d(&x0, &y0, &x1, &y1), S_OK);
  EXPECT_NEAR(x1, 60, 1e-9);
  update->Release();

  ASSERT_EQ(a->Identity()->QueryInterface(IID_IVexElementUpdate, reinterpret_cast<void**>(&update)), S_OK);
  EXPECT_EQ(update->MoveByPoints(&from, &to), S_OK) << "another line moves as a whole";
  // A already ended at (54, 0) after the chamfer's move; shifted by (2, -2), it runs from (2, -2)
  // to (56, -2).
  ExpectEnds(a, {2, -2, 56, -2}, "A");
  update->Release();
}

TEST_F(solvekit_Chamfer, AValueThatAllowsNoChamferFailsAndChangesNothing) {
  // An angle of 90 degrees is refused too: the neighbours meet at a right angle, so the chamfer
  // would run parallel to B and never reach it.
  for (auto [set, value] : {std::pair{&IVexChamfer::SetSetback1, 0.0}, std::pair{&IVexChamfer::SetSetback2, -3.0},
                            std::pair{&IVexChamfer::SetAngle, 0.0}, std::pair{&IVexChamfer::SetAngle, std::numbers::pi / 2}}) {
    EXPECT_EQ((chamfer->*set)(value), E_FAIL) << value;
    ExpectEnds(line, {50, 0, 60, 10}, "the chamfer");
    ExpectEnds(b, {60, 10, 60, 50}, "B");
  }
}

// The interface pointer was taken while the relationship existed, so its calls must notice the
// loss themselves and leave the line in place.
TEST_F(solvekit_Chamfer, AChamferWhoseRelationshipIsGoneFails) {
  ASSERT_EQ(RelRemoveRelationships(line->Identity()), S_OK);
  double value = 0.0;
  EXPECT_EQ(chamfer->GetSetback1(&value), E_FAIL);
  EXPECT_EQ(chamfer->SetSetback1(5), E_FAIL);
  ExpectEnds(line, {50, 0, 60, 10}, "the chamfer");
}

}  // namespace
}  // namespace solvekit::testing
