// A session with elements put into the document directly, the relationship commands started
// by name, and readers of what a commit leaves: the relationships, the geometry, the undo
// steps and the message boxes.
#pragma once

#include <cmath>
#include <vector>

#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "shell/freshhostsessiontest.h"
#include "shell/sessiontest.h"
#include "win/host.h"

namespace relater_testing {

using namespace shell::testing::session_words;

class RelaterSession : public shell::testing::FreshHostSessionTest {
 protected:
  // The upper half of an ellipse with half axes a (along x) and b.
  drawcore::EllipticalArc* AddEllipticalArc(double x, double y, double a, double b) {
    return PutDirectly(drawcore::EllipticalArc::Create({{{x, y}, {a, 0}, {0, b}}, 0.0, 0.5}));
  }
  // A cubic Bezier piece through the first and last of its four poles.
  drawcore::BsplineCurve* AddCurve(std::vector<tagGPosition2d> poles) {
    std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
    return PutDirectly(drawcore::BsplineCurve::Create({4, 4, 0, 4, poles.data(), knots.data(), nullptr, 0, 0}));
  }
  long IdOf(drawcore::Element* element) const { return element->Id(); }
  // The document as the user's change leaves it: elements and relationships.
  nlohmann::json Drawing() {
    nlohmann::json dump = Dump();
    return {{"elements", dump["elements"]}, {"relationships", dump["relationships"]}};
  }
  std::vector<win::Event> MessageBoxes() { return session->Events().OfType("messageBox"); }
  static double Slope(const nlohmann::json& line) {
    auto [x0, y0] = Start(line);
    auto [x1, y1] = End(line);
    return std::atan2(y1 - y0, x1 - x0);
  }
};

}  // namespace relater_testing
