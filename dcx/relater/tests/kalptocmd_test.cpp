// The point-on command, acting as the user: key point to key point connects them; key point
// to a bare element puts it on the element, a free key point moved there first and put back
// when the relationship is refused; a point where two elements meet and then a key point
// puts the key point on both.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <set>

#include "drawcore/elements/rectangle.h"
#include "prefkeeper/preferences.h"
#include "relaterfixture.h"
#include "relatergeometry.h"

namespace relater_testing {
namespace {

using relater_PointOn = RelaterSession;

TEST_F(relater_PointOn, AKeyPointThenAnotherConnectsThemAsOneUndoStep) {
  drawcore::Line* a = AddLine(10, 10, 30, 10);
  drawcore::Line* b = AddLine(50, 30, 70, 40);
  const nlohmann::json before = Drawing();
  StartCommand("Pto_Command");
  Move(30, 10);
  Click(30, 10);
  Move(50, 30);
  Click(50, 30);
  ASSERT_TRUE(HoldsOnly(Relationships(),
                        {{"kind", "connect"},
                         {"elements", {a->Id(), b->Id()}},
                         {"keyPoints", {1, 0}},
                         {"satisfied", true}}));
  const nlohmann::json lines = Lines();
  EXPECT_NEAR(End(lines[0]).first, Start(lines[1]).first, 1e-9);
  EXPECT_NEAR(End(lines[0]).second, Start(lines[1]).second, 1e-9);
  EXPECT_EQ(UndoNames().front(), L"Point On");
  Undo();
  EXPECT_EQ(Drawing(), before);
}

// The second click lands on the element away from its key points (sensed as a point on one
// element): the free end goes there and stays on a circle, an ellipse or a B-spline curve; a
// whole rectangle refuses, so the end comes back and 12033 is shown.
TEST_F(relater_PointOn, AFreeKeyPointMovesOntoTheElementOrBackWhenRefused) {
  struct Case {
    const char* what;
    std::function<void()> place;
    double x, y;                                         // the second click, on the element
    std::function<double(double, double)> offElement;   // 0 on the element
  } cases[] = {
      {"circle", [this] { AddCircle(60, 40, 10); }, 60 + 10 * std::cos(M_PI / 6), 40 + 10 * std::sin(M_PI / 6),
       [](double x, double y) { return std::hypot(x - 60, y - 40) - 10; }},
      {"ellipse", [this] { AddEllipse(60, 40, 10, 5); }, 60 + 10 * std::cos(M_PI / 6), 40 + 5 * std::sin(M_PI / 6),
       [](double x, double y) { return std::hypot((x - 60) / 10, (y - 40) / 5) - 1; }},
      // The curve passes through (60, 41.25), halfway along it.
      {"B-spline curve", [this] { AddCurve({{50, 30}, {55, 45}, {65, 45}, {70, 30}}); }, 60, 41.25,
       [](double x, double y) { return std::hypot(x - 60, y - 41.25); }},
      {"rectangle", [this] { PutDirectly(drawcore::Rectangle::Create(G2dRect{{50, 30}, 20, 15, 0})); }, 55, 45, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefkeeper::SetPreference("ShowRelationship4", "1");
    drawcore::Line* a = AddLine(10, 10, 30, 10);
    c.place();
    const nlohmann::json before = Drawing();
    StartCommand("Pto_Command");
    Move(30, 10);
    Click(30, 10);
    EXPECT_EQ(Prompt(), L"Click a key point or an element.");
    Move(c.x, c.y);
    Click(c.x, c.y);
    if (c.offElement) {
      ASSERT_TRUE(HoldsOnly(Relationships(),
                            {{"kind", "pointOn"},
                             {"elements", {a->Id(), IdOf(Doc()->Root().At(1))}},
                             {"keyPoints", {1, -1}}}));
      auto [ex, ey] = End(Lines()[0]);
      EXPECT_NEAR(c.offElement(ex, ey), 0, 1e-9) << "on the element";
      EXPECT_NEAR(std::hypot(ex - c.x, ey - c.y), 0, 0.1) << "where it was clicked";
      EXPECT_TRUE(MessageBoxes().empty());
      EXPECT_EQ(Prompt(), L"Click a key point, or where two elements meet.") << "waits for the next key point";
      Undo();
      EXPECT_EQ(Drawing(), before);
    } else {
      EXPECT_TRUE(Relationships().empty());
      EXPECT_EQ(Drawing(), before) << "the end is back where it was";
      ASSERT_EQ(MessageBoxes().size(), 1u);
      EXPECT_EQ(MessageBoxes()[0].textId, 12033);
    }
    Fresh();
  }
}

TEST_F(relater_PointOn, WhereTwoElementsMeetThenAKeyPointPutsItOnBoth) {
  prefkeeper::SetPreference("ShowRelationship0", "1");
  drawcore::Line* h = AddLine(5, 20, 40, 20);
  drawcore::Line* v = AddLine(20, 5, 20, 40);
  drawcore::Line* p = AddLine(50, 50, 60, 55);
  StartCommand("Pto_Command");
  Move(20.1, 20.1);
  Click(20.1, 20.1);
  EXPECT_EQ(Prompt(), L"Click the next key point.");
  Move(40, 20);
  Click(40, 20);  // a key point of one of the two: not taken
  EXPECT_TRUE(Relationships().empty());
  Move(50, 50);
  Click(50, 50);
  const nlohmann::json relationships = Relationships();
  ASSERT_EQ(relationships.size(), 2u);
  for (const auto& r : relationships) {
    EXPECT_EQ(r["kind"], "pointOn");
    EXPECT_EQ(r["elements"][0], p->Id());
    EXPECT_EQ(r["keyPoints"][0], 0);
  }
  EXPECT_EQ((std::set<long>{relationships[0]["elements"][1], relationships[1]["elements"][1]}),
            (std::set<long>{h->Id(), v->Id()}));
  const nlohmann::json lines = Lines();
  EXPECT_NEAR(OffCarrier(lines[0], Start(lines[2])), 0, 1e-9);
  EXPECT_NEAR(OffCarrier(lines[1], Start(lines[2])), 0, 1e-9);
  EXPECT_EQ(UndoNames().front(), L"Point On");
}

// The element of the first key point is never its own target; a right click drops the pick.
TEST_F(relater_PointOn, TheSameElementIsNeverTargetAndARightClickDropsThePick) {
  AddLine(10, 10, 30, 10);
  StartCommand("Pto_Command");
  Move(30, 10);
  Click(30, 10);
  Move(20, 10);
  Click(20, 10);
  EXPECT_TRUE(Relationships().empty());
  EXPECT_EQ(Prompt(), L"Click a key point or an element.");
  RightClick(20, 30);
  EXPECT_EQ(Prompt(), L"Click a key point, or where two elements meet.");
  Move(20, 10);
  Click(20, 10);
  EXPECT_TRUE(Relationships().empty()) << "a bare element is no first pick";
  EXPECT_EQ(Prompt(), L"Click a key point, or where two elements meet.");
}

}  // namespace
}  // namespace relater_testing
