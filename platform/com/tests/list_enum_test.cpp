/*
 * Checks a list enumerator driven by a policy that says how items are held, given and taken back.
 * The items are numbers given as VARIANTs, and the policy's static counters show whether a clone
 * holds its own items and whether a failed call undoes what it gave. The fixture clears one
 * counter before each test and expects the other to be back at zero afterwards.
 */
#include "com/list_enum.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "com/dispatch.h"
#include "com/ref.h"
#include "com/variant.h"

namespace {

// Numbers handed out as values; a negative one cannot be given. Counts what the lists hold
// and what was taken back.
struct NumberItems : com::ListCopy<LONG, VARIANT> {
  static inline int held = 0;
  static inline int takenBack = 0;
  static const IID& Iid() { return IID_IEnumVARIANT; }
  static void Hold(LONG) { ++held; }
  static void Drop(LONG) { --held; }
  static HRESULT Give(LONG number, VARIANT* to) {
    // Refuses before touching the output, so a negative number lets a test make one item fail in
    // the middle of a call.
    if (number < 0) return DISP_E_OVERFLOW;
    VariantInit(to);
    to->vt = VT_I4;
    to->lVal = number;
    return S_OK;
  }
  static void TakeBack(VARIANT& given) {
    ++takenBack;
    VariantClear(&given);
  }
};
using NumberEnum = com::ListEnum<IEnumVARIANT, NumberItems>;

class com_ListEnum : public ::testing::Test {
 protected:
  void SetUp() override { NumberItems::takenBack = 0; }
  void TearDown() override { EXPECT_EQ(NumberItems::held, 0) << "every list dropped what it held"; }

  static com::Ref<IEnumVARIANT> Over(std::vector<LONG> numbers) {
    return com::Ref<IEnumVARIANT>::Adopt(NumberEnum::Create(std::move(numbers)));
  }
  // The numbers of the values Next gives, one call of count.
  static std::vector<LONG> Take(IEnumVARIANT* items, ULONG count, HRESULT expected) {
    std::array<VARIANT, 4> given{};
    ULONG fetched = 99;
    // Next writes the count even when it fails or runs short, and the loop below depends on it.
    EXPECT_EQ(items->Next(count, given.data(), &fetched), expected);
    std::vector<LONG> numbers;
    for (ULONG i = 0; i < fetched; ++i) numbers.push_back(given[i].lVal);
    return numbers;
  }
};

TEST_F(com_ListEnum, ACloneHoldsItsOwnItemsAndStartsWhereTheOriginalStands) {
  auto items = Over({1, 2, 3});
  EXPECT_EQ(NumberItems::held, 3);
  EXPECT_EQ(Take(items.get(), 1, S_OK), (std::vector<LONG>{1}));
  com::Ref<IEnumVARIANT> clone;
  ASSERT_EQ(items->Clone(clone.put()), S_OK);
  EXPECT_EQ(NumberItems::held, 6);
  // The original drops its three items; the clone's three stay, so it can go on alone.
  items.reset();
  EXPECT_EQ(NumberItems::held, 3);
  EXPECT_EQ(Take(clone.get(), 4, S_FALSE), (std::vector<LONG>{2, 3}));
  EXPECT_EQ(clone->Reset(), S_OK);
  EXPECT_EQ(clone->Skip(2), S_OK);
  // Skip(2) passed 1 and 2, so a request for two finds only 3 and returns S_FALSE.
  EXPECT_EQ(Take(clone.get(), 2, S_FALSE), (std::vector<LONG>{3}));
}

TEST_F(com_ListEnum, AnItemThatCannotBeGivenTakesBackTheCallAndKeepsTheCursor) {
  auto items = Over({1, 2, -3, 4});
  EXPECT_EQ(Take(items.get(), 3, DISP_E_OVERFLOW), std::vector<LONG>{}) << "fetched says none";
  // 1 and 2 had been given when -3 failed, so both are taken back and the cursor stays before 1.
  EXPECT_EQ(NumberItems::takenBack, 2);
  EXPECT_EQ(Take(items.get(), 2, S_OK), (std::vector<LONG>{1, 2})) << "nothing was lost";
  // Passes over -3 without giving it, so the skip succeeds where Next failed.
  EXPECT_EQ(items->Skip(1), S_OK);
  EXPECT_EQ(Take(items.get(), 1, S_OK), (std::vector<LONG>{4}));
}

TEST_F(com_ListEnum, RefusesMissingArgumentsWithThePolicysCodes) {
  auto items = Over({1, 2});
  std::array<VARIANT, 2> given{};
  EXPECT_EQ(items->Next(1, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(items->Next(2, given.data(), nullptr), E_INVALIDARG);
  EXPECT_EQ(items->Clone(nullptr), E_POINTER);
  EXPECT_EQ(Take(items.get(), 2, S_OK), (std::vector<LONG>{1, 2})) << "a refusal moves nothing";
  EXPECT_TRUE(COM_QUERY_AS(IEnumVARIANT, items.get()));
  EXPECT_FALSE(COM_QUERY_AS(IDispatch, items.get()));
}

}  // namespace
