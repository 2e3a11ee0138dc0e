// The tool's own operations, reached through the running tool object of the built module.
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/line.h"
#include "kalnwcmd.h"
#include "prefkeeper/prefstessel.h"
#include "selectorids.h"
#include "selectorfixture.h"

namespace selector_testing {
namespace {

class UtilityFixture : public SelectorSession {
 protected:
  KalNWArrowCmd2d* Tool() {
    return static_cast<KalNWArrowCmd2d*>(VexMsgTarget::FromCommand(session->Commands()->ActiveCommand()));
  }
};
using selector_Utility = UtilityFixture;
using selector_State = UtilityFixture;

TEST_F(selector_Utility, FallbackCommandsByType) {
  const GUID* expected[] = {&CLSID_Delete_Command, &CLSID_Copy_Command, &CLSID_Cut_Command, &CLSID_Paste_Command};
  for (UINT type = 0; type < 4; ++type) {
    GUID clsid{};
    EXPECT_TRUE(Tool()->GetCommandClsid(type, &clsid));
    EXPECT_TRUE(IsEqualGUID(clsid, *expected[type])) << type;
  }
  GUID clsid = CLSID_Delete_Command;
  EXPECT_FALSE(Tool()->GetCommandClsid(4, &clsid));
  EXPECT_TRUE(IsEqualGUID(clsid, GUID{}));
}

TEST_F(selector_Utility, ClassIdOfAnElement) {
  AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  IUnknown* line = session->Document()->Selection()->Items().front();
  GUID clsid{};
  EXPECT_EQ(Tool()->GetClsid(line, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_Line2d));
  EXPECT_EQ(Tool()->GetClsid(nullptr, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, GUID{}));
}

TEST_F(selector_Utility, SelectSetQueries) {
  AddLine(100, 100, 300, 100);
  EXPECT_EQ(Tool()->GetSelectSetCount(), 0u);
  session->Click(200, 100);
  IUnknown* line = session->Document()->Selection()->Items().front();
  EXPECT_EQ(Tool()->GetSelectSetCount(), 1u);
  EXPECT_EQ(Tool()->IsInSelectSet(line), S_OK);
  EXPECT_EQ(Tool()->IsInSelectSet(nullptr), S_FALSE);
  EXPECT_TRUE(Tool()->IsTopDownLocate());
  EXPECT_FALSE(Tool()->IsModifying());
}

TEST_F(selector_Utility, AcceleratorLettersInBothCases) {
  EXPECT_EQ(Tool()->AcceleratorLetters().Str(), L"XxCcVv");
}

TEST_F(selector_Utility, FenceWithoutAreaIsNotDrawn) {
  session->Press(500, 500);
  const POINT anchor = session->ToDevice(500, 500);
  EXPECT_EQ(Tool()->DisplayFence(1, POINT{anchor.x + 40, anchor.y}), S_FALSE);
  EXPECT_EQ(Tool()->DisplayFence(1, POINT{anchor.x, anchor.y + 40}), S_FALSE);
  EXPECT_EQ(Tool()->DisplayFence(1, POINT{anchor.x + 40, anchor.y + 40}), S_OK);
  session->Release(500, 500);
}

TEST_F(selector_Utility, PixelToleranceFollowsTheToleranceZone) {
  NewSession(false);
  KalPrefsTessel().SetToleranceZone(9);
  StartTool();
  EXPECT_EQ(Tool()->PixelTolerance(), 9);
  EXPECT_EQ(Tool()->PauseCursorId(), 1049u);
  EXPECT_EQ(Tool()->CopyCursorId(), 9127u);
}

// One press from button down to button up: empty space may become a fence.
TEST_F(selector_State, PressOnEmptySpaceBecomesAFenceAndEndsIdle) {
  EXPECT_EQ(Tool()->State(), KalNWArrowCmd2d::kStateIdle);
  session->Press(500, 500);
  EXPECT_TRUE(Tool()->State() & KalNWArrowCmd2d::kStateButtonDown);
  EXPECT_TRUE(Tool()->State() & KalNWArrowCmd2d::kStateFence);
  session->Move(450, 450);
  EXPECT_EQ(Tool()->State(), KalNWArrowCmd2d::kStateFence);
  session->Release(450, 450);
  EXPECT_EQ(Tool()->State(), KalNWArrowCmd2d::kStateIdle);
}

TEST_F(selector_State, PressOnAnElementIsAnElementPress) {
  AddLine(100, 100, 300, 100);
  session->Press(200, 100);
  EXPECT_TRUE(Tool()->State() & KalNWArrowCmd2d::kStateOnElement);
  EXPECT_FALSE(Tool()->State() & KalNWArrowCmd2d::kStateFence);
  session->Release(200, 100);
  EXPECT_EQ(Tool()->State(), KalNWArrowCmd2d::kStateIdle);
}

}  // namespace
}  // namespace selector_testing
