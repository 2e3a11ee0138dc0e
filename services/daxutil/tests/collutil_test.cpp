// Fetching a member of one class from a container: in automation mode 1 a member that stands
// for another object is handed out as that object.
#include "daxutil/collutil.h"

#include <vector>

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "com/variant.h"
#include "daxutil_counted.h"
#include "daxutil_fixture.h"
#include "daxutil_mocks.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng_wrappers.h"

namespace {

using daxutil_test::CountedDouble;
using daxutil_test::MockDispatch;

// One class id serves the whole test: ClassInfo reports it for the members and GetClassMemberItem
// is asked for it, so all three members match.
VEX_IID(CLSID_CollutilTestMember, 3C1F7A22-5D0E-4B8A-9E61-2A7B0C4D5E60);

// A container of the members a test gives; it answers their enumeration only.
class ListContainer : public CountedDouble<IVexGraphicContainer> {
 public:
  explicit ListContainer(std::vector<IUnknown*> members)
      : CountedDouble(IID_IVexGraphicContainer), members_(std::move(members)) {}
  HRESULT EnumMembers(IEnumUnknown** out) override {
    *out = com::UnknownEnum::Create(members_);
    return S_OK;
  }
  HRESULT GetNamedMember(const tagVexSTRING*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetCount(LONG*) override { return E_NOTIMPL; }
  HRESULT HasMembers() override { return E_NOTIMPL; }
  HRESULT RemoveMember(IUnknown*, LONG) override { return E_NOTIMPL; }
  HRESULT Contains(IUnknown*) override { return E_NOTIMPL; }
  HRESULT SetMemberName(IUnknown*, const tagVexSTRING*) override { return E_NOTIMPL; }
  HRESULT AddMember(IUnknown*) override { return E_NOTIMPL; }
  HRESULT ClearMemberName(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetMember(LONG, IUnknown**) override { return E_NOTIMPL; }
  HRESULT IndexOf(IUnknown*, LONG*) override { return E_NOTIMPL; }
  HRESULT MoveInDrawingOrder(LONG, IUnknown*, IUnknown*) override { return E_NOTIMPL; }

 private:
  // Borrowed pointers, not counted here: whoever makes the container must keep the members alive
  // for as long as it is used.
  std::vector<IUnknown*> members_;
};

class ClassInfo : public CountedDouble<IVexClassInfo> {
 public:
  ClassInfo() : CountedDouble(IID_IVexClassInfo) {}
  HRESULT GetClassId(CLSID* out) override {
    *out = CLSID_CollutilTestMember;
    return S_OK;
  }
  HRESULT GetOwnerRecord(LONG*) override { return E_NOTIMPL; }
};

// Stands for another object (null: for nothing).
class Wrapped : public CountedDouble<IVexAutomationWrapped> {
 public:
  explicit Wrapped(IUnknown* object) : CountedDouble(IID_IVexAutomationWrapped), object_(object) {}
  // The object goes out with a reference of its own, which the caller must release. When none is
  // held the answer is still S_OK, with a null pointer, so the result code alone does not tell the
  // two apart.
  HRESULT GetWrappedObject(IUnknown** object) override {
    *object = object_.get();
    if (*object) (*object)->AddRef();
    return S_OK;
  }

 private:
  com::Ref<IUnknown> object_;
};

using daxutil_Collutil = daxutil_test::EngineTest;

// Four lookups run over one container, with mode, index and expected object taken from a table.
// The first member is fetched in both modes, so its two rows differ by the mode alone.
TEST_F(daxutil_Collutil, InModeOneAMemberThatStandsForAnotherObjectIsHandedOutAsIt) {
  auto info = com::Ref<ClassInfo>::Adopt(new ClassInfo());
  auto target = com::Ref<MockDispatch>::Adopt(new MockDispatch());
  // Answers IUnknown only, so it cannot be handed out as an IDispatch.
  auto noDispatch = com::Ref<daxutil_test::Counted>::Adopt(new daxutil_test::Counted());
  auto wrapping = com::Ref<MockDispatch>::Adopt(new MockDispatch());
  auto wrappingNothing = com::Ref<MockDispatch>::Adopt(new MockDispatch());
  auto plain = com::Ref<MockDispatch>::Adopt(new MockDispatch());
  auto toTarget = com::Ref<Wrapped>::Adopt(new Wrapped(target.get()));
  auto toNoDispatch = com::Ref<Wrapped>::Adopt(new Wrapped(noDispatch.get()));
  // The three share one class info and so one class, which makes an index within the class equal
  // to the position in the container. The wrapping interface is added below for two of them; plain
  // does not get it.
  for (MockDispatch* member : {wrapping.get(), wrappingNothing.get(), plain.get()})
    member->Answer(IID_IVexClassInfo, info.get());
  wrapping->Answer(IID_IVexAutomationWrapped, toTarget.get());
  // This member stands for an object, not for null, but one without a dispatch; the lookup must
  // then fall back to the member itself instead of failing.
  wrappingNothing->Answer(IID_IVexAutomationWrapped, toNoDispatch.get());
  auto container = com::Ref<ListContainer>::Adopt(
      new ListContainer({wrapping.get(), wrappingNothing.get(), plain.get()}));

  struct Case {
    LONG mode;
    short index;
    IUnknown* expected;
  } cases[] = {
      {0, 1, wrapping.get()},        // mode 0: every member is itself
      {1, 1, target.get()},          // mode 1: the object it stands for
      {1, 2, wrappingNothing.get()}, // what it stands for has no dispatch: itself
      {1, 3, plain.get()},           // a member standing for nothing: itself
  };
  for (const Case& c : cases) {
    EngSetAutomationMode(c.mode);
    VARIANT index;
    VariantInit(&index);
    // VT_I2 goes with iVal. Indexes count from 1, so index 2 means the second member listed,
    // wrappingNothing.
    index.vt = VT_I2;
    index.iVal = c.index;
    com::Ref<IDispatch> item;
    ASSERT_EQ(GetClassMemberItem(container.get(), CLSID_CollutilTestMember, index, item.put()), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(item.get()), c.expected) << "mode " << c.mode << ", item " << c.index;
  }
  // The mode is set by a free function, not on the container, so the last row's 1 is put back to 0
  // here.
  EngSetAutomationMode(0);
}

}  // namespace
