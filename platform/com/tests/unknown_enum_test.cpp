/*
 * Tests the enumerator that com::UnknownEnum makes over a fixed list of objects: its position, its
 * short answers and its references. The fixture puts three CountedObjects under one enumerator, so
 * their counts rest at 2, one for the fixture and one for the enumerator. Objects handed out by
 * Next or com::Drain carry a further reference that the test has to release, after which the
 * counts must return to where they were.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "com/ref.h"
#include "counted.h"

namespace {

// Three counted objects and an enumerator over them.
class com_UnknownEnum : public ::testing::Test {
 protected:
  // Create returns an enumerator that already carries a reference, so it is adopted and not
  // counted again.
  com_UnknownEnum() : items(com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create(List()))) {}

  std::vector<IUnknown*> List() { return {&objects[0], &objects[1], &objects[2]}; }
  std::vector<ULONG> Counts() const {
    return {objects[0].References(), objects[1].References(), objects[2].References()};
  }

  // Must stay declared before items: the objects are then built before the enumerator takes their
  // addresses, and destroyed after it has released them.
  std::array<CountedObject, 3> objects;
  com::Ref<IEnumUnknown> items;
};

TEST_F(com_UnknownEnum, HoldsOneReferencePerObjectWhileItLives) {
  EXPECT_EQ(Counts(), (std::vector<ULONG>{2, 2, 2}));
  items.reset();
  EXPECT_EQ(Counts(), (std::vector<ULONG>{1, 1, 1}));
}

TEST_F(com_UnknownEnum, NextHandsOutCountedObjectsAndSaysWhenShort) {
  std::array<IUnknown*, 4> given{};
  ULONG fetched = 0;
  EXPECT_EQ(items->Next(2, given.data(), &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  // One object is left for two places, so the call still delivers it and reports the shortfall
  // with S_FALSE and a count of 1.
  EXPECT_EQ(items->Next(2, given.data() + 2, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(given[2], &objects[2]);
  EXPECT_EQ(Counts(), (std::vector<ULONG>{3, 3, 3}));
  for (int i = 0; i < 3; ++i) given[i]->Release();
  // The fetched count may be null when a single item is asked for, because the result code alone
  // tells whether it came.
  EXPECT_EQ(items->Next(1, given.data(), nullptr), S_FALSE);
}

TEST_F(com_UnknownEnum, NextRefusesMissingArguments) {
  std::array<IUnknown*, 2> given{};
  EXPECT_EQ(items->Next(1, nullptr, nullptr), E_POINTER);
  // With two items a short answer could not be told from its size, so the missing count is refused
  // before anything is handed out.
  EXPECT_EQ(items->Next(2, given.data(), nullptr), E_INVALIDARG);
  EXPECT_EQ(Counts(), (std::vector<ULONG>{2, 2, 2}));
}

TEST_F(com_UnknownEnum, SkipIsShortOnlyWhenItRunsPastTheEnd) {
  struct Case {
    ULONG first, second;
    HRESULT secondResult;
  };
  // With three objects, 1+2 lands exactly on the end and is complete, and so is skipping nothing
  // from there. 2+2 and 0+4 go one past it and are short.
  for (Case c : {Case{1, 2, S_OK}, Case{3, 0, S_OK}, Case{2, 2, S_FALSE}, Case{0, 4, S_FALSE}}) {
    items->Reset();
    EXPECT_EQ(items->Skip(c.first), S_OK);
    EXPECT_EQ(items->Skip(c.second), c.secondResult) << c.first << "+" << c.second;
  }
  items->Reset();
  items->Skip(1);
  std::vector<IUnknown*> rest = com::Drain(items.get());
  EXPECT_EQ(rest, (std::vector<IUnknown*>{&objects[1], &objects[2]}));
  // Gives back the references that Drain took and empties the list, so no released pointer stays
  // in it.
  com::ReleaseAll(rest);
  EXPECT_TRUE(rest.empty());
  EXPECT_EQ(Counts(), (std::vector<ULONG>{2, 2, 2}));
}

TEST_F(com_UnknownEnum, CloneStartsWhereTheOriginalStandsAndOutlivesIt) {
  items->Skip(2);
  com::Ref<IEnumUnknown> clone;
  ASSERT_EQ(items->Clone(clone.put()), S_OK);
  // The clone counts all three objects, also the two already skipped, which lets it outlive the
  // original.
  EXPECT_EQ(Counts(), (std::vector<ULONG>{3, 3, 3}));
  items.reset();
  std::vector<IUnknown*> rest = com::Drain(clone.get());
  EXPECT_EQ(rest, (std::vector<IUnknown*>{&objects[2]}));
  com::ReleaseAll(rest);
  clone.reset();
  EXPECT_EQ(Counts(), (std::vector<ULONG>{1, 1, 1}));
}

TEST_F(com_UnknownEnum, AnswersOnlyItsOwnInterfaces) {
  EXPECT_TRUE(COM_QUERY_AS(IEnumUnknown, items.get()));
  EXPECT_TRUE(COM_QUERY_AS(IUnknown, items.get()));
  HRESULT hr = S_OK;
  EXPECT_FALSE(COM_QUERY_AS(IDispatch, items.get(), &hr));
  EXPECT_EQ(hr, E_NOINTERFACE);
  EXPECT_TRUE(com::Drain(nullptr).empty());
}

}  // namespace
