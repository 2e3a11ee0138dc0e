/*
 * Geometry setters are called one at a time on lines, arcs, circles, ellipses, rectangles and
 * points, and getters or key points then show what changed and what held still. The elements come
 * straight from Create and are not added to a document, so each test gives back its own reference
 * with Release. Steps within a test build on the state left by the steps before, so an inserted or
 * reordered setter changes the later expected numbers. Angles pass through the interfaces in
 * radians, while the records of arcs hold their range in whole turns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "core_fixture.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"

namespace drawcore::testing {
namespace {

class ElementsGeometry : public CoreFixture {};

TEST_F(ElementsGeometry, ALineKeepsItsStartWhenItsLengthOrAngleChanges) {
  Line* line = Line::Create({{1, 2}, {0.6, 0.8}, 0, 5});
  // The record is a start, a unit direction and a range along it from 0 to 5. With length 10 the
  // end is (1 + 0.6 * 10, 2 + 0.8 * 10) = (7, 10).
  ASSERT_EQ(line->SetLength(10), S_OK);
  double x = 0, y = 0, angle = 0;
  line->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 7, 1e-12);
  EXPECT_NEAR(y, 10, 1e-12);
  // The length of 10 set above carries over, so the end swings to (1 - 10, 2) = (-9, 2).
  ASSERT_EQ(line->SetAngle(kPi), S_OK);
  line->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, -9, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  line->GetStartPoint(&x, &y);
  EXPECT_EQ(x, 1);
  ASSERT_EQ(line->SetStartPoint(-9, 5), S_OK);  // from (-9, 5) straight down to the end at (-9, 2)
  line->GetAngle(&angle);
  EXPECT_NEAR(angle, -kPi / 2, 1e-12);
  // NaN as input gives E_INVALIDARG, while a null output pointer gives E_POINTER.
  EXPECT_EQ(line->SetLength(NAN), E_INVALIDARG);
  EXPECT_EQ(line->GetLength(nullptr), E_POINTER);
  line->Release();
}

TEST_F(ElementsGeometry, AnArcChangesOneOfRadiusSweepStartOrEndsKeepingTheRest) {
  // A quarter turn counterclockwise of radius 2, from (2, 0) to (0, 2).
  Arc* arc = Arc::Create(Arc::Make({0, 0}, 2, 0, kPi / 2));
  double value = 0, x = 0, y = 0;
  // The angles hold while the radius doubles, so the end moves outward from (0, 2) to (0, 4).
  ASSERT_EQ(arc->SetRadius(4), S_OK);
  arc->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 4, 1e-12);
  ASSERT_EQ(arc->SetSweepAngle(-kPi / 2), S_OK);  // the other way from the same start
  arc->GetEndPoint(&x, &y);
  EXPECT_NEAR(y, -4, 1e-12);
  // The length is the radius times the size of the sweep, 4 * pi / 2 = 2 pi, and stays positive
  // although the sweep is now negative.
  arc->GetLength(&value);
  EXPECT_NEAR(value, 2 * kPi, 1e-12);
  // The sweep of -pi / 2 is kept, so the arc runs from (-4, 0) clockwise to (0, 4). That end is
  // the one the next start point change has to leave alone.
  ASSERT_EQ(arc->SetStartAngle(kPi), S_OK);
  arc->GetSweepAngle(&value);
  EXPECT_NEAR(value, -kPi / 2, 1e-12);
  arc->GetStartPoint(&x, &y);
  EXPECT_NEAR(x, -4, 1e-12);
  // A start point off the circle is taken onto it, toward the point; the end stays.
  ASSERT_EQ(arc->SetStartPoint(0, -10), S_OK);
  arc->GetStartPoint(&x, &y);
  EXPECT_NEAR(y, -4, 1e-12);
  arc->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 4, 1e-12);
  // Both ends shift with the centre: (0, 4) becomes (1, 5).
  ASSERT_EQ(arc->SetCenter(1, 1), S_OK);
  arc->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 5, 1e-12);
  // A zero radius or a zero sweep would leave no arc, so both are refused.
  EXPECT_EQ(arc->SetRadius(0), E_INVALIDARG);
  EXPECT_EQ(arc->SetSweepAngle(0), E_INVALIDARG);
  arc->Release();
}

TEST_F(ElementsGeometry, CirclesEllipsesAndEllipticalArcsChangeOneValueAtATime) {
  // The record is a centre and two perpendicular radius vectors, here a unit circle about the
  // origin.
  Circle* circle = Circle::Create({{0, 0}, {1, 0}, {0, 1}});
  double value = 0, x = 0, y = 0;
  ASSERT_EQ(circle->SetDiameter(6), S_OK);
  circle->GetRadius(&value);
  EXPECT_EQ(value, 3);
  circle->GetCircumference(&value);
  EXPECT_NEAR(value, 6 * kPi, 1e-12);
  EXPECT_EQ(circle->SetRadius(-1), E_INVALIDARG);
  circle->Release();

  // The second and third pairs are the major and minor axis vectors from the centre (3, -2); the
  // minor one points down, which its length of 1.5 does not show.
  Ellipse* ellipse = Ellipse::Create({{3, -2}, {4, 0}, {0, -1.5}});
  ASSERT_EQ(ellipse->SetAngle(kPi / 2), S_OK);
  KeyPoint end;
  // Key point 1 is the tip of the major axis: turned upright it lies at (3, -2 + 4) = (3, 2).
  ellipse->KeyPointAt(1, end);
  EXPECT_NEAR(end.x, 3, 1e-12);
  EXPECT_NEAR(end.y, 2, 1e-12);
  ASSERT_EQ(ellipse->SetMinorRadius(2), S_OK);
  ellipse->GetMajorRadius(&value);
  EXPECT_EQ(value, 4);
  ellipse->GetMinorRadius(&value);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(ellipse->SetCenter(0, 0), S_OK);
  ellipse->GetCenter(&x, &y);
  EXPECT_EQ(x, 0);
  ellipse->Release();

  // The major axis points up and the minor one left. The range 0.125 to 0.625 is in turns: it
  // starts at 0.125 * 2 pi = pi / 4 and sweeps 0.5 * 2 pi = pi.
  EllipticalArc* arc = EllipticalArc::Create({{{0, 0}, {0, 3}, {-2, 0}}, 0.125, 0.625});
  arc->GetStartAngle(&value);
  EXPECT_NEAR(value, kPi / 4, 1e-12);
  ASSERT_EQ(arc->SetMajorRadius(6), S_OK);  // the range stays
  arc->GetSweepAngle(&value);
  EXPECT_NEAR(value, kPi, 1e-12);
  // Key point 1 is the arc's start, at pi / 4 from the major axis, so its height is the new major
  // radius times cos(pi / 4).
  arc->KeyPointAt(1, end);
  EXPECT_NEAR(end.y, 6 * std::sqrt(0.5), 1e-12);
  G2dArc record{};
  // The new radius lengthens the axis vector without turning it: (0, 3) becomes (0, 6).
  arc->GetEllipticalArc(&record);
  EXPECT_EQ(record.ellipse.major.y, 6);
  IUnknown* asEllipse = nullptr;
  // An elliptical arc must not pass for a full ellipse. The query fails, so there is nothing to
  // release.
  EXPECT_EQ(arc->QueryInterface(IID_IVexEllipseGeometry, reinterpret_cast<void**>(&asEllipse)), E_NOINTERFACE);
  arc->Release();
}

TEST_F(ElementsGeometry, AnEllipticalArcSetsItsAnglesAndEndsAlongItsEllipse) {
  // Centre (1, 2), major radius 3 along x, minor radius 1 along y, and the first quarter turn as
  // the range.
  EllipticalArc* arc = EllipticalArc::Create({{{1, 2}, {3, 0}, {0, 1}}, 0.0, 0.25});
  double value = 0, x = 0, y = 0;
  // A quarter turn along the ellipse from the major axis is the tip of the minor axis, (1, 2 + 1)
  // = (1, 3).
  ASSERT_EQ(arc->SetStartAngle(kPi / 2), S_OK);
  arc->GetSweepAngle(&value);
  EXPECT_NEAR(value, kPi / 2, 1e-12) << "the sweep stays";
  arc->GetStartPoint(&x, &y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 3, 1e-12);
  ASSERT_EQ(arc->SetSweepAngle(-kPi / 2), S_OK);
  arc->GetStartAngle(&value);
  // The remainder takes out whole turns, so pi / 2 and pi / 2 plus or minus 2 pi count as the same
  // start.
  EXPECT_NEAR(std::remainder(value - kPi / 2, 2 * kPi), 0, 1e-12) << "the start stays (a whole turn aside)";
  arc->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 4, 1e-12) << "clockwise to the major axis";
  EXPECT_NEAR(y, 2, 1e-12);
  ASSERT_EQ(arc->SetEndPoint(1, -10), S_OK);  // seen from the centre: the bottom of the ellipse
  arc->GetEndPoint(&x, &y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  arc->GetStartPoint(&x, &y);
  EXPECT_NEAR(y, 3, 1e-12) << "the start stays";
  // Seen from the centre (1, 2), the point (10, 2) lies along the major axis, so the start lands
  // on its tip at (1 + 3, 2).
  ASSERT_EQ(arc->SetStartPoint(10, 2), S_OK);
  arc->GetStartPoint(&x, &y);
  EXPECT_NEAR(x, 4, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  // The whole record is kept from before the refused calls, so a change to a single field would
  // show in the byte comparison.
  G2dArc before{};
  arc->GetEllipticalArc(&before);
  EXPECT_EQ(arc->SetSweepAngle(0), E_INVALIDARG);
  EXPECT_EQ(arc->SetStartAngle(std::nan("")), E_INVALIDARG);
  EXPECT_EQ(arc->SetEndPoint(std::nan(""), 0), E_INVALIDARG);
  G2dArc after{};
  arc->GetEllipticalArc(&after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "a refused value changes nothing";
  arc->Release();
}

TEST_F(ElementsGeometry, ARectangleTurnsAboutItsOriginAndKeepsSignedSides) {
  // Origin (1, 1), width 4, height 2, no turn.
  Rectangle* rectangle = Rectangle::Create({{1, 1}, 4, 2, 0});
  IVexRectangleGeometry* geometry = nullptr;
  rectangle->QueryInterface(IID_IVexRectangleGeometry, reinterpret_cast<void**>(&geometry));
  ASSERT_EQ(geometry->SetAngle(kPi / 2), S_OK);
  KeyPoint corner;
  // Key point 1 is the far end of the width side. It starts at (5, 1), and a quarter turn about
  // the origin corner brings it to (1, 1 + 4).
  rectangle->KeyPointAt(1, corner);
  EXPECT_NEAR(corner.x, 1, 1e-12);
  EXPECT_NEAR(corner.y, 5, 1e-12);
  // A negative height puts the rectangle on the other side of its base, so the sign has to survive
  // the round trip.
  ASSERT_EQ(geometry->SetHeight(-3), S_OK);
  double value = 0;
  geometry->GetHeight(&value);
  EXPECT_EQ(value, -3);
  ASSERT_EQ(geometry->SetWidth(7), S_OK);
  geometry->GetWidth(&value);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(geometry->SetWidth(0), E_INVALIDARG);
  // The element's line width is another thing than the rectangle's width.
  double lineWidth = -1;
  rectangle->Element::GetWidth(&lineWidth);
  EXPECT_EQ(lineWidth, 0);
  geometry->Release();
  rectangle->Release();
}

TEST_F(ElementsGeometry, ARectangleCopiesItsRecordThroughItsCurveInterface) {
  Rectangle* rectangle = Rectangle::Create({{1, 1}, 4, -2, 0.5});
  IVexRectangle2d* curve = nullptr;
  ASSERT_EQ(rectangle->QueryInterface(IID_IVexRectangle2d, reinterpret_cast<void**>(&curve)), S_OK);
  // The move is the difference of the two points, (3, -2), and the origin happens to lie on the
  // first of them, so it ends at (4, -1).
  tagGPosition2d from{1, 1}, to{4, -1};
  IVexElementUpdate* update = nullptr;
  ASSERT_EQ(rectangle->QueryInterface(IID_IVexElementUpdate, reinterpret_cast<void**>(&update)), S_OK);
  ASSERT_EQ(update->MoveByPoints(&from, &to), S_OK);
  update->Release();

  G2dRect record{};
  ASSERT_EQ(curve->GetCurve(&record), S_OK);
  EXPECT_NEAR(record.origin.x, 4, 1e-12);
  EXPECT_NEAR(record.origin.y, -1, 1e-12);
  EXPECT_NEAR(record.width, 4, 1e-12);
  EXPECT_NEAR(record.height, -2, 1e-12);
  EXPECT_NEAR(record.angle, 0.5, 1e-12);
  // The corners worked out from the record must come in the same order as the key points 0 to 3,
  // since callers may match them by index.
  auto corners = Rectangle::Corners(record);
  for (LONG index = 0; index < 4; ++index) {
    KeyPoint corner;
    ASSERT_TRUE(rectangle->KeyPointAt(index, corner));
    EXPECT_NEAR(corners[index].x, corner.x, 1e-12) << "corner " << index;
    EXPECT_NEAR(corners[index].y, corner.y, 1e-12) << "corner " << index;
  }
  G2dRect viaGeometry{};
  ASSERT_EQ(rectangle->GetRectangle(&viaGeometry), S_OK);
  EXPECT_EQ(std::memcmp(&record, &viaGeometry, sizeof record), 0) << "one record behind both interfaces";

  LONG kind = 0;
  ASSERT_EQ(curve->GetCurveKind(&kind), S_OK);
  EXPECT_EQ(kind, 105);
  EXPECT_EQ(curve->GetCurve(nullptr), E_POINTER);
  // Only the local copy is spoilt here; the refused SetCurve has to leave the element's own width
  // at 4.
  record.width = 0;
  EXPECT_EQ(curve->SetCurve(&record), E_INVALIDARG);
  EXPECT_NEAR(rectangle->Record().width, 4, 1e-12);
  curve->Release();
  rectangle->Release();
}

TEST_F(ElementsGeometry, APointTakesEachCoordinate) {
  Point* point = Point::Create({1, 2});
  ASSERT_EQ(point->SetX(-4), S_OK);
  ASSERT_EQ(point->SetY(9), S_OK);
  double x = 0, y = 0;
  point->GetPoint(&x, &y);
  EXPECT_EQ(x, -4);
  EXPECT_EQ(y, 9);
  // An infinite coordinate is refused like the NaN values above.
  EXPECT_EQ(point->SetX(INFINITY), E_INVALIDARG);
  point->Release();
}

}  // namespace
}  // namespace drawcore::testing
