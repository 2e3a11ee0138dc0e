// A curve's end related to a whole line, circle or arc: the curve leaves its end along it
// (tangent) or square to a line (perpendicular), the end's direction being the one to the pole
// beside it.
#include <cmath>
#include <vector>

#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

class solvekit_RelationshipEquations : public DocumentFixture {
 public:
  // A cubic Bezier piece from (0, 0).
  drawcore::BsplineCurve* PlaceCurve() {
    std::vector<tagGPosition2d> poles{{0, 0}, {5, 5}, {10, 5}, {15, 0}};
    std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
    G2dBspline record{4, 4, 0, 4, poles.data(), knots.data(), nullptr, 0, 0};
    drawcore::BsplineCurve* curve = drawcore::BsplineCurve::Create(record);
    EXPECT_EQ(document->AddMember(document->Root(), curve), S_OK);
    curve->Release();
    return curve;
  }
  HRESULT RelateEnd(RelKind kind, IUnknown* whole, drawcore::BsplineCurve* curve) {
    RelationshipSpec spec;
    spec.kind = kind;
    spec.members = {{whole, -1}, {curve->Identity(), 0}};
    return CreateRelationship(spec, nullptr);
  }
  // The unit direction the curve leaves its start in.
  static tagGPosition2d StartDirection(drawcore::BsplineCurve* curve) {
    const auto& poles = curve->Geometry().poles;
    const double dx = poles[1].x - poles[0].x, dy = poles[1].y - poles[0].y, length = std::hypot(dx, dy);
    return {dx / length, dy / length};
  }
};

TEST_F(solvekit_RelationshipEquations, ACurveStartKeptAlongOrSquareToALineOrAlongACircle) {
  struct Case {
    const char* what;
    RelKind kind;
    bool circle;
    tagGPosition2d direction;  // the start's direction after the solve, up to its sign
  };
  for (Case c : {Case{"along a line", RelKind::Tangent, false, {2, 1}}, Case{"square to a line", RelKind::Perpendicular, false, {1, -2}},
                 Case{"along a circle", RelKind::Tangent, true, {1, 0}}}) {
    TearDown();
    SetUp();
    drawcore::BsplineCurve* curve = PlaceCurve();
    IUnknown* whole = nullptr;
    if (c.circle) {
      drawcore::Circle* circle = drawcore::Circle::Create({{0, -5}, {5, 0}, {0, 5}});
      ASSERT_EQ(document->AddMember(document->Root(), circle), S_OK);
      circle->Release();
      whole = circle->Identity();
    } else {
      whole = Place(-10, -5, 0, 0)->Identity();
    }
    ASSERT_EQ(RelAddFix(whole, -1, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(RelAddFix(curve->Identity(), 0, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(RelateEnd(c.kind, whole, curve), S_OK) << c.what;
    ASSERT_EQ(EngRecompute(), S_OK) << c.what;
    const tagGPosition2d d = StartDirection(curve);
    const double n = std::hypot(c.direction.x, c.direction.y);
    EXPECT_NEAR(std::abs(d.x * c.direction.y - d.y * c.direction.x) / n, 0.0, 1e-6) << c.what;
    EXPECT_NEAR(curve->Geometry().poles[0].x, 0.0, 1e-9) << c.what << ": the start stays";
    EXPECT_NEAR(curve->Geometry().poles[0].y, 0.0, 1e-9) << c.what;
  }
}

// Only a curve's end has a direction of its own: a line's key point is refused.
TEST_F(solvekit_RelationshipEquations, ALineEndIsNoCurveEnd) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(0, 0, 5, 5);
  RelationshipSpec spec;
  spec.kind = RelKind::Tangent;
  spec.members = {{a->Identity(), -1}, {b->Identity(), 0}};
  EXPECT_FALSE(SUCCEEDED(CreateRelationship(spec, nullptr)));
  EXPECT_TRUE(Relationships().empty());
}

}  // namespace
}  // namespace solvekit::testing
