// The fillet command as the user meets it: two picks, an arc that follows the pointer into
// the corner, a click that places it as one undo step, the radius typed or stroked, and the
// trim option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawcore/elements/elliptical_arc.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "prefkeeper/preferences.h"
#include "rounderfixture.h"
#include "rounderids.h"

namespace rounder_testing {
namespace {

// The prompt is how these tests see which step the command is at: nothing picked, one element
// picked, both picked. It is compared word for word, and the pick tests at the end of the file
// repeat the third text literally, so a change of wording must be made in both places.
constexpr const wchar_t* kFilletFirstPrompt = L"Click the first element to fillet, or drag across two elements.";
constexpr const wchar_t* kFilletSecondPrompt = L"Click the second element to fillet.";
constexpr const wchar_t* kFilletPlacePrompt = L"Click in the corner to place the fillet, or type its radius.";

class rounder_Fillet : public RounderSession {
 protected:
  static void ExpectPoint(const tagGPosition2d& p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
  }
  // ASSERT_TRUE keeps the indexing below from throwing when the geometry has no such point. It
  // leaves only this helper; the calling test goes on.
  static void ExpectJsonPoint(const nlohmann::json& p, double x, double y) {
    ASSERT_TRUE(p.is_array()) << p;
    EXPECT_NEAR(p[0].get<double>(), x, 1e-9) << p;
    EXPECT_NEAR(p[1].get<double>(), y, 1e-9) << p;
  }
};

TEST_F(rounder_Fillet, TheArcFollowsThePointerAndAClickPlacesItTangentAsOneStepThatUndoesExactly) {
  Corner();
  const nlohmann::json before = Drawing();
  Begin("Fillet_Command");
  EXPECT_EQ(Prompt(), kFilletFirstPrompt);
  Move(40, 10);
  Click(40, 10);
  EXPECT_EQ(Prompt(), kFilletSecondPrompt);
  EXPECT_EQ(Highlighted(), std::vector<long>{floor->Id()});
  Move(10, 30);
  Click(10, 30);
  EXPECT_EQ(Prompt(), kFilletPlacePrompt);
  Move(20, 20);
  ASSERT_EQ(ShownArcs().size(), 1u);
  // The lines lie on y = 10 and x = 10, so an arc centred at (20, 20) has radius 10 and touches
  // them at (20, 10) and (10, 20). In this corner the centre's coordinates are also the trimmed
  // starts.
  ExpectPoint(ShownArcs()[0].ellipse.centre, 20, 20, "the arc through the pointer's corner");
  // The arc follows the move at once, but the ribbon field is filled at idle time, so the queue
  // has to run before the radius is read.
  session->Pump();
  EXPECT_NEAR(Field(IDC_FILLET_RADIUS), 10.0, 1e-9) << "the ribbon shows the radius at idle time";
  Move(24, 24);
  ExpectPoint(ShownArcs()[0].ellipse.centre, 24, 24, "the arc follows");
  Click(24, 24);

  const nlohmann::json arcs = Elements("arc");
  ASSERT_EQ(arcs.size(), 1u);
  ExpectJsonPoint(arcs[0]["geometry"]["center"], 24, 24);
  EXPECT_NEAR(arcs[0]["geometry"]["radius"].get<double>(), 24 - 10, 1e-9);
  ExpectPoint(floor->Start(), 24, 10, "the floor trimmed to the arc");
  ExpectPoint(wall->Start(), 10, 24, "the wall trimmed to the arc");
  ExpectPoint(floor->End(), 60, 10, "the floor's far end stays");
  EXPECT_EQ(RelationshipKinds(), std::vector<std::string>{"fillet"});
  EXPECT_TRUE(Relationships()[0]["satisfied"].get<bool>());
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Fillet"});
  // ShownArcs reads what is drawn over the view, not the document: the document holds one arc by
  // now, while the temporary one must be gone.
  EXPECT_TRUE(ShownArcs().empty());
  EXPECT_EQ(Prompt(), kFilletFirstPrompt);
  EXPECT_TRUE(Highlighted().empty());

  ASSERT_TRUE(Undo());
  // The whole drawing is compared, so an undo that removed the arc but left a trimmed end or the
  // relationship behind would fail here.
  EXPECT_EQ(Drawing(), before);
}

TEST_F(rounder_Fillet, TheTrimButtonsDecideWhetherTheCurvesAreTrimmedToTheArc) {
  struct Case {
    int button;
    // Where both lines must start afterwards: 10 is the untouched corner, 20 the tangent point of
    // the radius 10 arc. One number serves the floor's x and the wall's y because the corner is
    // symmetric about its diagonal.
    double floorStart;
  } cases[] = {{IDC_FILLET_NO_TRIM, 10}, {IDC_FILLET_TRIM, 20}};
  for (const Case& c : cases) {
    NewSession();
    Corner();
    Begin("Fillet_Command");
    // Trimming is switched off first in both rows, so the trim row proves that its button switches
    // it back on, whatever the setting was at the start. In the other row the same button is
    // pressed twice and must not toggle.
    Press(IDC_FILLET_NO_TRIM);
    Press(c.button);
    PickBoth();
    Move(20, 20);
    Click(20, 20);
    ASSERT_EQ(Elements("arc").size(), 1u) << c.button;
    EXPECT_NEAR(floor->Start().x, c.floorStart, 1e-9) << c.button;
    EXPECT_NEAR(wall->Start().y, c.floorStart, 1e-9) << c.button;
    EXPECT_EQ(RelationshipKinds(), std::vector<std::string>{"fillet"}) << c.button;
  }
}

TEST_F(rounder_Fillet, WhereThePointerLeavesEveryFittingArcTheLastFittingOneStaysAndIsPlaced) {
  Corner();
  Begin("Fillet_Command");
  PickBoth();
  // This move gives the command a fitting arc to fall back on; without it there would be no last
  // one to keep.
  Move(20, 20);
  Move(70, 55);  // a radius of 60 would touch the lines beyond their ends
  ASSERT_EQ(ShownArcs().size(), 1u);
  ExpectPoint(ShownArcs()[0].ellipse.centre, 20, 20, "the last fitting arc stays");
  // The click is at the far point too, so the placed arc must come from the remembered fit and not
  // be worked out anew from the click.
  Click(70, 55);
  const nlohmann::json arcs = Elements("arc");
  ASSERT_EQ(arcs.size(), 1u);
  ExpectJsonPoint(arcs[0]["geometry"]["center"], 20, 20);
}

TEST_F(rounder_Fillet, ATypedRadiusWithOneFittingPlacePlacesTheFilletAtOnceAndIsKeptForTheNext) {
  Corner();
  // The second corner, at (70, 50), is drawn before the command starts, so the second fillet needs
  // only its two picks.
  drawcore::Line* roof = AddLine(30, 50, 70, 50);
  drawcore::Line* side = AddLine(70, 50, 70, 20);
  Begin("Fillet_Command");
  PickBoth();
  Type(IDC_FILLET_RADIUS, "5");
  // The flag starts with the opposite of the expected value, here and in the tests below, so the
  // check passes only if Field really writes it.
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_FILLET_RADIUS, &locked), 5.0, 1e-9);
  EXPECT_TRUE(locked);
  ASSERT_EQ(Elements("arc").size(), 1u) << "placed without a further click";
  // Radius 5 in the corner at (10, 10) puts the centre at (15, 15). The other three corners of the
  // crossing lie beyond the lines' ends, which leaves one fitting place and nothing for a click to
  // decide.
  ExpectJsonPoint(Elements("arc")[0]["geometry"]["center"], 15, 15);
  EXPECT_EQ(Prompt(), kFilletFirstPrompt);

