/*
 * Places dimensions on elements of the sheet and checks the value, kind, picture and interfaces
 * they answer. A test puts elements on the sheet, lets a place call create the dimension, and then
 * reads it through its interfaces and through the document's dump. A new dimension is driven, so
 * it follows what it measures; once SetDriving makes it driving, the solver holds the geometry to
 * its value. The fixtures build on each other: the first places single elements, the second adds
 * lines between given points, the third reads the descriptive interfaces. Elements are handled as
 * plain pointers that stay valid because the sheet holds them.
 */
#include <algorithm>
#include <cmath>

#include "com/unknown_enum.h"
#include "drawcore/dimension_interfaces.h"
#include "drawcore/eng.h"
#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

class PicturexDimension : public PicturexFixture {
 protected:
  // An element of kind added to the sheet (no reference for the caller), history cleared.
  IUnknown* Placed(const std::string& name) {
    for (const Kind& kind : Kinds()) {
      if (kind.name != name) continue;
      // The 0 adds the element to the sheet, whose reference keeps it alive after Release.
      // Clearing the history then makes the test's own changes the only ones that undo can reach.
      IUnknown* element = Make(kind, 0);
      element->Release();
      document->Undo().Clear();
      return element;
    }
    return nullptr;
  }
  static double ValueOf(IUnknown* dimension) {
    // If the call fails, the value stays NaN, which equals nothing and lies within no tolerance,
    // so the caller's check fails instead of passing on a leftover number.
    double value = NAN;
    Through<IVexDimension>(dimension, IID_IVexDimension, [&](IVexDimension* d) { return d->GetValue(&value); });
    return value;
  }
};

TEST_F(PicturexDimension, EachPlacementMeasuresItsElementWithItsKindAndDrivesWhenAsked) {
  using Place = HRESULT (*)(IUnknown*, IUnknown*, IUnknown**);
  // The place calls differ in their parameters. Lambdas without captures turn them into one plain
  // function pointer type, so they can share a table.
  struct Case {
    const char* kind;
    const char* type;
    Place place;
    double value;
    LONG dimensionKind;
  };
  // The values follow from the fixture's records: the line from (1, 2) to (4, 6) has length 5 and
  // angle atan2(4, 3), and the arc of radius 3 sweeps a quarter turn, so its length is 3 * pi / 2
  // and its diameter 6. For the ellipse, the argument 1 or 2 selects the major or the minor axis.
  const Case cases[] = {
      {"line", "lineLength",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceLineLengthDimension(c, e, 0, 0, 0, 0, 1, d, 0); }, 5.0, 1},
      {"line", "lineAngle",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceLineAngleDimension(c, e, 0, 0, 0, 0, d, 0); },
       std::atan2(4.0, 3.0), 3},
      {"arc", "radius",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceRadiusDimension(c, e, 0, 0, 0, 0, d); }, 3.0, 2},
      {"circle", "radius",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceRadiusDimension(c, e, 0, 0, 0, 0, d); }, 2.0, 2},
      {"circle", "radius",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceCircleDimension(c, e, 0, 0, 0, 0, d); }, 2.0, 2},
      {"arc", "arcDiameter",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceArcDiameterDimension(c, e, 0, 0, 0, 0, d); }, 6.0, 4},
      {"arc", "arcLength",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceArcLengthDimension(c, e, 0, 0, 0, 0, d); },
       3.0 * kPi / 2, 6},
      {"arc", "sweep",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceSweepDimension(c, e, 0, 0, 0, 0, d, 0); }, kPi / 2, 7},
      {"circle", "diameter",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceCircleDiameterDimension(c, e, 0, 0, 0, 0, d); },
       4.0, 5},
      {"ellipse", "majorAxis",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceEllipseAxisDimension(c, e, 1, 1, 0, 0, d); }, 8.0, 2},
      {"ellipse", "minorAxis",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceEllipseAxisDimension(c, e, 2, 1, 0, 0, d); }, 3.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.type);
    // Each case gets a fresh document, so the element is entry 0 of the dump and its dimension
    // entry 1. TearDown at the end of the loop pairs with this call.
    SetUp();
    IUnknown* element = Placed(c.kind);
    IUnknown* dimension = nullptr;
    ASSERT_EQ(c.place(Root(), element, &dimension), S_OK);
    EXPECT_NEAR(ValueOf(dimension), c.value, 1e-12);
    EXPECT_EQ(Elements()[1]["geometry"]["driving"], false) << "placed driven";
    LONG kind = 0;
    Through<IVexDimension>(dimension, IID_IVexDimension, [&](IVexDimension* d) { return d->GetDimensionType(&kind); });
    EXPECT_EQ(kind, c.dimensionKind);
    const bool alongTheArc = std::string(c.type) == "arcLength";  // the solver has no such measure
    // For an arc length the request is answered with S_FALSE, which is no failure code, and the
    // dimension stays driven. A caller that only tests for failure would miss that.
    ASSERT_EQ(Through<IVexDimension>(dimension, IID_IVexDimension,
                                     [](IVexDimension* d) { return d->SetDriving(VARIANT_TRUE); }),
              alongTheArc ? S_FALSE : S_OK);
    nlohmann::json elements = Elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1]["kind"], "dimension");
    EXPECT_EQ(elements[1]["geometry"]["type"], c.type);
    EXPECT_EQ(elements[1]["geometry"]["kind"], c.dimensionKind);
    EXPECT_NEAR(elements[1]["geometry"]["value"].get<double>(), c.value, 1e-12);
    EXPECT_EQ(elements[1]["geometry"]["driving"], !alongTheArc);
    EXPECT_EQ(elements[1]["geometry"]["element"], elements[0]["id"]);
    dimension->Release();
    TearDown();
  }
}

