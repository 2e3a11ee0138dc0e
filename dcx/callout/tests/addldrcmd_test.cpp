// The leader command as the user drives it: clicks on empty space, on 2D geometry and on
// objects, the attachment the ends keep afterwards, the pick list, the ribbon's locks and
// the preferences.
#include <gtest/gtest.h>

#include <string>

#include "calloutids.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/symbol.h"
#include "win/api.h"
#include "drawcore/leader_interfaces.h"
#include "picturex/picturex.h"
#include "prefkeeper/preferences.h"
#include "prefkeeper/prefstessel.h"
#include "shell/docwriter.h"
#include "shell/inertelement.h"
#include "shell/sessiontest.h"

namespace {

// An element of the engine class whose elements answer through the face their face manager
// gives (a class this engine does not have): it answers the text target id itself and hands
// out another element as its face.
VEX_IID(kLeaderTestDelegatingClass, 0E3DACF0-0C53-11CE-9877-08003601CAB2);
class LeaderTestDelegating : public shell::testing::InertElementBase, public IVexFaceManager {
 public:
  LeaderTestDelegating(IUnknown* face, const drawcore::Extent2d& range)
      : InertElementBase(S_OK), face_(face), range_(range) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out && (iid == IID_IVexFaceManager || iid == IID_VexTextTarget)) {
      *out = iid == IID_IVexFaceManager ? static_cast<void*>(static_cast<IVexFaceManager*>(this))
                                        : static_cast<void*>(static_cast<IVexGraphic*>(this));
      AddRef();
      return S_OK;
    }
    return drawcore::Element::QueryInterface(iid, out);
  }
  ULONG AddRef() override { return drawcore::Element::AddRef(); }
  ULONG Release() override { return drawcore::Element::Release(); }
  HRESULT GetFace(REFIID iid, void** face) override { return face_->QueryInterface(iid, face); }
  const char* KindName() const override { return "delegating"; }
  const CLSID& ClassId() const override { return kLeaderTestDelegatingClass; }
  drawcore::Extent2d ComputeRange() const override { return range_; }

 private:
  IUnknown* face_;  // not counted: the document holds it
  drawcore::Extent2d range_;
};

class callout_AddLeader : public shell::testing::SessionTest {
 protected:
  void Begin() { StartCommand("Add_Leader_Command"); }
  nlohmann::json Leaders() { return Elements("leader"); }
  nlohmann::json OnlyLeader() {
    nlohmann::json leaders = Leaders();
    EXPECT_EQ(leaders.size(), 1u);
    return leaders.empty() ? nlohmann::json() : leaders[0]["geometry"];
  }
  static std::pair<double, double> Vertex(const nlohmann::json& leader, size_t i) {
    return {leader["vertices"][i][0], leader["vertices"][i][1]};
  }
  // A text box filling (30, 30) to (50, 36), and its id.
  long AddBox() {
    tagGPosition origin{30.0, 36.0, 0.0};
    const double height = 6.0, width = 20.0, angle = 0.0;
    com::Ref<IUnknown> box;
    EXPECT_EQ(PixCreateTextBoxInRect(nullptr, &origin, &height, &width, &angle, 12, 0, box.put(), 0),
              S_OK);
    drawcore::Element* element = drawcore::Element::From(box.get());
    boxRange = element->Range();
    return element->Id();
  }
  double BoxX() const { return 0.5 * (boxRange.minX + boxRange.maxX); }
  double BoxY() const { return 0.5 * (boxRange.minY + boxRange.maxY); }
  long LineId(size_t i) { return Lines()[i]["id"]; }
  nlohmann::json DisplayedElements() { return Dump()["display"]["displayedElements"]; }
  bool LeaderInTheDynamics() {
    const std::string picture = shell::DocumentSvg(*session);
    return picture.find("class=\"leader\"", picture.find("<g id=\"dynamics\"")) != std::string::npos;
  }
  void PressButton(int id) {
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(id, &error)) << error;
  }

  drawcore::Extent2d boxRange;
};

