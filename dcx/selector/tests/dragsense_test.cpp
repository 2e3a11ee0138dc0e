// Sensing while the selection is dragged: the key point under the pointer at the press is
// the grabbed point, which snaps to key points of other elements while it moves and is
// related to them at the drop when the solved result leaves it there; an element without
// key points drags a temporary point that never reaches the document.
#include "boxelement.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "render/timer.h"
#include "win/api.h"
#include "selectorfixture.h"
#include "solvekit/solvekit.h"

namespace selector_testing {
namespace {

// An element kind that answers no key-point interface.
class KeylessBox : public TestKind<1> {
 public:
  using TestKind::TestKind;
  const char* KindName() const override { return "keylessBox"; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IVexKeypoints) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
    return drawcore::Element::QueryInterface(iid, out);
  }
};

class DragSenseFixture : public SelectorSession {
 protected:
  void Fix(long id) {
    ASSERT_EQ(solvekit::CreateRelationship({solvekit::RelKind::Fix, {{Doc()->FindElement(id)->Identity(), -1}}},
                                           nullptr),
              S_OK);
    EngRecompute();
  }
  // Selects the line through (x, y) with a companion (two selected elements show no handles)
  // and drags the key point at (fromX, fromY) to (toX, toY).
  void AddCompanion() { companion = AddLine(100, 500, 200, 500); }
  void DragKeyPoint(double x, double y, double fromX, double fromY, double toX, double toY) {
    ClickToSelect({{x, y}, {150, 500}});
    ASSERT_EQ(Selected().size(), 2u);
    session->Move(fromX, fromY);  // the resting pointer senses the key point
    session->Press(fromX, fromY);
    session->Move((fromX + toX) / 2, (fromY + toY) / 2);
    session->Move(toX + 1, toY - 1);
    session->Release(toX + 1, toY - 1);  // within the sensing zone of the target
  }
  std::vector<std::string> KindsInDocument() {
    std::vector<std::string> kinds;
    const nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"]) kinds.push_back(element["kind"]);
    return kinds;
  }
  int OpenGroups() { return Doc()->Undo().GroupDepth(); }
  void ExpectNoErrors() {
    for (const auto& e : session->Events().OfType("error")) {
      std::string text;
      resfile::WideToUtf8(e.text, text);
      ADD_FAILURE() << text << " " << e.source << ":" << e.line << " " << std::hex << e.hr;
    }
  }
  long companion = 0;
};
using selector_DragSense = DragSenseFixture;

TEST_F(selector_DragSense, AnEndDroppedOnAKeyPointIsConnectedToIt) {
  AddCompanion();
  const long dragged = AddLine(100, 300, 300, 300);
  const long target = AddLine(400, 200, 500, 200);
  const size_t steps = UndoSteps();
  DragKeyPoint(200, 300, 300, 300, 400, 200);
  ExpectAt(EndOf(dragged), 400, 200);
  ExpectAt(StartOf(dragged), 200, 200);
  const nlohmann::json relationships = Relationships();
  ASSERT_EQ(relationships.size(), 1u) << relationships.dump();
  EXPECT_EQ(relationships[0]["kind"], "connect");
  EXPECT_EQ(relationships[0]["satisfied"], true);
  ExpectAt(StartOf(target), 400, 200);
  ExpectAt(StartOf(companion), 200, 400);
  ASSERT_EQ(UndoSteps(), steps + 1) << "the drag and its relationship are one step";
  EXPECT_EQ(UndoNames().front(), L"Drag");
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Relationships().empty());
  ExpectAt(EndOf(dragged), 300, 300);
  EXPECT_EQ(OpenGroups(), 0);
  ExpectNoErrors();
}

TEST_F(selector_DragSense, NoRelationshipWhenARelationshipKeepsTheEndAway) {
  AddCompanion();
  const long dragged = AddLine(100, 300, 300, 300);
  AddLine(400, 200, 500, 200);
  Fix(dragged);
  DragKeyPoint(200, 300, 300, 300, 400, 200);
  ExpectAt(EndOf(dragged), 300, 300);
  EXPECT_EQ(RelationshipKinds(), std::vector<std::string>{"fix"}) << "nothing made at the drop";
  EXPECT_EQ(OpenGroups(), 0);
}

// While the grabbed point senses a relationship the redraw timer leaves the picture alone,
// however far the pointer runs ahead; once nothing is sensed it asks again.
TEST_F(selector_DragSense, TheRedrawTimerWaitsWhileARelationshipIsSensed) {
  AddCompanion();
  AddLine(100, 300, 300, 300);
  AddLine(400, 200, 500, 200);
  ClickToSelect({{200, 300}, {150, 500}});
  session->Move(300, 300);
  session->Press(300, 300);
  session->Move(350, 250);
  session->Move(401, 199);  // the end senses the other line's start
  const std::vector<int> shown = render::ShownDynamicsDisplays();
  ASSERT_EQ(shown.size(), 1u);
  auto redraws = [&] {
    size_t count = 0;
    for (const auto& e : session->Events().OfType("dynamicsRedraw"))
      if (e.textId == shown[0]) ++count;
    return count;
  };
  POINT cursor{};
  GetCursorPos(&cursor);
  SetCursorPos(cursor.x + 60, cursor.y);
  session->Wait(20);
  EXPECT_EQ(redraws(), 0u) << "a relationship is sensed";
  session->Move(600, 450);  // nothing to sense here
  GetCursorPos(&cursor);
  SetCursorPos(cursor.x + 60, cursor.y);
  session->Wait(10);
  EXPECT_EQ(redraws(), 1u);
  session->Release(600, 450);
  EXPECT_EQ(OpenGroups(), 0);
}

TEST_F(selector_DragSense, AnElementWithoutKeyPointsDragsATemporaryPointThatNeverStays) {
  auto box = com::Ref<KeylessBox>::Adopt(new KeylessBox(100, 250, 200, 350));
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), box.get()), S_OK);
  const long boxId = box->Id();
  box.reset();
  AddLine(400, 100, 500, 100);
  session->Click(150, 300);
  ASSERT_EQ(Selected(), std::vector<long>{boxId});
  const size_t elements = Dump()["elements"].size();
  session->Press(150, 300);
  session->Move(170, 320);
  session->Move(190, 340);
  EXPECT_EQ(Dump()["elements"].size(), elements) << "the temporary point is not in the document";
  session->Release(200, 350);
  EXPECT_EQ(KindsInDocument(), (std::vector<std::string>{"keylessBox", "line"}));
  const nlohmann::json moved = ElementById(boxId)["geometry"]["box"];
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_NEAR(moved[0].get<double>(), 150, 1e-6);
  EXPECT_NEAR(moved[1].get<double>(), 300, 1e-6);
  EXPECT_EQ(OpenGroups(), 0);
  ExpectNoErrors();
}

}  // namespace
}  // namespace selector_testing
