// The undo history's set of owner keys against a plain ordered set: the same answers
// through growth, merges, erasures by owner and clearing.
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "drawcore/owner_key_set.h"

namespace drawcore::testing {
namespace {

using Key = OwnerKeySet::Key;

TEST(DrawcoreOwnerKeySet, AnswersAsAPlainSetDoes) {
  // Owners as objects at their real spacing, aspects -1 (a state) to 7.
  std::vector<double> owners(3000);
  std::mt19937 random(7);
  const auto any = [&] {
    return Key{&owners[random() % owners.size()], static_cast<int>(random() % 9) - 1};
  };
  OwnerKeySet level, inner;
  std::set<Key> reference, innerReference;
  for (int i = 0; i < 20000; ++i) {
    const Key key = any();
    ASSERT_EQ(level.Insert(key), reference.insert(key).second) << i;
    const Key other = any();
    ASSERT_EQ(inner.Insert(other), innerReference.insert(other).second) << i;
  }
  EXPECT_EQ(level.Size(), reference.size());

  level.Merge(inner);
  reference.insert(innerReference.begin(), innerReference.end());
  EXPECT_EQ(level.Size(), reference.size());

  for (int i = 0; i < 500; ++i) {
    const void* owner = &owners[random() % owners.size()];
    level.EraseOwner(owner);
    std::erase_if(reference, [&](const Key& key) { return key.first == owner; });
  }
  EXPECT_EQ(level.Size(), reference.size());
  for (const double& owner : owners)
    for (int aspect = -1; aspect < 8; ++aspect) {
      const Key key{&owner, aspect};
      ASSERT_EQ(level.Contains(key), reference.count(key) == 1);
    }

  level.Clear();
  EXPECT_EQ(level.Size(), 0u);
  EXPECT_FALSE(level.Contains(*innerReference.begin()));
  EXPECT_TRUE(level.Insert(*innerReference.begin()));
  EXPECT_FALSE(level.Insert(*innerReference.begin()));
}

}  // namespace
}  // namespace drawcore::testing