  Move(50, 50);
  Click(50, 50);
  Move(70, 30);
  Click(70, 30);
  const nlohmann::json arcs = Elements("arc");
  ASSERT_EQ(arcs.size(), 2u) << "the kept radius places the next fillet at once";
  // The kept radius 5 goes inward from (70, 50): centre (65, 45), the roof now ending at x = 65
  // and the side starting at y = 45.
  ExpectJsonPoint(arcs[1]["geometry"]["center"], 65, 45);
  EXPECT_NEAR(roof->End().x, 65, 1e-9);
  EXPECT_NEAR(side->Start().y, 45, 1e-9);
  EXPECT_EQ(UndoNames().size(), 2u);
}

TEST_F(rounder_Fillet, ALockedRadiusBecomesADrivingDimensionWhenThePreferenceSaysSo) {
  prefkeeper::SetPreference("DrivingDimensions", "1");
  Corner();
  Begin("Fillet_Command");
  PickBoth();
  Type(IDC_FILLET_RADIUS, "5");
  ASSERT_EQ(Elements("arc").size(), 1u);
  const nlohmann::json dimensions = Elements("dimension");
  ASSERT_EQ(dimensions.size(), 1u);
  // The dimension must carry the typed radius itself. Without a lock the radius would come from
  // the pointer, and there would be no value of the user's to drive it.
  EXPECT_NEAR(dimensions[0]["geometry"]["value"].get<double>(), 5.0, 1e-9) << dimensions[0];
}

