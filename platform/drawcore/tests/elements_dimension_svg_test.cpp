// A dimension's picture: extension lines, dimension line, the record's terminators and the
// value text as the record formats it, with the display type's tolerances.
#include <gtest/gtest.h>

#include <numbers>
#include <regex>
#include <string>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/sheet.h"

namespace drawcore::testing {
namespace {

class DimensionPicture : public CoreFixture {
 protected:
  // A line from (0, 0) to (x, y) in the document and a dimension of type on it.
  void Measure(Dimension::Type type, double x, double y) {
    ASSERT_EQ(CoCreateInstance(CLSID_Line2d, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(line.put())),
              S_OK);
    com::Ref<IVexLineGeometry> geometry;
    ASSERT_EQ(line->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(geometry.put())), S_OK);
    geometry->SetStartPoint(0, 0);
    geometry->SetEndPoint(x, y);
    ASSERT_EQ(document->AddObject(line.get(), 0, nullptr, 0), S_OK);
    dimension = Dimension::Create(type, line.get());
    ASSERT_NE(dimension, nullptr);
    ASSERT_EQ(dimension->QueryInterface(IID_IVexDimensionFormat, reinterpret_cast<void**>(format.put())), S_OK);
    ASSERT_EQ(dimension->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(measures.put())), S_OK);
  }
  void TearDown() override {
    format = nullptr;
    measures = nullptr;
    if (dimension) dimension->Release();
    line = nullptr;
    CoreFixture::TearDown();
  }
  std::string Picture() { return dimension->SvgShape("stroke=\"#000000\" "); }
  static bool Has(const std::string& picture, const std::string& part) {
    return picture.find(part) != std::string::npos;
  }
  void SetText(HRESULT (IVexDimension::*setter)(BSTR), const wchar_t* text) {
    BSTR value = SysAllocString(text);
    EXPECT_EQ((measures.get()->*setter)(value), S_OK);
    SysFreeString(value);
  }

  com::Ref<IUnknown> line;
  Dimension* dimension = nullptr;
  com::Ref<IVexDimensionFormat> format;
  com::Ref<IVexDimension> measures;
};

TEST_F(DimensionPicture, ALengthShowsExtensionLinesFilledArrowsAndItsValueToTheRecordsPrecision) {
  Measure(Dimension::Type::LineLength, 4.375, 0);
  const std::string picture = Picture();
  EXPECT_TRUE(Has(picture, "class=\"extension\"")) << picture;
  EXPECT_TRUE(Has(picture, "class=\"dimension-line\"")) << picture;
  EXPECT_FALSE(std::regex_search(picture, std::regex("=\"[^\"]*\"[A-Za-z]")))
      << "every attribute stands apart from the next: " << picture;
  size_t arrows = 0;
  for (size_t at = picture.find("fill=\"currentColor\""); at != std::string::npos;
       at = picture.find("fill=\"currentColor\"", at + 1))
    ++arrows;
  EXPECT_GE(arrows, 2u) << "two filled arrows (and the text's fill)";
  EXPECT_TRUE(Has(picture, ">4.38</text>")) << "two decimals by default: " << picture;
  EXPECT_EQ(dimension->DisplayText(), L"4.38");

  ASSERT_EQ(format->SetPrimaryDecimals(5), S_OK);
  EXPECT_EQ(dimension->DisplayText(), L"4.3750");
  ASSERT_EQ(format->SetPrimaryUnits(6), S_OK);
  ASSERT_EQ(format->SetPrimaryAltPrecision(3), S_OK);
  EXPECT_EQ(dimension->DisplayText(), L"4 3/8") << "fractions to eighths";
  ASSERT_EQ(format->SetPrimaryUnits(5), S_OK);
  ASSERT_EQ(format->SetPrimaryDecimals(1), S_OK);
  EXPECT_EQ(dimension->DisplayText(), L"14' 4\"") << "4.375 m is 14 feet 4 inches";
}

TEST_F(DimensionPicture, EachTerminatorTypeHasItsOwnShape) {
  Measure(Dimension::Type::LineLength, 10, 0);
  const struct {
    LONG type;
    const char* shape;
  } kinds[] = {{5, "<circle"}, {6, "<circle"}, {2, "<path"}, {4, "<path"}};
  const std::string filled = Picture();
  for (const auto& kind : kinds) {
    ASSERT_EQ(format->SetTerminatorType(kind.type), S_OK);
    const std::string picture = Picture();
    EXPECT_NE(picture, filled) << kind.type;
    EXPECT_TRUE(Has(picture, kind.shape)) << kind.type << ": " << picture;
  }
  ASSERT_EQ(format->SetTerminatorType(5), S_OK);
  EXPECT_TRUE(Has(Picture(), "fill=\"currentColor\" stroke")) << "a dot is filled";
  ASSERT_EQ(format->SetTerminatorType(6), S_OK);
  EXPECT_TRUE(Has(Picture(), "<circle")) ;
  EXPECT_TRUE(Has(Picture(), "fill=\"none\" stroke")) << "a circle is open";
}

