/*
 * Runs the target command, which shows a marker of two circles and stores the picked point as the
 * machine's target. It is started in two ways: by name without an argument, or by the button on
 * the machine's ribbon, and then it also writes the live point into the target ribbon's fields.
 * While it runs the machine is hidden by a count, so ending the command has to bring that count
 * back.
 */
#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "locusmarkfixture.h"
#include "planar/ellipses.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace locusmark_testing {
namespace {

class locusmark_Target : public LocusmarkTest {
 protected:
  // The diameters, in pixels, of the circles shown in the view.
  std::vector<double> MarkerPixels() {
    std::vector<double> across;
    for (const VexDisplayGType2d::Curve* curve : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity())) {
      if (curve->kind != G2D_KIND_ELLIPSE) continue;
      double radius = 0;
      int status = 0;
      G2dEllipseMajorRadius(&curve->record.ellipse, &radius, &status);
      // The view's scale is length per pixel, so dividing the diameter by it gives pixels. At a
      // scale of 0.1 the 15 pixel circle has a radius of 0.75, at 0.4 a radius of 3.
      across.push_back(2 * radius / session->View().scale);
    }
    return across;
  }
};

TEST_F(locusmark_Target, TheMarkerIsFifteenAndFivePixelsAcrossAtAnyZoom) {
  for (double scale : {0.1, 0.4}) {
    NewSession();
    session->SetView({800, 600, scale, 0.0, 0.0});
    StartCommand("Drafting_Target");
    Move(10 * scale, 10 * scale);
    const std::vector<double> across = MarkerPixels();
    ASSERT_EQ(across.size(), 2u) << scale;
    EXPECT_NEAR(across[0], 15, 1e-9);
    EXPECT_NEAR(across[1], 5, 1e-9);
  }
}

TEST_F(locusmark_Target, ThePickStoresTheTargetAndEndsTheCommandWithTheHideCountBack) {
  // The count is compared with its value before the start, so the test does not depend on that
  // value being 0.
  const LONG hides = drawcore::DraftingMachineHideCount();
  StartCommand("Drafting_Target");
  EXPECT_EQ(drawcore::DraftingMachineHideCount(), hides + 1) << "the machine is hidden while it runs";
  Move(12.5, 7.5);
  Click(12.5, 7.5);
  EXPECT_NEAR(StoredTarget().x, 12.5, 1e-9);
  EXPECT_NEAR(StoredTarget().y, 7.5, 1e-9);
  EXPECT_NE(session->ActiveCommandName(), "Drafting_Target") << "the pick ends it";
  EXPECT_EQ(drawcore::DraftingMachineHideCount(), hides);
  EXPECT_TRUE(MarkerPixels().empty()) << "the marker went with it";
  EXPECT_EQ(UndoSteps(), 0u) << "it places nothing";
}

TEST_F(locusmark_Target, StartedByTheMachineItShowsTheLivePointInTheTargetRibbonAndDisablesTheMachine) {
  RunCreator();
  Press(IDC_KEYSPOT_TARGETCMD);
  Move(3, 4);
  EXPECT_NEAR(Field(IDC_TARGET_X), 3, 1e-9);
  EXPECT_NEAR(Field(IDC_TARGET_Y), 4, 1e-9);
  session->Wait(0);
  for (int id : {IDC_KEYSPOT_HIDESHOW, IDC_KEYSPOT_TARGETCMD, IDC_KEYSPOT_ROTATION, IDC_KEYSPOT_STEP, IDC_KEYSPOT_XLOCK, IDC_KEYSPOT_YLOCK})
    EXPECT_FALSE(IsWindowEnabled(Control(id))) << id << " while the target command runs";
  Click(3, 4);
  session->Wait(0);
  for (int id : {IDC_KEYSPOT_HIDESHOW, IDC_KEYSPOT_TARGETCMD, IDC_KEYSPOT_ROTATION, IDC_KEYSPOT_STEP, IDC_KEYSPOT_XLOCK, IDC_KEYSPOT_YLOCK})
    EXPECT_TRUE(IsWindowEnabled(Control(id))) << id;
  EXPECT_NEAR(StoredTarget().x, 3, 1e-9);
}

TEST_F(locusmark_Target, AMoveThatRepeatsThePositionAndTheKeysLocatesNothingAgain) {
  RunCreator();
  Press(IDC_KEYSPOT_TARGETCMD);
  Move(3, 4);
  // Typing 1 over the live 3 makes a later write visible. The messages below are sent directly to
  // control position and keys: the first repeats both and the field keeps its 1, the second
  // changes only the keys and the field returns to 3.
  Type(IDC_TARGET_X, "1 m");
  const POINT at = session->ToDevice(3, 4);
  SendMessage(session->ViewWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  EXPECT_DOUBLE_EQ(Field(IDC_TARGET_X), 1.0) << "the same move again writes nothing";
  SendMessage(session->ViewWindow(), WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(at.x, at.y));
  EXPECT_NEAR(Field(IDC_TARGET_X), 3, 1e-9) << "with other keys held it is a new move";
}

// The typed 1 stays although the pointer is at x 6, yet the pick stores 6: the preference is
// written whether or not the command fills the ribbon.
TEST_F(locusmark_Target, StartedWithoutAnArgumentItWritesNoRibbonFields) {
  RunCreator();
  Type(IDC_TARGET_X, "1 m");
  StartCommand("Drafting_Target");
  Move(6, 2);
  EXPECT_DOUBLE_EQ(Field(IDC_TARGET_X), 1.0);
  Click(6, 2);
  EXPECT_NEAR(StoredTarget().x, 6, 1e-9);
}

}  // namespace
}  // namespace locusmark_testing