TEST_F(rounder_Fillet, ARadiusAtTheToleranceIsRefusedWithAMessageAndTheRadiusAndLockStay) {
  Corner();
  Begin("Fillet_Command");
  // The radius is typed before anything is picked, so it locks without placing a fillet and there
  // is a known value, 7, for the refused entries to leave alone.
  Type(IDC_FILLET_RADIUS, "7");
  const size_t beeps = Beeps();
  Type(IDC_FILLET_RADIUS, "0");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(MessageBoxes(IDS_FILLET_RADIUS_TOO_SMALL), 1u);
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_FILLET_RADIUS, &locked), 7.0, 1e-9);
  EXPECT_TRUE(locked);
  // Two different refusals are tested: 0 is a number, which is turned down with a beep and a
  // message, while this text has no value at all and is refused by the ribbon.
  TypeRefused(IDC_FILLET_RADIUS, "abc");  // no value: the ribbon refuses it, nothing changes
  EXPECT_NEAR(Field(IDC_FILLET_RADIUS, &locked), 7.0, 1e-9);
  EXPECT_TRUE(Elements("arc").empty());
}

TEST_F(rounder_Fillet, UnlockingReturnsTheRadiusToThePointer) {
  Corner();
  Begin("Fillet_Command");
  Type(IDC_FILLET_RADIUS, "3");
  // The lock must go before the picks are made: with 3 still locked, the second pick would place
  // the fillet at once and leave no radius for the pointer to set.
  Unlock(IDC_FILLET_RADIUS);
  PickBoth();
  Move(25, 25);
  session->Pump();
  BOOL locked = TRUE;
  // The pointer at (25, 25) is 15 from both lines, so the radius is 25 - 10 and no longer the
  // typed 3.
  EXPECT_NEAR(Field(IDC_FILLET_RADIUS, &locked), 15.0, 1e-9);
  EXPECT_FALSE(locked);
}

TEST_F(rounder_Fillet, AStrokeAcrossTwoElementsLocksHalfTheCrossingsDistanceAndPlacesTheFillet) {
  Corner();
  Begin("Fillet_Command");
  session->Drag(30, 5, 5, 30, 10);  // crosses the floor at (25, 10) and the wall at (10, 25)
  const nlohmann::json arcs = Elements("arc");
  ASSERT_EQ(arcs.size(), 1u);
  // The crossings (25, 10) and (10, 25) are 15 apart in both directions, about 21.21 in all, so
  // the radius is about 10.61.
  const double radius = 0.5 * std::hypot(15.0, 15.0);
  EXPECT_NEAR(arcs[0]["geometry"]["radius"].get<double>(), radius, 1e-9);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Fillet"});
  BOOL locked = TRUE;
  // The lock made by the stroke ends with its fillet, unlike a typed radius, which stays for the
  // next one. An empty field reads as 0.
  EXPECT_EQ(Field(IDC_FILLET_RADIUS, &locked), 0.0) << "a stroked radius is not kept for the next fillet";
  EXPECT_FALSE(locked);
}

TEST_F(rounder_Fillet, AStrokeTakesNoRectangleOrPointItCrosses) {
  Corner();
  // The stroke runs along x + y = 35 and enters the rectangle through its right side at (8, 27).
  // If the rectangle or the point counted as an element, more than two would be crossed and the
  // stroke would place nothing.
  AddRectangle(2, 26, 6, 8);  // the stroke ends inside it: one crossing, as the lines'
  AddPoint(17.5, 17.5);       // and passes over the point
  Begin("Fillet_Command");
  session->Drag(30, 5, 5, 30, 10);
  const nlohmann::json arcs = Elements("arc");
  ASSERT_EQ(arcs.size(), 1u) << "the floor and the wall are the only pair";
  EXPECT_NEAR(arcs[0]["geometry"]["radius"].get<double>(), 0.5 * std::hypot(15.0, 15.0), 1e-9);
}

TEST_F(rounder_Fillet, AStrokeAcrossThreeElementsDoesNothing) {
  Corner();
  // This diagonal meets the stroke at (17.5, 17.5), between the floor and the wall. With three
  // elements crossed no pair is chosen from them, not even the first two.
  AddLine(5, 5, 40, 40);
  const nlohmann::json before = Drawing();
  Begin("Fillet_Command");
  session->Drag(30, 5, 5, 30, 10);
  EXPECT_EQ(Drawing(), before);
  EXPECT_TRUE(Highlighted().empty());
  EXPECT_EQ(Prompt(), kFilletFirstPrompt);
}

