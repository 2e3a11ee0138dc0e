/*
 * Exercises the mirror command from the pointer's first move to the undo step, checking mirrored
 * end points against reflections worked out by hand. The fixture draws a slanted line to mirror
 * and a vertical one to mirror about; the tests select the first, start the command and then give
 * the mirror line by a shown axis, a picked line, two points or a typed angle. Results are read
 * from the dumped line list, and the highlighted axis from the SVG picture. The undo stack is
 * cleared after the lines are drawn, so one commit counts as one step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>

#include "moverfixture.h"
#include "moverids.h"
#include "shell/clickpoints.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;

// Text id expected on the undo stack for a mirror step.
constexpr int kUndoMirror = 12533;
using Ends = std::pair<std::pair<double, double>, std::pair<double, double>>;

class mover_Mirror : public MoverSession {
 protected:
  void SetUp() override {
    MoverSession::SetUp();
    shape = AddLine(0, 0, 10, 4);     // its range centre is (5, 2)
    axis = AddLine(30, 0, 30, 20);    // a line to mirror about
    Doc()->Undo().Clear();
  }
  void StartOnShape() {
    Select({shape});
    StartCommand("Mirror_Command");
  }
  // Pumps the session first, so that messages a click has posted are handled before the ends are
  // read. The index follows drawing order: 0 is shape, 1 is axis, and copies start at 2.
  Ends EndsOf(size_t index) {
    session->Pump();
    const nlohmann::json lines = Lines();
    return {shell::testing::Start(lines[index]), shell::testing::End(lines[index])};
  }
  static void ExpectEnds(const Ends& ends, double x0, double y0, double x1, double y1, const char* what) {
    EXPECT_NEAR(ends.first.first, x0, 1e-9) << what;
    EXPECT_NEAR(ends.first.second, y0, 1e-9) << what;
    EXPECT_NEAR(ends.second.first, x1, 1e-9) << what;
    EXPECT_NEAR(ends.second.second, y1, 1e-9) << what;
  }
  // The dynamics lines of the picture drawn heavier than the thinnest: (x1, y1, x2, y2) each.
  std::vector<std::string> HeavyDynamics() {
    const std::string svg = Svg();
    // The picture must hold the dynamics group, because substr throws when find returns npos.
    // Cutting off what precedes the group keeps document lines drawn before it out of the search.
    const std::string dynamics = svg.substr(svg.find("<g id=\"dynamics\""));
    std::vector<std::string> heavy;
    // The four captures are the end coordinates as text; the stroke width at the end of the
    // pattern is what singles out the highlighted candidate.
    const std::regex line("<line x1=\"([^\"]*)\" y1=\"([^\"]*)\" x2=\"([^\"]*)\" y2=\"([^\"]*)\"[^>]*stroke-width=\"0.15\"");
    for (std::sregex_iterator i(dynamics.begin(), dynamics.end(), line), end; i != end; ++i)
      heavy.push_back((*i)[1].str() + " " + (*i)[2].str() + " " + (*i)[3].str() + " " + (*i)[4].str());
    return heavy;
  }
  drawcore::Line* shape = nullptr;
  drawcore::Line* axis = nullptr;
};

TEST_F(mover_Mirror, NearTheRangeCentresAxesThePointerSnapsAndAClickMirrorsAtOnce) {
  struct Case {
    double x, y;
    const char* heavy;  // the candidate drawn heavier
    double x0, y0, x1, y1;
  } cases[] = {
      {5.2, 3, "5 ", 10, 0, 0, 4},    // the vertical axis x = 5
      {8, 2.3, "-8.", 0, 4, 10, 0},   // the horizontal axis y = 2
  };
  for (const Case& c : cases) {
    StartOnShape();
    EXPECT_EQ(Prompt(), L"Click a line to mirror about, the axis shown, or the first point of the mirror line.");
    Move(20, 20);  // away from both axes: the candidates are drawn
    const nlohmann::json before = Drawing();
    Move(c.x, c.y);
    const std::vector<std::string> heavy = HeavyDynamics();
    ASSERT_EQ(heavy.size(), 1u) << c.heavy;
    EXPECT_NE(heavy[0].find(c.heavy), std::string::npos) << heavy[0];
    EXPECT_EQ(Drawing(), before) << "nothing in the document moves before the commit";
    Click(c.x, c.y);
    ExpectEnds(EndsOf(0), c.x0, c.y0, c.x1, c.y1, c.heavy);
    ASSERT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(Dump()["undo"][0]["textId"], kUndoMirror);
    EXPECT_EQ(session->ActiveCommandName(), "");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing()["elements"], before["elements"]);
    Fresh();
  }
}

TEST_F(mover_Mirror, AClickOnALineMirrorsAboutItAtOnce) {
  StartOnShape();
  ClickPoints(*session, {{30, 10}});
  ExpectEnds(EndsOf(0), 60, 0, 50, 4, "about x = 30");
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(mover_Mirror, ASecondPointOnTheFirstIsRefusedWithABeepAndTheFirstIsAskedAgain) {
  StartOnShape();
  ClickPoints(*session, {{20, 20}});
  EXPECT_EQ(Prompt(), L"Click the second point of the mirror line, or type its angle.");
  const nlohmann::json before = Drawing();
  const size_t beeps = Beeps();
  // The same point twice gives the mirror line no direction, so the command must fall back to
  // asking for the first point.
  Click(20, 20);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Prompt(), L"Click a line to mirror about, the axis shown, or the first point of the mirror line.");
  ClickPoints(*session, {{20, 10}});
  Move(21, 9);
  // Reflecting about this line takes (x, y) to (30 - y, 30 - x), so (0, 0) goes to (30, 30) and
  // (10, 4) to (26, 20).
  Click(21, 9);  // the line y = -x + 30
  ExpectEnds(EndsOf(0), 30, 30, 26, 20, "about the two points");
}

TEST_F(mover_Mirror, ATypedAngleMirrorsAboutTheLineThroughTheFirstPointAtOnce) {
  StartOnShape();
  ClickPoints(*session, {{20, 10}});
  // Reflecting about it takes (x, y) to (y + 10, x - 10), so (10, 4) goes to (14, 0).
  Type(IDC_MIRROR_ANGLE, "45");  // the line y = x - 10
  ExpectEnds(EndsOf(0), 10, -10, 14, 0, "about 45 degrees");
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(mover_Mirror, CopyModePlacesOneCopyPerClickAndTheAxesFollowTheCopies) {
  StartOnShape();
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(kCopyBox, &error)) << error;
  Move(30, 10);
  Click(30, 10);  // a copy about x = 30: its range centre is (55, 2)
  Move(55.2, 3);
  // About x = 55 the first copy's ends (60, 0) and (50, 4) go to (50, 0) and (60, 4). Had the axes
  // stayed with the source, there would be no axis here to click.
  Click(55.2, 3);  // the copy's own vertical axis
  session->Pump();
  ASSERT_EQ(Lines().size(), 4u);
  ExpectEnds(EndsOf(0), 0, 0, 10, 4, "the source stays");
  ExpectEnds(EndsOf(2), 60, 0, 50, 4, "the first copy");
  ExpectEnds(EndsOf(3), 50, 0, 60, 4, "the copy of the copy");
  EXPECT_EQ(UndoSteps(), 2u) << "one step per copy";
  EXPECT_EQ(session->ActiveCommandName(), "Mirror_Command");
}

TEST_F(mover_Mirror, TheLineElementNeverJoinsTheDocument) {
  StartOnShape();
  ClickPoints(*session, {{20, 20}});
  Move(25, 22);
  EXPECT_EQ(Lines().size(), 2u) << "while the mirror line is drawn";
  RightClick(25, 22);
  session->Pump();
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(UndoSteps(), 0u) << "a right click before the commit leaves no step";

  Fresh();
  StartOnShape();
  ClickPoints(*session, {{20, 20}, {25, 22}});
  session->Pump();
  EXPECT_EQ(Lines().size(), 2u) << "after the commit";
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(mover_Mirror, APointSensedOnAKeyPointIsTheFirstPointNotAPickOfTheLine) {
  StartOnShape();
  Move(30.2, 19.8);
  // The click lies close to both the line and its end. The end must win, otherwise the shape would
  // be mirrored about x = 30 straight away.
  Click(30.2, 19.8);  // senses the axis line's end (30, 20)
  EXPECT_EQ(UndoSteps(), 0u) << "the line under the pointer is not mirrored about";
  EXPECT_EQ(Prompt(), L"Click the second point of the mirror line, or type its angle.");
  Move(40, 30);
  Click(40, 30);  // the line y = x - 10 through the sensed point
  ExpectEnds(EndsOf(0), 10, -10, 14, 0, "about the sensed point and the second one");
  EXPECT_EQ(UndoSteps(), 1u);
}

}  // namespace
}  // namespace mover_testing
