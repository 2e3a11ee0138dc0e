// A dimension's picture: extension lines, dimension line, the record's terminators and the
// value text as the record formats it, with the display type's tolerances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
#include "render/font_set.h"
#include "render/text_measure.h"

namespace drawcore::testing {
namespace {


// The dimension line's straight pieces as the picture draws them (its path's M and L steps).
std::vector<std::pair<tagGPosition2d, tagGPosition2d>> DimensionLinePieces(const std::string& picture) {
  std::smatch path;
  std::vector<std::pair<tagGPosition2d, tagGPosition2d>> pieces;
  if (!std::regex_search(picture, path, std::regex("<path d=\"([^\"]*)\"[^>]*class=\"dimension-line\""))) return pieces;
  std::istringstream steps(path[1].str());
  char command = 0;
  tagGPosition2d at{}, next{};
  while (steps >> command >> next.x >> next.y) {
    if (command == 'L') pieces.push_back({at, next});
    at = next;
  }
  return pieces;
}

// The box the value's texts cover, read back from the picture: each text's place, size and
// characters measured in the family the text group names, in the group's own frame (x along
// the reading direction, y down); and the group's place and turn.
struct TextBox {
  double x = 0, y = 0, degrees = 0;  // the group's translate and rotate
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  // A model point in the group's frame.
  tagGPosition2d Local(const tagGPosition2d& p) const {
    const double t = degrees * std::numbers::pi / 180, dx = p.x - x, dy = p.y - y;
    return {dx * std::cos(t) + dy * std::sin(t), dx * std::sin(t) - dy * std::cos(t)};
  }
};

TextBox ValueBox(const std::string& picture) {
  TextBox box;
  std::smatch group;
  const std::regex groupPattern("<g class=\"dimension-text\" transform=\"translate\\(([^ ]+) ([^)]+)\\) rotate\\(([^)]+)\\) "
                                "scale\\(1 -1\\)\" font-family=\"([^\"]+)\"[^>]*>(.*?)</g>");
  if (!std::regex_search(picture, group, groupPattern)) return box;
  box.x = std::stod(group[1]);
  box.y = std::stod(group[2]);
  box.degrees = std::stod(group[3]);
  const render::FontFace face{group[4].str()};
  const std::string body = group[5];
  const std::regex textPattern("<text [^>]*x=\"([^\"]+)\" y=\"([^\"]+)\" font-size=\"([^\"]+)\">([^<]*)</text>");
  for (std::sregex_iterator t(body.begin(), body.end(), textPattern), end; t != end; ++t) {
    const double x = std::stod((*t)[1]), y = std::stod((*t)[2]), size = std::stod((*t)[3]);
    const std::string text = (*t)[4];
    const render::VerticalMetrics metrics = render::FaceMetrics(face, size);
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x + render::RunWidth(face, std::wstring(text.begin(), text.end()), size));
    box.top = std::min(box.top, y - metrics.ascent);
    box.bottom = std::max(box.bottom, y + metrics.descent);
  }
  return box;
}

// Whether the piece a-b passes through the box (clipped against it in the box's frame).
bool Crosses(const TextBox& box, const tagGPosition2d& a, const tagGPosition2d& b) {
  const tagGPosition2d p = box.Local(a), q = box.Local(b);
  double enter = 0, leave = 1;
  const double d[2] = {q.x - p.x, q.y - p.y}, from[2] = {p.x, p.y};
  const double low[2] = {box.left, box.top}, high[2] = {box.right, box.bottom};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    double t1 = (low[axis] - from[axis]) / d[axis], t2 = (high[axis] - from[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
  }
  return enter <= leave;
}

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
    dimension = nullptr;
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

// The extension lines of a picture, each as its two ends.
std::vector<std::pair<tagGPosition2d, tagGPosition2d>> ExtensionLines(const std::string& picture) {
  std::vector<std::pair<tagGPosition2d, tagGPosition2d>> lines;
  const std::regex path("<path d=\"([^\"]*)\"[^>]*class=\"extension\"");
  for (std::sregex_iterator it(picture.begin(), picture.end(), path), end; it != end; ++it) {
    std::istringstream steps((*it)[1].str());
    char command = 0;
    tagGPosition2d at{}, next{};
    while (steps >> command >> next.x >> next.y) {
      if (command == 'L') lines.push_back({at, next});
      at = next;
    }
  }
  return lines;
}

TEST_F(DimensionPicture, AnAngleArcBeyondALinesEndReachesItByAnExtensionLine) {
  // A floor from (0, 0) to (10, 0) and a roof from (0, 0) to (8, 6): the angle between them.
  Measure(Dimension::Type::LineLength, 10, 0);
  com::Ref<IUnknown> roof;
  ASSERT_EQ(CoCreateInstance(CLSID_Line2d, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(roof.put())),
            S_OK);
  com::Ref<IVexLineGeometry> roofLine;
  ASSERT_EQ(roof->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(roofLine.put())), S_OK);
  roofLine->SetStartPoint(0, 0);
  roofLine->SetEndPoint(8, 6);
  ASSERT_EQ(document->AddObject(roof.get(), 0, nullptr, 0), S_OK);
  const std::vector<Dimension::Anchor> sides{{line.get(), -1, {5, 0}, nullptr}, {roof.get(), -1, {4, 3}, nullptr}};
  struct Case {
    double radius;
    size_t extensions;
    const char* what;
  };
  for (const Case& c : {Case{5, 0u, "an arc within both lines"}, Case{12, 2u, "an arc beyond both lines' ends"}}) {
    Dimension* angle = Dimension::Create(Dimension::Type::Angle, sides, 1, nullptr);
    ASSERT_NE(angle, nullptr);
    ASSERT_EQ(angle->PlaceAt(nullptr, c.radius * std::cos(0.3), c.radius * std::sin(0.3), 0, 0, 0), S_OK);
    const std::string picture = angle->SvgShape("stroke=\"#000000\" ");
    const auto extensions = ExtensionLines(picture);
    EXPECT_EQ(extensions.size(), c.extensions) << c.what << ": " << picture;
    for (const auto& [from, to] : extensions) {
      // Each runs along its line's ray, from past the line's end (10 along the floor, 10 along
      // the roof) to past the arc.
      EXPECT_NEAR(from.x * to.y - from.y * to.x, 0.0, 1e-9) << "along a ray from the apex";
      EXPECT_GT(std::hypot(from.x, from.y), 10.0) << c.what;
      EXPECT_GT(std::hypot(to.x, to.y), c.radius) << c.what;
    }
    angle->Release();
  }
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

// The value stands where the style's text position puts it and the dimension line never runs
// through it: above or below the line (as the text reads) with a gap, centred in a break of
// the line, or beside the line's end; a break too short for the value puts it above.
TEST_F(DimensionPicture, TheValueStandsWhereTheStylePutsItAndTheLineNeverCrossesIt) {
  enum Position : LONG { kAbove = 1, kInLine = 2, kBelow = 3, kBeside = 4 };
  struct Case {
    LONG position;
    double x, y;  // the measured line's end (it starts at the origin)
    bool broken;  // the dimension line drawn in two pieces
  };
  const Case cases[] = {
      {kAbove, 20, 0, false},  {kBelow, 20, 0, false},  {kInLine, 20, 0, true},  {kBeside, 20, 0, false},
      {kAbove, -12, -16, false}, {kBelow, -12, -16, false}, {kInLine, -12, -16, true}, {kBeside, -12, -16, false},
      {kInLine, 2, 0, false},  // no room for a break
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position) + " along (" + std::to_string(c.x) + ", " +
                 std::to_string(c.y) + ")");
    TearDown();
    SetUp();
    Measure(Dimension::Type::LineLength, c.x, c.y);
    ASSERT_EQ(format->SetTextHeight(1.0), S_OK);
    ASSERT_EQ(format->SetTextSettingB(c.position), S_OK);
    const std::string picture = Picture();
    const auto pieces = DimensionLinePieces(picture);
    ASSERT_FALSE(pieces.empty()) << picture;
    EXPECT_EQ(pieces.size(), c.broken ? 2u : 1u) << picture;
    const TextBox box = ValueBox(picture);
    ASSERT_LT(box.left, box.right) << picture;
    for (const auto& [a, b] : pieces) EXPECT_FALSE(Crosses(box, a, b)) << picture;
    // Where the line lies against the text, in the text's frame (y down): the box's middle
    // height on the line's axis, or the whole box on one side of it.
    const tagGPosition2d start = box.Local(pieces.front().first), end = box.Local(pieces.back().second);
    EXPECT_NEAR(start.y, end.y, 1e-9) << "the text reads along the line";
    const double middle = 0.5 * (box.top + box.bottom);
    switch (c.position == kInLine && !c.broken ? kAbove : c.position) {
      case kAbove: EXPECT_GT(start.y, box.bottom); break;
      case kBelow: EXPECT_LT(start.y, box.top); break;
      case kInLine: EXPECT_NEAR(start.y, middle, 1e-9); break;
      case kBeside:
        EXPECT_NEAR(start.y, middle, 1e-9);
        EXPECT_TRUE(std::max(start.x, end.x) < box.left || std::min(start.x, end.x) > box.right) << "beyond the end";
        break;
    }
  }
}

}  // namespace
}  // namespace drawcore::testing