TEST_F(PicturexDimension, ADrivingDimensionKeepsItsValueADrivenOneFollows) {
  IUnknown* line = Placed("line");
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(nullptr, line, 0, 0, 0, 0, 1, &dimension, 0), S_OK);
  ASSERT_EQ(Through<IVexDimension>(dimension, IID_IVexDimension,
                                   [](IVexDimension* d) { return d->SetDriving(VARIANT_TRUE); }),
            S_OK);
  // The length set on the line does not reach the dimension while it is driving. It keeps 5, the
  // value it measured when it was switched over.
  Through<IVexLineGeometry>(line, IID_IVexLineGeometry, [](IVexLineGeometry* l) { return l->SetLength(7.0); });
  EXPECT_EQ(ValueOf(dimension), 5.0);  // the solver makes the line keep it
  IVexDimension* d = nullptr;
  dimension->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(&d));
  VARIANT_BOOL driving = VARIANT_FALSE;
  ASSERT_EQ(d->GetDriving(&driving), S_OK);
  EXPECT_EQ(driving, VARIANT_TRUE);
  // Driven again, it reports the line's present length, the 7 set above, without any further
  // change to the line.
  ASSERT_EQ(d->SetDriving(VARIANT_FALSE), S_OK);
  ASSERT_EQ(d->GetDriving(&driving), S_OK);
  EXPECT_EQ(driving, VARIANT_FALSE);
  EXPECT_NEAR(ValueOf(dimension), 7.0, 1e-12);
  // Switching back takes the measured 7 as the value to hold, not the earlier 5, so the length of
  // 2 set next leaves it at 7.
  ASSERT_EQ(d->SetDriving(VARIANT_TRUE), S_OK);  // driving again from what it measures
  Through<IVexLineGeometry>(line, IID_IVexLineGeometry, [](IVexLineGeometry* l) { return l->SetLength(2.0); });
  EXPECT_NEAR(ValueOf(dimension), 7.0, 1e-12);
  // A negative length is refused, and the accepted 9.5 afterwards is answered exactly, since it is
  // stored and not measured.
  EXPECT_EQ(d->SetValue(-1.0), E_INVALIDARG);
  EXPECT_EQ(d->SetValue(9.5), S_OK);
  EXPECT_EQ(ValueOf(dimension), 9.5);
  LONG type = 0;
  d->GetDimensionType(&type);
  EXPECT_EQ(type, 1);
  d->Release();
  dimension->Release();
}

TEST_F(PicturexDimension, ARectangleSideIsMeasuredThroughItsName) {
  IUnknown* rectangle = Placed("rectangle");
  tagVexSTRING name{};
  EngStringInitA(&name, "l3");
  IUnknown* side = nullptr;
  // The side comes with a reference for the caller. It can be released right after the placement,
  // because the dimension names the rectangle's id and the member "l3", as the dump shows.
  Through<IVexNamedMembers>(rectangle, IID_IVexNamedMembers,
                            [&](IVexNamedMembers* n) { return n->GetNamedMember(&name, &side); });
  EngStringFree(&name);
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(Root(), side, 0, 0, 0, 0, 1, &dimension, 0), S_OK);
  side->Release();
  // The rectangle's height is negative, but a length is measured without its sign.
  EXPECT_NEAR(ValueOf(dimension), 2.0, 1e-12);  // "l3" runs along the height of -2
  ASSERT_EQ(Through<IVexDimension>(dimension, IID_IVexDimension, [](IVexDimension* d) { return d->SetMeasureSide(1); }),
            S_OK);
  nlohmann::json entry = Elements()[1]["geometry"];
  EXPECT_EQ(entry["element"], Elements()[0]["id"]);
  EXPECT_EQ(entry["member"], "l3");
  dimension->Release();
}

