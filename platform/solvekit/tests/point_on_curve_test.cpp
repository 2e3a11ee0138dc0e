// A point held on a curve the solver knows only as a custom shape (a B-spline, a line
// string), on a complex string or on a side of a rectangle: it lies there once related, and stays there however
// the curve is moved or reshaped afterwards.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "com/ref.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/parametric.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "planar/projection.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

// How far p lies from the curve: planar's projection is the judge, independent of the
// solver's own curve functions.
double PointOnCurveGap(tagGCurve2d record, unsigned char kind, const tagGPosition2d& p) {
  G2dCurveRef curve{&record, kind};
  tagGPosition2d projected{};
  double parameter = 0.0;
  int status = 0;
  G2dPointProjectOnCurve(p, &curve, &projected, &parameter, &status);
  return status == G2D_OK ? std::hypot(projected.x - p.x, projected.y - p.y) : INFINITY;
}

class solvekit_PointOnCurve : public DocumentFixture {
 public:
  drawcore::Point* Dot(double x, double y) { return Add(drawcore::Point::Create({x, y})); }
  void Edit(const std::function<void()>& change) {
    ASSERT_EQ(document->Undo().BeginGroup(1, L"edit"), S_OK);
    change();
    ASSERT_EQ(EngRecompute(), S_OK);
    ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  }
  // Moves and reshapes an element through its parameters: each one shifted by up to reach.
  void Jiggle(IUnknown* element, std::mt19937& random, double reach) {
    drawcore::Parametric* parametric = drawcore::Parametric::Of(element);
    ASSERT_NE(parametric, nullptr);
    std::uniform_real_distribution<double> shift(-reach, reach);
    std::vector<double> values = parametric->Parameters();
    for (double& v : values) v += shift(random);
    Edit([&] { ASSERT_EQ(parametric->SetParameters(values), S_OK); });
  }
  static drawcore::BsplineCurve* Bspline(const std::vector<tagGPosition2d>& poles) {
    std::vector<double> knots{0, 0, 0, 0, 1, 2, 2, 2, 2};
    return drawcore::BsplineCurve::Create({4, static_cast<int>(poles.size()), 0, 4, const_cast<tagGPosition2d*>(poles.data()),
                                           knots.data(), nullptr, 0, 0});
  }
};

