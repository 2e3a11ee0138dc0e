/*
 * Checks that a drawing element can be read and changed as a flat list of numbers through
 * Parametric. The table from Cases() pairs a factory for an element with the values it must report
 * and a second valid set, and two tests walk it: one reads, the other writes. The writing test
 * first asks KeyPointWith where the key points would land, then sets the values in an undo group,
 * compares, undoes and compares again. A separate table checks the names and optional interfaces
 * of elements created by class id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"

namespace drawcore::testing {
namespace {

// One element kind with its expected numbers. The factory hands over a reference that the test
// must release. Both lists must have the same length, because SetParameters refuses a list of
// another size.
struct Case {
  const char* kind;
  std::function<Element*()> make;
  std::vector<double> parameters;  // as the element gives them
  std::vector<double> other;       // another valid geometry
};

// The factories run after this function has returned, so the B-spline's arrays are static: its
// record holds their addresses, and local arrays would be gone by then. The lambda can also name
// them without a capture because they are static.
std::vector<Case> Cases() {
  tagGPosition2d poles[] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  static double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  static tagGPosition2d cubic[4];
  std::copy(std::begin(poles), std::end(poles), cubic);
  return {
      {"line",
       [] {
         // A point, a unit direction and a range along it. The end is (1 + 0.6 * 5, 2 + 0.8 * 5) =
         // (4, 6), which gives the last two parameters.
         return Line::Create({{1, 2}, {0.6, 0.8}, 0, 5});
       },
       {1, 2, 4, 6},
       {0, 0, -3, 1}},
      {"point",
       [] {
         return Point::Create({7.5, -3.25});
       },
       {7.5, -3.25},
       {1, 1}},
      {"circle",
       [] {
         // The record holds a centre and two axis vectors, while the parameters hold only the
         // centre and the axis length, here 2.
         return Circle::Create({{-1, 4}, {0, 2}, {-2, 0}});
       },
       {-1, 4, 2},
       {5, 5, 0.5}},
      {"arc",
       [] {
         // The record counts its range in whole turns, the parameters in radians: 0.25 of a turn
         // is a sweep of kPi / 2. The second geometry sweeps by -kPi / 3, so clockwise arcs must
         // be accepted too.
         return Arc::Create({{{2, 1}, {3, 0}, {0, 3}}, 0.0, 0.25});
       },
       {2, 1, 3, 0, kPi / 2},
       {0, 0, 1, kPi, -kPi / 3}},
      {"ellipse",
       [] {
         // The last parameter is the ratio of the axis lengths, 1.5 / 4 = 0.375. It is positive
         // although the minor axis points down.
         return Ellipse::Create({{3, -2}, {4, 0}, {0, -1.5}});
       },
       {3, -2, 4, 0, 0.375},
       {0, 0, 1, 1, 0.5}},
      {"ellipticalArc",
       [] {
         // The major axis points up, so it is given as the vector (0, 3) and not as a length. The
         // start is 0.125 turn = kPi / 4, and the last value is the sweep, not the end: (0.625 -
         // 0.125) turns = kPi.
         return EllipticalArc::Create({{{0, 0}, {0, 3}, {-2, 0}}, 0.125, 0.625});
       },
       {0, 0, 0, 3, 2.0 / 3, kPi / 4, kPi},
       {1, 1, 2, 0, 0.5, -kPi / 2, -kPi / 4}},
      {"rectangle",
       [] {
         // The sides keep their sign: a height of -2 is a valid parameter and is not turned into
         // 2.
         return Rectangle::Create({{1, 1}, 4, -2, kPi / 6});
       },
       {1, 1, 4, -2, kPi / 6},
       {0, 0, 1, 3, 0}},
      {"bspline",
       [] {
         // Only the poles are parameters, as x and y pairs. The eight knots are not among them, so
         // a change of parameters cannot reach them.
         return BsplineCurve::Create({4, 4, 0, 4, cubic, knots, nullptr, 0, 0});
       },
       {0, 0, 1, 2, 3, 2, 4, 0},
       {0, 0, 1, 5, 3, 5, 4, 1}},
      {"lineString",
       [] {
         return LineString::Create({{0, 0}, {1, 2}, {3, 2}}, true);
       },
       {0, 0, 1, 2, 3, 2},
       {-1, 0, 1, 4, 5, 2}},
  };
}

class ElementsParametric : public CoreFixture {};

TEST_F(ElementsParametric, ParametersPlaceTheKeyPointsTheElementHas) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.kind);
    Element* element = c.make();
    ASSERT_NE(element, nullptr);
    Parametric* parametric = Parametric::Of(element->Identity());
    ASSERT_NE(parametric, nullptr);
    std::vector<double> values = parametric->Parameters();
    ASSERT_EQ(values.size(), c.parameters.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.parameters[i], 1e-12) << i;
    EXPECT_FALSE(parametric->ParameterName(0).empty());
    for (LONG i = 0; i < element->KeyPointCount(); ++i) {
      KeyPoint own, with;
      ASSERT_TRUE(element->KeyPointAt(i, own));
      // Given the element's current values, the prediction must agree with the element's own key
      // point in place and in type.
      ASSERT_TRUE(parametric->KeyPointWith(values, i, with));
      EXPECT_NEAR(with.x, own.x, 1e-12) << "key point " << i;
      EXPECT_NEAR(with.y, own.y, 1e-12) << "key point " << i;
      EXPECT_EQ(with.type, own.type);
    }
    KeyPoint none;
    // The count itself is the first index out of range. The next call passes one value, which is
    // too few for each kind in the table, since even a point has two.
    EXPECT_FALSE(parametric->KeyPointWith(values, element->KeyPointCount(), none));
    EXPECT_FALSE(parametric->KeyPointWith({1.0}, 0, none));
    // A count of zero shows that the test held the last reference, so neither Parametric::Of nor
    // the calls above left one behind.
    EXPECT_EQ(element->Release(), 0u);
  }
}

// What each kind kept as one record says of itself: its dump name, its class, the names of
// its key points and parameters, and whether it can be trimmed or extended.
TEST_F(ElementsParametric, EachRecordKindNamesItselfItsKeyPointsAndItsParameters) {
  struct Facts {
    const CLSID& clsid;
    const char* kind;
    std::vector<std::wstring> keyPoints;
    std::vector<std::string> parameters;
    bool trimmable, extendable;
  };
  // The closed curves, circle and ellipse, can be trimmed but not extended. Line and both arcs
  // allow both, point and rectangle neither.
  const Facts table[] = {
      {CLSID_Line2d, "line", {L"start", L"end"}, {"x0", "y0", "x1", "y1"}, true, true},
      {CLSID_Point2d, "point", {L"point"}, {"x", "y"}, false, false},
      {CLSID_Circle2d, "circle", {L"center", L"rim"}, {"cx", "cy", "r"}, true, false},
      {CLSID_Arc2d, "arc", {L"center", L"start", L"end", L"middle"}, {"cx", "cy", "r", "start", "sweep"}, true, true},
      {CLSID_Ellipse2d, "ellipse", {L"center", L"major", L"minor", L"major2", L"minor2", L"scale"},
       {"cx", "cy", "ax", "ay", "ratio"}, true, false},
      {CLSID_EllipticalArc2d, "ellipticalArc", {L"center", L"start", L"end", L"middle"},
       {"cx", "cy", "ax", "ay", "ratio", "start", "sweep"}, true, true},
      {CLSID_Rectangle2d, "rectangle", {L"corner0", L"corner1", L"corner2", L"corner3", L"l0", L"l1", L"l2", L"l3"},
       {"x", "y", "width", "height", "angle"}, false, false},
  };
  for (const Facts& facts : table) {
    SCOPED_TRACE(facts.kind);
    com::Ref<IUnknown> made;
    // Creation goes by class id instead of the Create functions, so this also checks that each id
    // leads to the right kind.
    ASSERT_EQ(CoCreateInstance(facts.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.put_void()), S_OK);
    Element* element = Element::From(made.get());
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->KindName(), facts.kind);
    EXPECT_EQ(element->ClassId(), facts.clsid);

    com::Ref<IVexKeypointEdit> keyPoints = COM_QUERY_AS(IVexKeypointEdit, made.get());
    ASSERT_TRUE(keyPoints);
    LONG count = 0;
    ASSERT_EQ(keyPoints->GetKeyPointCount(&count), S_OK);
    // This has to stop the test on a mismatch, because the loop below indexes the expected names
    // by this count.
    ASSERT_EQ(count, static_cast<LONG>(facts.keyPoints.size()));
    for (LONG i = 0; i < count; ++i) {
      com::Bstr name;
      ASSERT_EQ(keyPoints->GetKeyPointName(i, name.put()), S_OK);
      EXPECT_EQ(name.Text(), facts.keyPoints[static_cast<size_t>(i)]) << "key point " << i;
    }
    com::Bstr beyond;
    EXPECT_EQ(keyPoints->GetKeyPointName(count, beyond.put()), E_INVALIDARG);

    Parametric* parametric = Parametric::Of(made.get());
    ASSERT_NE(parametric, nullptr);
    for (size_t i = 0; i < facts.parameters.size(); ++i) EXPECT_EQ(parametric->ParameterName(i), facts.parameters[i]);
    // Past the end a parameter name is empty, whereas a key point name is refused with
    // E_INVALIDARG.
    EXPECT_EQ(parametric->ParameterName(facts.parameters.size()), "");

    EXPECT_EQ(bool(COM_QUERY_AS(IVexTrimmable, made.get())), facts.trimmable);
    EXPECT_EQ(bool(COM_QUERY_AS(IVexExtendable, made.get())), facts.extendable);
  }
}

TEST_F(ElementsParametric, SetParametersIsOneUndoableChangeThatKeyPointWithForesaw) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.kind);
    Element* element = c.make();
    ASSERT_EQ(document->AddMember(document->Root(), element), S_OK);
    Undo().Clear();
    Parametric* parametric = Parametric::Of(element->Identity());
    std::vector<KeyPoint> foreseen(element->KeyPointCount());
    // The prediction is taken before anything is set. Doing it later would compare the new
    // geometry with itself.
    for (LONG i = 0; i < element->KeyPointCount(); ++i) ASSERT_TRUE(parametric->KeyPointWith(c.other, i, foreseen[i]));
    nlohmann::json before = Drawing();

    ASSERT_EQ(Undo().BeginGroup(1, L"solve"), S_OK);
    ASSERT_EQ(parametric->SetParameters(c.other), S_OK);
    ASSERT_EQ(Undo().EndGroup(false), S_OK);
    std::vector<double> now = parametric->Parameters();
    for (size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i], c.other[i], 1e-12) << i;
    for (LONG i = 0; i < element->KeyPointCount(); ++i) {
      KeyPoint key;
      element->KeyPointAt(i, key);
      EXPECT_NEAR(key.x, foreseen[i].x, 1e-12) << "key point " << i;
      EXPECT_NEAR(key.y, foreseen[i].y, 1e-12) << "key point " << i;
    }
    // However many values the list has, they make one recorded change in the step.
    EXPECT_EQ(Undo().ChangesInStep(0), 1u);
    ASSERT_EQ(Undo().Undo(1), S_OK);
    EXPECT_EQ(Drawing(), before);

    // One value too many and a NaN are both refused as a whole, and the drawing must still equal
    // the dump taken before the change.
    std::vector<double> wrong = c.other;
    wrong.push_back(1.0);
    EXPECT_EQ(parametric->SetParameters(wrong), E_INVALIDARG);
    wrong = c.other;
    wrong[0] = NAN;
    EXPECT_EQ(parametric->SetParameters(wrong), E_INVALIDARG);
    EXPECT_EQ(Drawing(), before);
    element->Release();
    document->RemoveMember(element);
    Undo().Clear();
  }
  EXPECT_EQ(Parametric::Of(document->Identity()), nullptr);
  EXPECT_EQ(Parametric::Of(nullptr), nullptr);
}

TEST_F(ElementsParametric, ValuesThatMakeNoGeometryAreRefused) {
  Element* circle = Circle::Create({{0, 0}, {1, 0}, {0, 1}});
  // A radius of 0 is refused, and so is a rectangle of height 0 below, although negative sides are
  // accepted.
  EXPECT_EQ(Parametric::Of(circle->Identity())->SetParameters({0, 0, 0}), E_INVALIDARG);
  Element* rectangle = Rectangle::Create({{0, 0}, 1, 1, 0});
  EXPECT_EQ(Parametric::Of(rectangle->Identity())->SetParameters({0, 0, 1, 0, 0}), E_INVALIDARG);
  circle->Release();
  rectangle->Release();
}

}  // namespace
}  // namespace drawcore::testing
