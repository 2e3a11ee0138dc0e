#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drawcore/attribute_set_interfaces.h"
#include "imagefixture.h"

namespace image_testing {
namespace {

class image_WorkingUnits : public ImageSession {
 protected:
  // A picture with a world file beside it, chosen; the command waits for the placement.
  void StartWithWorldFile(const std::string& numbers) {
    const std::string path = WriteFile("world.png", Png(96, 48));
    WriteFile("world.wld", numbers);
    StartWith(path);
  }
  // A "MSTN_GLOBALS" set of the sheet (after any it has) with the working units' values.
  void AddGlobals(const char* master, const char* sub, const char* unit, const char* x, const char* y) {
    const size_t before = Sheet().Attributes().size();
    ASSERT_EQ(Sheet().EditAttributes([](drawcore::AttributeSets& sets) {
      sets.push_back({L"MSTN_GLOBALS", {}});
      return S_OK;
    }), S_OK);
    com::Ref<IEnumUnknown> sets;
    ASSERT_EQ(EngAttrEnumSets(Sheet().Identity(), sets.put(), 1), S_OK);
    com::Ref<IUnknown> item;
    ASSERT_EQ(sets->Skip(static_cast<ULONG>(before)), S_OK);
    ASSERT_EQ(sets->Next(1, item.put(), nullptr), S_OK);
    com::Ref<IVexAttributeSets> set = COM_QUERY_AS(IVexAttributeSets, item.get());
    ASSERT_TRUE(set);
    const struct {
      const char* name;
      USHORT type;
      const char* text;
    } values[] = {{"MuVal", VT_I4, master}, {"SuVal", VT_I4, sub}, {"MuSuStr", 16, unit}, {"GoX", VT_R8, x},
                  {"GoY", VT_R8, y}};
    for (const auto& value : values) {
      AttrDef definition{value.type, 0, 0, 0, 0};
      ASSERT_EQ(set->WriteText(nullptr, &definition, value.name, 0, nullptr, 0, nullptr, value.text), S_OK) << value.name;
    }
  }
  void CtrlClick(double x, double y) {
    session->KeyDown(VK_CONTROL);
    Click(x, y);
    session->KeyUp(VK_CONTROL);
  }
};

// A plane transform as the picture's drawing writes it: x' = a x + c y + e, y' = b x + d y + f.
struct SvgAffine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  SvgAffine Then(const SvgAffine& inner) const {  // this applied after inner
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
  }
  std::pair<double, double> Of(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
};

// An SVG transform list of translate, rotate (degrees), scale and matrix.
SvgAffine ParseSvgTransform(const std::string& text) {
  SvgAffine whole;
  std::istringstream in(text);
  std::string name;
  while (std::getline(in, name, '(')) {
    name.erase(0, name.find_first_not_of(' '));
    std::string arguments;
    std::getline(in, arguments, ')');
    std::istringstream numbers(arguments);
    std::vector<double> v;
    for (double value = 0; numbers >> value;) v.push_back(value);
    SvgAffine step;
    if (name == "translate") step = {1, 0, 0, 1, v.at(0), v.size() > 1 ? v[1] : 0};
    else if (name == "scale") step = {v.at(0), 0, 0, v.size() > 1 ? v[1] : v[0], 0, 0};
    else if (name == "matrix") step = {v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)};
    else if (name == "rotate") {
      const double r = v.at(0) * std::numbers::pi / 180;
      step = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    } else ADD_FAILURE() << "transform " << name;
    whole = whole.Then(step);
  }
  return whole;
}

std::string SvgAttribute(const std::string& svg, size_t from, const std::string& name) {
  const size_t at = svg.find(" " + name + "=\"", from);
  if (at == std::string::npos) return {};
  const size_t begin = at + name.size() + 3;
  return svg.substr(begin, svg.find('"', begin) - begin);
}

// Where the drawing puts the corner of pixel column u and row v (rows counted downwards from
// the top, as in the picture file) of the one picture drawn, in model coordinates.
std::pair<double, double> DrawnPixelCorner(const std::string& svg, double u, double v, double columns, double rows) {
  const size_t image = svg.find("<image ");
  const size_t frame = svg.rfind("<g transform=", image);
  if (image == std::string::npos || frame == std::string::npos) {
    ADD_FAILURE() << "no picture drawn";
    return {};
  }
  const SvgAffine placed = ParseSvgTransform(SvgAttribute(svg, frame, "transform"))
                               .Then(ParseSvgTransform(SvgAttribute(svg, image, "transform")));
  const double width = std::stod(SvgAttribute(svg, image, "width")), height = std::stod(SvgAttribute(svg, image, "height"));
  return placed.Of(u * width / columns, v * height / rows);
}

// Without the drawing's working units the user is asked for them; a world file places every
// pixel corner of the picture where it says: a pure scale and move, a quarter turn, and a skew.
// A skewed picture is drawn through its own transform inside its frame after the picture's
// two flags are cleared.
TEST_F(image_WorkingUnits, AWorldFilePutsEveryPixelCornerOnItsWorldPosition) {
  struct Case {
    const char* name;
    double world[6];  // x scale, the two rotation terms, y scale, the upper-left pixel's position
    bool skewed;
  };
  const Case cases[] = {
      {"scale and move", {0.001, 0, 0, -0.001, 5, 7}, false},
      {"quarter turn", {0, 0.001, 0.001, 0, 5, 7}, false},
      {"skew", {0.001, 0.0005, 0, -0.001, 5, 7}, true},
  };
  for (const Case& c : cases) {
    Fresh();
    std::string numbers;
    for (double n : c.world) numbers += std::to_string(n) + "\n";
    StartWithWorldFile(numbers);
    AnswerUnits(L"1", L"1", L"m", L"0", L"0");
    CtrlClick(0.1, 0.1);
    EXPECT_EQ(session->Events().OfType("dialog").size(), 2u) << c.name << ": the units were asked for";
    EXPECT_FALSE(CommandRuns()) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
    ASSERT_EQ(UndoSteps(), 1u) << c.name;
    const auto flags = session->Events().OfType("pictureFlag");
    ASSERT_EQ(flags.size(), c.skewed ? 2u : 0u) << c.name;
    if (!flags.empty()) {
      EXPECT_EQ(flags[0].text, L"scaled");
      EXPECT_EQ(flags[1].text, L"shifted");
    }
    const std::string svg = Doc()->SvgDrawing();
    EXPECT_EQ(svg.find("matrix(") != std::string::npos, c.skewed) << c.name << ": drawn through its own transform";
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, {96.0, 0.0}, {0.0, 48.0}, {96.0, 48.0}}) {
      const auto [x, y] = DrawnPixelCorner(svg, u, v, 96, 48);
      EXPECT_NEAR(x, c.world[0] * u + c.world[2] * v + c.world[4], 1e-9) << c.name << ", corner " << u << "," << v;
      EXPECT_NEAR(y, c.world[1] * u + c.world[3] * v + c.world[5], 1e-9) << c.name << ", corner " << u << "," << v;
    }
  }
}

