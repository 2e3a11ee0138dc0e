// The modify leader command as the select tool runs it for selected leaders: the ribbon
// shows what they share and changes all of them in one undo step, the end handles re-attach
// to targets, and Alt+click inserts and removes vertices.
#include <gtest/gtest.h>

#include <string>

#include "calloutribbons.h"
#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/select_set.h"
#include "drawcore/leader_interfaces.h"
#include "shell/script.h"
#include "shell/sessiontest.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

using namespace callout_testing;

class callout_ModifyLeader : public shell::testing::SessionTest {
 protected:
  // A leader placed from a to b, with the placement ribbon's buttons pressed first.
  void PlaceLeader(double ax, double ay, double bx, double by, std::initializer_list<int> buttons = {}) {
    StartCommand("Add_Leader_Command");
    for (int id : buttons) Press(id);
    Click(ax, ay);
    Move(bx, by);
    Click(bx, by);
    session->StopActiveCommand();
  }
  // A leader from (10, 10) to (30, 10), selected, and the modify command started on it;
  // handles: the command's handle interface (counted), for clicks as the select tool hands
  // them over.
  void ModifyPlacedLeader(IUnknown** leader, IVexModifyHandles** handles) {
    PlaceLeader(10, 10, 30, 10);
    *leader = Doc()->Elements().back()->Identity();
    Doc()->Selection()->Add(*leader);
    StartCommand("Modify_Leader_Command");
    ASSERT_EQ(session->ActiveCommand()->QueryInterface(IID_IVexModifyHandles, reinterpret_cast<void**>(handles)), S_OK);
  }
  void UseSelectTool() {
    std::string error;
    ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
  }
  void Press(int id) {
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(id, &error)) << error;
  }
  static VexRibbon* LeaderRibbon() {
    for (VexRibbon* ribbon : VexRibbon::Awake())
      if (ribbon->DialogId() == kModLeaderRibbon) return ribbon;
    return nullptr;
  }
  static int Shown(int id) {
    VexRibbon* ribbon = LeaderRibbon();
    return ribbon ? static_cast<int>(ribbon->IsDlgButtonChecked(id)) : -1;
  }
  nlohmann::json Leader(size_t i) { return Elements("leader")[i]["geometry"]; }
  size_t VertexCount(size_t i) { return Leader(i)["vertices"].size(); }
};

TEST_F(callout_ModifyLeader, TheRibbonShowsWhatTheLeadersShareAndAChangeSetsAllInOneStep) {
  PlaceLeader(10, 10, 30, 20);
  PlaceLeader(10, 40, 30, 50, {kModLeaderBreakLine, kModLeaderDirectionLock});
  UseSelectTool();
  Click(20, 15);
  ASSERT_NE(LeaderRibbon(), nullptr) << "the select tool started the modify command";
  EXPECT_EQ(Shown(kModLeaderBreakLine), BST_UNCHECKED);
  Click(20, 45, shell::kShift);
  ASSERT_EQ(Selected().size(), 2u);
  EXPECT_EQ(Shown(kModLeaderBreakLine), BST_UNCHECKED) << "the two differ";
  EXPECT_EQ(Shown(kModLeaderDirectionLock), BST_UNCHECKED);

  const size_t steps = UndoSteps();
  Press(kModLeaderBreakLine);
  EXPECT_EQ(Leader(0)["breakLine"], true);
  EXPECT_EQ(Leader(1)["breakLine"], true);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Leader");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Leader(0)["breakLine"], false) << "undo puts each leader back";
  EXPECT_EQ(Leader(1)["breakLine"], true);
}

TEST_F(callout_ModifyLeader, TheAutoShapeConnectionKeepsTheOtherFlagBits) {
  PlaceLeader(10, 10, 30, 20, {kModLeaderConnectLock});
  ASSERT_EQ(Leader(0)["connect"]["flags"], kLeaderAttachmentLock);
  UseSelectTool();
  Click(20, 15);
  EXPECT_EQ(Shown(kModLeaderConnectLock), BST_CHECKED);
  Press(kModLeaderAutoShape);
  EXPECT_EQ(Leader(0)["connect"]["flags"], kLeaderAttachmentLock | kLeaderAutoShapeConnection);
  Press(kModLeaderAutoShape);
  EXPECT_EQ(Leader(0)["connect"]["flags"], kLeaderAttachmentLock);
}