// Each curve, a point related near it, then a run of random moves and reshapes: the point
// is on the curve after every one, and the relationship holds.
TEST_F(solvekit_PointOnCurve, ThePointLiesOnTheCurveAfterEveryMoveOfIt) {
  struct Case {
    const char* what;
    std::function<drawcore::Element*()> make;
    tagGPosition2d near;
  };
  const Case cases[] = {
      {"open B-spline", [&] { return Add(Bspline({{0, 0}, {10, 20}, {20, -10}, {30, 15}, {40, 0}})); }, {21, 4}},
      {"open line string",
       [&] { return Add(drawcore::LineString::Create({{0, 0}, {10, 10}, {20, 0}, {30, 10}}, false)); }, {14, 7}},
      {"closed line string",
       [&] { return Add(drawcore::LineString::Create({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true)); }, {-1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawcore::Element* curve = c.make();
    drawcore::Point* dot = Dot(c.near.x, c.near.y);
    com::Ref<IUnknown> made;
    ASSERT_EQ(RelAddPointOn(dot->Identity(), 0, curve->Identity(), nullptr, made.put(), 0), S_OK);
    ASSERT_EQ(EngRecompute(), S_OK);
    auto gap = [&]() -> double {
      tagGCurve2d record{};
      unsigned char kind = G2D_KIND_POLYLINE;
      if (auto* string = dynamic_cast<drawcore::LineString*>(curve)) {
        record.polyline.points = const_cast<tagGPosition2d*>(string->Vertices().data());
        record.polyline.count = static_cast<int>(string->Vertices().size());
        record.polyline.closed = string->Closed() ? 1 : 0;
        record.polyline.capacity = record.polyline.count;
      } else if (auto* bspline = dynamic_cast<drawcore::BsplineCurve*>(curve); !bspline || !bspline->CurveRecord(record, kind)) {
        return INFINITY;
      }
      return PointOnCurveGap(record, kind, dot->At());
    };
    EXPECT_LT(gap(), 1e-7) << "related";
    std::mt19937 random(7);
    for (int move = 0; move < 12; ++move) {
      Jiggle(curve->Identity(), random, 2.0);
      EXPECT_LT(gap(), 1e-7) << "after move " << move;
    }
    com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, made.get());
    LONG satisfied = 0;
    relationship->IsSatisfied(&satisfied);
    EXPECT_EQ(satisfied, 1);
  }
}

// How far p lies from the nearest member line's carrier.
double PointOnStringGap(const std::vector<drawcore::Line*>& members, const tagGPosition2d& p) {
  double best = INFINITY;
  for (drawcore::Line* line : members) {
    const std::vector<double> e = DocumentFixture::Ends(line);
    const double dx = e[2] - e[0], dy = e[3] - e[1];
    best = std::min(best, std::abs(dx * (p.y - e[1]) - dy * (p.x - e[0])) / std::hypot(dx, dy));
  }
  return best;
}

// A complex string of three lines (an L with a tail), each member moved and reshaped at
// random: a free point held on the string, and the first member's end held on it as the
// associative offset ties a copy's members, stay on the string after every change.
TEST_F(solvekit_PointOnCurve, APointOnAComplexStringStaysOnItsMembersAfterEveryMove) {
  drawcore::ComplexString* string = drawcore::ComplexString::Create(document);
  std::vector<drawcore::Line*> members;
  for (const std::vector<double>& e : std::vector<std::vector<double>>{{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 20, 12}}) {
    drawcore::Line* line = drawcore::Line::Create(Record(e[0], e[1], e[2], e[3]));
    ASSERT_EQ(document->AddMember(string->Members(), line), S_OK);
    line->Release();
    members.push_back(line);
  }
  Add(string);
  drawcore::Point* dot = Dot(10.4, 5);
  com::Ref<IUnknown> free, tie;
  ASSERT_EQ(RelAddPointOn(dot->Identity(), 0, string->Identity(), nullptr, free.put(), 0), S_OK);
  ASSERT_EQ(RelAddPointOn(members[0]->Identity(), 1, string->Identity(), nullptr, tie.put(), 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  auto firstEnd = [&] {
    const std::vector<double> e = Ends(members[0]);
    return tagGPosition2d{e[2], e[3]};
  };
  const std::vector<drawcore::Line*> others(members.begin() + 1, members.end());
  EXPECT_LT(PointOnStringGap(members, dot->At()), 1e-7) << "related";
  std::mt19937 random(11);
  for (int move = 0; move < 12; ++move) {
    Jiggle(members[move % 3]->Identity(), random, 2.0);
    EXPECT_LT(PointOnStringGap(members, dot->At()), 1e-7) << "the free point after move " << move;
    EXPECT_LT(PointOnStringGap(others, firstEnd()), 1e-7) << "the first member's end after move " << move;
  }
  for (IUnknown* made : {free.get(), tie.get()}) {
    com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, made);
    LONG satisfied = 0;
    relationship->IsSatisfied(&satisfied);
    EXPECT_EQ(satisfied, 1);
  }
  EXPECT_EQ(Relationships().size(), 2u);
}

// A point tied to one side of a rectangle stays on that side's line whatever the rectangle
// does; the relationship lists the rectangle and says which side; undo takes it all back.
TEST_F(solvekit_PointOnCurve, APointOnARectanglesSideFollowsThatSide) {
  drawcore::Rectangle* box = Add(drawcore::Rectangle::Create({{0, 0}, 20, 10, 0}));
  drawcore::Point* dot = Dot(20, 4);  // on side 1, from (20, 0) to (20, 10)
  com::Ref<IUnknown> side;
  com::Ref<IVexGraphicContainer> sides = COM_QUERY_AS(IVexGraphicContainer, box->Identity());
  ASSERT_EQ(sides->GetMember(1, side.put()), S_OK);
  ASSERT_EQ(document->Undo().BeginGroup(1, L"relate"), S_OK);
  ASSERT_EQ(RelAddPointOn(dot->Identity(), 0, side.get(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  auto offSide = [&] {
    const tagGPosition2d a = box->Corners(box->Record())[1], b = box->Corners(box->Record())[2];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return std::abs((b.x - a.x) * (dot->At().y - a.y) - (b.y - a.y) * (dot->At().x - a.x)) / length;
  };
  EXPECT_NEAR(dot->At().x, 20, 1e-9) << "already held: nothing moves";
  EXPECT_NEAR(dot->At().y, 4, 1e-9);

  const nlohmann::json list = Relationships();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["elements"], (nlohmann::json{dot->Id(), box->Id()}));
  EXPECT_EQ(list[0]["sides"], (nlohmann::json{-1, 1}));

  std::mt19937 random(11);
  for (int move = 0; move < 12; ++move) {
    Jiggle(box->Identity(), random, 1.5);
    EXPECT_LT(offSide(), 1e-7) << "after move " << move;
  }
  // Undo every move and the relating: the point is back where it was placed.
  ASSERT_EQ(document->Undo().Undo(13), S_OK);
  EXPECT_EQ(dot->At().x, 20);
  EXPECT_EQ(dot->At().y, 4);
  EXPECT_EQ(box->Record().width, 20);
  EXPECT_TRUE(Relationships().empty());
}

// A point on a whole rectangle is refused: no side is named. A side is a whole line, held by
// its rectangle: square to the next side it already is, parallel to it it can never be.
TEST_F(solvekit_PointOnCurve, AWholeRectangleIsRefusedAndASideIsALineItsRectangleHolds) {
  drawcore::Rectangle* box = Add(drawcore::Rectangle::Create({{0, 0}, 20, 10, 0}));
  drawcore::Point* dot = Dot(21, 4);
  IUnknown* made = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(RelAddPointOn(dot->Identity(), 0, box->Identity(), nullptr, &made, 0), kRelCannotAdd) << "no side named";
  EXPECT_EQ(made, nullptr);
  EXPECT_TRUE(Relationships().empty());
  com::Ref<IUnknown> first, next;
  com::Ref<IVexGraphicContainer> sides = COM_QUERY_AS(IVexGraphicContainer, box->Identity());
  ASSERT_EQ(sides->GetMember(0, first.put()), S_OK);
  ASSERT_EQ(sides->GetMember(1, next.put()), S_OK);
  struct Case {
    const char* what;
    HRESULT (*add)(IUnknown*, IUnknown*, IUnknown*, IUnknown**, LONG);
    LONG holds;
  } cases[] = {{"square to the next side", RelAddPerpendicular, 1}, {"parallel to it", RelAddParallel, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    com::Ref<IUnknown> relationship;
    ASSERT_EQ(c.add(first.get(), next.get(), nullptr, relationship.put(), 0), S_OK);
    LONG satisfied = -1;
    ASSERT_EQ(COM_QUERY_AS(IVexRelationship, relationship.get())->IsSatisfied(&satisfied), S_OK);
    EXPECT_EQ(satisfied, c.holds);
  }
  const G2dRect& record = box->Record();
  EXPECT_EQ(record.width, 20);
  EXPECT_EQ(record.height, 10);
  EXPECT_EQ(record.angle, 0) << "the rectangle is as it was";
}

}  // namespace
}  // namespace solvekit::testing