TEST_F(PicturexDimension, NothingToMeasureIsRefusedAndPlacementIsUndoable) {
  IUnknown* circle = Placed("circle");
  IUnknown* dimension = reinterpret_cast<IUnknown*>(1);
  // A circle has neither a length nor a sweep, so both placements fail with E_INVALIDARG and clear
  // the result. A missing element is E_POINTER instead.
  EXPECT_EQ(PixPlaceLineLengthDimension(Root(), circle, 0, 0, 0, 0, 1, &dimension, 0), E_INVALIDARG);
  EXPECT_EQ(dimension, nullptr);
  EXPECT_EQ(PixPlaceSweepDimension(Root(), circle, 0, 0, 0, 0, &dimension, 0), E_INVALIDARG);
  EXPECT_EQ(PixPlaceRadiusDimension(Root(), nullptr, 0, 0, 0, 0, &dimension), E_POINTER);
  EXPECT_EQ(Elements().size(), 1u);

  // The group joins the placement and the later change of the text position into one step, so a
  // single undo removes the dimension and a single redo brings it back.
  ASSERT_EQ(document->BeginUndoGroup(12493, nullptr, 0), S_OK);
  ASSERT_EQ(PixPlaceCircleDimension(Root(), circle, 0, 0, 0, 0, &dimension), S_OK);
  Through<IVexDimension>(dimension, IID_IVexDimension, [](IVexDimension* d) { return d->SetTextPosition(0.75); });
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  EXPECT_EQ(Elements().size(), 2u);
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  EXPECT_EQ(Elements().size(), 1u);
  ASSERT_EQ(document->RedoSteps(1), S_OK);
  EXPECT_EQ(Elements()[1]["geometry"]["type"], "radius");
  dimension->Release();
}

TEST_F(PicturexDimension, TheDimensionIsDrawnBesideWhatItMeasures) {
  IUnknown* line = Placed("line");
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(Root(), line, 0, 0, 0, 0, 1, &dimension, 0), S_OK);
  // The scale is 0.0035 / 0.1333 = 0.02625, which makes the text 0.1333 high in sheet units. The
  // line's direction is (0.6, 0.8), so its left normal is (-0.8, 0.6), and 0.4 along that is
  // (-0.32, 0.24). This takes (1, 2) to (0.68, 2.24) and (4, 6) to (3.68, 6.24).
  ASSERT_EQ(document->RootSheet()->SetScale(0.0035 / (0.4 / 3)), S_OK);
  std::string svg = document->SvgDrawing();
  // The dimension line three text heights (0.4: the sheet's scale makes its 3.5 mm text 0.133) to
  // the left of (1, 2) → (4, 6), extension lines up to it, filled arrows, and the value to
  // the record's two decimals.
  EXPECT_NE(svg.find("<path d=\"M 0.6799999999999999 2.24 L 3.6799999999999997 6.24\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("class=\"extension\""), std::string::npos) << svg;
  // The closed path with a fill is what tells an arrow from the open strokes of the dimension and
  // extension lines.
  EXPECT_NE(svg.find("Z\" fill=\"currentColor\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(">5.00</text>"), std::string::npos) << svg;
  dimension->Release();
}

}  // namespace
}  // namespace picturex::testing

