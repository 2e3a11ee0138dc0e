// The pieces of the data access modules' member tables: a member's answer becomes the call's
// result only when the call succeeds and a result is asked for, and is freed otherwise; the
// members (object, text, number and flag properties, methods, a collection's Item, Count,
// _NewEnum and Add) reach the wrapper's own interface, or are refused without it.
#include <gtest/gtest.h>

#include <string>

#include "com/ref.h"
#include "daxutil/dispmember.h"
#include "daxutil_mocks.h"
#include "drawcore/guid.h"

namespace {

using daxutil_test::CountedDouble;
using daxutil_test::MockDispatch;

VEX_IID(IID_ITestParented, 5B0C2A61-4D3E-4F7A-9C1B-2E8D6F0A7B31);

struct ITestParented : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** parent) = 0;
};

class Parented : public CountedDouble<ITestParented> {
 public:
  explicit Parented(IDispatch* parent) : CountedDouble(IID_ITestParented), parent_(parent) {}
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** parent) override {
    parent_->AddRef();
    *parent = parent_;
    return S_OK;
  }

 private:
  // Borrowed: the parent must outlive this object. Because it is not counted here, the test can
  // read the result's reference straight from the parent's count.
  IDispatch* parent_;
};

// Passed to the member templates as their first argument: it finds the wrapper's own interface on
// the plain object that a call arrives with.
com::Ref<ITestParented> ParentedOf(IUnknown* object) {
  return dispmember::Main<ITestParented>(object, IID_ITestParented);
}

// How the member's call ended, whether the caller asked for a result, and whether the
// answer is then kept as the result.
struct AnswerCase { const char* name; HRESULT call; bool resultAsked; bool kept; };
// The last two rows both expect the answer to be freed, for different reasons: the call failed, or
// it succeeded but nobody takes the result.
const AnswerCase kAnswerCases[] = {
    {"succeeded", S_OK, true, true}, {"failed", E_FAIL, true, false}, {"no result asked", S_OK, false, false}};

// The reference count shows who owns the answer. The object starts at 1 and the added reference
// makes 2; a kept answer leaves it at 2, an unused one must be released by the helper, which
// leaves 1.
TEST(daxutil_DispMember, AnObjectAnswerIsTheResultOrReleased) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.name);
    auto* object = new MockDispatch();
    object->AddRef();  // the member's reference, handed to the answer
    VARIANT result;
    VariantInit(&result);
    IDispatch* answer = object;
    // The call's own code comes back unchanged in each case, also when there is no place for a
    // result.
    EXPECT_EQ(dispmember::Object(c.resultAsked ? &result : nullptr, c.call, answer), c.call);
    EXPECT_EQ(object->Refs(), c.kept ? 2u : 1u);
    EXPECT_EQ(result.vt, c.kept ? VT_DISPATCH : VT_EMPTY);
    if (c.kept) {
      EXPECT_EQ(result.pdispVal, object);
    }
    // Drops the result's reference if one was kept and does nothing to an empty value, so in each
    // case one reference is left for the Release below.
    VariantClear(&result);
    object->Release();
  }
}

// Both helpers run on the same three cases. The object's count shows that an unused answer was
// released; a text has no count to read, so it is judged by the value alone.
TEST(daxutil_DispMember, AnUnknownAndATextAnswerFollowTheCall) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.name);
    auto* object = new daxutil_test::Counted();
    object->AddRef();
    VARIANT unknown, text;
    VariantInit(&unknown);
    VariantInit(&text);
    IUnknown* given = object;
    BSTR written = SysAllocString(L"Layer 1");
    EXPECT_EQ(dispmember::Unknown(c.resultAsked ? &unknown : nullptr, c.call, given), c.call);
    EXPECT_EQ(dispmember::Text(c.resultAsked ? &text : nullptr, c.call, written), c.call);
    EXPECT_EQ(object->Refs(), c.kept ? 2u : 1u);
    EXPECT_EQ(unknown.vt, c.kept ? VT_UNKNOWN : VT_EMPTY);
    // An assertion that stops the test, because bstrVal may be read only when the type is VT_BSTR.
    ASSERT_EQ(text.vt, c.kept ? VT_BSTR : VT_EMPTY);
    if (c.kept) {
      EXPECT_STREQ(text.bstrVal, L"Layer 1");
    }
    VariantClear(&unknown);
    VariantClear(&text);
    object->Release();
  }
}

