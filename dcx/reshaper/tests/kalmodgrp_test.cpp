/*
 * Checks that the modify group command offers the key points of a single group's members as
 * handles, and that a drag moves just the grabbed one. Every test begins with the group from
 * SetUp, starts the command and then shows the handles before probing or dragging.
 */
#include <gtest/gtest.h>

#include "drawcore/elements/group.h"
#include "drawcore/elements/line.h"
#include "reshaperfixture.h"

namespace reshaper_testing {
namespace {

// The modify group command started for a group of two lines, (0, 0)-(20, 0) and
// (0, 30)-(20, 30), with a free line beside it whose start (41, 0) the pointer can sense.
class reshaper_ModifyGroup : public ModifySession {
 protected:
  reshaper_ModifyGroup() : ModifySession("ModifyGroup_Command") {}

  void SetUp() override {
    ModifySession::SetUp();
    // The wrapper stops SetUp if no group was made, since the next lines go through the pointer.
    ASSERT_NO_FATAL_FAILURE(AddContainer(&group));
    first = AddMemberLine(group->Members(), 0, 0, 20, 0);
    second = AddMemberLine(group->Members(), 0, 30, 20, 30);
    AddLine(41, 0, 60, 0);
  }

  drawcore::Group* group = nullptr;
  drawcore::Line* first = nullptr;
  drawcore::Line* second = nullptr;
};

TEST_F(reshaper_ModifyGroup, ASingleGroupShowsItsMembersKeyPointsAsHandles) {
  StartFor({group->Identity()});
  handles->ShowHandles();
  // Handles are numbered through the members in the order they were added: 0 and 1 for the first
  // line, 2 and 3 for the second.
  EXPECT_EQ(HandleAt(0, 0), 0);
  EXPECT_EQ(HandleAt(20, 0), 1);
  EXPECT_EQ(HandleAt(0, 30), 2);
  EXPECT_EQ(HandleAt(20, 30), 3);
  EXPECT_EQ(UndoText(), L"Modify Group");
}

TEST_F(reshaper_ModifyGroup, AHandleDragPutsTheKeyPointAtThePointerNotWhereItSensesAsOneNamedStep) {
  StartFor({group->Identity()});
  handles->ShowHandles();
  const size_t steps = UndoSteps();
  // The pointer ends two pixels from the free line's start: sensed, but not taken.
  EXPECT_EQ(DragHandle(20, 30, 40.8, 0.1), S_OK);
  // Snapping would have given 41, so the tight tolerance tells the two apart.
  EXPECT_NEAR(second->End().x, 40.8, 1e-6);
  EXPECT_NEAR(second->End().y, 0.1, 1e-6);
  EXPECT_NEAR(first->End().x, 20, 1e-9) << "the other member stays";
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Group");
  EXPECT_TRUE(Relationships().empty()) << "nothing sensed is kept";
  ASSERT_TRUE(Undo());
  EXPECT_NEAR(second->End().x, 20, 1e-9);
  EXPECT_NEAR(second->End().y, 30, 1e-9);
}

TEST_F(reshaper_ModifyGroup, AnotherClassOrSeveralElementsShowNoHandles) {
  drawcore::Line* line = AddLine(100, 100, 120, 100);
  StartFor({line->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(100, 100), -2);
  Reselect({group->Identity(), line->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(0, 0), -2);
  DragHandle(0, 0, 5, 5);
  EXPECT_NEAR(first->Start().x, 0, 1e-9);
}

}  // namespace
}  // namespace reshaper_testing