namespace picturex::testing {
namespace {

// Dimensions between elements taken at points.
class PicturexPairDimension : public PicturexDimension {
 protected:
  // Adds a line to the sheet and returns it without a reference for the caller. The two points
  // must differ, because the direction is divided by their distance. From (0, 0) to (3, 4), for
  // example, the record holds the direction (0.6, 0.8) and the range 0 to 5.
  IUnknown* Line(double x0, double y0, double x1, double y1) {
    double length = std::hypot(x1 - x0, y1 - y0);
    G2dLine record{{x0, y0}, {(x1 - x0) / length, (y1 - y0) / length}, 0.0, length};
    IUnknown* line = nullptr;
    EXPECT_EQ(PixCreateLine(Root(), &record, 0, &line, 0), S_OK);
    line->Release();
    return line;
  }
  static tagGPosition At(double x, double y) { return {x, y, 0.0}; }
  static LONG KindOf(IUnknown* dimension) {
    LONG kind = 0;
    Through<IVexDimension>(dimension, IID_IVexDimension, [&](IVexDimension* d) { return d->GetDimensionType(&kind); });
    return kind;
  }
};

TEST_F(PicturexPairDimension, DistancesAnglesDiametersAndCoordinatesMeasureWhatTheyName) {
  // The lines a and b are parallel and 4 apart, c rises at 45 degrees from a's start, and d is a
  // vertical line that only serves as an axis.
  IUnknown* a = Line(0, 0, 3, 0);
  IUnknown* b = Line(0, 4, 3, 4);
  IUnknown* c = Line(0, 0, 3, 3);
  IUnknown* d = Line(5, -1, 5, 1);
  // All points but one lie on their line. The point behind is on a's extension, beyond the corner
  // shared with c, and selects the other angle there.
  const tagGPosition aStart = At(0, 0), aEnd = At(3, 0), aInside = At(1, 0), bStart = At(0, 4), bEnd = At(3, 4),
                     bInside = At(1, 4), cInside = At(2, 2), cEnd = At(3, 3), behind = At(-1, 0);
  using Make = std::function<HRESULT(IUnknown**)>;
  struct Case {
    const char* what;
    Make make;
    double value;
    LONG kind;
  };
  IUnknown* root = Root();
  // After each point, 1 takes the key point there and 0 the whole line. From (0, 0) to (3, 4) the
  // distance is 5 along the points, 3 horizontally and 4 along the vertical axis line. The
  // symmetric diameter doubles the distance of 4 from the centre line to 8. On the far side of the
  // corner the angle is pi - pi / 4.
  const Case cases[] = {
      {"two key points along them", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 1, nullptr, m); }, 5, 1},
      {"two key points, implicit: horizontal", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 2, nullptr, m); }, 3, 1},
      {"two key points along an axis line", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 3, d, m); }, 4, 1},
      {"a key point and a whole line", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aInside, 0, b, &bStart, 1, 0, 0, 0, 0, 1, nullptr, m); }, 4, 1},
      {"two parallel lines", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aInside, 0, b, &bInside, 0, 0, 0, 0, 0, 1, nullptr, m); }, 4, 1},
      {"angle between lines", [&](IUnknown** m) { return PixPlaceAngleDimension(root, a, &aInside, 0, c, &cInside, 0, 0, 0, 0, 0, 1, m, 0); }, kPi / 4, 3},
      {"angle on the other side", [&](IUnknown** m) { return PixPlaceAngleDimension(root, a, &behind, 0, c, &cInside, 0, 0, 0, 0, 0, 1, m, 0); }, 3 * kPi / 4, 3},
      {"angle at a vertex", [&](IUnknown** m) { return PixPlaceAngularDimension(root, a, &aStart, 1, a, &aEnd, 1, c, &cEnd, 1, 0, 0, 0, 0, m, 0); }, kPi / 4, 3},
      {"symmetric diameter about a centre line", [&](IUnknown** m) { return PixPlaceSymmetricDiameterDimension(root, a, &aInside, 0, b, &bEnd, 1, 0, 0, 0, 0, 1, nullptr, m); }, 8, 9},
      {"coordinate origin", [&](IUnknown** m) { return PixPlaceCoordinateOriginDimension(root, a, 0, 0, 1, &aStart, 0, 0, 1, nullptr, m); }, 0, 8},
      {"coordinate from a point", [&](IUnknown** m) { return PixPlaceCoordinateDimension(root, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, m); }, 5, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IUnknown* dimension = nullptr;
    ASSERT_EQ(c.make(&dimension), S_OK);
    EXPECT_NEAR(ValueOf(dimension), c.value, 1e-9);
    EXPECT_EQ(KindOf(dimension), c.kind);
    dimension->Release();
  }

  // A chain goes on from an origin dimension; an anchored distance measures its points.
  IUnknown* origin = nullptr;
  // The origin lies at b's start (0, 4). The chained dimension is given the origin dimension
  // instead of an element, with no point, and measures from there to a's end (3, 0), which is
  // hypot(3, 4) = 5.
  ASSERT_EQ(PixPlaceCoordinateOriginDimension(root, b, 0, 0, 1, &bStart, 0, 0, 1, nullptr, &origin), S_OK);
  IUnknown* chained = nullptr;
  ASSERT_EQ(PixPlaceCoordinateDimension(root, origin, nullptr, 0, a, &aEnd, 1, 0, 0, 0, 0, &chained), S_OK);
  EXPECT_NEAR(ValueOf(chained), 5.0, 1e-9);
  // The first anchor names two elements, a and c, which meet at (0, 0). The second names one
  // element with its key point (3, 4), so the distance is 5 again.
  DimensionAnchor first{a, c, aStart, aStart, 1, 0}, second{b, nullptr, bEnd, bEnd, 1, 0};
  IUnknown* anchored = nullptr;
  ASSERT_EQ(PixPlaceAnchoredDistanceDimension(root, &first, &second, 0, 0, 0, 0, 1, nullptr, &anchored, 0), S_OK);
  EXPECT_NEAR(ValueOf(anchored), 5.0, 1e-9);
  for (IUnknown* made : {origin, chained, anchored}) made->Release();
}

