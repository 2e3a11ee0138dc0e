// A fresh engine and free B-spline curve elements in piecewise-Bezier form, for the curve
// node support tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawcore/document.h"
#include "drawcore/sheet.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/testing/freshapplication.h"
#include "geomspt/kalbspcrv.h"
#include "geomspt/kalcrvstate.h"
#include "picturex/picturex.h"
#include "planar/records.h"

namespace geomspt::testing {

// Poles and knots of a curve whose every span is one Bezier piece (nodes at the multiples of
// order − 1). A closed curve ends on its first pole.
struct BezierCurve {
  int order = 4;
  std::vector<tagGPosition2d> poles;
  std::vector<double> knots;

  BezierCurve(int k, std::vector<tagGPosition2d> points) : order(k), poles(std::move(points)) {
    const int spans = (static_cast<int>(poles.size()) - 1) / (k - 1);
    knots.assign(k, 0.0);
    for (int s = 1; s < spans; ++s) knots.insert(knots.end(), k - 1, s);
    knots.insert(knots.end(), k, spans);
  }
  G2dBspline Record() {
    return {order, static_cast<int>(poles.size()), 0, static_cast<int>(poles.size()), poles.data(), knots.data(),
            nullptr, 0, 0};
  }
};

// count poles round a circle of radius 10 (closed: the last on the first) or along a wave (open).
inline BezierCurve MakeCurve(int order, int count, bool closed) {
  std::vector<tagGPosition2d> poles;
  for (int i = 0; i < count; ++i) {
    if (closed) {
      const double angle = 6.283185307179586 * (i == count - 1 ? 0 : i) / (count - 1);
      poles.push_back({10.0 * std::cos(angle), 10.0 * std::sin(angle)});
    } else {
      poles.push_back({2.0 * i, (i % 2 ? 1.5 : -1.0) * (1 + i % 3)});
    }
  }
  return BezierCurve(order, poles);
}

class CurveFixture : public drawcore::testing::FreshApplicationTest {
 protected:
  void SetUp() override {
    FreshApplicationTest::SetUp();
    KalCurveEditState::Restore();
  }
  void TearDown() override {
    helper.Release();
    for (IUnknown* element : elements) element->Release();
    FreshApplicationTest::TearDown();
  }

  // A free element of the curve, attached to the helper.
  IUnknown* Attach(BezierCurve curve) {
    IUnknown* element = Make(curve);
    EXPECT_EQ(helper.SetCurve(element), S_OK);
    helper.UpdateClosedState();
    return element;
  }
  IUnknown* Make(BezierCurve& curve) {
    G2dBspline record = curve.Record();
    IUnknown* element = nullptr;
    EXPECT_EQ(PixCreateBsplineCurve(nullptr, &record, 0, &element, 1), S_OK);
    elements.push_back(element);
    return element;
  }
  // The curve's nodes as the engine reports them.
  std::vector<tagGPosition2d> Nodes() {
    LONG count = 0;
    EXPECT_EQ(helper.Curve()->GetNodeCount(&count), S_OK);
    std::vector<tagGPosition2d> nodes(count);
    for (LONG m = 0; m < count; ++m) EXPECT_EQ(helper.Curve()->GetNode(m + 1, &nodes[m].x, &nodes[m].y), S_OK);
    return nodes;
  }
  tagGPosition2d Pole(int pole) {
    tagGPosition2d p{};
    EXPECT_EQ(helper.Curve()->GetPole(pole + 1, &p.x, &p.y), S_OK);
    return p;
  }
  int PoleCount() {
    int n = -1;
    EXPECT_EQ(helper.GetPoleCount(&n), S_OK);
    return n;
  }

  KalBspCurveHelper helper;
  std::vector<IUnknown*> elements;
};

inline void ExpectNear(const tagGPosition2d& actual, const tagGPosition2d& expected, double tolerance = 1e-7) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace geomspt::testing