// The fillet relationship cannot be made, so placing fails after the arc went into the
// document and the floor was trimmed: all of that must be taken back at once.
TEST_F(rounder_Fillet, ACommitFailingWhilePlacingLeavesNothingBehindAndKeepsThePicks) {
  Corner();
  AddEllipse(35, 30, 15, 8);
  const nlohmann::json before = Drawing();
  Begin("Fillet_Command");
  Move(55, 10);
  Click(55, 10);
  Move(50, 30);
  Click(50, 30);
  ASSERT_EQ(Highlighted().size(), 2u);
  Move(54, 16);
  ASSERT_EQ(ShownArcs().size(), 1u) << "an arc between the floor and the ellipse";
  const size_t beeps = Beeps();
  // The failure is set up after the move, so the temporary arc is already shown and the click
  // alone runs into it.
  FailEngineCall("CreateRelationship", E_INVALIDARG);
  Click(54, 16);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(Drawing(), before) << "the failed placing left changes in the open step";
  EXPECT_EQ(Highlighted().size(), 2u) << "the picks stay";
  EXPECT_EQ(ShownArcs().size(), 1u) << "the temporary arc stays";
  EXPECT_EQ(Prompt(), kFilletPlacePrompt);

  // The right click drops the picks the failure kept, and an ordinary fillet in the corner
  // follows. Its single undo step must lead back to the starting drawing, which shows that the
  // failed attempt left neither a step of its own nor changes that the next step would take in.
  RightClick(54, 16);
  PickBoth();
  Click(20, 20);
  ASSERT_EQ(Elements("arc").size(), 1u);
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Fillet"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
}

// A curve the fillet touches, as points along its parameter.
struct FilletCurveShape {
  std::function<tagGPosition2d(double)> at;
  // The range covered by at, both ends included. For a closed ellipse the two ends are the same
  // point.
  double t0, t1;
};

FilletCurveShape FilletCurveOfEllipse(const G2dEllipse& e) {
  // The ellipse is captured by value because the function outlives the argument. The range begins
  // and ends at the left end of the major axis, far from the lower right where the fillets touch,
  // so the nearest-point search does not have to look across the seam.
  return {[e](double t) {
            return tagGPosition2d{e.centre.x + e.major.x * std::cos(t) + e.minor.x * std::sin(t),
                                  e.centre.y + e.major.y * std::cos(t) + e.minor.y * std::sin(t)};
          },
          -M_PI, M_PI};
}

// The curve as the element holds it now (a copy: a later trim does not change it).
FilletCurveShape FilletCurveOfBspline(const drawcore::BsplineCurve* element) {
  // The view only points into the element's own arrays, so poles, knots and weights are copied out
  // before a trim can change them. There are poleCount + order knots, and the weights pointer is
  // null when the curve has none.
  const G2dBspline view = element->Geometry().View();
  std::vector<tagGPosition2d> poles(view.poles, view.poles + view.poleCount);
  std::vector<double> knots(view.knots, view.knots + view.poleCount + view.order);
  std::vector<double> weights;
  if (view.weights) weights.assign(view.weights, view.weights + view.poleCount);
  return {[=, order = view.order](double t) mutable {
            // The record is rebuilt on each call because it holds raw pointers into the captured
            // vectors, and those move whenever the std::function is copied. The lambda is mutable
            // so that data() gives non-const pointers.
            G2dBspline copy{order, static_cast<int>(poles.size()), weights.empty() ? 0 : 1,
                            static_cast<int>(poles.size()), poles.data(), knots.data(),
                            weights.empty() ? nullptr : weights.data(), 0, 0};
            tagGPosition2d p{};
            int status = 0;
            // Callers also probe slightly beside a parameter, so t may fall just outside the
            // knots; clamping then gives the end point.
            G2dBsplinePointAtParam(&copy, std::clamp(t, knots.front(), knots.back()), &p, &status);
            return p;
          },
          knots[view.order - 1], knots[view.poleCount]};
}