// An anchor on two elements is where they meet, wherever on them that is, and it stays
// where they meet when one of them moves; elements that never meet give no distance.
TEST_F(PicturexPairDimension, AnAnchorOnTwoElementsMeasuresFromWhereTheyMeet) {
  IUnknown* e = Line(0, -1, 6, 5);  // y = x - 1
  IUnknown* f = Line(0, 3, 6, -3);  // y = 3 - x: meets e at (2, 1), no key point of either
  IUnknown* g = Line(3, 4, 3, 8);
  IUnknown* parallel = Line(0, 0, 6, 6);
  // The point given is near the crossing (2, 1) but not on it. Measuring from the point itself
  // would miss the expected value by far more than 1e-9.
  const tagGPosition nearCrossing = At(2.05, 1.02), gStart = At(3, 4);
  DimensionAnchor crossing{e, f, nearCrossing, nearCrossing, 1, 0}, end{g, nullptr, gStart, gStart, 1, 0};
  IUnknown* anchored = nullptr;
  ASSERT_EQ(PixPlaceAnchoredDistanceDimension(Root(), &crossing, &end, 0, 0, 0, 0, 1, nullptr, &anchored, 0), S_OK);
  EXPECT_NEAR(ValueOf(anchored), std::hypot(1.0, 3.0), 1e-9);
  // Moving f's start keeps its end at (6, -3), so the slope becomes (-3 - 5) / 6 = -4/3. Setting x
  // - 1 = 5 - 4x/3 gives x = 18/7, and y is 1 less, 11/7.
  ASSERT_EQ(Through<IVexLineGeometry>(f, IID_IVexLineGeometry, [](IVexLineGeometry* l) { return l->SetStartPoint(0, 5); }),
            S_OK);  // now y = 5 - 4x/3: meets e at (18/7, 11/7)
  EXPECT_NEAR(ValueOf(anchored), std::hypot(3.0 - 18.0 / 7, 4.0 - 11.0 / 7), 1e-9);
  anchored->Release();

  const size_t before = Elements().size();
  // The line y = x never meets e, y = x - 1, so the anchor has no place although a nearby point
  // was given. The call fails, clears the result and leaves the number of elements as it was.
  DimensionAnchor apart{e, parallel, nearCrossing, nearCrossing, 1, 0};
  IUnknown* refused = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(PixPlaceAnchoredDistanceDimension(Root(), &apart, &end, 0, 0, 0, 0, 1, nullptr, &refused, 0), E_FAIL);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(Elements().size(), before);
}

TEST_F(PicturexPairDimension, PairsWithoutAValueAreRefusedWithEFailAndAddNothing) {
  IUnknown* a = Line(0, 0, 3, 0);
  IUnknown* b = Line(0, 4, 3, 4);
  IUnknown* c = Line(0, 0, 3, 3);
  IUnknown* circle = Placed("circle");
  const tagGPosition onA = At(1, 0), onB = At(1, 4), onC = At(2, 2), centre = At(-1, 4);
  const size_t before = Elements().size();
  // The result starts non-null, so the null after the first refusal shows that the call cleared
  // it.
  IUnknown* dimension = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(PixPlaceDistanceDimension(Root(), a, &onA, 0, c, &onC, 0, 0, 0, 0, 0, 1, nullptr, &dimension), E_FAIL)
      << "crossing lines have no distance";
  EXPECT_EQ(dimension, nullptr);
  EXPECT_EQ(PixPlaceAngleDimension(Root(), a, &onA, 0, b, &onB, 0, 0, 0, 0, 0, 1, &dimension, 0), E_FAIL)
      << "parallel lines have no angle";
  EXPECT_EQ(PixPlaceAngleDimension(Root(), a, &onA, 0, circle, &centre, 0, 0, 0, 0, 0, 1, &dimension, 0), E_FAIL)
      << "a circle has no direction";
  // The first two points are the same (1, 0), so the side from one to the other has no direction
  // to take an angle from.
  EXPECT_EQ(PixPlaceAngularDimension(Root(), a, &onA, 0, a, &onA, 0, c, &onC, 0, 0, 0, 0, 0, &dimension, 0), E_FAIL)
      << "a side of no length";
  // A missing point is reported as E_POINTER, before or apart from the question whether the pair
  // has a value, which gives E_FAIL.
  EXPECT_EQ(PixPlaceDistanceDimension(Root(), a, nullptr, 0, b, &onB, 0, 0, 0, 0, 0, 1, nullptr, &dimension), E_POINTER);
  EXPECT_EQ(Elements().size(), before);
}

