// A key-point drag while the engine refuses the change: the refused call's failure is reported
// and the element stays as it was; the complex string command ends the step there, the group
// command goes on to the drag's end.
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
  size_t RefusalsReported() { return ErrorsFrom("EngNotifyModify"); }
  // A container of a line from (0, 0) to (20, 0) and one from (x0, y0) to (x1, y1), the
  // command started for it. Answers the first line.
  template <class Container>
  drawcore::Line* StartForTwoLines(double x0, double y0, double x1, double y1) {
    Container* container = nullptr;
    AddContainer(&container);
    if (HasFatalFailure()) return nullptr;
    drawcore::Line* first = AddMemberLine(container->Members(), 0, 0, 20, 0);
    AddMemberLine(container->Members(), x0, y0, x1, y1);
    StartFor({container->Identity()});
    return first;
  }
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
  drawcore::Line* first = StartForTwoLines<drawcore::ComplexString>(20, 0, 20, 15);
  ASSERT_NE(first, nullptr);
  DragRefused(0, 0, -5, 8);
  EXPECT_GE(RefusalsReported(), 1u) << "the refused call's failure is what is reported";
  EXPECT_NEAR(first->Start().x, 0, 1e-9);
  EXPECT_NEAR(first->Start().y, 0, 1e-9);
}

TEST_F(reshaper_GroupRefused, TheRefusedMoveIsReportedAndTheDragGoesOnToItsEnd) {
  drawcore::Line* first = StartForTwoLines<drawcore::Group>(0, 30, 20, 30);
  ASSERT_NE(first, nullptr);
  DragRefused(0, 0, -5, 8);
  EXPECT_GE(RefusalsReported(), 1u) << "the member's move reports the refused call's failure";
  EXPECT_NEAR(first->Start().x, 0, 1e-9) << "the engine kept the member";
  handles->ShowHandles();
  EXPECT_EQ(DragHandle(0, 0, -5, 8), S_OK) << "the drag ended as any other: the next one is taken";
  EXPECT_NEAR(first->Start().x, -5, 1e-6);
  EXPECT_NEAR(first->Start().y, 8, 1e-6);
}

}  // namespace
}  // namespace reshaper_testing