TEST_F(callout_ModifyLeader, DraggedEndsReattachToTargetsButNeverToARectangleASymbolOrTheLeaderItself) {
  AddLine(0, 50, 40, 50);
  drawcore::Rectangle* rectangle = drawcore::Rectangle::Create({{60, 60}, 10, 10, 0});
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), rectangle), S_OK);
  rectangle->Release();
  PutDirectly(drawcore::Symbol::Create({80, 30}, {{90, 30}, {90, 40}, {80, 40}}, 2.0));
  PlaceLeader(10, 10, 30, 20);
  UseSelectTool();
  Click(20, 15);
  const long line = Lines()[0]["id"];

  session->Drag(10, 10, 20, 50, 4);  // the start end onto the line
  EXPECT_EQ(Leader(0)["start"]["element"], line);
  EXPECT_EQ(UndoNames().front(), L"Modify Leader");

  session->Drag(30, 20, 60, 65, 4);  // the connect end onto the rectangle's side: stays free
  EXPECT_EQ(Leader(0)["connect"]["element"], 0);
  const nlohmann::json vertices = Leader(0)["vertices"];
  EXPECT_EQ(vertices[vertices.size() - 1], nlohmann::json::array({60.0, 65.0}));

  session->Drag(60, 65, 80, 30, 4);  // onto the symbol's marker: stays free too
  EXPECT_EQ(Leader(0)["connect"]["element"], 0);
  EXPECT_EQ(Leader(0)["vertices"].back(), nlohmann::json::array({80.0, 30.0}));

  session->Drag(20, 50, 5, 5, 4);  // off the line: free again
  EXPECT_EQ(Leader(0)["start"]["element"], 0);
}

// The select tool hands a click on the selected leader over with the click's point.
TEST_F(callout_ModifyLeader, AltClickInsertsAVertexAndAltClickOnItsHandleRemovesItEachOneStep) {
  IUnknown* leader = nullptr;
  IVexModifyHandles* handles = nullptr;
  ASSERT_NO_FATAL_FAILURE(ModifyPlacedLeader(&leader, &handles));
  auto altClick = [&](double x, double y) {
    POINT device = session->ToDevice(x, y);
    session->KeyDown(VK_MENU);
    EXPECT_EQ(handles->SetElement(leader, &device), S_OK);
    session->KeyUp(VK_MENU);
  };
  ASSERT_EQ(VertexCount(0), 2u);
  const size_t steps = UndoSteps();
  altClick(20, 10);
  ASSERT_EQ(VertexCount(0), 3u);
  EXPECT_EQ(Leader(0)["vertices"][1], nlohmann::json::array({20.0, 10.0}));
  EXPECT_EQ(UndoNames().front(), L"Insert Leader Vertex");
  altClick(20, 10);  // now on the new vertex's handle
  EXPECT_EQ(VertexCount(0), 2u);
  EXPECT_EQ(UndoNames().front(), L"Remove Leader Vertex");
  EXPECT_EQ(UndoSteps(), steps + 2);
  POINT device = session->ToDevice(15, 10);
  EXPECT_EQ(handles->SetElement(leader, &device), S_OK) << "without Alt a click changes nothing";
  EXPECT_EQ(VertexCount(0), 2u);
  handles->Release();
  ASSERT_TRUE(Undo());
  EXPECT_EQ(VertexCount(0), 3u);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(VertexCount(0), 2u);
}

// An end cannot go: Alt+click on its handle takes nothing back and leaves no step.
TEST_F(callout_ModifyLeader, AltClickOnAnEndsHandleRemovesNothingAndLeavesNoStep) {
  IUnknown* leader = nullptr;
  IVexModifyHandles* handles = nullptr;
  ASSERT_NO_FATAL_FAILURE(ModifyPlacedLeader(&leader, &handles));
  const size_t steps = UndoSteps();
  const std::vector<std::wstring> names = UndoNames();
  for (POINT end : {session->ToDevice(10, 10), session->ToDevice(30, 10)}) {
    session->KeyDown(VK_MENU);
    handles->SetElement(leader, &end);
    session->KeyUp(VK_MENU);
    EXPECT_EQ(VertexCount(0), 2u);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(UndoNames(), names);
  }
  handles->Release();
}

TEST_F(callout_ModifyLeader, ASelectionHoldingAnythingButLeadersClearsTheRibbon) {
  PlaceLeader(10, 10, 30, 20, {kModLeaderBreakLine});
  AddLine(0, 40, 40, 40);
  for (drawcore::Element* element : Doc()->Elements()) Doc()->Selection()->Add(element->Identity());
  StartCommand("Modify_Leader_Command");
  ASSERT_NE(LeaderRibbon(), nullptr);
  EXPECT_EQ(Shown(kModLeaderBreakLine), BST_UNCHECKED);
  Doc()->Selection()->Clear();
  session->StopActiveCommand();
  for (drawcore::Element* element : Doc()->Elements())
    if (std::string(element->KindName()) == "leader") Doc()->Selection()->Add(element->Identity());
  StartCommand("Modify_Leader_Command");
  EXPECT_EQ(Shown(kModLeaderBreakLine), BST_CHECKED);
}

}  // namespace