TEST_F(PicturexPairDimension, ADrivingDistanceIsHeldByTheSolverAndAnAngleBetweenLinesStaysDriven) {
  IUnknown* a = Line(0, 0, 3, 0);
  IUnknown* b = Line(0, 4, 3, 4);
  IUnknown* c = Line(0, 0, 3, 3);
  const tagGPosition aStart = At(0, 0), bEnd = At(3, 4), onA = At(1, 0), onC = At(2, 2);
  IUnknown* distance = nullptr;
  ASSERT_EQ(PixPlaceDistanceDimension(Root(), a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 1, nullptr, &distance), S_OK);
  ASSERT_EQ(Through<IVexDimension>(distance, IID_IVexDimension, [](IVexDimension* d) { return d->SetDriving(VARIANT_TRUE); }),
            S_OK);
  ASSERT_EQ(Through<IVexDimension>(distance, IID_IVexDimension, [](IVexDimension* d) { return d->SetValue(10.0); }), S_OK);
  // The new value of 10 replaces the measured 5, and the lines are read only after the recompute,
  // in which the solver moves them to match.
  ASSERT_EQ(EngRecompute(), S_OK);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The distance is taken between a's start and b's end because those are the two key points the
  // dimension was placed on.
  Through<IVexLineGeometry>(a, IID_IVexLineGeometry, [&](IVexLineGeometry* l) { return l->GetStartPoint(&x0, &y0); });
  Through<IVexLineGeometry>(b, IID_IVexLineGeometry, [&](IVexLineGeometry* l) { return l->GetEndPoint(&x1, &y1); });
  EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0), 10.0, 1e-6) << "the solver imposes the value";

  IUnknown* angle = nullptr;
  ASSERT_EQ(PixPlaceAngleDimension(Root(), a, &onA, 0, c, &onC, 0, 0, 0, 0, 0, 1, &angle, 0), S_OK);
  // The flag starts as true, so reading false proves that the dimension answered and that the
  // S_FALSE above left it driven.
  VARIANT_BOOL driving = VARIANT_TRUE;
  Through<IVexDimension>(angle, IID_IVexDimension, [&](IVexDimension* d) {
    EXPECT_EQ(d->SetDriving(VARIANT_TRUE), S_FALSE);
    return d->GetDriving(&driving);
  });
  EXPECT_EQ(driving, VARIANT_FALSE);
  distance->Release();
  angle->Release();
}

}  // namespace
}  // namespace picturex::testing