// The parameter of the curve's point nearest p: sampled densely, then narrowed.
double FilletCurveNearest(const FilletCurveShape& curve, const tagGPosition2d& p) {
  auto gap = [&](double t) { return NumDistance2d(curve.at(t), p); };
  constexpr int kSamples = 4000;
  // For the full ellipse one step is 2 pi / 4000, about 0.0016. The sampling picks the right dip
  // when a curve has several; the narrowing after it can only refine the dip it is given.
  const double step = (curve.t1 - curve.t0) / kSamples;
  int best = 0;
  for (int i = 1; i <= kSamples; ++i)
    if (gap(curve.t0 + i * step) < gap(curve.t0 + best * step)) best = i;
  // The nearest point lies within one step of the best sample, on either side. At the ends of the
  // range the bracket is cut off so that it does not leave the curve.
  double lo = curve.t0 + std::max(best - 1, 0) * step, hi = curve.t0 + std::min(best + 1, kSamples) * step;
  // Each round drops the outer third on the farther side. After 100 rounds the bracket is
  // (2/3)^100, about 2.5e-18, of its width, so rounding sets the limit. The distance is flat
  // around its minimum, so the parameter is less exact than the distance found there, and
  // comparisons with the resulting point need looser tolerances than 1e-9.
  for (int i = 0; i < 100; ++i) {
    const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (gap(m1) < gap(m2)) hi = m2;
    else lo = m1;
  }
  return 0.5 * (lo + hi);
}

// The curve the fillet touched, after the placement: trimmed, it runs from the tangent point to
// its far end along the curve it had; untrimmed (and a closed ellipse always), it is as it was.
void ExpectNeighbourTrimmed(bool trim, const drawcore::EllipticalArc* ellipticalArc,
                            const drawcore::BsplineCurve* bspline, const FilletCurveShape& curve,
                            const tagGPosition2d& foot, const tagGPosition2d& farEnd, const std::string& row) {
  std::vector<tagGPosition2d> along;  // the neighbour's points from its start to its end
  // The step 0.125 is exact in binary, so the nine values run from 0 to exactly 1 and the last
  // point is the true end.
  for (double s = 0.0; s <= 1.0 + 1e-12; s += 0.125) {
    int status = 0;
    tagGPosition2d p{};
    // At most one of the two pointers is set; both null stands for the closed ellipse, which has
    // no ends to compare.
    if (ellipticalArc) {
      G2dArcPointAtSweepFraction(&ellipticalArc->Record(), s, &p, &status);
    } else if (bspline) {
      const G2dBspline view = bspline->Geometry().View();
      // A B-spline is defined only between these two knots, not over its whole knot vector: with
      // order 3 and 3 poles there are 6 knots, and the curve runs from knots[2] to knots[3].
      const double a = view.knots[view.order - 1], b = view.knots[view.poleCount];
      G2dBsplinePointAtParam(&view, a + s * (b - a), &p, &status);
    } else {
      return;  // a closed ellipse: checked through the drawing
    }
    ASSERT_EQ(status, 0) << row;
    along.push_back(p);
  }
  const tagGPosition2d start = along.front(), end = along.back();
  if (!trim) {
    // Besides showing that nothing was trimmed, this makes sure that the tangent point is well
    // away from the old start (35, 22), so that trimmed and untrimmed results cannot be confused.
    EXPECT_GT(NumDistance2d(start, foot), 1.0) << row << ": not trimmed";
    EXPECT_NEAR(NumDistance2d(start, {35, 22}), 0, 1e-9) << row << ": not trimmed";
    EXPECT_NEAR(NumDistance2d(end, farEnd), 0, 1e-9) << row << ": not trimmed";
    return;
  }
  // The tangent point comes from the numeric search, hence 1e-7; the far end is known exactly and
  // is held to 1e-9.
  EXPECT_NEAR(NumDistance2d(start, foot), 0, 1e-7) << row << ": the curve starts at the tangent point";
  EXPECT_NEAR(NumDistance2d(end, farEnd), 0, 1e-9) << row << ": the far end stays";
  // Right ends alone would not show that the piece between them kept its shape, so all nine points
  // are measured against the curve copied before the fillet.
  for (const tagGPosition2d& p : along)
    EXPECT_LT(NumDistance2d(p, curve.at(FilletCurveNearest(curve, p))), 1e-7) << row << ": on the curve it had";
}

