#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "com/ref.h"
#include "com/simple_object.h"
#include "com/variant.h"
#include "com/variant_objects.h"
#include "counted.h"

namespace {

// Hands out the given values one at a time (copies, as an enumerator does).
class ValueEnum final : public com::SimpleObject<IEnumVARIANT> {
 public:
  explicit ValueEnum(std::vector<VARIANT> values) : SimpleObject(IID_IEnumVARIANT), values_(std::move(values)) {}
  ~ValueEnum() {
    for (VARIANT& value : values_) VariantClear(&value);
  }

  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    ULONG given = 0;
    for (; given < count && next_ < values_.size(); ++given) VariantCopy(&items[given], &values_[next_++]);
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override { return E_NOTIMPL; }
  HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  std::vector<VARIANT> values_;
  size_t next_ = 0;
};

VARIANT Holding(VARTYPE type, IUnknown* object) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  value.punkVal = object;
  if (object) object->AddRef();
  return value;
}

VARIANT Number(double number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = number;
  return value;
}

TEST(com_DrainObjects, TakesEveryObjectInOrderHeldAndSkipsOtherValues) {
  std::array<CountedObject, 2> objects;
  {
    auto items = com::Ref<IEnumVARIANT>::Adopt(new ValueEnum(
        {Holding(VT_UNKNOWN, &objects[0]), Number(4), Holding(VT_UNKNOWN, nullptr), Holding(VT_DISPATCH, &objects[1])}));
    const std::vector<com::Ref<IUnknown>> drained = com::DrainObjects(items.get());
    ASSERT_EQ(drained.size(), 2u);
    EXPECT_EQ(drained[0].get(), static_cast<IUnknown*>(&objects[0]));
    EXPECT_EQ(drained[1].get(), static_cast<IUnknown*>(&objects[1]));
    items.reset();
    EXPECT_EQ(objects[0].References(), 2u) << "the list holds the one reference beside the owner's";
    EXPECT_EQ(objects[1].References(), 2u);
  }
  EXPECT_EQ(objects[0].References(), 1u);
  EXPECT_EQ(objects[1].References(), 1u);
  EXPECT_TRUE(com::DrainObjects(nullptr).empty());
}

}  // namespace