namespace picturex::testing {
namespace {

class PicturexDimensionFaces : public PicturexPairDimension {
 protected:
  // Reads the description of a dimension and returns its type, from byte 0, and its axis flags,
  // from bytes 4 to 7. The buffer starts as 0xCD bytes, so the zero found at byte 63 must have
  // been written by Describe.
  static std::pair<BYTE, DWORD> Described(IUnknown* dimension) {
    BYTE record[IVexDimensionDescriptor::kRecordSize];
    std::fill(std::begin(record), std::end(record), BYTE{0xCD});
    EXPECT_EQ(Through<IVexDimensionDescriptor>(dimension, IID_IVexDimensionDescriptor,
                                               [&](IVexDimensionDescriptor* d) { return d->Describe(record); }),
              S_OK);
    DWORD flags = 0;
    // The flags are copied out byte by byte, because a byte array gives no promise of the
    // alignment a DWORD needs.
    std::memcpy(&flags, record + 4, sizeof flags);
    EXPECT_EQ(record[63], 0) << "the rest of the record is zero";
    return {record[0], flags};
  }
};

TEST_F(PicturexDimensionFaces, TheDescriptionGivesTheTypeAndTheAxisFlags) {
  IUnknown* a = Line(0, 0, 3, 0);
  IUnknown* b = Line(0, 4, 3, 4);
  IUnknown* axis = Line(5, -1, 5, 1);
  const tagGPosition aStart = At(0, 0), bEnd = At(3, 4), aInside = At(1, 0);
  IUnknown* root = Root();
  struct Case {
    const char* what;
    std::function<HRESULT(IUnknown**)> make;
    BYTE type;
    DWORD flags;
  };
  // The flags tell where the axis comes from: 0 for none, 1 for an implicit one, 2 for an axis
  // element. The type numbers are not those of GetDimensionType, which gives 8 for a coordinate
  // origin and 9 for a symmetric diameter where the description has 4 and 5.
  const Case cases[] = {
      {"along the points", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 1, nullptr, m); }, 1, 0},
      {"implicit axis", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 2, nullptr, m); }, 1, 1},
      {"explicit axis", [&](IUnknown** m) { return PixPlaceDistanceDimension(root, a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 3, axis, m); }, 1, 2},
      {"a line's length", [&](IUnknown** m) { return PixPlaceLineLengthDimension(root, a, 0, 0, 0, 0, 1, m, 0); }, 1, 0},
      {"an angle", [&](IUnknown** m) { return PixPlaceLineAngleDimension(root, a, 0, 0, 0, 0, m, 0); }, 3, 0},
      {"a coordinate origin", [&](IUnknown** m) { return PixPlaceCoordinateOriginDimension(root, a, 0, 0, 1, &aStart, 0, 0, 1, nullptr, m); }, 4, 0},
      {"a symmetric diameter", [&](IUnknown** m) { return PixPlaceSymmetricDiameterDimension(root, a, &aInside, 0, b, &bEnd, 1, 0, 0, 0, 0, 1, nullptr, m); }, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IUnknown* dimension = nullptr;
    ASSERT_EQ(c.make(&dimension), S_OK);
    EXPECT_EQ(Described(dimension), std::make_pair(c.type, c.flags));
    dimension->Release();
  }
}

TEST_F(PicturexDimensionFaces, TheReferencesListWhatItMeasuresOnceItsAxisAndItsOverride) {
  IUnknown* a = Line(0, 0, 3, 0);
  IUnknown* b = Line(0, 4, 3, 4);
  IUnknown* axis = Line(5, -1, 5, 1);
  const tagGPosition aStart = At(0, 0), aEnd = At(3, 0), bEnd = At(3, 4);
  IUnknown* between = nullptr;
  ASSERT_EQ(PixPlaceDistanceDimension(Root(), a, &aStart, 1, b, &bEnd, 1, 0, 0, 0, 0, 3, axis, &between), S_OK);
  IUnknown* onOne = nullptr;
  ASSERT_EQ(PixPlaceDistanceDimension(Root(), a, &aStart, 1, a, &aEnd, 1, 0, 0, 0, 0, 1, nullptr, &onOne), S_OK);
  // Collects the references as plain pointers and gives back those the enumeration handed out. The
  // result is meant for comparing only, and the elements stay alive because they are on the sheet.
  auto references = [](IUnknown* dimension) {
    IEnumUnknown* items = nullptr;
    Through<IVexDimensionReferences>(dimension, IID_IVexDimensionReferences,
                                     [&](IVexDimensionReferences* r) { return r->EnumReferences(&items); });
    std::vector<IUnknown*> found = com::Drain(items);
    if (items) items->Release();
    std::vector<IUnknown*> plain(found.begin(), found.end());
    com::ReleaseAll(found);
    return plain;
  };
  // The axis is left out of the list, since it is not measured, and is asked for through
  // GetAxisElement instead.
  EXPECT_EQ(references(between), (std::vector<IUnknown*>{a, b}));
  EXPECT_EQ(references(onOne), (std::vector<IUnknown*>{a})) << "an element measured twice is listed once";

  IVexDimensionReferences* r = nullptr;
  ASSERT_EQ(between->QueryInterface(IID_IVexDimensionReferences, reinterpret_cast<void**>(&r)), S_OK);
  IUnknown* found = nullptr;
  ASSERT_EQ(r->GetAxisElement(&found), S_OK);
  EXPECT_EQ(found, axis);
  found->Release();
  double value = -1.0;
  // Without an override the call still succeeds and gives 0, so 0 stands for none.
  ASSERT_EQ(r->GetOverrideValue(&value), S_OK);
  EXPECT_EQ(value, 0.0);
  IVexDimension* d = nullptr;
  between->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(&d));
  ASSERT_EQ(d->SetOverrideValue(7.5), S_OK);
  ASSERT_EQ(r->GetOverrideValue(&value), S_OK);
  EXPECT_EQ(value, 7.5);
  // The override sits beside the measured value and does not replace it: the distance along the
  // vertical axis is still 4.
  EXPECT_NEAR(ValueOf(between), 4.0, 1e-9) << "the measured value stays what slot 4 gives";
  ASSERT_EQ(d->SetOverrideText(nullptr), S_OK);
  ASSERT_EQ(r->GetOverrideValue(&value), S_OK);
  EXPECT_EQ(value, 0.0) << "clearing the override text clears the override value";
  d->Release();
  r->Release();
  IVexDimensionReferences* none = nullptr;
  ASSERT_EQ(onOne->QueryInterface(IID_IVexDimensionReferences, reinterpret_cast<void**>(&none)), S_OK);
  // The result starts as a real element, so the null shows that the call clears it when there is
  // no axis. The answer is S_FALSE, not an error.
  found = a;
  EXPECT_EQ(none->GetAxisElement(&found), S_FALSE);
  EXPECT_EQ(found, nullptr);
  none->Release();
  between->Release();
  onOne->Release();
}

