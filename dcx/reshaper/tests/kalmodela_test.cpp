// The modify elliptical arc command through the built module: the handles of one selected
// elliptical arc, their drags as one undo step each, and the selections that show none.
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "reshaperfixture.h"

namespace reshaper_testing {
namespace {

// A quarter of the ellipse about (50, 30) with half axes 20 (along x) and 10: it starts at
// (70, 30), ends at (50, 40), and its middle lies at 45° of the parameter.
constexpr G2dEllipse kEllipse{{50, 30}, {20, 0}, {0, 10}};
// The middle comes to about (64.14, 37.07), half of the quarter's 90° in the parameter, not half
// of its length along the curve.
const double kMiddleX = 50 + 20 * std::cos(kPi / 4);
const double kMiddleY = 30 + 10 * std::sin(kPi / 4);

struct Spot {
  double x, y;
};

class reshaper_ModifyEllipArc : public ModifySession {
 protected:
  reshaper_ModifyEllipArc() : ModifySession("ModifyEllipArc_Command") {}

  // Start and end count in whole turns of the ellipse's parameter, so the default 0 to 0.25 runs
  // from (70, 30) to (50, 40).
  drawcore::EllipticalArc* AddArc(const G2dEllipse& ellipse = kEllipse, double start = 0.0, double end = 0.25) {
    drawcore::EllipticalArc* arc = drawcore::EllipticalArc::Create(G2dArc{ellipse, start, end});
    EXPECT_NE(arc, nullptr);
    return PutDirectly(arc);
  }
  drawcore::Ellipse* AddEllipse() {
    return PutDirectly(drawcore::Ellipse::Create(kEllipse));
  }
  // The command started for the elements, its handles shown.
  void StartFor(std::initializer_list<IUnknown*> elements) {
    // A fatal failure inside a helper ends only that helper, so the base call is wrapped here, and
    // tests wrap this method in turn. Without that a test would go on to drag handles of a command
    // that never started.
    ASSERT_NO_FATAL_FAILURE(ModifySession::StartFor(elements));
    ASSERT_EQ(handles->ShowHandles(), S_OK);
  }
  // The tests rely on the arc's own numbering here: 0 is the centre, 1 the start and 2 the end,
  // the same numbers as the command's first three handles.
  static Spot KeyPoint(drawcore::EllipticalArc* arc, LONG index) {
    drawcore::KeyPoint point;
    EXPECT_TRUE(arc->KeyPointAt(index, point));
    return {point.x, point.y};
  }
  // How far a point lies off the arc's ellipse, as the ellipse's own equation sees it.
  static double OffEllipse(drawcore::EllipticalArc* arc, Spot p) {
    const G2dEllipse& e = arc->Record().ellipse;
    const double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
    const double a2 = e.major.x * e.major.x + e.major.y * e.major.y;
    const double b2 = e.minor.x * e.minor.x + e.minor.y * e.minor.y;
    // Each offset is projected on an axis vector and divided by its squared length, giving
    // fractions of the half axes whose squares sum to 1 on the ellipse. For (50, 40) on kEllipse u
    // is 0 and v is 10 * 10 / 100 = 1, so the result is 0; for (50, 45) v is 1.5 and the result
    // 1.25. It holds for a turned ellipse too, as long as the axes are perpendicular.
    const double u = (dx * e.major.x + dy * e.major.y) / a2, v = (dx * e.minor.x + dy * e.minor.y) / b2;
    return std::abs(u * u + v * v - 1.0);
  }
};

void ExpectAt(Spot actual, Spot expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(reshaper_ModifyEllipArc, OneSelectedArcShowsItsCentreStartEndAndMiddleAsHandles) {
  drawcore::EllipticalArc* arc = AddArc();
  ASSERT_NO_FATAL_FAILURE(StartFor({arc->Identity()}));
  EXPECT_EQ(HandleAt(50, 30), 0);
  EXPECT_EQ(HandleAt(70, 30), 1);
  EXPECT_EQ(HandleAt(50, 40), 2);
  EXPECT_EQ(HandleAt(kMiddleX, kMiddleY), 3);
  // At 22.5°, halfway in the parameter between the start and the middle handle, about (68.48,
  // 33.83). HandleAt tells this -1, on the element but on no handle, from the -2 the tests below
  // expect when no handles show.
  const double x = 50 + 20 * std::cos(kPi / 8), y = 30 + 10 * std::sin(kPi / 8);
  EXPECT_EQ(HandleAt(x, y), -1) << "the arc between its handles is the element";
  EXPECT_EQ(UndoText(), L"Modify Elliptical Arc");
}

TEST_F(reshaper_ModifyEllipArc, AnySelectionButOneEllipticalArcShowsNoHandles) {
  struct Case {
    const char* what;
    int arcs;
    bool ellipse, line;
  };
  for (Case c : {Case{"two elliptical arcs", 2, false, false}, Case{"an ellipse", 0, true, false},
                 Case{"a line", 0, false, true}, Case{"an arc and a line", 1, false, true},
                 Case{"nothing", 0, false, false}}) {
    Fresh();
    std::vector<IUnknown*> selected;
    // Each further arc is centred 30 higher, so the second sits about (50, 60), while the first
    // has the handle spots that are probed below.
    for (int i = 0; i < c.arcs; ++i)
      selected.push_back(AddArc(G2dEllipse{{50, 30.0 + 30 * i}, {20, 0}, {0, 10}})->Identity());
    if (c.ellipse) selected.push_back(AddEllipse()->Identity());
    if (c.line) selected.push_back(AddLine(70, 30, 90, 30)->Identity());
    // The number of elements varies by case and StartFor takes an initializer list, so the
    // selection is filled first and the command started with an empty list.
    for (IUnknown* element : selected) Doc()->Selection()->Add(element);
    ASSERT_NO_FATAL_FAILURE(StartFor({}));
    EXPECT_EQ(HandleAt(50, 30), -2) << c.what;
    EXPECT_EQ(HandleAt(70, 30), -2) << c.what;
    EXPECT_NE(DragHandle(70, 30, 60, 20), S_OK) << "nothing to drag: " << c.what;
  }
}

TEST_F(reshaper_ModifyEllipArc, EachHandleDragReshapesTheArcInOneUndoStep) {
  struct Case {
    const char* what;
    Spot from, to;
    Spot centre, start, end;  // expected after the drag
  };
  // The start and end stay on the ellipse where the pointer is seen from the centre; the
  // centre carries the arc along; the middle turns and scales the ellipse about its centre.
  const double startX = 50 + 20 * std::cos(kPi / 6), startY = 30 + 10 * std::sin(kPi / 6);
  // The middle case drops the handle at twice its offset from the centre in the same direction, so
  // nothing turns and both half axes double: the start goes to 50 + 40 = 90 and the end to 30 + 20
  // = 50. The centre case shifts everything by (10, -10).
  for (Case c : {Case{"start", {70, 30}, {startX, startY}, {50, 30}, {startX, startY}, {50, 40}},
                 Case{"end", {50, 40}, {30, 30}, {50, 30}, {70, 30}, {30, 30}},
                 Case{"centre", {50, 30}, {60, 20}, {60, 20}, {80, 20}, {60, 30}},
                 Case{"middle", {kMiddleX, kMiddleY}, {2 * kMiddleX - 50, 2 * kMiddleY - 30}, {50, 30}, {90, 30},
                      {50, 50}}}) {
    Fresh();
    drawcore::EllipticalArc* arc = AddArc();
    ASSERT_NO_FATAL_FAILURE(StartFor({arc->Identity()}));
    const size_t steps = UndoNames().size();
    ASSERT_EQ(DragHandle(c.from.x, c.from.y, c.to.x, c.to.y), S_OK) << c.what;
    // The pointer lands on whole pixels, so the places reached get a tolerance of 0.15. That the
    // start lies on the arc's own ellipse doesn't depend on the pixel, so it is held to 1e-9
    // below, as are the undone points.
    ExpectAt(KeyPoint(arc, 0), c.centre, 0.15, std::string(c.what) + ": centre");
    ExpectAt(KeyPoint(arc, 1), c.start, 0.15, std::string(c.what) + ": start");
    ExpectAt(KeyPoint(arc, 2), c.end, 0.15, std::string(c.what) + ": end");
    EXPECT_LT(OffEllipse(arc, KeyPoint(arc, 1)), 1e-9) << c.what;
    ASSERT_EQ(UndoNames().size(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Elliptical Arc") << c.what;
    std::string error;
    ASSERT_TRUE(session->Undo(1, &error)) << error;
    ExpectAt(KeyPoint(arc, 0), {50, 30}, 1e-9, std::string(c.what) + ": undone centre");
    ExpectAt(KeyPoint(arc, 1), {70, 30}, 1e-9, std::string(c.what) + ": undone start");
    ExpectAt(KeyPoint(arc, 2), {50, 40}, 1e-9, std::string(c.what) + ": undone end");
  }
}

TEST_F(reshaper_ModifyEllipArc, AnEndDroppedOnAKeyPointIsConnectedThere) {
  drawcore::EllipticalArc* arc = AddArc();
  AddLine(10, 30, 30, 30);
  ASSERT_NO_FATAL_FAILURE(StartFor({arc->Identity()}));
  ASSERT_TRUE(Relationships().empty());
  // The drop is 0.2 off the line's end in both directions, yet the arc's end must be exactly at
  // (30, 30). That point lies on the ellipse at half a turn, so connecting there needs no change
  // of the ellipse.
  ASSERT_EQ(DragHandle(50, 40, 30.2, 30.2), S_OK);
  ExpectAt(KeyPoint(arc, 2), {30, 30}, 1e-6, "the end snapped onto the line's end");
  EXPECT_EQ(Relationships().size(), 1u) << "what was sensed at the release is kept";
  ExpectAt(KeyPoint(arc, 1), {70, 30}, 1e-9, "the start stays");
  Reselect({arc->Identity()});
  ASSERT_EQ(DragHandle(70, 30, 50 + 20 * std::cos(kPi / 6), 30 + 10 * std::sin(kPi / 6), 4, 2), S_OK);  // Alt
  EXPECT_TRUE(Relationships().empty()) << "Alt frees the arc from its relationships";
  ExpectAt(KeyPoint(arc, 2), {30, 30}, 1e-6, "the end not dragged stays");
}

TEST_F(reshaper_ModifyEllipArc, TheHandlesFollowTheSelection) {
  drawcore::EllipticalArc* a = AddArc();
  drawcore::EllipticalArc* b = AddArc(G2dEllipse{{50, 70}, {20, 0}, {0, 10}});
  drawcore::Line* line = AddLine(0, 0, 10, 0);
  ASSERT_NO_FATAL_FAILURE(StartFor({line->Identity()}));
  EXPECT_EQ(HandleAt(0, 0), -2);
  Reselect({a->Identity()});
  EXPECT_EQ(HandleAt(70, 30), 1);
  Reselect({a->Identity(), b->Identity()});
  EXPECT_EQ(HandleAt(70, 30), -2);
  EXPECT_EQ(HandleAt(70, 70), -2);
  Reselect({b->Identity()});
  EXPECT_EQ(HandleAt(70, 30), -2);
  EXPECT_EQ(HandleAt(70, 70), 1);
  // From the centre (50, 70) the pointer at (50, 85) is still seen straight up, the direction the
  // end already has, so the end stays at (50, 80).
  ASSERT_EQ(DragHandle(50, 80, 50, 85), S_OK);
  ExpectAt(KeyPoint(b, 2), {50, 80}, 1e-9, "the end slides along the ellipse only");
  ExpectAt(KeyPoint(a, 2), {50, 40}, 1e-9, "the arc no longer selected stays");
}

TEST_F(reshaper_ModifyEllipArc, AMoveAtTheLastDragPointChangesNothing) {
  drawcore::EllipticalArc* arc = AddArc();
  ASSERT_NO_FATAL_FAILURE(StartFor({arc->Identity()}));
  // Record() gives a reference to the live data, so a copy is needed to compare with later. The
  // comparison is by bytes, which catches even a recomputation that changes only the last bits.
  const G2dArc before = arc->Record();
  // Pressed a little off the middle handle: evaluating there would move the middle.
  POINT press = session->ToDevice(kMiddleX + 0.25, kMiddleY + 0.25);
  ASSERT_EQ(HandleAtDevice(press), 3);
  // The calls are made one by one, 1 for the press, 3 for a move and 5 for the release, because
  // the record has to be read between the moves.
  ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, press.x, press.y, nullptr), S_OK);
  handles->DragHandle(3, nullptr, 0, 0, press.x, press.y, nullptr);
  EXPECT_EQ(std::memcmp(&before, &arc->Record(), sizeof before), 0) << "no move at the drag's start point";
  POINT away = session->ToDevice(kMiddleX + 5, kMiddleY + 5);
  handles->DragHandle(3, nullptr, 0, 0, away.x, away.y, nullptr);
  const G2dArc moved = arc->Record();
  EXPECT_NE(std::memcmp(&before, &moved, sizeof before), 0);
  handles->DragHandle(3, nullptr, 0, 0, away.x, away.y, nullptr);
  EXPECT_EQ(std::memcmp(&moved, &arc->Record(), sizeof moved), 0) << "no move at the last point";
  handles->DragHandle(5, nullptr, 0, 0, away.x, away.y, nullptr);
}

TEST_F(reshaper_ModifyEllipArc, ADragOnTheArcBetweenItsHandlesReshapesNothing) {
  drawcore::EllipticalArc* arc = AddArc();
  ASSERT_NO_FATAL_FAILURE(StartFor({arc->Identity()}));
  // This first drag leaves a handle the command could wrongly remember. It also moves the start to
  // 30°, so the middle handle now sits at 60°, and the point at 75° below lies between it and the
  // end.
  ASSERT_EQ(DragHandle(70, 30, 50 + 20 * std::cos(kPi / 6), 30 + 10 * std::sin(kPi / 6)), S_OK);
  const G2dArc before = arc->Record();
  const double x = 50 + 20 * std::cos(kPi * 5 / 12), y = 30 + 10 * std::sin(kPi * 5 / 12);
  ASSERT_EQ(HandleAt(x, y), -1);
  DragHandle(x, y, 20, 10);
  EXPECT_EQ(std::memcmp(&before, &arc->Record(), sizeof before), 0) << "not even the handle dragged before";
}

}  // namespace
}  // namespace reshaper_testing
