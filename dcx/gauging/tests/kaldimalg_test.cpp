// Dimension along geometry as the user drives it: two clicks on a curve make two points tied
// to it by point-on relationships, one undo step per pair; what is no curve, a refused
// projection, the right button, a failing creation and the markers of the dynamics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/select_set.h"
#include "drawcore/elements/point.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/views/view.h"
#include "gaugingfixture.h"
#include "planar/memory.h"
#include "planar/polylines.h"
#include "planar/projection.h"
#include "picturex/picturex.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "drawcore/elements/rectangle.h"
#include "shell/docwriter.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace gauging_testing {
namespace {

constexpr char kAlongCommand[] = "Dimension_Along_Command";

class gauging_Along : public DimensionSession {
 protected:
  // How far point lies from the element's curve (its first planar curve).
  static double OffCurve(IUnknown* element, tagGPosition2d point) {
    IVexGeometry2d* geometry = nullptr;
    if (FAILED(element->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry)))) return -1;
    ULONG count = 0;
    G2dCurveRef* curves = nullptr;
    HRESULT hr = geometry->GetCurves(4, 0, &count, &curves);
    geometry->Release();
    if (FAILED(hr) || count == 0) return -1;
    tagGPosition2d projected{};
    double parameter = 0;
    int status = -1;
    G2dPointProjectOnCurve(point, &curves[0], &projected, &parameter, &status);
    for (ULONG i = 0; i < count; ++i) G2dCurveRefFree(&curves[i], &status);
    G2dFree(curves);
    return std::hypot(point.x - projected.x, point.y - projected.y);
  }
  // The point elements of the document.
  std::vector<drawcore::Point*> Points() {
    std::vector<drawcore::Point*> points;
    for (drawcore::Element* element : Doc()->Elements())
      if (auto* point = dynamic_cast<drawcore::Point*>(element)) points.push_back(point);
    return points;
  }
  static tagGPosition2d At(drawcore::Point* point) {
    tagGPosition2d at{};
    point->GetPoint(&at.x, &at.y);
    return at;
  }
  // The curves of the markers and the leader among what the view's dynamics show (the
  // highlights of the picked element are dynamics too): strokes in colour 4, circles in colour 1.
  std::vector<const VexDisplayGType2d::Curve*> Markers() {
    COLORREF stroke = 0, circle = 0;
    KalPrefsColor().GetColor(4, &stroke);
    KalPrefsColor().GetColor(1, &circle);
    std::vector<const VexDisplayGType2d::Curve*> markers;
    for (const auto* curve : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()))
      if ((curve->kind == G2D_KIND_LINE && curve->colour == stroke) ||
          (curve->kind == G2D_KIND_ELLIPSE && curve->colour == circle))
        markers.push_back(curve);
    return markers;
  }
  size_t MarkerCurves() { return Markers().size(); }
  // How far point lies from a rectangle's outline or a line string; from the curve of any other.
  static double OffOutline(IUnknown* element, tagGPosition2d point) {
    tagGCurve2d record{};
    G2dPolyline* string = nullptr;
    G2dCurveRef curve{&record, G2D_KIND_RECT};
    com::Ref<IVexRectangle2d> rectangle = COM_QUERY_AS(IVexRectangle2d, element);
    com::Ref<IVexLineString2d> lineString = COM_QUERY_AS(IVexLineString2d, element);
    if (rectangle) {
      if (FAILED(rectangle->GetCurve(&record.rect))) return -1;
    } else if (lineString) {
      if (FAILED(lineString->GetCurve(&string))) return -1;
      record.polyline = *string;
      curve.kind = G2D_KIND_POLYLINE;
    } else {
      return OffCurve(element, point);
    }
    tagGPosition2d projected{};
    double parameter = 0;
    int status = -1;
    G2dPointProjectOnCurve(point, &curve, &projected, &parameter, &status);
    if (string) G2dKindHFree(string, &status);
    return std::hypot(point.x - projected.x, point.y - projected.y);
  }
  drawcore::LineString* AddLineString(const std::vector<tagGPosition2d>& vertices) {
    return PutDirectly(drawcore::LineString::Create(vertices, false));
  }
  static void Shift(IUnknown* element, double dx, double dy) {
    IVexTransformable* transformable = nullptr;
    ASSERT_EQ(element->QueryInterface(IID_IVexTransformable, reinterpret_cast<void**>(&transformable)), S_OK);
    const tagGTransform3d shift = NumMatrix3dTranslation(tagGPosition{dx, dy, 0.0});
    ASSERT_EQ(EngNotifyModify(element, IID_IVexTransformable), S_OK);
    EXPECT_EQ(transformable->Transform(&shift, 0), S_OK);
    transformable->Release();
    EXPECT_EQ(EngRecompute(), S_OK);
  }
};