TEST_F(callout_AddLeader, FromEmptySpaceToATextBoxIsOneNamedUndoStepThatUndoRemoves) {
  const long box = AddBox();
  const size_t steps = UndoSteps();
  Begin();
  EXPECT_EQ(Prompt(), L"Click the element or point the leader starts at.");
  Click(10, 10);
  EXPECT_EQ(Prompt(), L"Click the element or point the leader ends at.");
  Move(BoxX(), BoxY());
  Click(BoxX(), BoxY());
  const nlohmann::json leader = OnlyLeader();
  EXPECT_EQ(Vertex(leader, 0), std::make_pair(10.0, 10.0));
  EXPECT_EQ(leader["start"]["element"], 0);
  EXPECT_EQ(leader["connect"]["element"], box);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Leader");  // the newest first
  EXPECT_EQ(Prompt(), L"Click the element or point the leader starts at.");
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Leaders().empty());
}

TEST_F(callout_AddLeader, AFirstClickOnGeometryHoldsTheStartEndWhichFollowsTheLineAndItsUndo) {
  drawcore::Line* line = AddLine(0, 5, 20, 5);
  Begin();
  Click(10, 5);
  Move(30, 30);
  Click(30, 30);
  nlohmann::json leader = OnlyLeader();
  EXPECT_EQ(leader["start"]["element"], LineId(0));
  EXPECT_EQ(leader["connect"]["element"], 0);
  EXPECT_EQ(Vertex(leader, 1), std::make_pair(30.0, 30.0));

  // The line moves up by 5 as one undo step: the start end goes with it.
  session->StopActiveCommand();
  Doc()->Undo().BeginGroup(1, L"Move");
  tagGPosition2d from{0, 0}, to{0, 5};
  ASSERT_EQ(line->MoveByPoints(&from, &to), S_OK);
  Doc()->Undo().EndGroup(false);
  EXPECT_EQ(Vertex(OnlyLeader(), 0), std::make_pair(10.0, 10.0));
  EXPECT_EQ(Vertex(OnlyLeader(), 1), std::make_pair(30.0, 30.0));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Vertex(OnlyLeader(), 0), std::make_pair(10.0, 5.0));
}

TEST_F(callout_AddLeader, AFirstClickOnAnObjectHoldsTheConnectEndAndTheSecondTakesGeometry) {
  const long box = AddBox();
  AddLine(0, 5, 20, 5);
  Begin();
  Click(BoxX(), BoxY());
  Move(10, 5);
  Click(10, 5);
  const nlohmann::json leader = OnlyLeader();
  EXPECT_EQ(leader["connect"]["element"], box);
  EXPECT_EQ(leader["start"]["element"], LineId(0));
  EXPECT_EQ(Vertex(leader, 0), std::make_pair(10.0, 5.0));
}

TEST_F(callout_AddLeader, RectanglesAreNeverTargetsAndMovingOverTheStartElementKeepsTheOpenEnd) {
  drawcore::Rectangle* rectangle = drawcore::Rectangle::Create({{40, 40}, 10, 10, 0});
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), rectangle), S_OK);
  rectangle->Release();
  Begin();
  Click(40, 45);  // on the rectangle's side: nothing it may take
  EXPECT_TRUE(Leaders().empty());
  EXPECT_EQ(Prompt(), L"Click the element or point the leader starts at.");

  AddLine(0, 5, 20, 5);
  Click(10, 5);
  Move(25, 25);
  Move(15, 5);  // back over the start element: the open end stays free
  EXPECT_EQ(OnlyLeader()["connect"]["element"], 0);
}

TEST_F(callout_AddLeader, ASecondClickOnTheFirstPointBeepsButALeaderMayStartWhereTheLastEnded) {
  Begin();
  Click(10, 10);
  Click(10, 10);
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(Prompt(), L"Click the element or point the leader ends at.");
  Click(20, 20);
  ASSERT_EQ(Leaders().size(), 1u);
  Click(20, 20);  // where the last one ended: taken
  Click(30, 10);
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(Leaders().size(), 2u);
  EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Leader", L"Leader"}));
}

TEST_F(callout_AddLeader, ARightClickDropsTheLeaderInProgressAndLeavesNoStep) {
  Begin();
  Click(10, 10);
  Move(20, 20);
  ASSERT_EQ(Leaders().size(), 1u) << "the leader follows the pointer";
  RightClick(20, 20);
  EXPECT_TRUE(Leaders().empty());
  EXPECT_EQ(UndoSteps(), 0u);
  Click(5, 5);
  Click(15, 5);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Leader"});
}

