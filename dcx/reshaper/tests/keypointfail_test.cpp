// A key-point drag while the engine refuses the change: the complex string command reports the
// refusal and leaves the string as it was; the group command does not check its move, so
// nothing is reported and the group is left as the engine left it.
#include <gtest/gtest.h>

#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/line.h"
#include "reshaperfixture.h"

namespace reshaper_testing {
namespace {

class reshaper_KeyPointRefused : public ModifySession {
 protected:
  explicit reshaper_KeyPointRefused(const char* progId) : ModifySession(progId) {}
  // The drag of the handle at (ax, ay) to (bx, by) while every change notice is refused.
  void DragRefused(double ax, double ay, double bx, double by) {
    handles->ShowHandles();
    FailEngineCall("EngNotifyModify", kInjectedFailure, 1000);
    DragHandle(ax, ay, bx, by);
    FailEngineCall("EngNotifyModify", S_OK, 0);
  }
  size_t RefusalsReported() { return ErrorsWith(kInjectedFailure); }
};

class reshaper_ComplexStringRefused : public reshaper_KeyPointRefused {
 protected:
  reshaper_ComplexStringRefused() : reshaper_KeyPointRefused("ModifyComplexString_Command") {}
};

class reshaper_GroupRefused : public reshaper_KeyPointRefused {
 protected:
  reshaper_GroupRefused() : reshaper_KeyPointRefused("ModifyGroup_Command") {}
};

TEST_F(reshaper_ComplexStringRefused, TheRefusedMoveIsReportedAndTheStringStays) {
  drawcore::ComplexString* string = nullptr;
  ASSERT_NO_FATAL_FAILURE(AddContainer(&string));
  drawcore::Line* first = AddMemberLine(string->Members(), 0, 0, 20, 0);
  AddMemberLine(string->Members(), 20, 0, 20, 15);
  StartFor({string->Identity()});
  DragRefused(0, 0, -5, 8);
  EXPECT_GE(RefusalsReported(), 1u) << "the refused call's failure is what is reported";
  EXPECT_NEAR(first->Start().x, 0, 1e-9);
  EXPECT_NEAR(first->Start().y, 0, 1e-9);
}

TEST_F(reshaper_GroupRefused, TheUncheckedMoveReportsNothing) {
  drawcore::Group* group = nullptr;
  ASSERT_NO_FATAL_FAILURE(AddContainer(&group));
  drawcore::Line* first = AddMemberLine(group->Members(), 0, 0, 20, 0);
  AddMemberLine(group->Members(), 0, 30, 20, 30);
  StartFor({group->Identity()});
  DragRefused(0, 0, -5, 8);
  EXPECT_EQ(RefusalsReported(), 0u);
  EXPECT_NEAR(first->Start().x, 0, 1e-9) << "the engine kept the member";
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(20, 0), 1) << "the command goes on";
}

}  // namespace
}  // namespace reshaper_testing