TEST_F(DimensionPicture, TextsAndTolerancesFollowTheDisplayType) {
  Measure(Dimension::Type::LineLength, 2, 0);
  SetText(&IVexDimension::SetPrefix, L"2x ");
  SetText(&IVexDimension::SetSuffix, L" mm");
  SetText(&IVexDimension::SetSuperfix, L"a");
  SetText(&IVexDimension::SetSubfix, L"b");
  SetText(&IVexDimension::SetUpperTolerance, L"0.1");
  SetText(&IVexDimension::SetLowerTolerance, L"0.2");
  SetText(&IVexDimension::SetToleranceClass, L"H7");
  std::string picture = Picture();
  EXPECT_TRUE(Has(picture, ">2x 2.00 mm</text>")) << picture;
  EXPECT_TRUE(Has(picture, "class=\"superfix\"")) << picture;
  EXPECT_TRUE(Has(picture, "class=\"subfix\"")) << picture;
  EXPECT_FALSE(Has(picture, "tolerance")) << "nominal: no tolerance";

  const struct {
    LONG type;
    const char* part;
    const wchar_t* line;
  } types[] = {
      {2, ">+0.1</text>", L"2x 2.00 mm +0.1 -0.2"},
      {3, "class=\"tolerance-class\"", L"2x 2.00 mm H7"},
      {4, "class=\"upper-limit\"", L"0.1 / 0.2"},
      {5, "<rect class=\"basic\"", L"2x 2.00 mm"},
      {6, ">(2x 2.00 mm)</text>", L"(2x 2.00 mm)"},
  };
  for (const auto& type : types) {
    ASSERT_EQ(measures->SetDisplayType(type.type), S_OK);
    picture = Picture();
    EXPECT_TRUE(Has(picture, type.part)) << type.type << ": " << picture;
    EXPECT_EQ(dimension->DisplayText(), type.line) << type.type;
  }
  ASSERT_EQ(measures->SetDisplayType(1), S_OK);
  ASSERT_EQ(measures->SetInspection(1), S_OK);
  EXPECT_TRUE(Has(Picture(), "<rect class=\"inspection\"")) << "the inspection frame";
}

// A text holding a character XML does not allow still makes a picture XML readers accept.
TEST_F(DimensionPicture, CharactersOutsideXmlAreReplacedInThePicture) {
  Measure(Dimension::Type::LineLength, 2, 0);
  SetText(&IVexDimension::SetPrefix, L"a\xFFFF<");
  SetText(&IVexDimension::SetSuffix, L"\xFFFE&");
  const std::string picture = Picture();
  EXPECT_TRUE(Has(picture, ">a\xEF\xBF\xBD&lt;2.00\xEF\xBF\xBD&amp;</text>")) << picture;
  EXPECT_FALSE(Has(picture, "\xEF\xBF\xBF")) << "no U+FFFF";
}

TEST_F(DimensionPicture, AnAngleIsAnArcWithItsValueInTheRecordsAngleFormat) {
  Measure(Dimension::Type::LineAngle, std::cos(std::numbers::pi / 6) * 10, std::sin(std::numbers::pi / 6) * 10);
  const std::string picture = Picture();
  EXPECT_TRUE(Has(picture, " A")) << "an arc: " << picture;
  EXPECT_EQ(dimension->DisplayText(), L"30.0\u00B0");
  ASSERT_EQ(format->SetAngleFormat(1), S_OK);
  ASSERT_EQ(format->SetAngleFormatPrecision(3), S_OK);
  EXPECT_EQ(dimension->DisplayText(), L"30\u00B000'00\"");
  ASSERT_EQ(format->SetAngleFormat(3), S_OK);
  ASSERT_EQ(format->SetAngleDecimals(4), S_OK);
  EXPECT_EQ(dimension->DisplayText(), L"0.524 rad");
}

TEST_F(DimensionPicture, TheTextHeightIsThePaperHeightAtTheSheetsPlotScale) {
  Measure(Dimension::Type::LineLength, 10.5, 0);
  ASSERT_EQ(document->AddMember(document->Root(), dimension), S_OK);
  ASSERT_EQ(document->RootSheet()->SetScale(0.01), S_OK);
  const std::string picture = Picture();
  // A sheet at 1:100: 3.5 mm of paper are 0.35 model units.
  EXPECT_TRUE(Has(picture, "font-size=\"0.35")) << picture;
}

// The display flag set (as a dimension starts) draws the value; cleared, the picture and the
// dump leave it out, the prefix and suffix stay, and undo keeps no step of it.
TEST_F(DimensionPicture, AClearedDisplayFlagLeavesTheValueOutOfThePicture) {
  Measure(Dimension::Type::LineLength, 4.375, 0);
  ASSERT_EQ(document->AddMember(document->Root(), dimension), S_OK);
  SetText(&IVexDimension::SetPrefix, L"L=");
  short shown = 0;
  ASSERT_EQ(measures->GetDisplayFlag(&shown), S_OK);
  EXPECT_EQ(shown, VARIANT_TRUE);
  EXPECT_TRUE(Has(Picture(), ">L=4.38</text>")) << Picture();
  EXPECT_FALSE(Drawing()["elements"].back()["geometry"].contains("valueShown"));
  const size_t steps = Undo().UndoSteps().size(), pending = Undo().PendingChanges();
  ASSERT_EQ(measures->SetDisplayFlag(VARIANT_FALSE), S_OK);
  ASSERT_EQ(measures->GetDisplayFlag(&shown), S_OK);
  EXPECT_EQ(shown, VARIANT_FALSE);
  EXPECT_FALSE(Has(Picture(), "4.38")) << Picture();
  EXPECT_TRUE(Has(Picture(), ">L=</text>")) << Picture();
  EXPECT_EQ(Drawing()["elements"].back()["geometry"]["valueShown"], false);
  EXPECT_EQ(Undo().UndoSteps().size(), steps) << "a view state, not an edit";
  EXPECT_EQ(Undo().PendingChanges(), pending);
  ASSERT_EQ(measures->SetDisplayFlag(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(Has(Picture(), ">L=4.38</text>")) << Picture();
}

}  // namespace
}  // namespace drawcore::testing
