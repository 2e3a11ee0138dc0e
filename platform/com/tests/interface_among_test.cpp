/*
 * Checks the lookup that turns an interface id into the matching base pointer of an object, or
 * null, without counting a reference. The test object is both a factory and an enumerator; it
 * passes its ids in a list, and each answer is compared with the pointer that the object's own
 * cast gives.
 */
#include "com/interface_among.h"

#include <gtest/gtest.h>

#include "com/com.h"
#include "com/counted.h"
#include "com/query_among.h"
#include "com/ref.h"
#include "factoryslots.h"

namespace {

VEX_DEFINE_GUID(IID_OlderEnumId, 0x5A1B2C3D, 0x0101, 0x4E5F, 0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77);

// A factory that is also an enumerator (under two ids), naming them as a part of a larger
// answer would.
class ListedKind final : public FactorySlots<com::Counted<IClassFactory, IEnumUnknown>> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return com::QueryAmong<IClassFactory, IEnumUnknown>(this, iid, out, {IID_IClassFactory, IID_IEnumUnknown});
  }
  void* Among(REFIID iid) {
    // Types and ids pair up by position: IEnumUnknown stands twice so that IID_OlderEnumId, third
    // in the list, reaches the same interface as IID_IEnumUnknown.
    return com::InterfaceAmong<IClassFactory, IEnumUnknown, IEnumUnknown>(
        this, iid, {IID_IClassFactory, IID_IEnumUnknown, IID_OlderEnumId});
  }
  using Counted::References;
  // The two bases sit at different addresses within one object, so an id that reached the wrong
  // interface would show up as a different pointer.
  void* Factory() { return static_cast<IClassFactory*>(this); }
  void* Enumerator() { return static_cast<IEnumUnknown*>(this); }
};

TEST(com_InterfaceAmong, EachIdOfTheListReachesItsInterfaceAndNoOtherIdReachesAny) {
  struct Case {
    const char* what;
    const IID* iid;
    void* (ListedKind::*face)();  // null: nothing found
  };
  const Case cases[] = {
      {"the first interface", &IID_IClassFactory, &ListedKind::Factory},
      {"the second interface", &IID_IEnumUnknown, &ListedKind::Enumerator},
      {"a second id of the same interface", &IID_OlderEnumId, &ListedKind::Enumerator},
      {"the identity is not the list's to answer", &IID_IUnknown, nullptr},
      {"an id outside the list", &IID_IDispatch, nullptr},
  };
  auto object = com::Ref<ListedKind>::Adopt(new ListedKind());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(object->Among(*c.iid), c.face ? (object.get()->*c.face)() : nullptr);
    EXPECT_EQ(object->References(), 1u) << "no reference is taken";
  }
}

}  // namespace