TEST_F(PicturexDimensionFaces, SlotTenIsTrueOnlyOnceWhatItMeasuredIsGone) {
  IUnknown* a = Line(0, 0, 3, 0);
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(Root(), a, 0, 0, 0, 0, 1, &dimension, 0), S_OK);
  auto direct = [&] {
    // The start value 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a call that wrote nothing
    // would fail both checks.
    short flag = 7;
    Through<IVexDimension>(dimension, IID_IVexDimension, [&](IVexDimension* d) { return d->GetDirectWrite(&flag); });
    return flag;
  };
  EXPECT_EQ(direct(), VARIANT_FALSE);
  // The dimension outlives the element it measured. Its references can still be enumerated with
  // S_OK, only the list is empty.
  ASSERT_EQ(EngDeleteObject(a), S_OK);
  EXPECT_EQ(direct(), VARIANT_TRUE);
  IEnumUnknown* items = nullptr;
  ASSERT_EQ(Through<IVexDimensionReferences>(dimension, IID_IVexDimensionReferences,
                                             [&](IVexDimensionReferences* r) { return r->EnumReferences(&items); }),
            S_OK);
  std::vector<IUnknown*> left = com::Drain(items);
  items->Release();
  EXPECT_TRUE(left.empty()) << "a deleted element is measured no more";
  com::ReleaseAll(left);
  dimension->Release();
}

TEST_F(PicturexDimensionFaces, TheDistanceIsToTheDimensionLineAndItsExtensionLines) {
  IUnknown* a = Line(0, 0, 10, 0);
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(Root(), a, 0, 0, 0, 0, 1, &dimension, 0), S_OK);
  // The dimension line then runs from (0, 4) to (10, 4), with extension lines rising to it from
  // the measured line at x = 0 and x = 10.
  ASSERT_EQ(Through<IVexDimension>(dimension, IID_IVexDimension,
                                   [](IVexDimension* d) { return d->PlaceAt(nullptr, 5.0, 4.0, 0, 0, 0); }),
            S_OK);
  struct Case {
    tagGPosition2d point;
    double distance;
  };
  // The point (-1, 2) is 1 from the left extension line and (13, 4) is 3 beyond the end of the
  // dimension line. The point (5, 1) is 3 below the dimension line; the measured line is only 1
  // away from it but does not count.
  for (const Case& c : {Case{{5, 4}, 0.0}, Case{{5, 6}, 2.0}, Case{{-1, 2}, 1.0}, Case{{13, 4}, 3.0}, Case{{5, 1}, 3.0}}) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    double distance = -1.0;
    ASSERT_EQ(PixDimensionDistance(nullptr, dimension, &c.point, &distance), S_OK);
    EXPECT_NEAR(distance, c.distance, 1e-9);
  }
  double distance = 0.0;
  const tagGPosition2d origin{0, 0};
  // The line is a valid element but no dimension, so it is E_INVALIDARG, while a missing one is
  // E_POINTER.
  EXPECT_EQ(PixDimensionDistance(nullptr, a, &origin, &distance), E_INVALIDARG);
  EXPECT_EQ(PixDimensionDistance(nullptr, nullptr, &origin, &distance), E_POINTER);
  // Makes the next call of that name fail with the given code, to show that the caller receives
  // the engine's error unchanged.
  drawcore::FailEngineCall("PixDimensionDistance", E_OUTOFMEMORY, 1);
  EXPECT_EQ(PixDimensionDistance(nullptr, dimension, &origin, &distance), E_OUTOFMEMORY);
  dimension->Release();
}

}  // namespace
}  // namespace picturex::testing
