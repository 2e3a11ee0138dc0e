/*
 * Drives the measure-along command through simulated clicks and compares its labels and prompts
 * with lengths worked out by hand. A table of element kinds feeds the parameterised tests: each
 * entry builds its element, gives two points on it and states the length by default and with Ctrl
 * held. The circle tests then look at the drawn part curve and at picking an element that is
 * already selected. The last test makes an allocation fail in mid-measurement and checks that the
 * command goes on from the last point it took.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drawcore/elements/bspline_curve.h"
#include "planar/bsplines.h"
#include "planar/memory.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

constexpr double kPi = std::numbers::pi;
const std::wstring kNextClosedPrompt =
    L"Click the next point on the closed element; hold Ctrl to measure the other way round.";
const std::wstring kMoreClosedPrompt =
    L"Click the next point on the closed element, or right-click to end; hold Ctrl to measure the other way round.";

// Adds up 200000 chords over the angle 0 to pi/2, giving a reference length that does not come
// from the planar library under test. Chords run slightly short of the curve, here by a relative
// error far below what matters at display precision. With a equal to b the result approaches a *
// pi / 2.
double EllipseQuarter(double a, double b) {
  constexpr int kSteps = 200000;
  double total = 0.0;
  for (int i = 0; i < kSteps; ++i) {
    const double t0 = kPi / 2 * i / kSteps, t1 = kPi / 2 * (i + 1) / kSteps;
    total += std::hypot(a * (std::cos(t1) - std::cos(t0)), b * (std::sin(t1) - std::sin(t0)));
  }
  return total;
}

// One element of each kind the command measures along, with two points on it and the lengths
// between them: the default way and the Ctrl way (the same on an open element).
struct AlongCase {
  const char* name;
  std::function<void(SurveyorTest&)> make;
  double ax, ay, bx, by;
  double byDefault, byCtrl;
  bool closed;
};

class surveyor_Along : public SurveyorTest, public ::testing::WithParamInterface<AlongCase> {
 protected:
  // The segment the labels show after picking at a and clicking at b.
  std::string Measured(const AlongCase& c, bool ctrl) {
    // A test may call this twice, so each call starts from a new session and the earlier element
    // and command do not disturb the second measurement.
    NewSession();
    c.make(*this);
    StartCommand(kMeasureAlong);
    // Ctrl goes down before the first click and stays down until the labels have been read, so the
    // value returned is the one shown while the key is held.
    if (ctrl) HoldCtrl(true);
    Click(c.ax, c.ay);
    Click(c.bx, c.by);
    const nlohmann::json labels = Labels();
    if (ctrl) HoldCtrl(false);
    // Slot 0 holds the caption and slot 1 the segment. The fallback text turns a missing label
    // into an ordinary failed comparison that shows in the test output.
    return labels.size() >= 2 ? labels[1]["text"].get<std::string>() : std::string("(no label)");
  }
};

void MakeSquare(SurveyorTest& t, bool bspline) {
  if (!bspline) {
    std::string error;
    ASSERT_TRUE(t.Shell()->MakeLineString({20, 20, 30, 20, 30, 30, 20, 30}, true, &error)) << error;
    return;
  }
  // The first corner is repeated as the fifth point so that the curve ends where it starts. Its
  // two expected lengths, 30 and 10, are therefore those of the closed line string.
  const tagGPosition2d square[] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}};
  G2dBspline record{};
  int status = -1;
  G2dBsplineFromPoints(square, 5, 2, &record, &status);
  ASSERT_EQ(status, 0);
  t.PutDirectly(drawcore::BsplineCurve::Create(record));
  G2dBsplineFreeArrays(&record, &status);
}

// On the arc the points lie at 30 and 120 degrees, a quarter turn of radius 5. On the square, (25,
// 20) to (30, 25) is 5 + 5 = 10 round the near corner and 40 - 10 = 30 the other way, which is the
// default.
const AlongCase kCases[] = {
    {"line", [](SurveyorTest& t) { t.AddLine(10, 10, 40, 10); }, 15, 10, 35, 10, 20, 20, false},
    {"arc", [](SurveyorTest& t) { t.AddArc(30, 30, 5, 0, kPi); },
     30 + 5 * std::cos(kPi / 6), 30 + 5 * std::sin(kPi / 6), 30 + 5 * std::cos(2 * kPi / 3), 30 + 5 * std::sin(2 * kPi / 3),
     5 * kPi / 2, 5 * kPi / 2, false},
    // From the seam (angle 0): the default way runs clockwise, across it.
    {"circle", [](SurveyorTest& t) { t.AddCircle(30, 30, 5); }, 35, 30, 30, 35, 5 * 3 * kPi / 2, 5 * kPi / 2, true},
    {"ellipse", [](SurveyorTest& t) { t.AddEllipse(30, 30, 8, 4); }, 38, 30, 30, 34, 3 * EllipseQuarter(8, 4),
     EllipseQuarter(8, 4), true},
    {"closed B-spline", [](SurveyorTest& t) { MakeSquare(t, true); }, 25, 20, 30, 25, 30, 10, true},
    {"closed line string", [](SurveyorTest& t) { MakeSquare(t, false); }, 25, 20, 30, 25, 30, 10, true},
    {"complex string", [](SurveyorTest& t) {
       std::string error;
       // The line takes the first two points and the arc the next three, a half circle of radius 5
       // about (25, 40). From (15, 40) there are 5 units of line left, then a quarter circle up to
       // (25, 45).
       ASSERT_TRUE(t.Shell()->MakeComplexString("la", {10, 40, 20, 40, 20, 40, 25, 45, 30, 40}, &error)) << error;
     }, 15, 40, 25, 45, 5 + 5 * kPi / 2, 5 + 5 * kPi / 2, false},
};

TEST_P(surveyor_Along, TheLengthBetweenTwoClicksIsTheLengthAlongTheElementEitherWayRound) {
  const AlongCase& c = GetParam();
  EXPECT_EQ(Measured(c, false), Length(c.byDefault));
  EXPECT_EQ(Measured(c, true), Length(c.byCtrl)) << (c.closed ? "Ctrl measures the other way round" : "no difference");
  EXPECT_EQ(Errors(), 0u);
}

TEST_P(surveyor_Along, PromptsSayWhetherTheElementIsClosedAndAClickBesideItChangesNothing) {
  const AlongCase& c = GetParam();
  c.make(*this);
  StartCommand(kMeasureAlong);
  EXPECT_EQ(Prompt(), kFirstPrompt);
  Click(60, 55);  // beside every element
  EXPECT_EQ(Prompt(), kFirstPrompt) << "nothing picked";
  Click(c.ax, c.ay);
  EXPECT_EQ(Prompt(), c.closed ? kNextClosedPrompt : kNextPrompt);
  EXPECT_EQ(Selected().size(), 1u) << "the element is held in the select set";
  Click(c.bx, c.by);
  EXPECT_EQ(Prompt(), c.closed ? kMoreClosedPrompt : kMorePrompt);
  Move(60, 55);
  // The pointer has already moved to (60, 55) when the labels are saved, so the click is the only
  // thing that can change them.
  const std::vector<std::string> before = LabelTexts();
  Click(60, 55);
  EXPECT_EQ(LabelTexts(), before) << "a click beside the element adds nothing";
  EXPECT_EQ(Prompt(), c.closed ? kMoreClosedPrompt : kMorePrompt);
  RightClick(60, 55);
  EXPECT_TRUE(Selected().empty()) << "the right click empties the select set";
  EXPECT_EQ(ActiveCommand(), "");
}

// Test names may hold only letters, digits and underscores, so "closed B-spline" becomes
// closed_B_spline.
INSTANTIATE_TEST_SUITE_P(EveryKind, surveyor_Along, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (ch == ' ' || ch == '-') ch = '_';
  return name;
});

class surveyor_AlongCircle : public SurveyorTest {
 protected:
  void SetUp() override {
    SurveyorTest::SetUp();
    circle = AddCircle(30, 30, 5);
    StartCommand(kMeasureAlong);
  }
  bool PartShown() {
    // The dump is kept in a local because the loops hold references into it. A piece of a circle
    // is an arc, so an arc among the dynamics means the part curve is on screen.
    const nlohmann::json dump = Dump();
    for (const auto& list : dump["display"]["dynamics"])
      for (const auto& kind : list)
        if (kind == G2D_KIND_ARC) return true;
    return false;
  }
  drawcore::Circle* circle = nullptr;
};

TEST_F(surveyor_AlongCircle, ThePartCurveIsDrawnOnlyFromThreeZonesAwayFromTheLastPoint) {
  Click(35, 30);
  Move(30 + 5 * std::cos(0.2), 30 + 5 * std::sin(0.2));  // 1 unit along: 10 pixels, within 3 zones (12)
  EXPECT_FALSE(PartShown());
  // A quarter circle away is about 70 pixels in a straight line, well past the 12 of three zones.
  Move(30, 35);
  EXPECT_TRUE(PartShown());
}

TEST_F(surveyor_AlongCircle, AnElementAlreadySelectedIsPickedOnlyWithCtrl) {
  com::Ref<IVexSelectSet> selection;
  ASSERT_EQ(static_cast<IVexDocument*>(Doc())->GetSelectSet(IID_IVexSelectSet, reinterpret_cast<void**>(selection.put())),
            S_OK);
  selection->Add(circle->Identity());
  Click(35, 30);
  EXPECT_EQ(Prompt(), kFirstPrompt) << "refused while Ctrl is up";
  HoldCtrl(true);
  Click(35, 30);
  HoldCtrl(false);
  EXPECT_EQ(Prompt(), kNextClosedPrompt);
}

// TEST_F supplies no parameter, so GetParam() and whatever relies on it must not be used here.
TEST_F(surveyor_Along, AFailingPlanarCallLeavesTheLabelsAndTheCommandRunning) {
  MakeSquare(*this, false);
  StartCommand(kMeasureAlong);
  Click(25, 20);
  Click(30, 25);
  const nlohmann::json before = Labels();
  ASSERT_GE(before.size(), 2u);
  EXPECT_EQ(before[1]["text"], Length(30));
  G2dFailAllocationsAfter(0);  // the line string's curve cannot be read
  Click(25, 30);
  G2dFailAllocationsAfter(-1);
  EXPECT_EQ(Labels()[1]["text"], before[1]["text"]) << "the segment keeps its previous value";
  EXPECT_EQ(ActiveCommand(), kMeasureAlong);
  // From (30, 25) the opposite side is half the perimeter of 40, so both ways give 20. Had the
  // failed click at (25, 30) been taken, the result would be 10 or 30.
  Click(20, 25);
  EXPECT_EQ(Labels()[1]["text"], Length(20)) << "and measures on from the last point taken";
}

}  // namespace
}  // namespace surveyor_testing