// The working-units dialog's three answers: OK places, back returns to placing, cancel ends
// the command with the picture where it was made.
TEST_F(image_WorkingUnits, TheUnitsDialogPlacesGoesBackOrEnds) {
  StartWithWorldFile("0.001\n0\n0\n-0.001\n5\n7\n");
  AnswerUnits(L"1", L"1", L"m", L"0", L"0", IDC_WU_BACK);
  CtrlClick(0.1, 0.1);
  EXPECT_TRUE(CommandRuns()) << "back to placing";
  EXPECT_EQ(UndoSteps(), 0u);
  AnswerUnits(L"1", L"1", L"m", L"0", L"0", IDCANCEL);
  CtrlClick(0.1, 0.1);
  EXPECT_FALSE(CommandRuns());
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_NEAR(Frame()["origin"][0].get<double>(), 0.2, 1e-12) << "where it was made";
  EXPECT_EQ(Errors(), 0u);
}

// Units of other lengths: millimetres with a global origin.
TEST_F(image_WorkingUnits, TheUnitsScaleThePlacementAndTheOriginMovesIt) {
  StartWithWorldFile("1\n0\n0\n-1\n5000\n7000\n");  // one pixel a unit
  AnswerUnits(L"1", L"1", L" MM ", L"1000", L"2000");
  CtrlClick(0.1, 0.1);
  const double f = 0.096 / kInch;
  EXPECT_NEAR(Frame()["origin"][0].get<double>(), 4.0, 1e-9);
  EXPECT_NEAR(Frame()["origin"][1].get<double>(), 5.0 - 0.5 * kInch * f, 1e-9);
  EXPECT_NEAR(Frame()["scale"].get<double>(), f, 1e-9);
}

// The sheet's "MSTN_GLOBALS" sets give the working units without asking; of two, the last
// holds. The same units answered in the dialog place the picture alike.
TEST_F(image_WorkingUnits, TheSheetsLastGlobalsSetGivesTheUnitsWithoutAsking) {
  StartWithWorldFile("1\n0\n0\n-1\n5000\n7000\n");
  AnswerUnits(L"1", L"1", L"mm", L"1000", L"2000");
  CtrlClick(0.1, 0.1);
  const nlohmann::json asked = Frame();
  ASSERT_EQ(session->Events().OfType("dialog").size(), 2u) << "without a set the units are asked for";
  Fresh();
  AddGlobals("1", "1", "m", "0", "0");
  AddGlobals("1", "1", "mm", "1000", "2000");
  StartWithWorldFile("1\n0\n0\n-1\n5000\n7000\n");
  CtrlClick(0.1, 0.1);
  EXPECT_EQ(session->Events().OfType("dialog").size(), 1u) << "only the picture dialog";
  EXPECT_FALSE(CommandRuns());
  const nlohmann::json placed = Frame();
  EXPECT_NEAR(placed["origin"][0].get<double>(), asked["origin"][0].get<double>(), 1e-9);
  EXPECT_NEAR(placed["origin"][1].get<double>(), asked["origin"][1].get<double>(), 1e-9);
  EXPECT_NEAR(placed["scale"].get<double>(), asked["scale"].get<double>(), 1e-9);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace image_testing
