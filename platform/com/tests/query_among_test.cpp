#include "com/query_among.h"

#include <gtest/gtest.h>

#include "com/com.h"
#include "com/counted.h"
#include "com/ref.h"
#include "counted.h"
#include "factoryslots.h"

namespace {

// Ids only this test's object knows: an older id of its enumerator, and its private id.
VEX_DEFINE_GUID(IID_OlderEnum, 0x5A1B2C3D, 0x0001, 0x4E5F, 0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77);
VEX_DEFINE_GUID(IID_FactoryItself, 0x5A1B2C3D, 0x0002, 0x4E5F, 0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77);
VEX_DEFINE_GUID(IID_FactoryPart, 0x5A1B2C3D, 0x0003, 0x4E5F, 0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77);

// A member that answers for its owner: every reference is the owner's.
class FactoryPart final : public IUnknown {
 public:
  explicit FactoryPart(IUnknown* owner) : owner_(owner) {}
  HRESULT QueryInterface(REFIID iid, void** out) override { return owner_->QueryInterface(iid, out); }
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }

 private:
  IUnknown* owner_;
};

// A class factory that is also an enumerator (under two ids), with a part and a private id.
class ListedFactory final : public FactorySlots<com::Counted<IClassFactory, IEnumUnknown>> {
 public:
  ListedFactory() = default;
  static ListedFactory* From(IUnknown* object) { return com::FromPrivate<ListedFactory>(object, IID_FactoryItself); }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (com::AnswerPrivate(this, iid, IID_FactoryItself, out)) return S_OK;
    if (iid == IID_FactoryPart) return com::GivePart(this, &part_, out);
    return com::QueryAmong<IClassFactory, IEnumUnknown, IEnumUnknown>(
        this, iid, out, {IID_IClassFactory, IID_IEnumUnknown, IID_OlderEnum});
  }

  // How many references are held now (one more taken and given back to read it).
  ULONG References() {
    AddRef();
    return Release();
  }
  void* Factory() { return static_cast<IClassFactory*>(this); }
  void* Enumerator() { return static_cast<IEnumUnknown*>(this); }
  void* Itself() { return this; }
  void* ThePart() { return &part_; }

 private:
  FactoryPart part_{static_cast<IClassFactory*>(this)};
};

struct Answer {
  const char* what;
  const IID* iid;
  HRESULT hr;
  void* (ListedFactory::*face)();  // null: nothing given
  ULONG referencesAfter;              // the object's count while the answer is held
};

TEST(com_QueryAmong, EachIdReachesItsInterfaceWithAReferenceOnlyWhereOneIsOwed) {
  const Answer answers[] = {
      {"the identity is the first interface", &IID_IUnknown, S_OK, &ListedFactory::Factory, 2},
      {"the first interface", &IID_IClassFactory, S_OK, &ListedFactory::Factory, 2},
      {"the second interface", &IID_IEnumUnknown, S_OK, &ListedFactory::Enumerator, 2},
      {"a second id of the same interface", &IID_OlderEnum, S_OK, &ListedFactory::Enumerator, 2},
      {"a part, counted on its owner", &IID_FactoryPart, S_OK, &ListedFactory::ThePart, 2},
      {"the private id: the object, no reference", &IID_FactoryItself, S_OK, &ListedFactory::Itself, 1},
      {"an id it does not answer", &IID_IDispatch, E_NOINTERFACE, nullptr, 1},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.what);
    auto object = com::Ref<ListedFactory>::Adopt(new ListedFactory());
    int stale = 0;
    void* out = &stale;  // anything but null: a failure must clear it
    EXPECT_EQ(object->QueryInterface(*answer.iid, &out), answer.hr);
    EXPECT_EQ(out, answer.face ? (object.get()->*answer.face)() : nullptr);
    EXPECT_EQ(object->References(), answer.referencesAfter);
    if (answer.referencesAfter == 2) object->Release();
  }
}

TEST(com_QueryAmong, ANullOutIsRefusedOnEveryPath) {
  auto object = com::Ref<ListedFactory>::Adopt(new ListedFactory());
  for (const IID* iid : {&IID_IUnknown, &IID_IEnumUnknown, &IID_FactoryPart, &IID_FactoryItself, &IID_IDispatch}) {
    EXPECT_EQ(object->QueryInterface(*iid, nullptr), E_POINTER);
  }
  EXPECT_EQ(object->References(), 1u);
}

TEST(com_QueryAmong, FromPrivateCastsAnyInterfaceBackToTheObjectAndNothingElse) {
  auto object = com::Ref<ListedFactory>::Adopt(new ListedFactory());
  com::Ref<IEnumUnknown> enumerator;
  ASSERT_EQ(object->QueryInterface(IID_IEnumUnknown, enumerator.put_void()), S_OK);
  EXPECT_EQ(ListedFactory::From(enumerator.get()), object.get());
  EXPECT_EQ(object->References(), 2u) << "From takes no reference";

  CountedObject other;  // an object of another class: no private id to answer
  EXPECT_EQ(ListedFactory::From(&other), nullptr);
  EXPECT_EQ(other.References(), 1u);
  EXPECT_EQ(ListedFactory::From(nullptr), nullptr);
}

}  // namespace