// A fillet between the floor and an ellipse, an elliptical arc (the ellipse's lower right)
// and a B-spline curve, with the trim option on and off: the click places it as one step; its
// arc touches the floor and the curve (its centre one radius from both, the curve's nearest
// point square to the radius there and one of the arc's ends on it), the fillet relationship
// holds, and undo gives the drawing back exactly. With trim on, the elliptical arc and the
// B-spline lose the piece between the tangent point and the corner (they start at the tangent
// point and keep their far end, on the curve they had); a closed ellipse stays whole.
TEST_F(rounder_Fillet, AFilletAgainstAnEllipseAnEllipticalArcOrABsplineIsPlacedTangentToTheCurve) {
  // The oval spans x from 20 to 50 and y from 22 to 38. Its lower right quarter runs from (35, 22)
  // to (50, 30), and the B-spline has the same two ends, so one start and one far end serve both
  // open curves.
  const G2dEllipse oval{{35, 30}, {15, 0}, {0, 8}};
  const tagGPosition2d farEnd{50, 30};
  struct Case {
    const char* what;
    // A point on the curve itself. For the elliptical arc it is the oval at -45 degrees: 35 + 15 *
    // 0.7071 = 45.61 and 30 - 8 * 0.7071 = 24.34.
    tagGPosition2d pick;
  } cases[] = {{"ellipse", {50, 30}}, {"elliptical arc", {45.61, 24.34}}, {"B-spline", {46.25, 24}}};
  for (const Case& c : cases) {
    for (const int trimButton : {IDC_FILLET_TRIM, IDC_FILLET_NO_TRIM}) {
      const std::string row = std::string(c.what) + (trimButton == IDC_FILLET_TRIM ? ", trim on" : ", trim off");
      NewSession();
      Corner();
      FilletCurveShape curve;
      drawcore::EllipticalArc* ellipticalArc = nullptr;
      drawcore::BsplineCurve* bspline = nullptr;
      // This compares pointers, not text. It works because c refers to the array's own element, so
      // the row's pointer is the very one stored there.
      if (c.what == cases[0].what) {
        AddEllipse(oval.centre.x, oval.centre.y, oval.major.x, oval.minor.y);
        curve = FilletCurveOfEllipse(oval);
      } else if (c.what == cases[1].what) {
        ellipticalArc = PutDirectly(drawcore::EllipticalArc::Create(G2dArc{oval, 0.75, 1.0}));  // the last quarter turn
        curve = FilletCurveOfEllipse(oval);
      } else {
        bspline = AddBspline({35, 22}, {50, 22}, {50, 30});
        curve = FilletCurveOfBspline(bspline);
      }
      const nlohmann::json before = Drawing();
      const nlohmann::json ellipsesBefore = Elements("ellipse");
      Begin("Fillet_Command");
      Press(trimButton);
      Move(55, 10);
      Click(55, 10);
      Move(c.pick.x, c.pick.y);
      Click(c.pick.x, c.pick.y);
      ASSERT_EQ(Highlighted().size(), 2u) << row;
      // The point is outside the oval, to the right of its lower right quarter and above the
      // floor, which is the corner the fillet is wanted in.
      Move(54, 16);
      ASSERT_EQ(ShownArcs().size(), 1u) << row;
      Click(54, 16);

      const nlohmann::json arcs = Elements("arc");
      ASSERT_EQ(arcs.size(), 1u) << row << ": placed";
      const nlohmann::json& g = arcs[0]["geometry"];
      const tagGPosition2d centre{g["center"][0].get<double>(), g["center"][1].get<double>()};
      const double radius = g["radius"].get<double>();
      // The floor lies on y = 10, so the centre's height above it is its distance. The sign
      // matters: a centre below the floor would fail.
      EXPECT_NEAR(centre.y - 10, radius, 1e-9) << row << ": the arc touches the floor";
      const double t = FilletCurveNearest(curve, centre);
      const tagGPosition2d foot = curve.at(t);
      // Because foot is the nearest point, a distance of one radius means that the curve reaches
      // the circle without going inside it.
      EXPECT_NEAR(NumDistance2d(foot, centre), radius, 1e-7) << row << ": the arc touches the curve";
      const tagGPosition2d ahead = curve.at(t + 1e-6), behind = curve.at(t - 1e-6);
      // This is the cosine of the angle between the curve's direction, taken from two points 1e-6
      // to either side, and the radius; 0 means square. It rules out an arc that merely reaches
      // the curve's end point, where the distance would match without tangency.
      const double along = ((ahead.x - behind.x) * (centre.x - foot.x) + (ahead.y - behind.y) * (centre.y - foot.y)) /
                           (NumDistance2d(ahead, behind) * radius);
      EXPECT_NEAR(along, 0, 1e-6) << row << ": the radius meets the curve square";
      // Which end of the arc lies on the curve depends on the direction it was made in, so the
      // nearer one is taken.
      const double endGap = std::min(NumDistance2d(foot, {g["start"][0].get<double>(), g["start"][1].get<double>()}),
                                     NumDistance2d(foot, {g["end"][0].get<double>(), g["end"][1].get<double>()}));
      EXPECT_LT(endGap, 1e-6) << row << ": the arc ends where it touches the curve";
      // This has to run before the undo below, which takes the trim back. The curve passed in
      // still has the shape from before the fillet.
      ExpectNeighbourTrimmed(trimButton == IDC_FILLET_TRIM, ellipticalArc, bspline, curve, foot, farEnd, row);
      EXPECT_EQ(Elements("ellipse"), ellipsesBefore) << row << ": a closed ellipse stays whole";
      EXPECT_EQ(RelationshipKinds(), std::vector<std::string>{"fillet"}) << row;
      EXPECT_TRUE(Relationships()[0]["satisfied"].get<bool>()) << row;
      EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Fillet"}) << row;
      ASSERT_TRUE(Undo()) << row;
      EXPECT_EQ(Drawing(), before) << row;
    }
  }
}

