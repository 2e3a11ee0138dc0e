// The tool's own operations as a tool derived from the exported class reads them (the
// select tool of the test module).
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/line.h"
#include "kalnwcmd.h"  // the state values
#include "prefkeeper/prefstessel.h"
#include "selectorids.h"
#include "selectorfixture.h"

namespace selector_testing {
namespace {

using selector_Utility = ProbeSession;
using selector_State = ProbeSession;

// Types 0 to 3 map to delete, copy, cut and paste in that order, so reordering either side breaks
// the lookup.
TEST_F(selector_Utility, FallbackCommandsByType) {
  const GUID* expected[] = {&CLSID_Delete_Command, &CLSID_Copy_Command, &CLSID_Cut_Command, &CLSID_Paste_Command};
  for (UINT type = 0; type < 4; ++type) {
    GUID clsid{};
    EXPECT_TRUE(Probe()->GetCommandClsid(type, &clsid));
    EXPECT_TRUE(IsEqualGUID(clsid, *expected[type])) << type;
  }
  // Starting from a real class id shows that a refused type also clears the output instead of
  // leaving the old value.
  GUID clsid = CLSID_Delete_Command;
  EXPECT_FALSE(Probe()->GetCommandClsid(4, &clsid));
  EXPECT_TRUE(IsEqualGUID(clsid, GUID{}));
}

TEST_F(selector_Utility, ClassIdOfAnElement) {
  AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  IUnknown* line = session->Document()->Selection()->Items().front();
  GUID clsid{};
  EXPECT_EQ(Probe()->GetClsid(line, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_Line2d));
  // A null element counts as success with an empty id; clsid still holds the line's class here, so
  // the call itself must clear it.
  EXPECT_EQ(Probe()->GetClsid(nullptr, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, GUID{}));
}

TEST_F(selector_Utility, SelectSetQueries) {
  AddLine(100, 100, 300, 100);
  EXPECT_EQ(Probe()->GetSelectSetCount(), 0u);
  session->Click(200, 100);
  IUnknown* line = session->Document()->Selection()->Items().front();
  EXPECT_EQ(Probe()->GetSelectSetCount(), 1u);
  EXPECT_EQ(Probe()->IsInSelectSet(line), S_OK);
  // S_FALSE is a success code, so callers must compare with S_OK; SUCCEEDED would take an element
  // outside the set for a member.
  EXPECT_EQ(Probe()->IsInSelectSet(nullptr), S_FALSE);
  EXPECT_TRUE(Probe()->IsTopDownLocate());
  EXPECT_FALSE(Probe()->IsModifying());
}

TEST_F(selector_Utility, AcceleratorLettersInBothCases) {
  EXPECT_EQ(std::wstring(Probe()->AcceleratorLetters()), L"XxCcVv");
}

TEST_F(selector_Utility, FenceWithoutAreaIsNotDrawn) {
  // The press on empty space fixes the fence's anchor, so it has to come before DisplayFence. A
  // corner at (+40, 0) or (0, +40) pixels spans no area and gives S_FALSE; (+40, +40) is drawn.
  session->Press(500, 500);
  const POINT anchor = session->ToDevice(500, 500);
  EXPECT_EQ(Probe()->DisplayFence(1, POINT{anchor.x + 40, anchor.y}), S_FALSE);
  EXPECT_EQ(Probe()->DisplayFence(1, POINT{anchor.x, anchor.y + 40}), S_FALSE);
  EXPECT_EQ(Probe()->DisplayFence(1, POINT{anchor.x + 40, anchor.y + 40}), S_OK);
  session->Release(500, 500);
}

TEST_F(selector_Utility, PixelToleranceFollowsTheToleranceZone) {
  NewSession(false);
  // The zone is stored before the tool starts. The pause cursor depends on the background colour
  // as well as the zone, so 1049 also relies on the colour a new session starts with.
  KalPrefsTessel().SetToleranceZone(9);
  StartTool();
  EXPECT_EQ(Probe()->PixelTolerance(), 9);
  EXPECT_EQ(Probe()->PauseCursorId(), 1049u);
  EXPECT_EQ(Probe()->CopyCursorId(), 9127u);
}

// One press from button down to button up: empty space may become a fence.
TEST_F(selector_State, PressOnEmptySpaceBecomesAFenceAndEndsIdle) {
  EXPECT_EQ(Probe()->State(), KalNWArrowCmd2d::kStateIdle);
  session->Press(500, 500);
  // The press sets both bits at once, hence the masks. After the move the whole state must equal
  // kStateFence, which proves that the button-down bit is gone although the button is still held.
  EXPECT_TRUE(Probe()->State() & KalNWArrowCmd2d::kStateButtonDown);
  EXPECT_TRUE(Probe()->State() & KalNWArrowCmd2d::kStateFence);
  session->Move(450, 450);
  EXPECT_EQ(Probe()->State(), KalNWArrowCmd2d::kStateFence);
  session->Release(450, 450);
  EXPECT_EQ(Probe()->State(), KalNWArrowCmd2d::kStateIdle);
}

TEST_F(selector_State, PressOnAnElementIsAnElementPress) {
  AddLine(100, 100, 300, 100);
  session->Press(200, 100);
  EXPECT_TRUE(Probe()->State() & KalNWArrowCmd2d::kStateOnElement);
  // The fence bit must stay clear, since a press on an element may not turn into a fence.
  EXPECT_FALSE(Probe()->State() & KalNWArrowCmd2d::kStateFence);
  session->Release(200, 100);
  EXPECT_EQ(Probe()->State(), KalNWArrowCmd2d::kStateIdle);
}

}  // namespace
}  // namespace selector_testing
