// A session for the fillet and chamfer commands (the view of SessionTest: 80 x 60 model
// units): elements put into the document directly, the command started by program id, and
// the user's pointer, keys and ribbons.
#pragma once

#include <string>
#include <vector>

#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "shell/drawingsessiontest.h"
#include "shell/sessiontest.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace rounder_testing {

class RounderSession : public shell::testing::RibbonSessionTest<shell::testing::DrawingSessionTest> {
 protected:
  // A floor from (10, 10) to (60, 10) and a wall from (10, 10) up to (10, 50): an L corner.
  void Corner() {
    floor = AddLine(10, 10, 60, 10);
    wall = AddLine(10, 10, 10, 50);
  }
  void PickBoth() {
    Move(40, 10);
    Click(40, 10);
    Move(10, 30);
    Click(10, 30);
  }
  drawcore::Line* floor = nullptr;
  drawcore::Line* wall = nullptr;

  // The quadratic B-spline curve on three poles (its middle at a quarter, a half, a quarter).
  drawcore::BsplineCurve* AddBspline(tagGPosition2d p0, tagGPosition2d p1, tagGPosition2d p2) {
    tagGPosition2d poles[3]{p0, p1, p2};
    double knots[6]{0, 0, 0, 1, 1, 1}, weights[3]{1, 1, 1};
    return PutDirectly(drawcore::BsplineCurve::Create(G2dBspline{3, 3, 1, 3, poles, knots, weights, 0, 0}));
  }
  drawcore::Rectangle* AddRectangle(double x, double y, double w, double h) {
    return PutDirectly(drawcore::Rectangle::Create(G2dRect{{x, y}, w, h, 0}));
  }
  drawcore::Point* AddPoint(double x, double y) { return PutDirectly(drawcore::Point::Create({x, y})); }
  // The elements shown as picked (the dump's display section).
  std::vector<long> Highlighted() {
    std::vector<long> ids;
    const nlohmann::json display = Dump()["display"];
    for (const auto& h : display["highlights"])
      if (h["look"] == "selected")
        for (long id : h["elements"]) ids.push_back(id);
    return ids;
  }
  // The arcs the command shows over the drawing (its dynamics).
  std::vector<G2dArc> ShownArcs() {
    std::vector<G2dArc> arcs;
    for (const VexDisplayGType2d::Curve* c : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()))
      if (c->kind == G2D_KIND_ARC) arcs.push_back(c->record.arc);
    return arcs;
  }
  long Cursor() {
    const nlohmann::json cursor = Dump()["display"]["cursor"];
    return cursor.is_number() ? cursor.get<long>() : -1;
  }
};

}  // namespace rounder_testing
