/*
 * Checks how KalSMHelper turns a pointer position into a sensed one. A test places geometry in the
 * fixture's document, passes a point to Evaluate by address, then reads the return value, the
 * point, which may have been moved, and often what a KalConstraintHelper recorded. The helper
 * carries state from one evaluation to the next (relation classes, target, ignored element, key
 * spots, grid), so the order of calls within a test matters. The last tests cover the glyphs drawn
 * for a sensed result and the locating of elements under the pointer.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "drawcore/eng.h"
#include "prefkeeper/prefstessel.h"
#include "sensing_fixture.h"
#include "solvekit/solvekit.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"

namespace verbframe_testing {
namespace {

using solvekit::CLSID_AlignRelation6;
using solvekit::CLSID_AlignRelation7;
using solvekit::CLSID_ConnectRelation;
using solvekit::CLSID_SensedRelation0;
using solvekit::CLSID_SensedRelation4;

class verbframe_Sensing : public SensingFixture {
 protected:
  void SetUp() override {
    SensingFixture::SetUp();
    // Emptied first, so that the tests depend on exactly the six classes added here and not on
    // those the preferences would give.
    sensing.ClearConstraintClasses();
    for (const GUID* c : {&CLSID_ConnectRelation, &CLSID_SensedRelation0, &CLSID_SensedRelation4,
                          &solvekit::CLSID_TangentRelation, &CLSID_AlignRelation6, &CLSID_AlignRelation7})
      ASSERT_EQ(sensing.AddConstraintClass(*c), S_OK);
  }
  void TearDown() override {
    // The helper is a member, so its destructor runs only after TearDown; it is reset here while
    // the session is still up.
    sensing.Initialize();
    SensingFixture::TearDown();
  }

  KalSMHelper sensing;
};

// A drawing of a horizontal line, a vertical line crossing it and a circle; tolerance 1.
TEST_F(verbframe_Sensing, SnapsWithinTheToleranceAndNotBeyond) {
  PlaceLine(0, 0, 20, 0);
  PlaceLine(10, -10, 10, 10);
  PlaceCircle(40, 0, 5);
  struct Case {
    tagGPosition2d in;
    tagGPosition2d out;
    LONG type;
  };
  // A key point within the tolerance wins even over a nearer curve: (19.25, 0.5) is 0.5 from the
  // line but 0.9 from its end, and goes to the end. The circle counts by its rim and its centre:
  // (42, 1.5) is 2.5 from both, so nothing is sensed there.
  const Case cases[] = {
      {{0.5, 0.5}, {0, 0}, kVexSensedKeyPoint},            // 0.71 from the line's start
      {{1.0, 0.75}, {1, 0}, kVexSensedOnElement},          // 1.25 from the start: on the line
      {{10.5, 0.5}, {10, 0}, kVexSensedOnTwoElements},     // where the lines cross
      {{40, 5.5}, {40, 5}, kVexSensedOnElement},           // on the circle
      {{19.25, 0.5}, {20, 0}, kVexSensedKeyPoint},         // the end beats the line itself
      {{5, 1.25}, {5, 1.25}, kVexSensedNothing},           // 1.25 from everything
      {{40.5, 0.5}, {40, 0}, kVexSensedKeyPoint},          // the circle's centre
      {{42, 1.5}, {42, 1.5}, kVexSensedNothing},           // inside the circle, far from it
  };
  // The helper is shared by all cases, so key points met in earlier ones can still be lined up
  // with. The points that must sense nothing are therefore also more than 1 away from being level
  // with or above those.
  for (const Case& c : cases) {
    KalConstraintHelper holder;
    tagGPosition2d point = c.in;
    HRESULT hr = sensing.Evaluate(View(), Document(), &point, &holder, 0);
    // S_FALSE means that nothing was sensed, not that the call failed; the point then comes back
    // as it went in.
    EXPECT_EQ(hr, c.type == kVexSensedNothing ? S_FALSE : S_OK) << c.in.x << ", " << c.in.y;
    EXPECT_NEAR(point.x, c.out.x, 1e-9) << c.in.x << ", " << c.in.y;
    EXPECT_NEAR(point.y, c.out.y, 1e-9) << c.in.x << ", " << c.in.y;
    LONG first = -1, second = -1;
    ASSERT_EQ(holder.GetConstraintsType(&first, &second), S_OK);
    EXPECT_EQ(first, c.type) << c.in.x << ", " << c.in.y;
    EXPECT_EQ(second, kVexSensedNothing);
  }
}

TEST_F(verbframe_Sensing, ToleranceFollowsTheZonePreferenceAndTheViewScale) {
  PlaceLine(0, 0, 20, 0);
  ASSERT_EQ(KalPrefsTessel().SetToleranceZone(8), S_OK);  // 8 pixels: 2 model units
  tagGPosition2d point{5, 1.75};
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_OK);
  EXPECT_NEAR(point.y, 0.0, 1e-9);
  // The zone is kept in pixels, so the scale decides its size in the model: 8 * 0.25 = 2 reaches
  // the line from 1.75 away, 8 * 0.125 = 1 does not.
  view->Transform().SetScale(0.125);  // now 1 model unit
  point = {5, 1.75};
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_FALSE);
}

TEST_F(verbframe_Sensing, ClassesChooseWhatIsSensed) {
  PlaceLine(0, 0, 20, 0);
  sensing.ClearConstraintClasses();
  tagGPosition2d point{0.5, 0.5};
  // With no class in the list nothing can be sensed, although the point is within the tolerance of
  // both the line and its start.
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_FALSE);
  ASSERT_EQ(sensing.AddConstraintClass(CLSID_SensedRelation0), S_OK);
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_FALSE) << "class 0: where two meet";
  ASSERT_EQ(sensing.AddConstraintClass(CLSID_SensedRelation4), S_OK);
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_OK);
  EXPECT_NEAR(point.x, 0.5, 1e-9);  // on the line, not on its end
  EXPECT_NEAR(point.y, 0.0, 1e-9);
  // The list takes classes that can be sensed for; the plain horizontal relation is refused.
  EXPECT_EQ(sensing.AddConstraintClass(solvekit::CLSID_HorizontalRelation), E_INVALIDARG);

  // The preferences show connect and horizontal/vertical by default: key points only.
  ASSERT_EQ(sensing.DefaultConstraintClasses(), S_OK);
  EXPECT_THAT(sensing.ConstraintClasses(), ::testing::ElementsAre(CLSID_ConnectRelation));
  ASSERT_EQ(KalPrefsTessel().SetShowRelationship(6, 1), S_OK);
  ASSERT_EQ(sensing.DefaultConstraintClasses(), S_OK);
  EXPECT_THAT(sensing.ConstraintClasses(), ::testing::ElementsAre(CLSID_ConnectRelation, CLSID_AlignRelation6));
}

TEST_F(verbframe_Sensing, TargetAndIgnoredElementAreNeverSensed) {
  drawcore::Line* line = PlaceLine(0, 0, 20, 0);
  drawcore::Line* other = PlaceLine(0, 0, 0, 20);
  ASSERT_EQ(sensing.SetTarget(line->Identity()), S_OK);
  ASSERT_EQ(sensing.SetLocateUnknowns(other->Identity()), S_OK);
  // The point is 0.5 from both lines and 0.71 from the start they share, so S_FALSE can come only
  // from leaving both of them out.
  tagGPosition2d point{0.5, 0.5};
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, -1), S_FALSE);
  sensing.SetLocateUnknowns(nullptr);
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, -1), S_OK);
  EXPECT_EQ(sensing.LastSensed().front().elements[0], other->Identity());
}

TEST_F(verbframe_Sensing, LinesUpWithKeyPointsMetBefore) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 10);
  tagGPosition2d point{10.25, 9.75};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_OK);  // rests on (10, 10)

  KalConstraintHelper holder;
  // The point is far from the line itself but 0.5 above the level of its end, which the evaluation
  // before made a key spot. Only y is corrected; x stays with the pointer.
  point = {30, 10.5};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_OK);
  EXPECT_NEAR(point.x, 30, 1e-9);
  EXPECT_NEAR(point.y, 10, 1e-9);
  LONG first = -1, second = -1;
  holder.GetConstraintsType(&first, &second);
  EXPECT_EQ(first, kVexSensedHorizontal);
  EXPECT_EQ(holder.Relationships()[0].elements[0], line->Identity());
  EXPECT_EQ(holder.Relationships()[0].keyPoints[0], 1);

  // Level with one spot and above another at once: both.
  ASSERT_EQ(sensing.AddKeyspot({30, 0}), S_OK);
  // Half a unit left of the added spot and half a unit above the line's end: each corrects one
  // coordinate, and the holder reports both relationships, horizontal first.
  point = {29.5, 10.5};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_OK);
  EXPECT_NEAR(point.x, 30, 1e-9);
  EXPECT_NEAR(point.y, 10, 1e-9);
  holder.GetConstraintsType(&first, &second);
  EXPECT_EQ(first, kVexSensedHorizontal);
  EXPECT_EQ(second, kVexSensedVertical);

  // A key point whose element left the drawing is no longer lined up with; one that moved
  // is lined up with where it is now.
  ASSERT_EQ(line->SetEndPoint(10, 12), S_OK);
  // Level 12 is 0.5 away and the added spot at x = 30 is 1.5 away, so the line's end alone can be
  // lined up with. Once the line is removed, the same point finds nothing.
  point = {31.5, 12.5};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_OK);
  EXPECT_NEAR(point.y, 12, 1e-9);
  ASSERT_EQ(document->RemoveMember(line), S_OK);
  point = {31.5, 12.5};
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_FALSE);

  // Hidden key spots are not lined up with.
  sensing.IncrementHideKeyspotCount();
  // Within 0.5 of being above the added spot, so the hide count alone makes the difference between
  // the two results.
  point = {29.5, 5};
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_FALSE);
  sensing.DecrementHideKeyspotCount();
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_OK);
}

TEST_F(verbframe_Sensing, EveryHelpersHideCountRaisesTheOneEngineWideCount) {
  const LONG before = drawcore::DraftingMachineHideCount();
  {
    VexSMHelper2d other;
    sensing.IncrementHideKeyspotCount();
    other.IncrementHideKeyspotCount();
    other.IncrementHideKeyspotCount();
    // One from this helper and two from the other: each helper keeps its own count and adds it to
    // the shared one.
    EXPECT_EQ(drawcore::DraftingMachineHideCount(), before + 3);
    sensing.DecrementHideKeyspotCount();
    // Of the two decrements only the first had something to give back, so the shared count goes
    // from 3 to 2 above its start. Passing the second on would take away what the other helper
    // raised.
    sensing.DecrementHideKeyspotCount();  // below its own 0: nothing
    EXPECT_EQ(sensing.HideKeyspotCount(), 0);
    EXPECT_EQ(drawcore::DraftingMachineHideCount(), before + 2);
  }
  EXPECT_EQ(drawcore::DraftingMachineHideCount(), before) << "a helper that goes gives back what it raised";
}

TEST_F(verbframe_Sensing, SnapsToTheGridOnlyWhenNothingIsSensed) {
  PlaceLine(0, 0, 20, 0);
  ASSERT_EQ(sensing.SetGrid(TRUE, 2.0), S_OK);
  ASSERT_TRUE(sensing.IsGridOn());
  // With a spacing of 2, 5.2 / 2 = 2.6 rounds to 3 and 1.3 / 2 = 0.65 rounds to 1, giving (6, 2).
  // The line is 1.3 away, beyond the tolerance. The result is S_FALSE although the point moved,
  // because the grid is not a sensed relationship.
  tagGPosition2d point{5.2, 1.3};
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_FALSE);
  EXPECT_NEAR(point.x, 6, 1e-9);
  EXPECT_NEAR(point.y, 2, 1e-9);
  point = {5.2, 0.7};
  EXPECT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_OK);
  EXPECT_NEAR(point.x, 5.2, 1e-9);  // on the line, not on the grid
  EXPECT_EQ(sensing.SetGrid(TRUE, 0.0), E_INVALIDARG);
  ASSERT_EQ(sensing.SetGrid(FALSE, 2.0), S_OK);
  point = {5.2, 1.3};
  EXPECT_EQ(sensing.EvaluatePointOnGrid(&point, 0, View()), S_FALSE);
  EXPECT_NEAR(point.x, 5.2, 1e-9);
}

TEST_F(verbframe_Sensing, NarrowEvaluationsSenseOnlyWhatTheyAreFor) {
  PlaceLine(0, 0, 20, 0);
  KalConstraintHelper holder;
  int handled = -1;
  tagGPosition2d point{5, 0.5};
  // The narrow calls return S_OK either way; handled tells whether they found anything. The key
  // point call must leave the point alone, since the next call starts from it.
  ASSERT_EQ(sensing.EvaluatePointOnKeyPoint(View(), Document(), &point, &holder, 0, &handled), S_OK);
  EXPECT_EQ(handled, 0);
  ASSERT_EQ(sensing.EvaluatePointOnElement(View(), Document(), &point, &holder, &handled), S_OK);
  EXPECT_EQ(handled, 1);
  EXPECT_NEAR(point.y, 0, 1e-9);
  point = {5, 0.5};
  ASSERT_EQ(sensing.EvaluatePoint(View(), Document(), &point, &holder, 0), S_OK);
  EXPECT_NEAR(point.y, 0.5, 1e-9);
  EXPECT_TRUE(holder.Relationships().empty());
}

TEST_F(verbframe_Sensing, SensesALineTouchingACircle) {
  PlaceCircle(0, 0, 5);
  drawcore::Line* line = FreeLine(-20, 5.5, 1, 5.5);
  ASSERT_EQ(sensing.SetTarget(line->Identity()), S_OK);
  KalConstraintHelper holder;
  // Where a line from the line's start touches the circle on its upper side.
  const tagGPosition2d from{-20, 5.5};
  // The radius to the touching point is perpendicular to the tangent, so at the centre the angle
  // between the line's start and that point has the cosine 5 / d. Here d is about 20.74, and
  // turning back by that angle gives about 1.546 radians, a touching point near (0.125, 4.998).
  const double d = std::hypot(from.x, from.y), angle = std::atan2(from.y, from.x) - std::acos(5 / d);
  const tagGPosition2d touch{5 * std::cos(angle), 5 * std::sin(angle)};
  tagGPosition2d point{touch.x + 0.25, touch.y + 0.5};
  // Key point 1 says that the target's end is being input, so the tangent is sought from its
  // start, the key point that stays.
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 1), S_OK);
  LONG first = -1;
  holder.GetConstraintsType(&first, nullptr);
  ASSERT_EQ(first, kVexSensedTangent);
  EXPECT_NEAR(point.x, touch.x, 1e-9);
  EXPECT_NEAR(point.y, touch.y, 1e-9);
  EXPECT_EQ(holder.Target(), line->Identity());
  EXPECT_EQ(holder.TargetKeyPoint(), 1);
  sensing.SetTarget(nullptr);
  line->Release();
}

TEST_F(verbframe_Sensing, GlyphsOfWhatWasSensedAreShownAsDynamics) {
  PlaceLine(0, 0, 20, 0);
  tagGPosition2d point{0.5, 0.5};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 0), S_OK);
  ASSERT_EQ(sensing.SetupFeedBack(View()), S_OK);
  ASSERT_EQ(sensing.ShowConstraintBitmaps(View()), S_OK);
  ASSERT_EQ(sensing.Glyphs().size(), 1u);
  EXPECT_EQ(sensing.Glyphs()[0].type, kVexSensedKeyPoint);
  EXPECT_TRUE(sensing.GlyphsShown());
  ASSERT_EQ(VexDisplayGType2d::ShownIn(View()).size(), 1u);
  EXPECT_EQ(VexDisplayGType2d::ShownIn(View())[0]->kind, G2D_KIND_ELLIPSE);
  // Restore takes the dynamics off the view but keeps the glyphs, so that OnIdle can show them
  // again. ClearBitmap drops both.
  ASSERT_EQ(sensing.Restore(), S_OK);
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(View()).empty());
  EXPECT_EQ(sensing.Glyphs().size(), 1u);
  ASSERT_EQ(sensing.OnIdle(View()), S_OK);
  EXPECT_EQ(VexDisplayGType2d::ShownIn(View()).size(), 1u);
  ASSERT_EQ(sensing.ClearBitmap(), S_OK);
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(View()).empty());
  EXPECT_TRUE(sensing.Glyphs().empty());
}

TEST_F(verbframe_Sensing, LocateFindsWhatIsUnderThePointerButNotTheTarget) {
  drawcore::Line* a = PlaceLine(0, 0, 20, 0);
  drawcore::Line* b = PlaceLine(5, -5, 5, 5);
  EXPECT_EQ(sensing.Locate(View(), Device(5, 0), 1), S_OK);
  // The element placed last comes first.
  EXPECT_THAT(sensing.Located(), ::testing::ElementsAre(b->Identity(), a->Identity()));
  EXPECT_FALSE(sensing.LocatedByClick());
  sensing.SetTarget(b->Identity());
  // The last argument tells a click (0) from a pointer move (1), which LocatedByClick reports
  // afterwards.
  EXPECT_EQ(sensing.Locate(View(), Device(5, 0), 0), S_OK);
  EXPECT_EQ(sensing.LocateElement(), a->Identity());
  EXPECT_TRUE(sensing.LocatedByClick());
  EXPECT_EQ(sensing.Locate(View(), Device(50, 50), 1), S_FALSE);
  EXPECT_EQ(sensing.LocateElement(), nullptr);
}

}  // namespace
}  // namespace verbframe_testing
