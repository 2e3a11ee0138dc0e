// What the engine asks of the select tool: its properties, and how a double click on a frame
// holding an embedded object changes them.
#include "boxelement.h"
#include "com/ref.h"
#include "drawcore/embedding.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/site_objects.h"
#include "kalnwcmd.h"  // the state values
#include "selectorfixture.h"

namespace selector_testing {
namespace {

// A frame holding an embedded object: a box answering the frame interface.
class TestFrame : public TestKind<2> {
 public:
  using TestKind::TestKind;
  const char* KindName() const override { return "testFrame"; }
  // This answer is what sets the element apart from a plain box. The pointer is the element's own
  // identity, handed out with no reference added here.
  void* KindInterface(REFIID iid) override { return iid == IID_IVexOleFrame ? Identity() : nullptr; }
};

using selector_Properties = ProbeSession;

// The flags go from 32 to 40, which is 32 + 8: the double click on the frame adds one bit and
// keeps the one already set, while the kind stays 2.
TEST_F(selector_Properties, TwoAndThirtyTwoUntilADoubleClickAsksForInPlaceActivation) {
  LONG kind = 0, flags = 0;
  EXPECT_EQ(Probe()->GetProperties(nullptr, &flags), E_INVALIDARG);
  EXPECT_EQ(Probe()->GetProperties(&kind, nullptr), E_INVALIDARG);
  ASSERT_EQ(Probe()->GetProperties(&kind, &flags), S_OK);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(flags, 32);

  AddLine(100, 100, 300, 100);
  // The control case: (200, 100) lies on the line, so the double click does hit an element, just
  // not one that answers the frame interface.
  session->DoubleClick(200, 100);
  session->Pump();
  ASSERT_EQ(Probe()->GetProperties(&kind, &flags), S_OK);
  EXPECT_EQ(flags, 32) << "a line holds no embedded object";

  auto frame = com::Ref<TestFrame>::Adopt(new TestFrame(400, 300, 600, 400));
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), frame.get()), S_OK);
  // Dropping the test's reference leaves the document as the element's holder. The double click
  // below lands on (500, 350), the centre of the box from (400, 300) to (600, 400).
  frame.reset();
  session->DoubleClick(500, 350);
  // Read without a Pump() first, unlike after the line, so this is the answer right after the
  // double click.
  ASSERT_EQ(Probe()->GetProperties(&kind, &flags), S_OK);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(flags, 40);
  EXPECT_TRUE(Selected().empty()) << "the selection gives way to the activation";
}

class EmbeddedFixture : public ProbeSession {
 protected:
  // A frame activated in place by a double click; answers its id.
  long ActivateFrame() {
    auto frame = com::Ref<TestFrame>::Adopt(new TestFrame(400, 300, 600, 400));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a function that returns long.
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), frame.get()), S_OK);
    // The id has to be read before reset(), which empties the reference.
    const long id = frame->Id();
    frame.reset();
    session->DoubleClick(500, 350);
    session->Pump();
    EXPECT_NE(Doc()->Sites().ActiveFrame(), nullptr) << "the engine activated the frame's object";
    return id;
  }
  // Collects the texts of one event type in the order the session lists them. Comparing the whole
  // vector therefore checks how often an event came as well as which frame it named.
  std::vector<std::wstring> Recorded(const char* type) {
    std::vector<std::wstring> texts;
    for (const auto& e : session->Events().OfType(type)) texts.push_back(e.text);
    return texts;
  }
};
using selector_Embedded = EmbeddedFixture;

// The checks up to the first Move() run with the button still down, which shows that closing the
// object and selecting the line both belong to the press and do not wait for the release.
TEST_F(selector_Embedded, APressWhileAnObjectIsActiveClosesItAndCountsAsAClick) {
  long line = AddLine(100, 100, 300, 100);
  const long frame = ActivateFrame();
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  session->Press(200, 100);
  EXPECT_EQ(Recorded("oleClose"), std::vector<std::wstring>{std::to_wstring(frame)});
  EXPECT_EQ(Recorded("oleUnlock"), std::vector<std::wstring>{std::to_wstring(frame)});
  EXPECT_EQ(Doc()->Sites().ActiveFrame(), nullptr);
  EXPECT_EQ(Probe()->State(), KalNWArrowCmd2d::kStateIdle) << "the press ended as a click at once";
  EXPECT_EQ(Selected(), std::vector<long>{line});
  // A move of (60, 40) from the press point, with the line under it selected: a drag still in
  // progress would change the element dump or add an undo step.
  session->Move(260, 140);
  session->Release(260, 140);
  EXPECT_EQ(Dump()["elements"], before) << "the moves after it drag nothing";
  EXPECT_EQ(UndoSteps(), steps);

  session->Press(200, 100);
  // The state is a set of bits, so one bit is masked out here, whereas the idle check above
  // compares the whole value.
  EXPECT_NE(Probe()->State() & KalNWArrowCmd2d::kStateButtonDown, 0) << "no object active: an ordinary press";
  session->Release(200, 100);
  // Still the one close from the first press; the second press found nothing to close.
  EXPECT_EQ(Recorded("oleClose").size(), 1u);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(selector_Embedded, ASiteThatStaysOpenIsLeftActive) {
  AddLine(100, 100, 300, 100);
  ActivateFrame();
  // The flag can be set only after ActivateFrame(), because it is given to the site of the frame
  // that is active by then.
  Doc()->Sites().SetSiteFlags(Doc()->Sites().ActiveFrame(), kVexSiteStaysOpen);
  session->Press(200, 100);
  EXPECT_TRUE(Recorded("oleClose").empty());
  EXPECT_NE(Doc()->Sites().ActiveFrame(), nullptr);
  // With the object left open, the press is not cut short as a click: the button counts as down
  // until the release below.
  EXPECT_NE(Probe()->State() & KalNWArrowCmd2d::kStateButtonDown, 0);
  session->Release(200, 100);
}

}  // namespace
}  // namespace selector_testing