TEST_F(gauging_Along, TwoClicksOnEachKindOfCurveMakeTwoPointsThatStayOnIt) {
  struct Case {
    const char* what;
    std::function<IUnknown*()> draw;
    double x1, y1, x2, y2;  // the clicks; the second need not be on the curve
  } cases[] = {
      {"line", [this] { return AddLine(10, 10, 50, 30)->Identity(); }, 20, 15, 41, 24},
      {"circular arc", [this] { return AddArc(30, 20, 10, 0, std::numbers::pi)->Identity(); }, 40, 20.5, 30, 33},
      {"circle", [this] { return AddCircle(30, 20, 10)->Identity(); }, 40, 20, 20, 25},
      {"ellipse", [this] { return AddEllipse(30, 20, 15, 6)->Identity(); }, 45, 20, 30, 29},
      {"elliptical arc", [this] { return AddEllipticalArc(30, 20, 15, 6)->Identity(); }, 45, 20, 30, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IUnknown* curve = c.draw();
    Begin(kAlongCommand);
    EXPECT_EQ(Prompt(), L"Click a curve, where the first point goes.");
    Move(c.x1, c.y1);
    Click(c.x1, c.y1);
    EXPECT_EQ(Prompt(), L"Click where the second point goes on the curve.");
    Move(c.x2, c.y2);
    Click(c.x2, c.y2);
    const std::vector<drawcore::Point*> points = Points();
    ASSERT_EQ(points.size(), 2u);
    for (drawcore::Point* point : points) EXPECT_NEAR(OffCurve(curve, At(point)), 0, 1e-6);
    EXPECT_NEAR(std::hypot(At(points[0]).x - c.x1, At(points[0]).y - c.y1), 0, 1.0) << "near the first click";
    const nlohmann::json relationships = Relationships();
    ASSERT_EQ(relationships.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(relationships[i]["kind"], "pointOn");
      EXPECT_EQ(relationships[i]["elements"], (nlohmann::json{points[i]->Id(), drawcore::Element::From(curve)->Id()}));
    }
    EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Points on element"}));
    EXPECT_EQ(Prompt(), L"Click a curve, where the first point goes.") << "ready for the next pair";

    Shift(curve, 3, -2);
    for (drawcore::Point* point : Points()) EXPECT_NEAR(OffCurve(curve, At(point)), 0, 1e-6) << "moved with it";
    while (UndoSteps() > 0) ASSERT_TRUE(Undo());
    EXPECT_TRUE(Points().empty());
    EXPECT_TRUE(Relationships().empty());
    Fresh();
  }
}

// On a B-spline curve, a line string and a rectangle the positions are projected onto the
// whole curve (the rectangle's outline) and the markers follow them; the two points are tied
// to the curve (for the rectangle to the side each lies on) and stay on it when the curve is
// moved and when a driving dimension of it is given a new value.
TEST_F(gauging_Along, OnBsplinesLineStringsAndRectanglesThePointsStayOnTheCurve) {
  struct Case {
    const char* what;
    std::function<IUnknown*()> draw;
    double x1, y1, x2, y2;
    tagGPosition2d projectedEnd;
    std::vector<int> sides;  // of a rectangle: the side each point is tied to
  } cases[] = {
      {"B-spline curve", [this] { return AddCurve({10, 10}, {30, 40}, {50, 10})->Identity(); }, 20, 21.25, 30, 35, {30, 25}, {}},
      {"line string", [this] { return AddLineString({{10, 10}, {30, 30}, {50, 10}})->Identity(); }, 20, 20, 45, 25,
       {40, 20}, {}},
      // The end lands on the side next to the first one's.
      {"rectangle", [this] { return PutDirectly(drawcore::Rectangle::Create(G2dRect{{10, 10}, 40, 20, 0}))->Identity(); },
       30, 10, 52, 25, {50, 25}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IUnknown* curve = c.draw();
    Begin(kAlongCommand);
    Move(c.x1, c.y1);
    Click(c.x1, c.y1);
    Move(c.x2, c.y2);
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 15u);
    const G2dLine& leader = markers.back()->record.line;
    EXPECT_NEAR(leader.base.x + leader.t0 * leader.direction.x, c.projectedEnd.x, 1e-6) << "the end projected";
    EXPECT_NEAR(leader.base.y + leader.t0 * leader.direction.y, c.projectedEnd.y, 1e-6);
    const size_t errors = Errors();
    Click(c.x2, c.y2);
    EXPECT_EQ(Errors(), errors);
    const std::vector<drawcore::Point*> points = Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(At(points[1]).x, c.projectedEnd.x, 1e-6);
    EXPECT_NEAR(At(points[1]).y, c.projectedEnd.y, 1e-6);
    const nlohmann::json relationships = Relationships();
    ASSERT_EQ(relationships.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(relationships[i]["kind"], "pointOn");
      EXPECT_EQ(relationships[i]["elements"], (nlohmann::json{points[i]->Id(), drawcore::Element::From(curve)->Id()}));
      if (!c.sides.empty()) {
        EXPECT_EQ(relationships[i]["sides"], (nlohmann::json{-1, c.sides[i]}));
      }
    }
    EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Points on element"}));
    auto onCurve = [&](const char* when) {
      for (drawcore::Point* point : Points()) EXPECT_NEAR(OffOutline(curve, At(point)), 0, 1e-6) << when;
    };
    onCurve("made");
    session->StopActiveCommand();  // what follows is no part of its open step

    Shift(curve, 3, -2);
    onCurve("moved with it");
    // A driving distance between the curve's first and last defining points (40 apart), given 50.
    const tagGPosition first{13, 8, 0}, last{53, 8, 0};
    IUnknown* dimension = nullptr;
    ASSERT_EQ(PixPlaceDistanceDimension(nullptr, curve, &first, 1, curve, &last, 1, 0, 0, 0, 0, 0, nullptr, &dimension), S_OK);
    auto driving = COM_QUERY_AS(IVexDimension, dimension);
    ASSERT_EQ(driving->SetDriving(VARIANT_TRUE), S_OK);
    dimension->Release();  // the document holds it
    Doc()->Selection()->Clear();
    Doc()->Selection()->Add(dimension);
    StartCommand("ModDim_Command");
    Type(IDC_DIM_VALUE, "50");
    EXPECT_NEAR(Geometry(dimension)["value"].get<double>(), 50.0, 1e-6) << "the curve was stretched";
    onCurve("after the dimension was edited");
    while (UndoSteps() > 0) ASSERT_TRUE(Undo());
    EXPECT_TRUE(Points().empty());
    EXPECT_TRUE(Relationships().empty());
    Fresh();
  }
}

TEST_F(gauging_Along, PositionsSnapToKeyPointsAndMiddlesAndOtherwiseStayWhereProjected) {
  AddLine(10, 10, 50, 10);
  AddLine(50, 10, 50, 40);  // its middle (50, 25) is no position on the first line
  Begin(kAlongCommand);
  Click(30.2, 10.1);  // near the middle of the line (type 21)
  Click(49.8, 10.1);  // near the end both lines share (type 2)
  std::vector<drawcore::Point*> points = Points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(At(points[0]).x, 30, 1e-9);
  EXPECT_NEAR(At(points[0]).y, 10, 1e-9);
  EXPECT_NEAR(At(points[1]).x, 50, 1e-9);
  Click(22.3, 10.2);  // on the line only (type 3): the projected position
  Click(37.7, 9.9);
  points = Points();
  ASSERT_EQ(points.size(), 4u);
  EXPECT_NEAR(At(points[2]).x, 22.3, 1e-9);
  EXPECT_NEAR(At(points[2]).y, 10, 1e-9);
  EXPECT_NEAR(At(points[3]).x, 37.7, 1e-9);
  EXPECT_EQ(UndoSteps(), 2u);
}

TEST_F(gauging_Along, AnElementChosenFromThePickListAsksForTheFirstPosition) {
  AddLine(10, 10, 50, 10);
  drawcore::Line* cross = AddLine(30, 0, 30, 20);
  Begin(kAlongCommand);
  Click(30, 10);
  std::string error;
  ASSERT_TRUE(session->Pick(2, &error)) << error;
  EXPECT_EQ(Prompt(), L"Click where the first point goes on the curve.");
  Click(32, 4);   // projected onto the chosen line
  Click(28, 15);
  const std::vector<drawcore::Point*> points = Points();
  ASSERT_EQ(points.size(), 2u);
  const nlohmann::json relationships = Relationships();
  ASSERT_EQ(relationships.size(), 2u);
  const long chosen = relationships[0]["elements"][1];
  EXPECT_EQ(relationships[1]["elements"][1], chosen);
  if (chosen == cross->Id()) {
    EXPECT_NEAR(At(points[0]).x, 30, 1e-9);
    EXPECT_NEAR(At(points[0]).y, 4, 1e-9);
  } else {
    EXPECT_NEAR(At(points[0]).y, 10, 1e-9);
    EXPECT_NEAR(At(points[0]).x, 32, 1e-9);
  }
}

TEST_F(gauging_Along, APointIsSelectedAndDroppedAgainSilently) {
  PutDirectly(drawcore::Point::Create({30, 20}));
  Begin(kAlongCommand);
  const size_t elements = Doc()->Elements().size();
  Move(30, 20);
  Click(30, 20);
  EXPECT_TRUE(Selected().empty()) << "dropped again";
  EXPECT_EQ(Prompt(), L"Click a curve, where the first point goes.");
  EXPECT_EQ(Doc()->Elements().size(), elements);
  EXPECT_TRUE(session->Events().OfType("messageBox").empty());
  EXPECT_EQ(Beeps(), 0u);
}

TEST_F(gauging_Along, ARefusedProjectionClearsTheMarkersAndKeepsThePrompt) {
  AddLine(10, 10, 50, 10);
  Begin(kAlongCommand);
  Move(20, 10);
  Click(20, 10);
  Move(30, 12);
  EXPECT_EQ(MarkerCurves(), 15u) << "start marker, end marker, leader";
  const std::wstring prompt = Prompt();
  Move(70, 12);  // beyond the line's end
  EXPECT_EQ(MarkerCurves(), 0u);
  EXPECT_EQ(Prompt(), prompt);
  Click(70, 12);  // refused: nothing is made
  EXPECT_TRUE(Points().empty());
  Move(40, 14);
  Click(40, 14);
  EXPECT_EQ(Points().size(), 2u);
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(gauging_Along, ARightClickWhileTheEndIsSoughtAddsNoStep) {
  AddLine(10, 10, 50, 10);
  Begin(kAlongCommand);
  Click(20, 10);
  Move(30, 10);
  RightClick(30, 10);
  EXPECT_EQ(MarkerCurves(), 0u);
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Prompt(), L"Click a curve, where the first point goes.");
  Click(20, 10);
  Click(40, 10);
  EXPECT_EQ(Points().size(), 2u);
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(gauging_Along, AFailingCreationLeavesNothingOfThePairAndTheNextPairIsItsOwnStep) {
  AddLine(10, 10, 50, 10);
  Begin(kAlongCommand);
  Click(20, 10);
  FailEngineCall("RelAddPointOn");  // after the first point is made
  const size_t errors = Errors();
  Click(40, 10);
  EXPECT_EQ(Errors(), errors + 1) << "reported";
  EXPECT_TRUE(Points().empty()) << "the point made is taken back";
  EXPECT_EQ(UndoSteps(), 0u);
  Click(30, 10);  // the command waits for the right button
  EXPECT_TRUE(Points().empty());
  RightClick(60, 60);
  Click(20, 10);
  Click(40, 10);
  EXPECT_EQ(Points().size(), 2u);
  EXPECT_EQ(Relationships().size(), 2u);
  ASSERT_EQ(UndoSteps(), 1u);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Points().empty()) << "the step holds the whole pair and nothing else";
}

TEST_F(gauging_Along, TheMarkersAndTheLeaderAreDrawnAmongTheDynamics) {
  AddLine(10, 10, 50, 10);
  Begin(kAlongCommand);
  Click(20, 10);
  Move(35, 20);
  const auto shown = Markers();
  ASSERT_EQ(shown.size(), 15u);
  size_t circles = 0;
  for (const auto* curve : shown) circles += curve->kind == G2D_KIND_ELLIPSE ? 1 : 0;
  EXPECT_EQ(circles, 2u) << "one circle in each marker";
  EXPECT_EQ(shown.back()->style, 1) << "the leader";
  const tagGPosition2d leaderEnd{shown.back()->record.line.base.x +
                                     shown.back()->record.line.t1 * shown.back()->record.line.direction.x,
                                 shown.back()->record.line.base.y +
                                     shown.back()->record.line.t1 * shown.back()->record.line.direction.y};
  EXPECT_NEAR(leaderEnd.x, 35, 0.1);
  EXPECT_NEAR(leaderEnd.y, 20, 0.1);
  const std::string svg = shell::DocumentSvg(*session);
  const size_t dynamics = svg.find("<g id=\"dynamics\"");
  ASSERT_NE(dynamics, std::string::npos);
  size_t shapes = 0;
  for (size_t at = svg.find("\n<", dynamics); at != std::string::npos; at = svg.find("\n<", at + 1)) ++shapes;
  EXPECT_GE(shapes, 15u) << svg.substr(dynamics);
}

TEST_F(gauging_Along, ThePickCursorFollowsTheToleranceZone) {
  struct Case {
    int zone;
    int cursor;
  } cases[] = {{3, 1037}, {9, 1049}, {10, 1031}, {12, 1035}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ASSERT_EQ(KalPrefsTessel().SetToleranceZone(c.zone), S_OK);
    AddLine(10, 10, 50, 10);
    AddLine(30, 0, 30, 20);
    Begin(kAlongCommand);
    EXPECT_EQ(Cursor(), 131 + c.zone - 3);
    Move(30, 10);
    session->Wait(750);
    EXPECT_EQ(Cursor(), c.cursor);
    Fresh();
  }
}

}  // namespace
}  // namespace gauging_testing
