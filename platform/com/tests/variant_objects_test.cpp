/*
 * Tests that com::DrainObjects collects the objects from an enumerator of mixed variants, in
 * order, each with one reference. ValueEnum plays the source: it turns a list of entries into
 * variants and adds a reference for the caller to every object it gives out. The test drains it,
 * drops it and reads the counts, so a reference lost or kept twice would show up.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "com/ref.h"
#include "com/simple_object.h"
#include "com/variant.h"
#include "com/variant_objects.h"
#include "counted.h"

namespace {

// Hands out one value of each given type: an object entry holds its object (with a reference for
// the caller), a number entry the number 4.
class ValueEnum final : public com::SimpleObject<IEnumVARIANT> {
 public:
  // The object pointer is borrowed and may be null. The test's objects must therefore outlive the
  // enumerator.
  struct Entry {
    VARTYPE type;
    IUnknown* object;
  };
  explicit ValueEnum(std::vector<Entry> entries) : SimpleObject(IID_IEnumVARIANT), entries_(std::move(entries)) {}

  // Copies entries until the request is filled or the list ends, and the position carries over to
  // the next call. Asking for 3 with 2 left gives 2 and S_FALSE.
  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    ULONG given = 0;
    for (; given < count && next_ < entries_.size(); ++given) Give(entries_[next_++], &items[given]);
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override { return E_NOTIMPL; }
  HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  // Any type other than VT_R8 is treated as an object entry, and a null object is passed on
  // without a reference.
  static void Give(const Entry& entry, VARIANT* item) {
    item->vt = entry.type;
    if (entry.type == VT_R8) {
      item->dblVal = 4;
      return;
    }
    item->punkVal = entry.object;
    if (entry.object) entry.object->AddRef();
  }

  std::vector<Entry> entries_;
  size_t next_ = 0;
};

TEST(com_DrainObjects, TakesEveryObjectInOrderHeldAndSkipsOtherValues) {
  std::array<CountedObject, 2> objects;
  {
    // Of the four entries, the number and the null object are to be skipped, which leaves the
    // first and the last.
    auto items = com::Ref<IEnumVARIANT>::Adopt(new ValueEnum(
        {{VT_UNKNOWN, &objects[0]}, {VT_R8, nullptr}, {VT_UNKNOWN, nullptr}, {VT_DISPATCH, &objects[1]}}));
    const std::vector<com::Ref<IUnknown>> drained = com::DrainObjects(items.get());
    ASSERT_EQ(drained.size(), 2u);
    EXPECT_EQ(drained[0].get(), static_cast<IUnknown*>(&objects[0]));
    EXPECT_EQ(drained[1].get(), static_cast<IUnknown*>(&objects[1]));
    // ValueEnum takes no references for itself, so the count of 2 below is the test's own plus the
    // one in drained.
    items.reset();
    EXPECT_EQ(objects[0].References(), 2u) << "the list holds the one reference beside the owner's";
    EXPECT_EQ(objects[1].References(), 2u);
  }
  EXPECT_EQ(objects[0].References(), 1u);
  EXPECT_EQ(objects[1].References(), 1u);
  EXPECT_TRUE(com::DrainObjects(nullptr).empty());
}

}  // namespace
