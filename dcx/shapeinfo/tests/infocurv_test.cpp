// The curve information page as the user reads it in the curve properties command's sheet:
// the order and the nodes, the position and class of a picked node, the length, the area of a
// closed curve or the note of an open one, and the layer, the only value it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/bsplines.h"
#include "shapeinfofixture.h"

namespace shapeinfo_testing {
namespace {

constexpr unsigned kCurvePage = 6059;
// Compared whole with the text on the page, so it must match the resource string to the last
// character.
constexpr wchar_t kCurveOpenNote[] = L"The curve is open: it encloses no area.";

// Builds the expected text with FormatUnit instead of a literal, so the tests do not depend on a
// fixed unit or number of decimals.
std::wstring CurveShown(int unit, double value) {
  GUserText text;
  EXPECT_TRUE(FormatUnit(unit, value, text));
  return text.c_str();
}

// Puts curves straight into the document and runs the curve command over them. The page is
// recorded just before OK, and the tests then read the recorded controls by their ids.
class shapeinfo_CurvePage : public ShapeInfoSession {
 protected:
  // A cubic curve through the points (two more poles per point after the first).
  drawcore::BsplineCurve* AddCurveThrough(const std::vector<tagGPosition2d>& through) {
    G2dBspline record{};
    int status = 0;
    // The 4 is the order, one more than the degree of a cubic. The record's arrays belong to this
    // function, which frees them once the element is made.
    G2dBsplineFromPoints(through.data(), static_cast<int>(through.size()), 4, &record, &status);
    EXPECT_EQ(status, 0);
    auto* curve = PutDirectly(drawcore::BsplineCurve::Create(record));
    G2dBsplineFreeArrays(&record, &status);
    return curve;
  }
  // A cubic curve of seven poles in node form: its nodes are poles 0, 3 and 6, the poles
  // between them its tangent poles.
  drawcore::BsplineCurve* AddSevenPoleCurve(const std::array<tagGPosition2d, 7>& poles) {
    G2dBspline record{};
    int status = 0;
    G2dBsplineAlloc(7, 4, 0, &record, &status);
    EXPECT_EQ(status, 0);
    // Seven poles of order 4 need 7 + 4 = 11 knots. The fourfold end knots make the curve start at
    // pole 0 and end at pole 6; the threefold 0.5 makes it pass through pole 3, which is why
    // exactly these three are nodes.
    const double knots[] = {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
    std::copy(std::begin(knots), std::end(knots), record.knots);
    std::copy(poles.begin(), poles.end(), record.poles);
    auto* curve = PutDirectly(drawcore::BsplineCurve::Create(record));
    G2dBsplineFreeArrays(&record, &status);
    return curve;
  }
  com::Ref<IVexBsplineCurveGeometry> Geometry(drawcore::Element* curve) {
    return COM_QUERY_AS(IVexBsplineCurveGeometry, curve->Identity());
  }
  // The area a closed curve encloses, from many points along it (the shoelace formula).
  double SampledArea(drawcore::Element* curve) {
    // The record handed out is the caller's to release, which G2dBsplineDelete does at the end.
    void* copy = nullptr;
    EXPECT_EQ(Geometry(curve)->GetGeometry(&copy), S_OK);
    auto* record = static_cast<G2dBspline*>(copy);
    // The curve is defined between these two knots. With order 4 and seven poles they are knots[3]
    // = 0 and knots[7] = 1.
    const double first = record->knots[record->order - 1], last = record->knots[record->poleCount];
    const int samples = 20000;
    double twice = 0;
    tagGPosition2d previous{}, point{};
    int status = 0;
    G2dBsplinePointAtParam(record, first, &previous, &status);
    for (int i = 1; i <= samples; ++i) {
      G2dBsplinePointAtParam(record, first + (last - first) * i / samples, &point, &status);
      // Each term is twice the signed area of the triangle formed by the origin and two
      // neighbouring samples. No closing term is needed, because the last sample of a closed curve
      // falls on its first point.
      twice += previous.x * point.y - point.x * previous.y;
      previous = point;
    }
    G2dBsplineDelete(record, &status);
    // The sign of the sum depends on the direction of the curve, so it is dropped.
    return std::abs(twice) / 2;
  }
  void OkOnCurvePage(std::vector<Step> steps) {
    // The look has to come before OK, since the sheet is gone afterwards.
    steps.push_back(Look());
    steps.push_back(Press(IDOK));
    Run("KalPropertiesCurve", std::move(steps));
  }
};

TEST_F(shapeinfo_CurvePage, ACubicCurveOfSevenPolesListsThreeNodesAndItsOrderAndLength) {
  auto* curve = AddSevenPoleCurve({{{10, 30}, {12, 35}, {15, 40}, {20, 40}, {25, 40}, {28, 35}, {30, 30}}});
  Select(curve);
  OkOnCurvePage({});
  auto shown = Shown(kCurvePage);
  EXPECT_EQ(shown[1285].text, L"0\n1\n2") << "nodes 0, 1 and 2: poles 0, 3 and 6";
  // The page shows the order, so a cubic reads 4 and not 3.
  EXPECT_EQ(shown[1271].text, L"4");
  double length = 0;
  Geometry(curve)->GetLength(&length);
  EXPECT_EQ(shown[1344].text, CurveShown(UOM_TYPE_LENGTH, length));
  EXPECT_EQ(shown[1311].text, L"   ") << "no node picked yet";
  for (int id : {1290, 1298, 1344}) EXPECT_TRUE(shown[id].ReadOnly()) << id;
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapeinfo_CurvePage, PickingANodeShowsItsPolesPositionAndItsClass) {
  struct Case {
    tagGPosition2d before, after;  // the tangent poles beside node 1 at (20, 40)
    std::wstring nodeClass;
  };
  // Node 1 lies at (20, 40). Tangent poles 5 to either side on one line make it symmetric;
  // distances of 5 and 10 on one line make it smooth. With the poles at (15, 45) and (25, 45) the
  // curve arrives along (5, -5) and leaves along (5, 5), which is a corner.
  const Case cases[] = {
      {{15, 40}, {25, 40}, L"Symmetric"},
      {{15, 45}, {25, 45}, L"Corner"},
      {{15, 40}, {30, 40}, L"Smooth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodeClass);
    // A new session for each case keeps the curve and the selection of the previous one out of
    // this run.
    NewSession();
    Select(AddSevenPoleCurve({{{10, 30}, {12, 35}, c.before, {20, 40}, c.after, {28, 35}, {30, 30}}}));
    OkOnCurvePage({Choose(1285, L"#1")});
    auto shown = Shown(kCurvePage);
    EXPECT_EQ(shown[1290].text, CurveShown(UOM_TYPE_LENGTH, 20)) << "pole 3";
    EXPECT_EQ(shown[1298].text, CurveShown(UOM_TYPE_LENGTH, 40));
    EXPECT_EQ(shown[1311].text, c.nodeClass);
  }
}

TEST_F(shapeinfo_CurvePage, AnOpenCurveHidesTheAreaAndSaysSoAClosedOneShowsItsArea) {
  // The ends (10, 30) and (30, 30) differ, so this curve is open. The closed one below repeats (0,
  // 0) as its last point.
  auto* open = AddCurveThrough({{10, 30}, {20, 40}, {30, 30}});
  Select(open);
  OkOnCurvePage({});
  auto shown = Shown(kCurvePage);
  EXPECT_FALSE(shown[1432].Visible());
  EXPECT_FALSE(shown[1317].Visible()) << "the area's label";
  EXPECT_EQ(shown[20255].text, kCurveOpenNote);

  NewSession();
  auto* closed = AddCurveThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  Select(closed);
  OkOnCurvePage({});
  shown = Shown(kCurvePage);
  EXPECT_TRUE(shown[1432].Visible());
  EXPECT_TRUE(shown[1317].Visible());
  EXPECT_TRUE(shown[1432].ReadOnly());
  EXPECT_EQ(shown[20255].text, L"");
  double area = 0;
  // The shown text is turned back into a number, so the comparison below has to allow for the
  // rounding of the display.
  ASSERT_TRUE(ParseUnit(UOM_TYPE_AREA, 0, shown[1432].text.c_str(), &area)) << shown[1432].text;
  EXPECT_NEAR(area, SampledArea(closed), 0.01) << "shown in area units";
  // Keeps the comparison above from passing with two areas that are both near zero.
  EXPECT_GT(area, 50.0);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapeinfo_CurvePage, OkWritesTheLayerOnlyWhenTheUserChoseAnotherOne) {
  auto* curve = AddCurveThrough({{10, 30}, {20, 40}, {30, 30}});
  ASSERT_EQ(Doc()->AddLayer(L"Layer1"), S_OK);
  ASSERT_EQ(curve->SetLayerName(L"Layer1"), S_OK);
  // Layer10 is put first on purpose: a search by prefix for Layer1 would stop at it and pick the
  // wrong entry.
  Doc()->RestoreLayers({L"Layer10", L"Layer1"}, L"Layer10");
  Select(curve);
  const auto before = Dump();
  OkOnCurvePage({});
  EXPECT_EQ(Shown(kCurvePage)[1239].text, L"Layer1") << "the whole name, not the first beginning with it";
  EXPECT_EQ(Dump()["elements"], before["elements"]);
  EXPECT_EQ(Dump()["undo"], before["undo"]) << "OK without a change leaves no step";

  // Longer than the usual 256 or 260 character buffers, so a cut anywhere on the way would show.
  const std::wstring longName(300, L'c');
  Doc()->AddLayer(longName);
  Run("KalPropertiesCurve", {Choose(1239, longName), Press(IDCANCEL)});
  EXPECT_EQ(curve->LayerName(), L"Layer1") << "Cancel writes nothing";
  OkOnCurvePage({Choose(1239, longName)});
  EXPECT_EQ(curve->LayerName(), longName) << "a name of 300 characters passes whole";
  EXPECT_EQ(UndoNames().front(), L"Curve Properties");
  ASSERT_TRUE(Undo());
  // Only the elements are compared, because the layer with the long name was added after the dump
  // was taken.
  EXPECT_EQ(Dump()["elements"], before["elements"]);
}

TEST_F(shapeinfo_CurvePage, WithoutLayersTheEmptyComboStays) {
  auto* curve = AddSevenPoleCurve({{{10, 30}, {12, 35}, {15, 40}, {20, 40}, {25, 40}, {28, 35}, {30, 30}}});
  Doc()->RestoreLayers({}, L"");
  Select(curve);
  const auto before = Dump();
  OkOnCurvePage({});
  auto shown = Shown(kCurvePage);
  // The count is checked first because indexing a missing id would create a blank entry, which
  // could pass for an empty combo box.
  ASSERT_EQ(shown.count(1239), 1u) << "the combo is kept";
  EXPECT_EQ(shown[1239].entries, 0);
  EXPECT_EQ(shown[1285].entries, 3) << "the page still shows the curve";
  EXPECT_EQ(Dump()["elements"], before["elements"]);
}

}  // namespace
}  // namespace shapeinfo_testing
