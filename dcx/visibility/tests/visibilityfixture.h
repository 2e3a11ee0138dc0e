// What the display control tests share: a drawing with layers and a group, the sheet opened by
// the command and worked by the scripted user, and what the user and the document show.
#pragma once

#include <string>
#include <vector>

#include "afx/propertysheet.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/layer_manager.h"
#include "drawcore/views/view.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "visibilityids.h"

namespace visibility_testing {

using namespace shell::testing::steps;

inline constexpr char kDisplayControl[] = "DCMsgTrg";
inline constexpr int kPathText = 0xFFFF;

class VisibilityTest : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    Prepare();
  }
  // Layers Walls and Doors (Doors in group Openings) with a line on each, besides the
  // active layer; nothing in the undo history.
  void Prepare() {
    drawcore::LayerManager& layers = Doc()->LayerTable();
    activeLayer = layers.ActiveId();
    ASSERT_EQ(layers.CreateLayer(L"Walls", &walls), S_OK);
    ASSERT_EQ(layers.CreateLayer(L"Doors", &doors), S_OK);
    ASSERT_EQ(layers.CreateGroup(L"Openings", &openings), S_OK);
    ASSERT_EQ(layers.AddToGroup(openings, doors), S_OK);
    AddLine(0, 0, 10, 0)->SetLayerName(L"Walls");
    AddLine(0, 5, 10, 5)->SetLayerName(L"Doors");
    Doc()->Undo().Clear();
    drawcore::EngineCallLog().clear();
  }
  void NewSessionPrepared() {
    NewSession();
    Prepare();
  }

  // Opens the sheet through the command, the scripted user doing steps in it.
  void Run(std::vector<Step> steps) {
    shell::testing::AnswerSheet(*session, std::move(steps));
    StartCommand(kDisplayControl);
    session->Pump();
  }
  // What the looked-at controls showed, in order.
  std::vector<win::Event> Looked() { return session->Events().OfType("sheetControl"); }
  // The dump's filter sets of the views, the layers and groups, and the elements: what bad
  // input must leave as it was.
  nlohmann::json Kept() {
    const nlohmann::json dump = Dump();
    return {dump["viewFilters"], dump["layerTable"], dump["layers"], dump["elements"]};
  }
  int Redraws() { return session->DocumentView()->RedrawCount(); }
  // How many lines the picture of the view shows (each a path of the drawing).
  size_t LinesDrawn() {
    const std::string svg = Svg();
    const size_t begin = svg.find("<g id=\"drawing\"");
    const std::string drawing = svg.substr(begin, svg.find("<g id=\"dynamics\"") - begin);
    size_t count = 0;
    for (size_t at = drawing.find("<path "); at != std::string::npos; at = drawing.find("<path ", at + 1)) ++count;
    return count;
  }

  uint16_t activeLayer = 0, walls = 0, doors = 0, openings = 0;
};

}  // namespace visibility_testing
