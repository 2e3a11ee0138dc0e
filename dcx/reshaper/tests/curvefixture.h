// B-spline curves in piecewise-Bezier form put into the document (nodes every third pole),
// for the curve command tests, and what the tests read of them: poles, the curve ribbon's
// buttons and the module's shared edit state as the next command shows it.
#pragma once

#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/elements/bspline_curve.h"
#include "planar/records.h"
#include "reshapeids.h"
#include "reshaperfixture.h"
#include "verbframe/vexribbon.h"

namespace reshaper_testing {


class CurveSession : public ModifySession {
 protected:
  explicit CurveSession(const char* progId = "ModifyCurve_Command") : ModifySession(progId) {}

  // A cubic curve through the poles, one Bezier piece per three poles.
  drawcore::BsplineCurve* AddCurve(std::vector<tagGPosition2d> poles) {
    const int order = 4;
    const int spans = (static_cast<int>(poles.size()) - 1) / (order - 1);
    std::vector<double> knots(order, 0.0);
    for (int s = 1; s < spans; ++s) knots.insert(knots.end(), order - 1, s);
    knots.insert(knots.end(), order, spans);
    G2dBspline record{order, static_cast<int>(poles.size()), 0, static_cast<int>(poles.size()), poles.data(),
                      knots.data(), nullptr, 0, 0};
    const auto curve = com::Ref<drawcore::BsplineCurve>::Adopt(drawcore::BsplineCurve::Create(record));
    EXPECT_TRUE(curve);
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), curve.get()), S_OK);
    return curve.get();  // the document holds it
  }
  // The command started with no curve selected and clicked at (x, y): no undo step comes of it.
  void ClickWithNoCurveSelected(const char* progId, double x, double y) {
    StartCommand(progId);
    const size_t steps = UndoSteps();
    Click(x, y);
    EXPECT_EQ(UndoSteps(), steps) << "no undo step";
  }
  // Three nodes 0, 3, 6; node 3 symmetric (tangent poles at equal distances in line).
  drawcore::BsplineCurve* AddOpenCurve() {
    return AddCurve({{10, 30}, {15, 35}, {20, 35}, {25, 30}, {30, 25}, {35, 25}, {40, 30}});
  }
  // Four nodes 0, 3, 6, 9 = 0 (the seam).
  drawcore::BsplineCurve* AddClosedCurve() {
    return AddCurve({{20, 20}, {25, 15}, {35, 15}, {40, 20}, {45, 25}, {45, 35}, {40, 40}, {35, 45}, {25, 45},
                     {20, 40}, {15, 35}, {15, 25}, {20, 20}});
  }
  static tagGPosition2d Pole(drawcore::BsplineCurve* curve, int pole) {
    return curve->Geometry().poles[static_cast<size_t>(pole)];
  }
  static size_t PoleTotal(drawcore::BsplineCurve* curve) { return curve->Geometry().poles.size(); }
  void ExpectPole(drawcore::BsplineCurve* curve, int pole, double x, double y, const std::string& what = "") {
    tagGPosition2d at = Pole(curve, pole);
    EXPECT_NEAR(at.x, x, 1e-6) << "pole " << pole << " " << what;
    EXPECT_NEAR(at.y, y, 1e-6) << "pole " << pole << " " << what;
  }

  VexRibbon* CurveRibbon() { return VexRibbon::AwakeWith(IDC_NODE_NEXT); }
  CWnd* Button(int id) {
    VexRibbon* ribbon = CurveRibbon();
    return ribbon ? ribbon->GetDlgItem(id) : nullptr;
  }
  bool Checked(int id) {
    VexRibbon* ribbon = CurveRibbon();
    return ribbon && ribbon->IsDlgButtonChecked(id) == BST_CHECKED;
  }
  bool Enabled(int id) {
    CWnd* button = Button(id);
    return button && button->IsWindowEnabled();
  }
  bool Press(int id) {
    std::string error;
    return session->PressRibbonButton(id, &error);
  }
  // The node type the ribbon shows: 0 symmetric, 1 smooth, 2 corner, -1 none.
  int ShownNodeType() {
    if (Checked(IDC_NODE_SYMMETRIC)) return 0;
    if (Checked(IDC_NODE_SMOOTH)) return 1;
    if (Checked(IDC_NODE_CORNER)) return 2;
    return -1;
  }
};

}  // namespace reshaper_testing
