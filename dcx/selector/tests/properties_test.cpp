// What the engine asks of the select tool: its properties, and how a double click on a frame
// holding an embedded object changes them.
#include "boxelement.h"
#include "drawcore/geometry_interfaces.h"
#include "selectorfixture.h"

namespace selector_testing {
namespace {

// A frame holding an embedded object: a box answering the frame interface.
class TestFrame : public BoxElement {
 public:
  using BoxElement::BoxElement;
  const char* KindName() const override { return "testFrame"; }
  const CLSID& ClassId() const override {
    static constexpr CLSID id = {0x7A1C0B0C, 0x3A21, 0x4D5E, {0x9B, 0x11, 0x2F, 0x60, 0x41, 0x7D, 0x0E, 0x02}};
    return id;
  }
  void* KindInterface(REFIID iid) override { return iid == IID_IVexOleFrame ? Identity() : nullptr; }
};

using selector_Properties = ProbeSession;

TEST_F(selector_Properties, TwoAndThirtyTwoUntilADoubleClickAsksForInPlaceActivation) {
  LONG kind = 0, flags = 0;
  EXPECT_EQ(Probe()->GetProperties(nullptr, &flags), E_INVALIDARG);
  EXPECT_EQ(Probe()->GetProperties(&kind, nullptr), E_INVALIDARG);
  ASSERT_EQ(Probe()->GetProperties(&kind, &flags), S_OK);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(flags, 32);

  AddLine(100, 100, 300, 100);
  session->DoubleClick(200, 100);
  session->Pump();
  ASSERT_EQ(Probe()->GetProperties(&kind, &flags), S_OK);
  EXPECT_EQ(flags, 32) << "a line holds no embedded object";

  auto* frame = new TestFrame(400, 300, 600, 400);
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), frame), S_OK);
  frame->Release();
  session->DoubleClick(500, 350);
  ASSERT_EQ(Probe()->GetProperties(&kind, &flags), S_OK);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(flags, 40);
  EXPECT_TRUE(Selected().empty()) << "the selection gives way to the activation";
}

}  // namespace
}  // namespace selector_testing
