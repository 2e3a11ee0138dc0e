/*
 * Checks a base that gives one object several interfaces under one reference count and one
 * identity. The test object names its ids in its constructor and sets a flag when it is destroyed,
 * so the test can query each interface, let the references go one by one and see that the last one
 * ends it.
 */
#include "com/multi_object.h"

#include <gtest/gtest.h>

#include "com/com.h"
#include "com/ref.h"
#include "factoryslots.h"

namespace {

// A class factory that is also an enumerator, and says when it is gone.
class FactoryAndEnum final : public FactorySlots<com::MultiObject<IClassFactory, IEnumUnknown>> {
 public:
  explicit FactoryAndEnum(bool* gone) : FactorySlots(IID_IClassFactory, {IID_IEnumUnknown}), gone_(gone) {}

 private:
  // Private, so outside code ends the object through Release and cannot delete it directly.
  ~FactoryAndEnum() override { *gone_ = true; }
  bool* gone_;
};

TEST(com_MultiObject, AnswersEachInterfaceWithOneIdentityAndGoesWithItsLastReference) {
  bool gone = false;
  auto* object = new FactoryAndEnum(&gone);
  com::Ref<IUnknown> identity, again;
  com::Ref<IClassFactory> factory;
  com::Ref<IEnumUnknown> items;
  ASSERT_EQ(object->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
  ASSERT_EQ(object->QueryInterface(IID_IClassFactory, factory.put_void()), S_OK);
  ASSERT_EQ(object->QueryInterface(IID_IEnumUnknown, items.put_void()), S_OK);
  EXPECT_EQ(items->Reset(), S_OK) << "the enumerator's own slots";
  EXPECT_EQ(factory->LockServer(TRUE), S_OK) << "the factory's own slots";
  ASSERT_EQ(items->QueryInterface(IID_IUnknown, again.put_void()), S_OK);
  EXPECT_EQ(again.get(), identity.get()) << "every interface answers the same IUnknown";

  void* none = &gone;
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

  // Gives back the reference that came with new. The four Refs hold one each, and items is the
  // last of them to go.
  object->Release();
  identity.reset();
  again.reset();
  factory.reset();
  EXPECT_FALSE(gone);
  items.reset();
  EXPECT_TRUE(gone);
}

}  // namespace
