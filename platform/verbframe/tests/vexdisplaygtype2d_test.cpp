/*
 * Draws planar curves in a view through display lists and reads them back from the shown list and
 * the SVG. Each list owns its curves, while ShownIn and SvgOfShown gather those of every list
 * showing in the view. Clearing or destroying one list therefore leaves the curves of the others
 * in place.
 */
#include <gtest/gtest.h>

#include "commandfixture.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace verbframe_testing {
namespace {

class verbframe_Display : public CommandFixture {
 protected:
  static tagGCurve2d Line(double x0, double y0, double x1, double y1) {
    tagGCurve2d curve{};
    tagGPosition2d a{x0, y0}, b{x1, y1};
    int status = 0;
    G2dLineFromPoints(&curve.line, &a, &b, &status);
    return curve;
  }
};

TEST_F(verbframe_Display, ListsShowTheirCurvesInTheirViewUntilCleared) {
  VexDisplayGType2d dynamics, construction;
  // After the kind come style, weight and colour. A COLORREF is laid out as 0x00BBGGRR, so
  // 0x0000FF is written as #FF0000.
  ASSERT_EQ(dynamics.DisplayElement(view->Identity(), 1, Line(0, 0, 10, 5), G2D_KIND_LINE, 0, 1, 0x0000FF), S_OK);
  tagGCurve2d circle{};
  tagGPosition2d centre{5, 5};
  int status = 0;
  G2dEllipseFromCenterAxes(&centre, 4, 4, 0, &circle.ellipse, &status);
  // Passes a different interface pointer to the same view, yet the curve is found under the view's
  // identity.
  ASSERT_EQ(construction.DisplayElement(static_cast<IVexGraphicView*>(view), 1, circle, G2D_KIND_ELLIPSE, 1, 0, 0x808080), S_OK)
      << "any interface of the view names it";
  ASSERT_EQ(VexDisplayGType2d::ShownIn(view->Identity()).size(), 2u);
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(document->Identity()).empty());

  std::string svg = VexDisplayGType2d::SvgOfShown(view->Identity());
  EXPECT_NE(svg.find("<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"5\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("stroke=\"#FF0000\""), std::string::npos) << "COLORREF is red in the low byte";
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << "construction curves are dashed";

  dynamics.ClearElements(view->Identity(), 1);
  ASSERT_EQ(VexDisplayGType2d::ShownIn(view->Identity()).size(), 1u);
  { VexDisplayGType2d gone; gone.DisplayElement(view->Identity(), 1, Line(0, 0, 1, 1), G2D_KIND_LINE, 0, 0, 0); }
  EXPECT_EQ(VexDisplayGType2d::ShownIn(view->Identity()).size(), 1u) << "a list takes its curves with it";
}

TEST_F(verbframe_Display, RefusesWhatItCannotDraw) {
  VexDisplayGType2d list;
  tagGCurve2d curve = Line(0, 0, 1, 1);
  // Not one of the known curve kinds, so the whole call is refused.
  unsigned char kind = 'q';
  int style = 0, weight = 0;
  COLORREF colour = 0;
  EXPECT_EQ(list.DisplayElements(view->Identity(), 1, &curve, &kind, 1, &style, &weight, &colour), E_INVALIDARG);
  // The kind is still bad here, so E_POINTER shows that the null view is reported ahead of it.
  EXPECT_EQ(list.DisplayElements(nullptr, 1, &curve, &kind, 1, &style, &weight, &colour), E_POINTER);
  EXPECT_EQ(list.DisplayElements(view->Identity(), 1, &curve, &kind, -1, &style, &weight, &colour), E_INVALIDARG);
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(nullptr).empty());
}

TEST_F(verbframe_Display, BsplineCurvesAreCopiedAndDrawnThroughTheirPoles) {
  tagGPosition2d poles[3] = {{0, 0}, {5, 10}, {10, 0}};
  // Three poles with six clamped knots make one quadratic span. At its middle the weights are 1/4,
  // 1/2 and 1/4, so y is 10 / 2 = 5 and the curve passes through (5, 5), not through the pole (5,
  // 10).
  double knots[6] = {0, 0, 0, 1, 1, 1};
  tagGCurve2d curve{};
  curve.bspline = {3, 3, 0, 3, poles, knots, nullptr, 0, 0};
  VexDisplayGType2d list;
  ASSERT_EQ(list.DisplayElement(view->Identity(), 1, curve, G2D_KIND_BSPLINE, 0, 1, 0), S_OK);
  // Changed before the picture is made, so a list that kept only the pointer would draw 7777.
  poles[1] = {7777, 7777};  // the caller's arrays may go away
  std::string svg = VexDisplayGType2d::SvgOfShown(view->Identity());
  EXPECT_NE(svg.find("5,5 "), std::string::npos) << "the quadratic's middle point: " << svg;
  EXPECT_EQ(svg.find("7777"), std::string::npos) << svg;
}

}  // namespace
}  // namespace verbframe_testing
