#include "afx/targetref.h"

#include <gtest/gtest.h>

#include <utility>

#include "afx/cmdtarget.h"

namespace {

// A command target that tells how many of its kind were deleted.
class Target : public CCmdTarget {
 public:
  explicit Target(int& deleted) : deleted_(deleted) {}
  ~Target() override { ++deleted_; }

 private:
  int& deleted_;
};

TEST(afx_TargetRef, AdoptTakesTheCreatorsReferenceAndResetReleasesItOnce) {
  int deleted = 0;
  auto* made = new Target(deleted);
  made->ExternalAddRef();  // a second holder keeps it alive to be seen
  auto ref = afx::TargetRef<Target>::Adopt(made);
  EXPECT_EQ(ref.get(), made);
  EXPECT_EQ(made->m_dwRef, 2u);
  ref.reset();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(made->m_dwRef, 1u);
  ref.reset();  // empty: nothing more to let go of
  EXPECT_EQ(made->m_dwRef, 1u);
  made->ExternalRelease();
  EXPECT_EQ(deleted, 1);
}

TEST(afx_TargetRef, MovesCarryTheReferenceAndAssigningReleasesWhatWasHeld) {
  int deleted = 0;
  auto first = afx::TargetRef<Target>::Adopt(new Target(deleted));
  Target* target = first.get();
  afx::TargetRef<Target> moved(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(moved.get(), target);
  EXPECT_EQ(target->m_dwRef, 1u);
  afx::TargetRef<CCmdTarget> base(std::move(moved));  // to an owner of its base class
  EXPECT_FALSE(moved);
  EXPECT_EQ(base->m_dwRef, 1u);
  base = afx::TargetRef<CCmdTarget>::Adopt(new Target(deleted));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(base->m_dwRef, 1u);
}

TEST(afx_TargetRef, DetachHandsTheReferenceOverWithoutARelease) {
  int deleted = 0;
  Target* target = nullptr;
  {
    auto ref = afx::TargetRef<Target>::Adopt(new Target(deleted));
    target = ref.detach();
    EXPECT_FALSE(ref);
  }
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(target->m_dwRef, 1u);
  target->ExternalRelease();  // as a target that lets go of itself does
  EXPECT_EQ(deleted, 1);
}

TEST(afx_TargetRef, TheOwnerGoingReleasesExactlyOnce) {
  int deleted = 0;
  {
    auto ref = afx::TargetRef<Target>::Adopt(new Target(deleted));
    afx::TargetRef<Target> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);
}

}  // namespace