TEST_F(rounder_Fillet, ARightClickDropsThePicksAndStartsOver) {
  Corner();
  const nlohmann::json before = Drawing();
  Begin("Fillet_Command");
  PickBoth();
  // The move puts a temporary arc on show, so that the right click has one to remove as well as
  // the picks.
  Move(20, 20);
  RightClick(20, 20);
  EXPECT_EQ(Prompt(), kFilletFirstPrompt);
  EXPECT_TRUE(Highlighted().empty());
  EXPECT_TRUE(ShownArcs().empty());
  EXPECT_EQ(Drawing(), before) << "the temporary arc never stays in the document";
}

}  // namespace
}  // namespace rounder_testing

namespace rounder_testing {
namespace {

// Which elements a fillet may take: by click, one click at a crossing, the select set.
class rounder_FilletPicks : public RounderSession {
 protected:
  // An element by kind: 'l' line (x0, y0, x1, y1), 'a' arc (centre, radius), 'c' circle,
  // 'r' rectangle (origin, width, height), 'p' point; 0 none.
  struct Shape {
    // Zero makes no element, which is how a row clicks the same element twice.
    char kind = 0;
    double a = 0, b = 0, c = 0, d = 0;
  };
  // Arcs start directly to the right of their centre, so a click at centre x plus radius hits one:
  // centre (40, 30) with radius 20 is clicked at (60, 30). For kind 0 the result is null, and only
  // an element expected to be picked may be dereferenced.
  drawcore::Element* Make(const Shape& s) {
    switch (s.kind) {
      case 'l': return AddLine(s.a, s.b, s.c, s.d);
      case 'a': return AddArc(s.a, s.b, s.c, 0.0, 1.5);
      case 'c': return AddCircle(s.a, s.b, s.c);
      case 'r': return AddRectangle(s.a, s.b, s.c, s.d);
      case 'p': return AddPoint(s.a, s.b);
      default: return nullptr;
    }
  }
};

TEST_F(rounder_FilletPicks, RectanglesAndPointsAreNeverPickedNorTheSameElementTwiceNorAnImpossibleSecond) {
  struct Case {
    const char* what;
    Shape first, second;
    std::pair<double, double> firstAt, secondAt;
    // Whether each click takes its element. Where the first is refused, the second click makes the
    // first pick, so the line alone is expected. The last two rows differ in the arc's centre,
    // moved 5 to the side, which turns a refused pair into an accepted one.
    bool firstPicked, secondPicked;
  } cases[] = {
      {"a rectangle", {'r', 40, 30, 20, 10}, {'l', 10, 10, 60, 10}, {40, 30}, {30, 10}, false, true},
      {"a point", {'p', 50, 45}, {'l', 10, 10, 60, 10}, {50, 45}, {30, 10}, false, true},
      {"two lines", {'l', 10, 10, 60, 10}, {'l', 10, 10, 10, 50}, {30, 10}, {10, 30}, true, true},
      {"the same line twice", {'l', 10, 10, 60, 10}, {0}, {30, 10}, {40, 10}, true, false},
      {"parallel lines", {'l', 10, 10, 60, 10}, {'l', 10, 20, 60, 20}, {30, 10}, {30, 20}, true, false},
      {"a concentric arc after an arc", {'a', 40, 30, 10}, {'a', 40, 30, 20}, {50, 30}, {60, 30}, true, false},
      {"a concentric arc after a circle", {'c', 40, 30, 10}, {'a', 40, 30, 20}, {50, 30}, {60, 30}, true, false},
      {"an arc after a circle", {'c', 40, 30, 10}, {'a', 45, 30, 20}, {30, 30}, {65, 30}, true, true},
  };
  for (const Case& c : cases) {
    NewSession();
    drawcore::Element* first = Make(c.first);
    drawcore::Element* second = Make(c.second);
    Begin("Fillet_Command");
    Move(c.firstAt.first, c.firstAt.second);
    Click(c.firstAt.first, c.firstAt.second);
    Move(c.secondAt.first, c.secondAt.second);
    Click(c.secondAt.first, c.secondAt.second);
    // Highlighted is compared unsorted, so the order of the picks is tested along with the
    // elements.
    std::vector<long> expected;
    if (c.firstPicked) expected.push_back(first->Id());
    if (c.secondPicked) expected.push_back(second->Id());
    EXPECT_EQ(Highlighted(), expected) << c.what;
  }
}

TEST_F(rounder_FilletPicks, OneClickWhereTwoElementsCrossPicksBoth) {
  drawcore::Line* a = AddLine(10, 30, 70, 30);
  drawcore::Line* b = AddLine(40, 5, 40, 55);
  Begin("Fillet_Command");
  Move(40, 30);
  Click(40, 30);
  std::vector<long> picked = Highlighted();
  // One click takes both, so their order is left open here. The sorted list matches only as long
  // as a, drawn first, has the lower id.
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<long>{a->Id(), b->Id()}));
  EXPECT_EQ(Prompt(), L"Click in the corner to place the fillet, or type its radius.");
  Move(45, 35);
  // Two crossing lines leave four corners open; the pointer up and to the right of (40, 30)
  // chooses one of them.
  Click(45, 35);
  ASSERT_EQ(Elements("arc").size(), 1u);
}

