// The dimension axis command as the user drives it: a picked line becomes the preferences'
// axis element, shown as selected, one undo step per stored axis; the pick list among
// several lines; locate on pause; the right button; the distance command measuring along
// the stored axis.
#include <gtest/gtest.h>

#include "gaugingfixture.h"
#include "prefkeeper/prefsdimension.h"
#include "prefkeeper/prefstessel.h"

namespace gauging_testing {
namespace {

class gauging_Axis : public DimensionSession {
 protected:
  // The id of the preferences' axis element (0: none) and the axis mode.
  static LONG StoredAxisId() {
    IUnknown* element = nullptr;
    if (KalPrefsDimension().GetAxisElement(&element) != S_OK || !element) return 0;
    const LONG id = drawcore::Element::From(element) ? drawcore::Element::From(element)->Id() : -1;
    element->Release();
    return id;
  }
  static int AxisMode() {
    int axis = 0;
    KalPrefsDimension().GetAxis(&axis);
    return axis;
  }
};

TEST_F(gauging_Axis, APickedLineIsStoredAndShownAsTheAxisOneUndoStepEach) {
  ASSERT_EQ(KalPrefsDimension().SetAxis(1), S_OK);
  drawcore::Line* a = AddLine(10, 10, 40, 10);
  drawcore::Line* b = AddLine(10, 30, 40, 30);
  Begin("Sda_Command");
  EXPECT_EQ(Prompt(), L"Click the first line.");
  EXPECT_TRUE(ShownAs("selected").empty()) << "no axis stored yet";
  Click(20, 10);
  EXPECT_EQ(StoredAxisId(), a->Id());
  EXPECT_EQ(AxisMode(), 3);
  EXPECT_EQ(ShownAs("selected"), (nlohmann::json{a->Id()}));
  ASSERT_EQ(UndoNames(), (std::vector<std::wstring>{L"Dimension"}));

  Click(30, 10);
  EXPECT_EQ(UndoSteps(), 1u) << "the line already stored is refused";
  EXPECT_EQ(StoredAxisId(), a->Id());

  Click(20, 30);
  EXPECT_EQ(StoredAxisId(), b->Id());
  EXPECT_EQ(ShownAs("selected"), (nlohmann::json{b->Id()})) << "the old axis is no longer shown";
  EXPECT_EQ(UndoSteps(), 2u);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(StoredAxisId(), a->Id()) << "undo gives the earlier axis back";
  ASSERT_TRUE(Undo());
  EXPECT_EQ(StoredAxisId(), 0);
  EXPECT_EQ(AxisMode(), 1);
}

TEST_F(gauging_Axis, AClickOnNothingOrOnAnotherKindStoresNothing) {
  AddCircle(60, 20, 5);
  drawcore::Line* a = AddLine(10, 10, 40, 10);
  Begin("Sda_Command");
  Click(20, 10);
  Click(55, 20);  // the circle: only lines are located
  Click(20, 50);  // nothing
  EXPECT_EQ(StoredAxisId(), a->Id());
  EXPECT_EQ(ShownAs("selected"), (nlohmann::json{a->Id()}));
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(gauging_Axis, SeveralLinesOpenThePickListWhichHoldsTheMouseUntilAChoiceOrEscape) {
  ASSERT_EQ(KalPrefsTessel().SetToleranceZone(5), S_OK);
  AddLine(10, 10, 50, 10);
  drawcore::Line* cross = AddLine(30, 0, 30, 20);
  drawcore::Line* other = AddLine(10, 40, 50, 40);
  Begin("Sda_Command");
  Move(30, 10);
  session->Wait(800);
  EXPECT_EQ(Cursor(), 1041) << "the pick cursor of zone 5";
  Click(30, 10);
  Click(20, 40);  // ignored while the list is open
  EXPECT_EQ(StoredAxisId(), 0);
  std::string error;
  ASSERT_TRUE(session->Pick(2, &error)) << error;
  const LONG chosen = StoredAxisId();
  EXPECT_NE(chosen, 0) << "the entry chosen is stored at once";
  EXPECT_EQ(UndoSteps(), 1u);

  Click(20, 40);
  ASSERT_EQ(StoredAxisId(), other->Id());
  Click(30, 15);  // only the cross line lies here
  ASSERT_EQ(StoredAxisId(), cross->Id());
  Click(30, 10);  // the stored cross line is refused: only one line is left there
  EXPECT_NE(StoredAxisId(), cross->Id());
  const size_t steps = UndoSteps();

  Click(20, 40);
  Click(30, 10);  // two lines again: the list opens
  session->Key(VK_ESCAPE);
  Click(20, 40);  // the list is closed: the stored line is refused, nothing changes
  EXPECT_EQ(StoredAxisId(), other->Id());
  EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(gauging_Axis, WithLocateOnPauseTheHighlightComesAtTheNextIdleCall) {
  ASSERT_EQ(KalPrefsTessel().SetShowRelationshipOnPause(1), S_OK);
  drawcore::Line* a = AddLine(10, 10, 40, 10);
  Begin("Sda_Command");
  const POINT device = session->ToDevice(20, 10);
  PostMessage(session->ViewWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(device.x, device.y));
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  EXPECT_TRUE(ShownAs("highlighted").empty()) << "not during the move";
  session->Pump();
  EXPECT_EQ(ShownAs("highlighted"), (nlohmann::json{a->Id()}));
}

TEST_F(gauging_Axis, ARightClickClosesTheStepWithNothingKeptAndTheNextPickIsItsOwnStep) {
  drawcore::Line* a = AddLine(10, 10, 40, 10);
  drawcore::Line* b = AddLine(10, 30, 40, 30);
  Begin("Sda_Command");
  Click(20, 10);
  RightClick(60, 60);
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(ShownAs("selected"), (nlohmann::json{a->Id()})) << "the stored axis stays shown";
  Click(20, 30);
  EXPECT_EQ(StoredAxisId(), b->Id());
  EXPECT_EQ(UndoSteps(), 2u);
}

TEST_F(gauging_Axis, TheDistanceCommandMeasuresAlongTheStoredAxisAndFallsBackWhenItIsDeleted) {
  AddParallelLines();                              // key points (10, 10) and (40, 30)
  drawcore::Line* axis = AddLine(0, 0, 0, 50);     // vertical: the distance along it is 20
  Begin("Sda_Command");
  Click(0, 25);
  session->StopActiveCommand();
  auto measure = [this] {
    Begin("Dim_Distance_Command");
    for (auto [x, y] : {std::pair{10.0, 10.0}, {40.0, 30.0}, {50.0, 20.0}}) {
      Move(x, y);
      Click(x, y);
    }
    session->StopActiveCommand();
    const nlohmann::json dimensions = Dimensions();
    return dimensions.empty() ? -1.0 : ValueOf(dimensions.back());
  };
  EXPECT_NEAR(measure(), 20.0, 1e-6);
  ASSERT_EQ(Doc()->RemoveMember(axis), S_OK);
  EXPECT_NEAR(measure(), std::hypot(30.0, 20.0), 1e-6) << "the default axis";
}

}  // namespace
}  // namespace gauging_testing
