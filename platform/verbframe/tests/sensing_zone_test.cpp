/*
 * Checks how a click on an element, and the pointer's way out of a small circle around it, choose
 * between a tangent and a normal start for a new line. Two static formulas are tested on plain
 * points first. The fixture then senses a click into a start holder, hands that to the zone and
 * feeds it pointer moves that settle its state. Once settled, the choice is placed as a temporary
 * constraint for the solver and then committed as a relationship.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "drawcore/eng.h"
#include "sensing_fixture.h"
#include "solvekit/solvekit.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/kaltanprepzone.h"

namespace verbframe_testing {
namespace {

TEST(verbframe_ZoneFormulas, CheckZoneTellsWhereThePointLiesTowardTheDirectedLine) {
  struct Case {
    tagGPosition2d p;
    // beyond is 0 only once the point's foot on the line has passed b: (15, 2) gives 0, while b
    // itself and points short of it give 1. left is 1 strictly to the left and 0 on the line.
    LONG beyond, left;
    // Measured at b, counterclockwise from the direction a to b. For (5, -3) the offset from b is
    // (-5, -3), atan2 gives about -149.04, and adding 360 gives 210.96.
    double degrees;
    // Turns 1 only before a; (0, -4), level with a, still gives 0.
    LONG behind;
  };
  const tagGPosition2d a{0, 0}, b{10, 0};
  const Case cases[] = {
      {{15, 2}, 0, 1, std::atan2(2.0, 5.0) * 180 / M_PI, 0},             // past b, to the left
      {{5, -3}, 1, 0, 360 + std::atan2(-3.0, -5.0) * 180 / M_PI, 0},     // between, to the right
      {{-2, 1}, 1, 1, std::atan2(1.0, -12.0) * 180 / M_PI, 1},           // behind a
      {{10, 5}, 1, 1, 90, 0},                                             // straight up from b
      {{10, 0}, 1, 0, 0, 0},                                              // on b
      {{20, 0}, 0, 0, 0, 0},                                              // straight on
      {{0, -4}, 1, 0, 360 + std::atan2(-4.0, -10.0) * 180 / M_PI, 0},    // level with a
  };
  for (const Case& c : cases) {
    // No case expects -1, so an output that is left unwritten fails its check.
    LONG beyond = -1, left = -1, behind = -1;
    double degrees = -1;
    ASSERT_EQ(KalTanPrepZone::CheckZone(a, b, c.p, &beyond, &left, &degrees, &behind), S_OK);
    EXPECT_EQ(beyond, c.beyond) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(left, c.left) << c.p.x << ", " << c.p.y;
    EXPECT_NEAR(degrees, c.degrees, 1e-9) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(behind, c.behind) << c.p.x << ", " << c.p.y;
    EXPECT_GE(degrees, 0.0);
    EXPECT_LT(degrees, 360.0);
  }
  LONG untouched = 7;
  // Coinciding points give no direction, so the call fails without writing its output.
  EXPECT_EQ(KalTanPrepZone::CheckZone(a, a, b, &untouched, nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(untouched, 7);
  EXPECT_EQ(KalTanPrepZone::CheckZone(a, b, {3, 3}, nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST(verbframe_ZoneFormulas, InZoneIsTheCircleOfTheToleranceAboutTheFirstPoint) {
  // The distance is exactly 5, so the rim counts as inside, and 4.99 just excludes it.
  EXPECT_EQ(KalTanPrepZone::InZone({0, 0}, {3, 4}, 5.0), 1);
  EXPECT_EQ(KalTanPrepZone::InZone({0, 0}, {3, 4}, 4.99), 0);
  EXPECT_EQ(KalTanPrepZone::InZone({1, 1}, {1, 1}, 0.0), 1);
}

class verbframe_Zone : public SensingFixture {
 protected:
  void SetUp() override {
    SensingFixture::SetUp();
    sensing.AddConstraintClass(solvekit::CLSID_SensedRelation0);
    sensing.AddConstraintClass(solvekit::CLSID_SensedRelation4);
  }
  void TearDown() override {
    // The members outlive TearDown, so they are emptied here, before the base fixture is taken
    // down.
    zone.Init();
    start.Release();
    sensing.Initialize();
    SensingFixture::TearDown();
  }
  // Clicks at point: senses it into the start holder and lets the zone look at it.
  HRESULT Click(tagGPosition2d point) {
    // Evaluate takes the point by address and so gets a copy; the zone is given the raw click.
    tagGPosition2d sensed = point;
    sensing.Evaluate(View(), Document(), &sensed, &start, 0);
    return zone.CheckButtonUp(&start, point);
  }

  KalSMHelper sensing;
  KalConstraintHelper start;
  KalTanPrepZone zone;
};

TEST_F(verbframe_Zone, LeavingTheCircleDecidesTangentOrNormal) {
  PlaceLine(0, 0, 20, 0);
  ASSERT_EQ(Click({10, 0.5}), S_OK);
  EXPECT_TRUE(zone.IsOn());
  EXPECT_EQ(zone.GetState(), KalTanPrepZone::kStop);
  EXPECT_FALSE(zone.IsZoneActive());
  tagGPosition2d a{}, b{};
  ASSERT_EQ(zone.GetTangentPoints(&a, &b), S_OK);
  EXPECT_NEAR(a.x, 10, 1e-9);
  EXPECT_NEAR(a.y, 0, 1e-9);  // the sensed point, on the line
  // The second point lies one unit along the tangent, and either direction is accepted.
  EXPECT_NEAR(std::abs(b.x - a.x), 1, 1e-9);
  EXPECT_NEAR(b.y, 0, 1e-9);

  struct Move {
    tagGPosition2d pointer;
    LONG state;
    BOOL taken;
  };
  // Angles are taken at the sensed point (10, 0) and the radius is 1. (12, 1.5) gives atan(1.5 /
  // 2), about 37 degrees; (14, 8) would give 63 but keeps the tangent, because only a return
  // inside clears the choice. TangentTaken is true for a normal too.
  const Move moves[] = {
      {{10.5, 0.25}, KalTanPrepZone::kStop, FALSE},    // inside: undecided
      {{12, 1.5}, KalTanPrepZone::kTangent, TRUE},     // left at 37 degrees from the tangent
      {{14, 8}, KalTanPrepZone::kTangent, TRUE},       // the choice stays outside
      {{10.25, -0.5}, KalTanPrepZone::kStop, FALSE},   // back inside
      {{10.5, -3}, KalTanPrepZone::kNormal, TRUE},     // left at 80 degrees
  };
  for (const Move& m : moves) {
    ASSERT_EQ(zone.CheckMouseMove(&sensing, m.pointer, nullptr, 1.0), S_OK);
    EXPECT_EQ(zone.GetState(), m.state) << m.pointer.x << ", " << m.pointer.y;
    EXPECT_EQ(zone.TangentTaken(), m.taken) << m.pointer.x << ", " << m.pointer.y;
  }
  EXPECT_TRUE(zone.IsZoneActive());
}

TEST_F(verbframe_Zone, StaysOffWhereThereIsNoTangentToLeaveAlong) {
  PlaceLine(0, 0, 20, 0);
  PlaceCircle(50, 0, 5);
  EXPECT_EQ(Click({30, 5}), S_FALSE);  // nothing there
  EXPECT_FALSE(zone.IsOn());
  EXPECT_EQ(zone.CheckMouseMove(&sensing, {40, 5}, nullptr, 1.0), S_FALSE);
  tagGPosition2d a{}, b{};
  EXPECT_EQ(zone.GetTangentPoints(&a, &b), E_FAIL);
  // Close enough to sense the centre, but a point has no tangent, so the zone stays off.
  EXPECT_EQ(Click({50.25, 0.25}), S_FALSE);  // the circle's centre
  EXPECT_EQ(zone.GetElement(), nullptr);
  EXPECT_EQ(Click({55.25, 0}), S_OK);  // its rim
  IUnknown* element = zone.GetElement();
  EXPECT_NE(element, nullptr);
  // GetElement hands out a reference that the caller has to release.
  element->Release();
}

TEST_F(verbframe_Zone, TheChoiceBecomesTemporaryThenPermanent) {
  drawcore::Line* edge = PlaceLine(0, 0, 20, 0);
  ASSERT_EQ(Click({10, 0.5}), S_OK);
  zone.CheckMouseMove(&sensing, {10.5, 0.25}, nullptr, 1.0);
  zone.CheckMouseMove(&sensing, {12, 4}, nullptr, 1.0);  // leaves at 63 degrees: normal
  ASSERT_EQ(zone.GetState(), KalTanPrepZone::kNormal);

  drawcore::Line* line = FreeLine(10, 0, 12, 4);
  // From here the start holder and the sensing both refer to the new line instead of what the
  // click sensed.
  start.ReplaceTarget(line->Identity(), 0);
  sensing.SetTarget(line->Identity());
  ULONG fixedEdge = 0;
  // Holding the edge fixed leaves the new line as the one the solver has to move.
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, edge->Identity(), -1, &fixedEdge), S_OK);
  ASSERT_EQ(zone.PlaceConstraints(&sensing, line->Identity()), S_OK);
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempHolder, &start), S_OK);
  tagGPosition2d pointer{13, 5};
  // The line begins tilted, 2 across and 4 up, so the checks below pass only if this solve really
  // turns it upright.
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &pointer, nullptr, 1), S_FALSE);
  tagGPosition2d s{}, e{};
  line->GetStartPoint(&s.x, &s.y);
  line->GetEndPoint(&e.x, &e.y);
  EXPECT_NEAR(s.y, 0, 1e-6);        // still on the edge
  EXPECT_NEAR(e.x - s.x, 0, 1e-6);  // and normal to it

  ASSERT_EQ(document->Undo().BeginGroup(1, L""), S_OK);
  // The line joins the document before Commit, and both happen inside the open undo group.
  ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  IUnknown* relationship = nullptr;
  ASSERT_EQ(zone.Commit(View(), &sensing, &relationship), S_OK);
  ASSERT_NE(relationship, nullptr);
  solvekit::RelationshipSpec spec;
  ASSERT_TRUE(solvekit::DescribeRelationship(relationship, &spec));
  EXPECT_EQ(spec.kind, solvekit::RelKind::Perpendicular);
  relationship->Release();
  document->Undo().EndGroup(false);
  line->Release();
}

TEST_F(verbframe_Zone, NothingToPlaceOrCommitUntilDecided) {
  PlaceLine(0, 0, 20, 0);
  ASSERT_EQ(Click({10, 0.5}), S_OK);
  drawcore::Line* line = FreeLine(10, 0, 12, 4);
  EXPECT_EQ(zone.PlaceConstraints(&sensing, line->Identity()), S_FALSE);
  // A non-null start value, never dereferenced, shows that Commit clears the output even when it
  // has nothing to commit.
  IUnknown* relationship = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(zone.Commit(View(), &sensing, &relationship), S_FALSE);
  EXPECT_EQ(relationship, nullptr);
  EXPECT_EQ(sensing.TempConstraintCount(), 0u);
  line->Release();
}

}  // namespace
}  // namespace verbframe_testing
