#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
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

// Without the drawing's working units the user is asked for them; a world file places the
// picture's reference corner on its world position, scaled and turned as its transform says:
// a pure scale and move, a quarter turn, and a skew. A skewed picture's frame covers the
// skewed picture's box from its lower-left corner, the picture drawn skewed inside it by its
// own transform (in the frame's axes) after the picture's two flags are cleared.
TEST_F(image_WorkingUnits, AWorldFilePlacesThePictureOnItsWorldPosition) {
  struct Case {
    const char* name;
    std::string world;
    double x, y, scale, angle;
    std::vector<double> pictureTransform;  // empty: the picture upright in its frame
  };
  const double f = 0.096 / kInch, h = 0.5 * kInch * f;  // the picture is 0.096 x 0.048 in the world
  // Skewed: the picture's box in the world is 0.096 x 0.096 from (5, 7); the frame, 1 x 0.5
  // inch as made, grows by the larger ratio, its height's. One frame length is 48 / (0.5 inch)
  // pixels, and the world transform's 0.001 a pixel shrinks by the frame's factor again.
  const double skewedScale = 0.096 / (0.5 * kInch);
  const Case cases[] = {
      {"scale and move", "0.001\n0\n0\n-0.001\n5\n7\n", 5, 7 - h, f, 0, {}},
      {"quarter turn", "0\n0.001\n0.001\n0\n5\n7\n", 5 + h, 7, f, std::numbers::pi / 2, {}},
      {"skew", "0.001\n0.0005\n0\n-0.001\n5\n7\n", 5, 7, skewedScale, 0, {0.5, 0.25, 0, -0.5}},
  };
  for (const Case& c : cases) {
    Fresh();
    StartWithWorldFile(c.world);
    AnswerUnits(L"1", L"1", L"m", L"0", L"0");
    CtrlClick(0.1, 0.1);
    EXPECT_EQ(session->Events().OfType("dialog").size(), 2u) << c.name << ": the units were asked for";
    EXPECT_FALSE(CommandRuns()) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
    ASSERT_EQ(UndoSteps(), 1u) << c.name;
    const auto flags = session->Events().OfType("pictureFlag");
    ASSERT_EQ(flags.size(), c.pictureTransform.empty() ? 0u : 2u) << c.name;
    if (!flags.empty()) {
      EXPECT_EQ(flags[0].text, L"scaled");
      EXPECT_EQ(flags[1].text, L"shifted");
    }
    const nlohmann::json frame = Frame();
    EXPECT_NEAR(frame["origin"][0].get<double>(), c.x, 1e-9) << c.name;
    EXPECT_NEAR(frame["origin"][1].get<double>(), c.y, 1e-9) << c.name;
    EXPECT_NEAR(frame["scale"].get<double>(), c.scale, 1e-9) << c.name;
    EXPECT_NEAR(std::fmod(frame["angle"].get<double>() + 2 * std::numbers::pi, 2 * std::numbers::pi), c.angle, 1e-9)
        << c.name;
    ASSERT_EQ(frame.contains("pictureTransform"), !c.pictureTransform.empty()) << c.name;
    for (size_t i = 0; i < c.pictureTransform.size(); ++i)
      EXPECT_NEAR(frame["pictureTransform"][i].get<double>(), c.pictureTransform[i], 1e-9) << c.name << " entry " << i;
    EXPECT_EQ(Doc()->SvgDrawing().find("matrix(") != std::string::npos, !c.pictureTransform.empty())
        << c.name << ": the picture is drawn through its own transform";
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
