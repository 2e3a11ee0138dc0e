// The layers as a session script reaches them: the layers collection, one layer and the view's
// display filter set called by name, each call one undo step and an event.
#include "tierface/tierfixture.h"

namespace tiertest {
namespace {

using tierdata_Script = TierFixture;

TEST_F(tierdata_Script, ScriptCallsAddRenameAndHideALayerEachAsOneUndoStep) {
  std::string error;
  size_t steps = UndoSteps();
  ASSERT_TRUE(session->CallLayers("layers", "", "Add", {"Walls"}, &error)) << error;
  ASSERT_TRUE(session->CallLayers("layer", "Walls", "Activate", {}, &error)) << error;
  AddLine(0, 0, 10, 0);
  ASSERT_TRUE(session->CallLayers("layer", "Default", "Activate", {}, &error)) << error;
  ASSERT_TRUE(session->CallLayers("layer", "Walls", "Name", {"Outer walls"}, &error)) << error;
  EXPECT_EQ(ElementLayers(), (std::vector<std::string>{"Outer walls"}));
  ASSERT_TRUE(session->CallLayers("viewlayers", "", "SetCriteria", {"Outer walls", "3", "0", "0", "", "0", "0", "16"},
                                  &error))
      << error;
  EXPECT_EQ(Count(Svg(), "<path"), 0u) << "the hidden layer's line is not drawn";
  EXPECT_EQ(UndoSteps(), steps + 6);  // the line was put directly, one step of its own

  auto calls = session->Events().OfType("layersCall");
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].caption, L"Walls") << "the layer Add gave";
  EXPECT_EQ(calls[4].hr, S_OK);

  // What names nothing stops the script and leaves no step.
  EXPECT_FALSE(session->CallLayers("layer", "Nobody", "Activate", {}, &error));
  EXPECT_EQ(error, "no layer is named Nobody");
  EXPECT_FALSE(session->CallLayers("layers", "", "Explode", {}, &error));
  EXPECT_EQ(error, "the layers collection has no member Explode");
  // A refused call is recorded, not fatal.
  ASSERT_TRUE(session->CallLayers("layers", "", "Add", {"default"}, &error)) << error;
  EXPECT_EQ(session->Events().OfType("layersCall").back().hr, E_INVALIDARG);
  EXPECT_EQ(UndoSteps(), steps + 6);
}

}  // namespace
}  // namespace tiertest