// The failing call comes first, while the value is still empty, so an empty type afterwards proves
// that nothing was written. Numbers and flags own no memory, so the same value can be reused
// without clearing it.
TEST(daxutil_DispMember, ANumberOrFlagIsTheResultOnlyOfASucceededCall) {
  VARIANT result;
  VariantInit(&result);
  LONG number = 7;
  VARIANT_BOOL flag = VARIANT_TRUE;
  EXPECT_EQ(dispmember::Long(&result, E_FAIL, number), E_FAIL);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(dispmember::Long(&result, S_OK, number), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 7);
  EXPECT_EQ(dispmember::Bool(&result, S_OK, flag), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  EXPECT_EQ(dispmember::Bool(nullptr, S_OK, flag), S_OK);
}

// Follows one property read from the generic object to the wrapper's getter and back, and checks
// that the references of parent and wrapper balance at the end.
TEST(daxutil_DispMember, AnObjectPropertyIsReadThroughTheWrappersInterface) {
  auto* parent = new MockDispatch();
  auto* wrapper = new Parented(parent);
  const auto ownedStranger = com::Ref<daxutil_test::Counted>::Adopt(new daxutil_test::Counted());
  daxutil_test::Counted* stranger = ownedStranger.get();
  constexpr auto kGetParent = dispmember::GetObject<ParentedOf, &ITestParented::get_Parent>;
  VARIANT result;
  VariantInit(&result);
  // The stranger answers IUnknown only. Trying it first also shows that a refusal leaves the
  // result empty for the read that follows.
  EXPECT_EQ(kGetParent(stranger, dispmember::kGet, nullptr, &result), E_NOINTERFACE);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(kGetParent(wrapper, dispmember::kGet, nullptr, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  EXPECT_EQ(result.pdispVal, parent);
  // One reference is the test's and one belongs to the result; clearing the result brings the
  // count back to 1.
  EXPECT_EQ(parent->Refs(), 2u);
  VariantClear(&result);
  EXPECT_EQ(parent->Refs(), 1u);
  // The interface reference taken on the wrapper to make the call has been given back.
  EXPECT_EQ(wrapper->Refs(), 1u);
  wrapper->Release();
  parent->Release();
}

VEX_IID(IID_ITestRecord, 8E2D4B17-3C6A-4F09-B5E1-7A9C0D2F4E63);

// A wrapper's interface with a property of each kind, a method and a collection's members.
struct ITestRecord : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(LONG* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Size(LONG size) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Shown(VARIANT_BOOL* shown) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Shown(VARIANT_BOOL shown) = 0;
  virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
  // The collection members are given RecordOf and no method pointers, so they reach Item,
  // get_Count, get__NewEnum and Add by these names; renaming one here breaks its template.
  virtual HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** items) = 0;
  virtual HRESULT STDMETHODCALLTYPE Add(BSTR name, IDispatch** made) = 0;
};

// Keeps its state in public fields so that tests can compare what a member did with what it
// answered. Item, get__NewEnum and Add hand out the same item_, so a single count tells how many
// results hold it.
class Record : public CountedDouble<ITestRecord> {
 public:
  Record() : CountedDouble(IID_ITestRecord) {}
  // Gives back the reference item_ was created with; results still holding the item keep it alive
  // beyond the record.
  ~Record() override { item_->Release(); }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override {
    *name = SysAllocString(name_.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Name(BSTR name) override {
    // A null BSTR is a valid empty text, but a std::wstring cannot be assigned from a null
    // pointer.
    name_ = name ? name : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Size(LONG* size) override { return *size = size_, S_OK; }
  HRESULT STDMETHODCALLTYPE put_Size(LONG size) override { return size_ = size, S_OK; }
  HRESULT STDMETHODCALLTYPE get_Shown(VARIANT_BOOL* shown) override { return *shown = shown_, S_OK; }
  HRESULT STDMETHODCALLTYPE put_Shown(VARIANT_BOOL shown) override { return shown_ = shown, S_OK; }
  HRESULT STDMETHODCALLTYPE Delete() override { return ++deletes_, S_OK; }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** item) override {
    // Accepts the VT_I4 value 1 only. An index of 2, or a 1 of another type, is refused before the
    // out pointer is touched.
    if (index.vt != VT_I4 || index.lVal != 1) return DISP_E_BADINDEX;
    return Give(item);
  }
  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override { return *count = 1, S_OK; }
  // The item itself serves as the enumerator: the member needs just an IUnknown to pass on, and
  // nothing here enumerates it.
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** items) override {
    item_->AddRef();
    *items = item_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Add(BSTR name, IDispatch** made) override {
    // Storing the name lets the test see that the argument arrived, since the object returned is
    // the same whatever the name.
    name_ = name;
    return Give(made);
  }

  std::wstring name_ = L"Layer 1";
  LONG size_ = 3;
  VARIANT_BOOL shown_ = VARIANT_FALSE;
  int deletes_ = 0;
  MockDispatch* item_ = new MockDispatch();

 private:
  HRESULT Give(IDispatch** out) {
    item_->AddRef();
    *out = item_;
    return S_OK;
  }
};

com::Ref<ITestRecord> RecordOf(IUnknown* object) { return dispmember::Main<ITestRecord>(object, IID_ITestRecord); }

// Null and zero-length texts are both refused; the pointer is tested first because a null one
// cannot be dereferenced.
HRESULT RefuseEmptyText(BSTR text) { return text && *text ? S_OK : E_INVALIDARG; }

using Member = HRESULT (*)(IUnknown*, WORD, VARIANT*, VARIANT*);
// Each template instance has the same plain signature, so members of different kinds fit in one
// table or loop. A property is a single function that reads or writes according to the flags it is
// called with.
constexpr Member kName = dispmember::TextProperty<RecordOf, &ITestRecord::get_Name, &ITestRecord::put_Name>;
// Uses the same getter and setter as kName, so any difference between the two comes from the check
// alone.
constexpr Member kCheckedName =
    dispmember::TextProperty<RecordOf, &ITestRecord::get_Name, &ITestRecord::put_Name, RefuseEmptyText>;
constexpr Member kSize = dispmember::LongProperty<RecordOf, &ITestRecord::get_Size, &ITestRecord::put_Size>;
constexpr Member kShown = dispmember::BoolProperty<RecordOf, &ITestRecord::get_Shown, &ITestRecord::put_Shown>;
constexpr Member kDelete = dispmember::Call<RecordOf, &ITestRecord::Delete>;
constexpr Member kItem = dispmember::CollectionItem<RecordOf>;
constexpr Member kCount = dispmember::CollectionCount<RecordOf>;
constexpr Member kEnum = dispmember::CollectionEnum<RecordOf>;
constexpr Member kAdd = dispmember::CollectionAdd<RecordOf>;

// Texts are compared by content, since the getter allocates a new string each time and the
// pointers differ. Both texts must be non-null, and a type other than VT_BSTR or VT_I4 is compared
// as a flag.
bool SameValue(const VARIANT& read, const VARIANT& written) {
  if (read.vt != written.vt) return false;
  if (read.vt == VT_BSTR) return std::wstring(read.bstrVal) == written.bstrVal;
  return read.vt == VT_I4 ? read.lVal == written.lVal : read.boolVal == written.boolVal;
}

// Each property written and read back through its member, as a client's call would.
struct PropertyCase { const char* name; Member member; VARIANT written; VARTYPE type; };

TEST(daxutil_DispMember, APropertyIsWrittenAndReadThroughTheWrappersInterface) {
  com::Bstr name(L"Walls");
  VARIANT text{}, number{}, flag{};
  // The value borrows the string that name owns, so it must not be cleared; clearing it would free
  // the string twice.
  text.vt = VT_BSTR, text.bstrVal = name.get();
  number.vt = VT_I4, number.lVal = 42;
  flag.vt = VT_BOOL, flag.boolVal = VARIANT_TRUE;
  // The written values differ from the record's initial "Layer 1", 3 and false, so a write that
  // did nothing would show up in the read.
  const PropertyCase cases[] = {{"text", kName, text, VT_BSTR}, {"number", kSize, number, VT_I4},
                                {"flag", kShown, flag, VT_BOOL}};
  const auto owned = com::Ref<Record>::Adopt(new Record());
  Record* record = owned.get();
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Members take a pointer to a non-const value while the table is const. The copy is shallow
    // and shares the string, so it is not cleared either.
    VARIANT argument = c.written;
    EXPECT_EQ(c.member(record, dispmember::kPut, &argument, nullptr), S_OK);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(c.member(record, dispmember::kGet, nullptr, &result), S_OK);
    ASSERT_EQ(result.vt, c.type);
    EXPECT_TRUE(SameValue(result, argument));
    VariantClear(&result);
  }
  // Read from the field itself, so a write and a read that agreed only with each other would not
  // pass.
  EXPECT_EQ(record->name_, L"Walls");
  EXPECT_EQ(kDelete(record, dispmember::kMethod, nullptr, nullptr), S_OK);
  EXPECT_EQ(record->deletes_, 1);
}

TEST(daxutil_DispMember, ATextTheMemberRefusesIsNotWritten) {
  const auto owned = com::Ref<Record>::Adopt(new Record());
  Record* record = owned.get();
  VARIANT empty{};
  empty.vt = VT_BSTR, empty.bstrVal = nullptr;
  // The check runs before the setter and its code becomes the call's result, so the name keeps its
  // initial value.
  EXPECT_EQ(kCheckedName(record, dispmember::kPut, &empty, nullptr), E_INVALIDARG);
  EXPECT_EQ(record->name_, L"Layer 1");
  // Without the check the same null text reaches put_Name, which stores it as an empty string.
  EXPECT_EQ(kName(record, dispmember::kPut, &empty, nullptr), S_OK);
  EXPECT_EQ(record->name_, L"");
}

TEST(daxutil_DispMember, ACollectionsMembersAnswerItsItemsAndCount) {
  const auto owned = com::Ref<Record>::Adopt(new Record());
  Record* record = owned.get();
  com::Bstr added(L"Doors");
  VARIANT index{}, name{};
  index.vt = VT_I4, index.lVal = 1;
  name.vt = VT_BSTR, name.bstrVal = added.get();
  VARIANT item, items, count, made;
  for (VARIANT* v : {&item, &items, &count, &made}) VariantInit(v);
  EXPECT_EQ(kItem(record, dispmember::kGet, &index, &item), S_OK);
  EXPECT_EQ(kEnum(record, dispmember::kGet, nullptr, &items), S_OK);
  EXPECT_EQ(kCount(record, dispmember::kGet, nullptr, &count), S_OK);
  EXPECT_EQ(kAdd(record, dispmember::kMethod, &name, &made), S_OK);
  EXPECT_EQ(item.vt, VT_DISPATCH);
  EXPECT_EQ(items.vt, VT_UNKNOWN);
  EXPECT_EQ(made.vt, VT_DISPATCH);
  ASSERT_EQ(count.vt, VT_I4);
  EXPECT_EQ(count.lVal, 1);
  EXPECT_EQ(record->name_, L"Doors");
  // One reference is the record's own and three are held by item, items and made; count holds a
  // number and adds none.
  EXPECT_EQ(record->item_->Refs(), 4u);
  for (VARIANT* v : {&item, &items, &count, &made}) VariantClear(v);
  EXPECT_EQ(record->item_->Refs(), 1u);
  // One past the only item. The value was cleared above, so its empty type shows that the failed
  // call wrote nothing.
  index.lVal = 2;
  EXPECT_EQ(kItem(record, dispmember::kGet, &index, &item), DISP_E_BADINDEX);
  EXPECT_EQ(item.vt, VT_EMPTY);
}

TEST(daxutil_DispMember, AnObjectWithoutTheWrappersInterfaceIsRefusedByEveryMember) {
  const auto ownedStranger = com::Ref<daxutil_test::Counted>::Adopt(new daxutil_test::Counted());
  daxutil_test::Counted* stranger = ownedStranger.get();
  com::Bstr text(L"x");
  VARIANT argument{};
  argument.vt = VT_BSTR, argument.bstrVal = text.get();
  // Eight members with two kinds each make 16 calls. The text "x" is no valid number or index, yet
  // E_NOINTERFACE is expected throughout: the missing interface has to be reported ahead of any
  // complaint about the argument.
  for (Member member : {kName, kSize, kShown, kDelete, kItem, kCount, kEnum, kAdd}) {
    for (WORD kind : {dispmember::kGet, dispmember::kPut}) {
      VARIANT result;
      VariantInit(&result);
      EXPECT_EQ(member(stranger, kind, &argument, &result), E_NOINTERFACE);
      EXPECT_EQ(result.vt, VT_EMPTY);
    }
  }
}

}  // namespace
