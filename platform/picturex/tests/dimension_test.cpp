#include <cmath>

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
      IUnknown* element = Make(kind, 0);
      element->Release();
      document->Undo().Clear();
      return element;
    }
    return nullptr;
  }
  static double ValueOf(IUnknown* dimension) {
    double value = NAN;
    Through<IVexDimension>(dimension, IID_IVexDimension, [&](IVexDimension* d) { return d->GetValue(&value); });
    return value;
  }
};

TEST_F(PicturexDimension, EachPlacementMeasuresItsElementAndDrives) {
  using Place = HRESULT (*)(IUnknown*, IUnknown*, IUnknown**);
  struct Case {
    const char* kind;
    const char* type;
    Place place;
    double value;
  };
  const Case cases[] = {
      {"line", "lineLength",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceLineLengthDimension(c, e, 0, 0, 0, 0, d); }, 5.0},
      {"line", "lineAngle",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceLineAngleDimension(c, e, 0, 0, 0, 0, d, 0); },
       std::atan2(4.0, 3.0)},
      {"arc", "radius",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceRadiusDimension(c, e, 0, 0, 0, 0, d); }, 3.0},
      {"circle", "radius",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceRadiusDimension(c, e, 0, 0, 0, 0, d); }, 2.0},
      {"arc", "sweep",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceSweepDimension(c, e, 0, 0, 0, 0, d, 0); }, kPi / 2},
      {"circle", "diameter",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceCircleDimension(c, e, 0, 0, 0, 0, d); }, 4.0},
      {"ellipse", "majorAxis",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceEllipseAxisDimension(c, e, 1, 1, 0, 0, d); }, 8.0},
      {"ellipse", "minorAxis",
       [](IUnknown* c, IUnknown* e, IUnknown** d) { return PixPlaceEllipseAxisDimension(c, e, 2, 1, 0, 0, d); }, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.type);
    SetUp();
    IUnknown* element = Placed(c.kind);
    IUnknown* dimension = nullptr;
    ASSERT_EQ(c.place(Root(), element, &dimension), S_OK);
    EXPECT_NEAR(ValueOf(dimension), c.value, 1e-12);
    nlohmann::json elements = Elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1]["kind"], "dimension");
    EXPECT_EQ(elements[1]["geometry"]["type"], c.type);
    EXPECT_NEAR(elements[1]["geometry"]["value"].get<double>(), c.value, 1e-12);
    EXPECT_EQ(elements[1]["geometry"]["driving"], true);
    EXPECT_EQ(elements[1]["geometry"]["element"], elements[0]["id"]);
    dimension->Release();
    TearDown();
  }
}

TEST_F(PicturexDimension, ADrivingDimensionKeepsItsValueADrivenOneFollows) {
  IUnknown* line = Placed("line");
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(nullptr, line, 0, 0, 0, 0, &dimension), S_OK);
  Through<IVexLineGeometry>(line, IID_IVexLineGeometry, [](IVexLineGeometry* l) { return l->SetLength(7.0); });
  EXPECT_EQ(ValueOf(dimension), 5.0);  // the solver makes the line keep it
  IVexDimension* d = nullptr;
  dimension->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(&d));
  VARIANT_BOOL driving = VARIANT_FALSE;
  ASSERT_EQ(d->GetDriving(&driving), S_OK);
  EXPECT_EQ(driving, VARIANT_TRUE);
  ASSERT_EQ(d->SetDriving(VARIANT_FALSE), S_OK);
  ASSERT_EQ(d->GetDriving(&driving), S_OK);
  EXPECT_EQ(driving, VARIANT_FALSE);
  EXPECT_NEAR(ValueOf(dimension), 7.0, 1e-12);
  ASSERT_EQ(d->SetDriving(VARIANT_TRUE), S_OK);  // driving again from what it measures
  Through<IVexLineGeometry>(line, IID_IVexLineGeometry, [](IVexLineGeometry* l) { return l->SetLength(2.0); });
  EXPECT_NEAR(ValueOf(dimension), 7.0, 1e-12);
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
  Through<IVexNamedMembers>(rectangle, IID_IVexNamedMembers,
                            [&](IVexNamedMembers* n) { return n->GetNamedMember(&name, &side); });
  EngStringFree(&name);
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(Root(), side, 0, 0, 0, 0, &dimension), S_OK);
  side->Release();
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
  EXPECT_EQ(PixPlaceLineLengthDimension(Root(), circle, 0, 0, 0, 0, &dimension), E_INVALIDARG);
  EXPECT_EQ(dimension, nullptr);
  EXPECT_EQ(PixPlaceSweepDimension(Root(), circle, 0, 0, 0, 0, &dimension, 0), E_INVALIDARG);
  EXPECT_EQ(PixPlaceRadiusDimension(Root(), nullptr, 0, 0, 0, 0, &dimension), E_POINTER);
  EXPECT_EQ(Elements().size(), 1u);

  ASSERT_EQ(document->BeginUndoGroup(12493, nullptr, 0), S_OK);
  ASSERT_EQ(PixPlaceCircleDimension(Root(), circle, 0, 0, 0, 0, &dimension), S_OK);
  Through<IVexDimension>(dimension, IID_IVexDimension, [](IVexDimension* d) { return d->SetTextPosition(0.75); });
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  EXPECT_EQ(Elements().size(), 2u);
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  EXPECT_EQ(Elements().size(), 1u);
  ASSERT_EQ(document->RedoSteps(1), S_OK);
  EXPECT_EQ(Elements()[1]["geometry"]["type"], "diameter");
  dimension->Release();
}

TEST_F(PicturexDimension, TheDimensionIsDrawnBesideWhatItMeasures) {
  IUnknown* line = Placed("line");
  IUnknown* dimension = nullptr;
  ASSERT_EQ(PixPlaceLineLengthDimension(Root(), line, 0, 0, 0, 0, &dimension), S_OK);
  std::string svg = document->SvgDrawing();
  // Extension lines a tenth of the length to the left of (1, 2) → (4, 6), and the value.
  EXPECT_NE(svg.find("<path d=\"M 1 2 L 0.6 2.3 L 3.6 6.3 L 4 6\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(">5</text>"), std::string::npos) << svg;
  dimension->Release();
}

}  // namespace
}  // namespace picturex::testing