TEST_F(callout_AddLeader, TheAttachmentLockChangesNothingUntilTheCommit) {
  Begin();
  PressButton(IDC_LEADER_CONNECT_LOCK);
  Click(10, 10);
  Move(20, 20);
  EXPECT_EQ(OnlyLeader()["connect"]["flags"], 0);
  Click(20, 20);
  EXPECT_EQ(OnlyLeader()["connect"]["flags"], kLeaderAttachmentLock);
}

TEST_F(callout_AddLeader, APauseOverTwoElementsShowsThePickListCursorOfTheZoneAndAnEntryPlacesThePoint) {
  ASSERT_EQ(KalPrefsTessel().SetToleranceZone(5), S_OK);
  AddLine(10, 10, 40, 10);
  AddLine(25, 2, 25, 20);  // crosses it at (25, 10)
  AddBox();
  Begin();
  Click(BoxX(), BoxY());  // an object: the second point takes geometry
  Move(25, 10);
  session->Wait(800);
  EXPECT_EQ(Dump()["display"]["cursor"], 1041);
  const size_t steps = UndoSteps();
  Click(25, 10);
  EXPECT_EQ(UndoSteps(), steps) << "the click only opened the list";
  std::string error;
  ASSERT_TRUE(session->Pick(2, &error)) << error;
  EXPECT_NE(OnlyLeader()["start"]["element"], 0);
  EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(callout_AddLeader, PreferencesLoadTheirDefaultsWhenReadsFailAndASaveStopsAtTheFirstFailingKey) {
  ASSERT_EQ(prefkeeper::SetPreference("LeaderAutoShapeConnectionBehavior", "1"), S_OK);
  for (const char* key : {"GetLeaderTerminatorType", "GetLeaderLeaderLine", "GetLeaderAutoShapeConnectionBehavior",
                          "GetLeaderAlongBreakLineDirectionLock", "GetLeaderConnectObjectAttachmentLock",
                          "GetLeaderStartObjectAttachmentLock"})
    FailEngineCall((std::string("KalPrefsAnnotation::") + key).c_str(), E_FAIL);
  Begin();
  Click(10, 10);
  Click(20, 25);
  EXPECT_EQ(OnlyLeader()["connect"]["flags"], 0) << "the auto shape connection is off by default";
  PressButton(IDC_LEADER_CONNECT_LOCK);
  FailEngineCall("KalPrefsAnnotation::SetLeaderLeaderLine", kInjectedFailure);
  const size_t errors = Errors();
  session->StopActiveCommand();
  EXPECT_EQ(Errors(), errors + 1);
  EXPECT_GE(ErrorsFrom("KalPrefsAnnotation::SetLeaderLeaderLine"), 1u) << "reported with the failing call's own result";
  EXPECT_EQ(prefkeeper::GetPreference("LeaderConnectObjectAttachmentLock"), "0") << "later keys are not written";
}

TEST_F(callout_AddLeader, SymbolsAreNeverTargets) {
  drawcore::Symbol* symbol = drawcore::Symbol::Create({40, 40}, {{50, 40}, {50, 50}, {40, 50}}, 2.0);
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), symbol), S_OK);
  symbol->Release();
  Begin();
  Click(40, 40);  // on the symbol's marker: nothing it may take
  EXPECT_TRUE(Leaders().empty());
  Click(10, 10);
  Move(40, 40);
  Click(40, 40);
  ASSERT_EQ(Leaders().size(), 1u);
  EXPECT_EQ(OnlyLeader()["connect"]["element"], 0) << "the end is placed free over the symbol";
}

// Escape closes the open list first, then ends the command as it always does.
TEST_F(callout_AddLeader, EscapeClosesThePickListAndEndsTheCommandLeavingNothingBehind) {
  AddLine(10, 10, 40, 10);
  AddLine(25, 2, 25, 20);
  AddBox();
  const size_t steps = UndoSteps();
  Begin();
  Click(BoxX(), BoxY());
  Move(25, 10);
  session->Wait(800);
  Click(25, 10);
  ASSERT_EQ(Leaders().size(), 1u) << "the leader in progress";
  session->Key(VK_ESCAPE);
  std::string error;
  EXPECT_FALSE(session->Pick(1, &error)) << "the list is closed";
  EXPECT_TRUE(Leaders().empty());
  EXPECT_EQ(UndoSteps(), steps);
}