TEST_F(rounder_FilletPicks, ASelectSetOfExactlyTwoFilletableElementsStartsWithBothPickedAndIsLeftEmpty) {
  struct Case {
    const char* what;
    int lines;
    bool withRectangle;
    size_t picked;
  } cases[] = {
      {"two lines and a rectangle", 2, true, 2},
      {"one line", 1, false, 0},
      {"three lines", 3, false, 0},
  };
  for (const Case& c : cases) {
    NewSession();
    std::vector<drawcore::Element*> selected = {AddLine(10, 10, 60, 10), AddLine(10, 10, 10, 50),
                                                AddLine(30, 40, 70, 55)};
    // This shortens only the list to select; all three lines are in the drawing in each row. The
    // rectangle, when added, must not count towards the two.
    selected.resize(static_cast<size_t>(c.lines));
    if (c.withRectangle) selected.push_back(AddRectangle(50, 20, 10, 10));
    for (drawcore::Element* element : selected) Doc()->Selection()->Add(element->Identity());
    Begin("Fillet_Command");
    EXPECT_EQ(Highlighted().size(), c.picked) << c.what;
    // The select set is emptied even when it did not give exactly two elements and nothing was
    // picked from it.
    EXPECT_TRUE(Selected().empty()) << c.what;
  }
}

TEST_F(rounder_FilletPicks, APauseOverMoreCandidatesThanPicksNeededShowsThePickListCursorAndPickChooses) {
  drawcore::Line* floor = AddLine(10, 10, 60, 10);
  AddLine(20, 30, 40, 50);
  drawcore::Line* falling = AddLine(20, 50, 40, 30);  // the two cross at (30, 40)
  Begin("Fillet_Command");
  Move(40, 10);
  Click(40, 10);
  // With the floor picked only one more element is needed, but two cross here, so the command
  // cannot simply take both as it does with nothing picked.
  Move(30, 40);
  EXPECT_EQ(Cursor(), 132) << "the normal cursor of the default zone 4";
  session->Wait(1300);
  EXPECT_EQ(Cursor(), 9142) << "the pick-list cursor of zone 4";
  // After the pause the click opens the list instead of picking, so the floor is still the only
  // element highlighted until an entry is chosen.
  Click(30, 40);
  EXPECT_EQ(Highlighted(), std::vector<long>{floor->Id()}) << "the pick list decides";
  std::string error;
  ASSERT_TRUE(session->Pick(2, &error)) << error;
  EXPECT_EQ(Highlighted(), (std::vector<long>{floor->Id(), falling->Id()}));
  EXPECT_EQ(Prompt(), L"Click in the corner to place the fillet, or type its radius.");
}

}  // namespace
}  // namespace rounder_testing