// An element of the face-delegating class is a target exactly when its face is one.
TEST_F(callout_AddLeader, TheFaceDelegatingClassIsJudgedByItsFace) {
  drawcore::Rectangle* rectangle = drawcore::Rectangle::Create({{80, 80}, 10, 10, 0});
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), rectangle), S_OK);
  rectangle->Release();
  AddBox();
  drawcore::Element* box = drawcore::Element::From(Doc()->Elements().back()->Identity());
  struct Case {
    const char* what;
    IUnknown* face;
    bool target;
  } cases[] = {{"a text box face", box->Identity(), true}, {"a rectangle face", rectangle->Identity(), false}};
  double y = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawcore::Extent2d range;
    range.Add(60, y);
    range.Add(70, y + 6);
    auto* delegating = new LeaderTestDelegating(c.face, range);
    ASSERT_EQ(Doc()->AddMember(Doc()->Root(), delegating), S_OK);
    delegating->Release();
    const long id = delegating->Id();
    const size_t before = Leaders().size();
    Begin();
    Click(65, y + 3);
    if (c.target) {
      Move(10, 10);
      Click(10, 10);
      EXPECT_EQ(Leaders().back()["geometry"]["connect"]["element"], id);
    } else {
      EXPECT_EQ(Leaders().size(), before) << "nothing it may take";
    }
    session->StopActiveCommand();
    y += 20;
  }
}

// Groups made by the shell's group action: one holding a line takes the start end, which
// then follows the group as it moves; one holding only a text box is never a target.
TEST_F(callout_AddLeader, AGroupHoldingACurveTakesTheStartEndAndAGroupWithoutOneNothing) {
  std::string error;
  AddLine(0, 5, 20, 5);
  ASSERT_TRUE(session->MakeGroup(1, &error)) << error;
  AddBox();
  ASSERT_TRUE(session->MakeGroup(1, &error)) << error;
  const nlohmann::json groups = Elements("group");
  ASSERT_EQ(groups.size(), 2u);
  const long lineGroup = groups[0]["id"];

  Begin();
  Click(BoxX(), BoxY());
  EXPECT_TRUE(Leaders().empty()) << "a group without a curve takes no end";
  EXPECT_EQ(Prompt(), L"Click the element or point the leader starts at.");
  Click(10, 5);
  Move(30, 50);
  Click(30, 50);
  nlohmann::json leader = OnlyLeader();
  EXPECT_EQ(leader["start"]["element"], lineGroup);
  EXPECT_EQ(leader["connect"]["element"], 0);

  session->StopActiveCommand();
  Doc()->Undo().BeginGroup(1, L"Move");
  tagGPosition2d from{0, 0}, to{0, 5};
  ASSERT_EQ(Doc()->FindElement(lineGroup)->MoveByPoints(&from, &to), S_OK);
  Doc()->Undo().EndGroup(false);
  EXPECT_EQ(Vertex(OnlyLeader(), 0), std::make_pair(10.0, 10.0));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Vertex(OnlyLeader(), 0), std::make_pair(10.0, 5.0));
}

// The leader being placed is shown in the dynamics while it is built and no longer; the one
// committed is handed to sensing, which lines the next leader's points up with its ends.
TEST_F(callout_AddLeader, TheLeaderBeingPlacedIsShownInTheDynamicsAndTheCommittedOneIsSensed) {
  ASSERT_EQ(KalPrefsTessel().SetShowRelationship(6, 1), S_OK);  // level with a key point
  Begin();
  Click(10, 10);
  Move(30, 30);
  const nlohmann::json placing = nlohmann::json::array({Leaders()[0]["id"]});
  ASSERT_EQ(DisplayedElements().size(), 1u);
  EXPECT_EQ(DisplayedElements()[0]["elements"], placing);
  EXPECT_TRUE(LeaderInTheDynamics());
  Click(30, 30);
  EXPECT_TRUE(DisplayedElements().empty());
  EXPECT_FALSE(LeaderInTheDynamics());

  Click(60, 50);
  Move(80, 30.3);
  Click(80, 30.3);  // three pixels off the level of the first leader's connect end, far from it
  ASSERT_EQ(Leaders().size(), 2u);
  EXPECT_EQ(Vertex(Leaders()[1]["geometry"], 1), std::make_pair(80.0, 30.0));

  Click(5, 40);
  Move(5, 60);
  EXPECT_EQ(DisplayedElements().size(), 1u);
  RightClick(5, 60);
  EXPECT_TRUE(DisplayedElements().empty()) << "the dropped leader is gone from the dynamics";
}

}  // namespace
