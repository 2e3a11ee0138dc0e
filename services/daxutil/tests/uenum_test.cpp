// The enumerator template: Next/Skip/Reset/Clone over callbacks and arrays, the owner's
// cache of parked enumerators, and exact reference counts.
#include <gtest/gtest.h>

#include <vector>

#include "com/dispatch.h"
#include "core/uenum.h"
#include "daxutil_counted.h"
#include "win/host.h"

namespace {

using daxutil_test::Counted;
using UnknownCallbackEnum = CallbackEnumerator<IEnumUnknown, IUnknown*>;
using UnknownArrayEnum = ArrayEnumerator<IEnumUnknown, IUnknown*>;
using VariantCallbackEnum = CallbackEnumerator<IEnumVARIANT, VARIANT>;
using VariantArrayEnum = ArrayEnumerator<IEnumVARIANT, VARIANT>;

// The callbacks are plain functions without a place for state, so they count in globals, which
// SetUp puts back to zero.
int fetchCalls = 0;
int cleanups = 0;

// Fetch callbacks share one contract: 0 means one element was delivered and the cursor moved on,
// and 1, the value of S_FALSE, means the end. A null out asks to step over the element without
// handing it out, so no reference may be taken then.
int FetchOwnerOnce(IUnknown** out, void*, ULONG* cursor, IUnknown* owner) {
  ++fetchCalls;
  if (*cursor > 0) return 1;
  if (out) {
    *out = owner;
    owner->AddRef();
  }
  ++*cursor;
  return 0;
}

// User data: a vector<int>; each element comes out as a VT_I4.
int FetchNumber(VARIANT* out, void* data, ULONG* cursor, IUnknown*) {
  ++fetchCalls;
  const auto& numbers = *static_cast<std::vector<int>*>(data);
  // The end is checked before anything is written, so at the end neither the output nor the cursor
  // changes.
  if (*cursor >= numbers.size()) return 1;
  if (out) {
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = numbers[*cursor];
  }
  ++*cursor;
  return 0;
}

// On entry the slot holds the source's data, and on return it must hold a copy. If it were left
// alone, both enumerators would delete the same vector at cleanup.
HRESULT CopyNumbers(void** data, ULONG*, IUnknown**) {
  *data = new std::vector<int>(*static_cast<std::vector<int>*>(*data));
  return S_OK;
}

// Even a refusing callback must replace the data first, because the cleanup runs on the refused
// clone and would otherwise delete the source's vector.
HRESULT RefuseClone(void** data, ULONG*, IUnknown**) {
  *data = new std::vector<int>();  // the clone's own data, given back by its cleanup
  return E_ACCESSDENIED;
}

void DeleteNumbers(void* data, IUnknown*) {
  ++cleanups;
  delete static_cast<std::vector<int>*>(data);
}

// For enumerators without user data, where just the number of destructions matters.
void CountCleanup(void*, IUnknown*) { ++cleanups; }

// The array keeps its own reference, so the element handed out needs one more, which the receiver
// releases.
int FetchPointer(IUnknown** out, IUnknown** array, ULONG count, ULONG* cursor) {
  if (*cursor >= count) return 1;
  if (out) {
    *out = array[*cursor];
    (*out)->AddRef();
  }
  ++*cursor;
  return 0;
}

HRESULT CopyPointer(IUnknown** to, IUnknown** from) {
  *to = *from;
  (*to)->AddRef();
  return S_OK;
}

// A budget for copies, lowered by every call. With 2, the first two elements are copied and the
// third is refused. SetUp does not reset it, so a test using it must set it.
int copiesAllowed = 0;
HRESULT CopyPointerWhileAllowed(IUnknown** to, IUnknown** from) {
  if (copiesAllowed-- <= 0) return E_ACCESSDENIED;
  return CopyPointer(to, from);
}

// An empty slot is accepted, and the slot is nulled afterwards so that a second call does no harm.
void ReleasePointer(IUnknown** item) {
  if (*item) (*item)->Release();
  *item = nullptr;
}

int FetchVariant(VARIANT* out, VARIANT* array, ULONG count, ULONG* cursor) {
  if (*cursor >= count) return 1;
  if (out) {
    // The output may be uninitialized memory, and VariantCopy clears its destination first, so
    // without VariantInit it could free a garbage pointer.
    VariantInit(out);
    VariantCopy(out, &array[*cursor]);
  }
  ++*cursor;
  return 0;
}

HRESULT CopyVariant(VARIANT* to, VARIANT* from) { return VariantCopy(to, from); }
void ClearVariant(VARIANT* item) { VariantClear(item); }

class DaxutilEnumerators : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    fetchCalls = 0;
    cleanups = 0;
  }

  // An array enumerator over the objects, each held once more by the array.
  IEnumUnknown* ArrayOver(const std::vector<Counted*>& objects, UnknownArrayEnum::Copy copy = CopyPointer) {
    // The enumerator takes over the array and gives the element references back through
    // ReleasePointer, so a test must neither free the array nor release those references itself.
    IUnknown** array = UnknownArrayEnum::AllocateArray(static_cast<ULONG>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
      array[i] = objects[i];
      array[i]->AddRef();
    }
    IEnumUnknown* items = nullptr;
    EXPECT_EQ(UnknownArrayEnum::Create(IID_IEnumUnknown, nullptr, array, static_cast<ULONG>(objects.size()),
                                       FetchPointer, copy, ReleasePointer, &items),
              S_OK);
    return items;
  }
};

TEST_F(DaxutilEnumerators, OneElementCallbackEnumeratorYieldsItsOwnerOnceUntilReset) {
  Counted* owner = new Counted;
  IEnumUnknown* items = nullptr;
  ASSERT_EQ(UnknownCallbackEnum::Create(IID_IEnumUnknown, owner, nullptr, FetchOwnerOnce, nullptr, nullptr, nullptr,
                                        &items),
            S_OK);
  // One reference is the test's and one the enumerator's, which keeps the owner alive as long as
  // it may be asked for elements.
  EXPECT_EQ(owner->Refs(), 2u);

  IUnknown* item = nullptr;
  // The counter starts at an impossible value, so the 1 below must have been written by Next.
  ULONG fetched = 7;
  EXPECT_EQ(items->Next(1, &item, &fetched), S_OK);
  EXPECT_EQ(item, owner);
  EXPECT_EQ(fetched, 1u);
  item->Release();
  EXPECT_EQ(items->Next(1, &item, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(items->Reset(), S_OK);
  // A null counter is accepted when a single element is asked for, since the answer alone tells
  // whether it came.
  EXPECT_EQ(items->Next(1, &item, nullptr), S_OK);
  EXPECT_EQ(item, owner);
  item->Release();

  EXPECT_EQ(items->Release(), 0u);
  EXPECT_EQ(owner->Refs(), 1u);
  owner->Release();
}

TEST_F(DaxutilEnumerators, NextChecksItsArgumentsBeforeFetching) {
  std::vector<int> numbers{10, 20, 30};
  IEnumVARIANT* items = nullptr;
  // The vector lives on the stack and no cleanup is given, so the enumerator borrows it and must
  // be released before the vector goes out of scope.
  ASSERT_EQ(VariantCallbackEnum::Create(IID_IEnumVARIANT, nullptr, &numbers, FetchNumber, nullptr, nullptr, nullptr,
                                        &items),
            S_OK);
  VARIANT values[3];
  ULONG fetched = 9;
  // Asking for nothing succeeds, sets the counter to 0 and must not call the callback.
  EXPECT_EQ(items->Next(0, values, &fetched), S_OK);
  EXPECT_EQ(fetched, 0u);
  // With more than one element and no counter, the caller could not learn how many slots were
  // filled, so the request is refused.
  EXPECT_EQ(items->Next(2, values, nullptr), E_INVALIDARG);
  EXPECT_EQ(items->Next(1, nullptr, &fetched), E_INVALIDARG);
  EXPECT_EQ(fetchCalls, 0);

  EXPECT_EQ(items->Next(1, values, nullptr), S_OK);
  EXPECT_EQ(values[0].lVal, 10);
  // Asking for more than remain gives what there is and the callback's end answer.
  EXPECT_EQ(items->Next(3, values, &fetched), S_FALSE);
  // The cursor stood at 1, so 20 and 30 are delivered and the third fetch meets the end.
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(values[0].lVal, 20);
  EXPECT_EQ(values[1].lVal, 30);
  items->Release();
}

TEST_F(DaxutilEnumerators, SkipResetAndCloneKeepCursorsIndependent) {
  // The vector is on the heap because DeleteNumbers deletes it when the enumerator goes.
  auto* numbers = new std::vector<int>{1, 2, 3, 4};
  IEnumVARIANT* items = nullptr;
  ASSERT_EQ(VariantCallbackEnum::Create(IID_IEnumVARIANT, nullptr, numbers, FetchNumber, CopyNumbers, DeleteNumbers,
                                        nullptr, &items),
            S_OK);
  // The skip moves the cursor to 2, so the source and its clone both deliver 3 next. After that
  // the source is reset to 0 while the clone goes on to 4.
  EXPECT_EQ(items->Skip(2), S_OK);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(items->Clone(&clone), S_OK);

  VARIANT value;
  ASSERT_EQ(clone->Next(1, &value, nullptr), S_OK);
  EXPECT_EQ(value.lVal, 3) << "a clone starts at its source's cursor";
  ASSERT_EQ(items->Next(1, &value, nullptr), S_OK);
  EXPECT_EQ(value.lVal, 3) << "the clone's fetch did not move its source";
  EXPECT_EQ(items->Reset(), S_OK);
  ASSERT_EQ(clone->Next(1, &value, nullptr), S_OK);
  EXPECT_EQ(value.lVal, 4) << "resetting the source did not move the clone";
  // The clone has delivered the last of the four numbers, so there is nothing left to skip.
  EXPECT_EQ(clone->Skip(1), S_FALSE);
  ASSERT_EQ(items->Next(1, &value, nullptr), S_OK);
  EXPECT_EQ(value.lVal, 1);

  clone->Release();
  items->Release();
  EXPECT_EQ(cleanups, 2) << "each enumerator gave back its own copy of the data";
}

TEST_F(DaxutilEnumerators, ARefusedCloneIsDestroyedAndItsAnswerReturned) {
  Counted* owner = new Counted;
  IEnumVARIANT* items = nullptr;
  ASSERT_EQ(VariantCallbackEnum::Create(IID_IEnumVARIANT, owner, new std::vector<int>{1}, FetchNumber, RefuseClone,
                                        DeleteNumbers, nullptr, &items),
            S_OK);
  // A non-null dummy, so that the null below proves Clone cleared its result.
  IEnumVARIANT* clone = reinterpret_cast<IEnumVARIANT*>(owner);
  EXPECT_EQ(items->Clone(&clone), E_ACCESSDENIED);
  EXPECT_EQ(clone, nullptr);
  // The one cleanup is that of the clone's own vector. The source still has its data, which is
  // given back when it is released below.
  EXPECT_EQ(cleanups, 1);
  EXPECT_EQ(owner->Refs(), 2u) << "the clone's owner reference went with it";
  items->Release();
  EXPECT_EQ(cleanups, 2);
  EXPECT_EQ(owner->Refs(), 1u);
  owner->Release();
}

TEST_F(DaxutilEnumerators, AnswersItsInterfaceAndIUnknownOnly) {
  IEnumUnknown* items = nullptr;
  Counted* owner = new Counted;
  ASSERT_EQ(UnknownCallbackEnum::Create(IID_IEnumUnknown, owner, nullptr, FetchOwnerOnce, nullptr, nullptr, nullptr,
                                        &items),
            S_OK);
  // The output starts non-null, so the refusal must clear it.
  void* out = items;
  EXPECT_EQ(items->QueryInterface(IID_IEnumVARIANT, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(items->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, items);
  EXPECT_EQ(items->QueryInterface(IID_IEnumUnknown, &out), S_OK);
  // Three references exist, one from Create and one from each successful query, so the releases
  // count down 2, 1, 0.
  EXPECT_EQ(items->Release(), 2u);
  EXPECT_EQ(items->Release(), 1u);
  EXPECT_EQ(items->Release(), 0u);
  owner->Release();
}

// An owner of collections with its cache of parked enumerators.
class CollectionOwner : public Counted {
 public:
  EnumeratorCache cache;
  // Parked enumerators die with their owner. This can work just because they hold no reference to
  // it while parked, as the owner would otherwise never reach its destructor.
  ~CollectionOwner() override { cache.Clear(); }
};

TEST_F(DaxutilEnumerators, TheOwnersCacheParksFiveEnumeratorsAndDestroysTheSixth) {
  auto* owner = new CollectionOwner;
  EXPECT_EQ(owner->cache.capacity, 5u);
  std::vector<IEnumUnknown*> handedOut(6);
  for (IEnumUnknown*& items : handedOut)
    ASSERT_EQ(UnknownCallbackEnum::Create(IID_IEnumUnknown, owner, nullptr, FetchOwnerOnce, nullptr, CountCleanup,
                                          &owner->cache, &items),
              S_OK);
  // One reference is the test's and six belong to the enumerators.
  EXPECT_EQ(owner->Refs(), 7u);

  // Release answers 0 although the enumerator lives on in the cache, so to its client it is gone
  // either way.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(handedOut[i]->Release(), 0u);
  EXPECT_EQ(owner->cache.count, 5u);
  EXPECT_EQ(cleanups, 0) << "parked, not destroyed";
  EXPECT_EQ(owner->cache.owners[4], owner);
  // Of seven references the five parked enumerators gave back theirs, which leaves the test's and
  // that of the sixth.
  EXPECT_EQ(owner->Refs(), 2u) << "a parked enumerator gives its owner reference back";

  EXPECT_EQ(handedOut[5]->Release(), 0u);
  EXPECT_EQ(cleanups, 1) << "the sixth is destroyed at once";
  EXPECT_EQ(owner->cache.count, 5u);
  EXPECT_EQ(owner->Refs(), 1u);

  owner->Release();  // its destructor clears the cache
  // One cleanup came from the sixth enumerator and five come from the cache being cleared.
  EXPECT_EQ(cleanups, 6);
}

// A cache belongs to an owner, so an enumerator without one is destroyed on its last release even
// when a cache was passed and has room.
TEST_F(DaxutilEnumerators, WithoutAnOwnerTheCacheIsNotUsed) {
  EnumeratorCache cache;
  IEnumUnknown* items = nullptr;
  ASSERT_EQ(UnknownCallbackEnum::Create(IID_IEnumUnknown, nullptr, nullptr, FetchOwnerOnce, nullptr, CountCleanup,
                                        &cache, &items),
            S_OK);
  items->Release();
  EXPECT_EQ(cache.count, 0u);
  EXPECT_EQ(cleanups, 1);
}

TEST_F(DaxutilEnumerators, ArrayEnumeratorHandsOutCountedCopiesAndClonesItsArray) {
  std::vector<Counted*> objects{new Counted, new Counted, new Counted};
  IEnumUnknown* items = ArrayOver(objects);
  IUnknown* got[3] = {};
  ULONG fetched = 0;
  ASSERT_EQ(items->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(got[0], objects[0]);
  EXPECT_EQ(got[1], objects[1]);
  EXPECT_EQ(objects[0]->Refs(), 3u);  // the test, the array, the fetched copy
  got[0]->Release();
  got[1]->Release();

  IEnumUnknown* clone = nullptr;
  ASSERT_EQ(items->Clone(&clone), S_OK);
  // The three are the test, the source's array and the clone's array. Cloning copies every
  // element, including those the cursor has already passed.
  EXPECT_EQ(objects[2]->Refs(), 3u) << "the clone holds its own array";
  // The source had delivered two of three objects, so one remains, and asking for three ends in
  // S_FALSE.
  ASSERT_EQ(clone->Next(3, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u) << "the clone stood where its source stood";
  EXPECT_EQ(got[0], objects[2]);
  got[0]->Release();

  items->Release();
  clone->Release();
  for (Counted* object : objects) {
    // Both arrays have given back their references, so the test's own is the last.
    EXPECT_EQ(object->Refs(), 1u);
    object->Release();
  }
}

TEST_F(DaxutilEnumerators, ArrayCloneFailuresAreReportedAndLeaveNothingBehind) {
  IEnumUnknown* empty = ArrayOver({});
  IEnumUnknown* clone = reinterpret_cast<IEnumUnknown*>(this);
  // An array form with no elements cannot be cloned: it answers E_INVALIDARG and reports an error
  // event.
  EXPECT_EQ(empty->Clone(&clone), E_INVALIDARG);
  EXPECT_EQ(clone, nullptr);
  empty->Release();

  std::vector<Counted*> objects{new Counted, new Counted, new Counted};
  IEnumUnknown* items = ArrayOver(objects, CopyPointerWhileAllowed);
  // Two of the three elements are copied before the third is refused, so the clone fails with a
  // half-filled array that has to be released.
  copiesAllowed = 2;
  EXPECT_EQ(items->Clone(&clone), E_ACCESSDENIED);
  EXPECT_EQ(clone, nullptr);
  items->Release();
  for (Counted* object : objects) {
    EXPECT_EQ(object->Refs(), 1u) << "the copies made before the failure were released";
    object->Release();
  }

  auto errors = win::Host::Current().Events().OfType("error");
  // Both failures were reported in the order they happened. SetUp resets the host, so the list can
  // be read from index 0.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].hr, E_INVALIDARG);
  EXPECT_EQ(errors[0].source, "include\\core\\uenum");
  EXPECT_EQ(errors[1].hr, E_ACCESSDENIED);
}

TEST_F(DaxutilEnumerators, ArrayEnumeratorOfVariantsCopiesAndClearsItsValues) {
  // The array passes to the enumerator, which clears every value through ClearVariant, so the
  // string allocated below is freed by it.
  VARIANT* array = VariantArrayEnum::AllocateArray(2);
  array[0].vt = VT_BSTR;
  array[0].bstrVal = SysAllocString(L"first");
  array[1].vt = VT_R8;
  array[1].dblVal = 2.5;
  IEnumVARIANT* items = nullptr;
  ASSERT_EQ(VariantArrayEnum::Create(IID_IEnumVARIANT, nullptr, array, 2, FetchVariant, CopyVariant, ClearVariant,
                                     &items),
            S_OK);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(items->Clone(&clone), S_OK);
  items->Release();  // the clone's strings are its own
  VARIANT values[2];
  ULONG fetched = 0;
  ASSERT_EQ(clone->Next(2, values, &fetched), S_OK);
  EXPECT_STREQ(values[0].bstrVal, L"first");
  EXPECT_EQ(values[1].dblVal, 2.5);
  // The caller owns the fetched string. The second value is a plain number and needs no clearing.
  VariantClear(&values[0]);
  clone->Release();
}


// The same contract over every form of the template: the callback form, the array form with
// its own fetch and the array form that hands its elements out through an add-reference
// callback. Each enumerates three counted objects under a counted owner.
struct EnumeratorForm {
  const char* name;
  // The enumerator over the objects; failingCopy makes its clone callback (callback form) or
  // element copy (array forms) refuse.
  IEnumUnknown* (*make)(IUnknown* owner, const std::vector<Counted*>& objects, bool failingCopy);
  // Differs by form: the callback form just copies its list, even an empty one, while the array
  // forms refuse to clone zero elements.
  bool emptyCloneRefused;
};

int formCalls = 0;  // fetch or add-reference calls

// Refuses from the first element on, so the clone fails before it holds any reference to an
// element.
HRESULT RefuseCopy(IUnknown**, IUnknown**) { return E_ACCESSDENIED; }

// Callback form: the user data is the vector of objects, owned by the enumerator.
int FetchFromList(IUnknown** out, void* data, ULONG* cursor, IUnknown*) {
  ++formCalls;
  const auto& list = *static_cast<std::vector<IUnknown*>*>(data);
  // S_FALSE is 1, the same end answer the other fetch callbacks give.
  if (*cursor >= list.size()) return S_FALSE;
  if (out) {
    *out = list[*cursor];
    (*out)->AddRef();
  }
  ++*cursor;
  return 0;
}
HRESULT CopyList(void** data, ULONG*, IUnknown**) {
  *data = new std::vector<IUnknown*>(*static_cast<std::vector<IUnknown*>*>(*data));
  // The new list holds bare pointers without references of its own. The fixture keeps the objects
  // alive, and DeleteList therefore frees the list without releasing them.
  return S_OK;
}
HRESULT RefuseListCopy(void** data, ULONG* cursor, IUnknown** owner) {
  // The copy comes before the refusal, because the clone's cleanup deletes whatever the slot holds
  // and must not find the source's list there.
  CopyList(data, cursor, owner);  // the copy is the clone's and goes with it
  return E_ACCESSDENIED;
}
void DeleteList(void* data, IUnknown*) { delete static_cast<std::vector<IUnknown*>*>(data); }

IEnumUnknown* MakeCallbackForm(IUnknown* owner, const std::vector<Counted*>& objects, bool failingCopy) {
  auto* list = new std::vector<IUnknown*>(objects.begin(), objects.end());
  IEnumUnknown* items = nullptr;
  EXPECT_EQ(UnknownCallbackEnum::Create(IID_IEnumUnknown, owner, list, FetchFromList,
                                        failingCopy ? RefuseListCopy : CopyList, DeleteList, nullptr, &items),
            S_OK);
  return items;
}

int CountedFetchPointer(IUnknown** out, IUnknown** array, ULONG count, ULONG* cursor) {
  // The count rises before the bounds check, so the call that answers the end is counted too.
  ++formCalls;
  return FetchPointer(out, array, count, cursor);
}
// This form has no fetch of its own. The callback adds the reference for the element being handed
// out and gets no say in the cursor or the end.
void CountedAddRef(IUnknown** item) {
  ++formCalls;
  (*item)->AddRef();
}

// Each slot takes one reference, which the enumerator that receives the array later gives back
// through ReleasePointer.
IUnknown** FilledArray(const std::vector<Counted*>& objects) {
  IUnknown** array = UnknownArrayEnum::AllocateArray(static_cast<ULONG>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    array[i] = objects[i];
    array[i]->AddRef();
  }
  return array;
}

// An array enumerator made by create (Create or CreateHandingOut) with the form's own
// function (a fetch or an add-reference) and the shared copy and release.
template <class Create, class Form>
IEnumUnknown* MakeArrayForm(Create create, Form form, IUnknown* owner, const std::vector<Counted*>& objects,
                            bool failingCopy) {
  IEnumUnknown* items = nullptr;
  // The two creating functions take the same list of arguments and differ in the type of form, so
  // a single template serves both.
  EXPECT_EQ(create(IID_IEnumUnknown, owner, FilledArray(objects), static_cast<ULONG>(objects.size()), form,
                   failingCopy ? RefuseCopy : CopyPointer, ReleasePointer, &items),
            S_OK);
  return items;
}

IEnumUnknown* MakeFetchingArrayForm(IUnknown* owner, const std::vector<Counted*>& objects, bool failingCopy) {
  return MakeArrayForm(&UnknownArrayEnum::Create, CountedFetchPointer, owner, objects, failingCopy);
}

IEnumUnknown* MakeHandingOutArrayForm(IUnknown* owner, const std::vector<Counted*>& objects, bool failingCopy) {
  return MakeArrayForm(&UnknownArrayEnum::CreateHandingOut, CountedAddRef, owner, objects, failingCopy);
}

// Each test runs once for every form. Reference counts are checked in TearDown, so a test must
// release all enumerators and elements before it ends.
class DaxutilEnumeratorForms : public ::testing::TestWithParam<EnumeratorForm> {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    formCalls = 0;
    owner_ = new Counted;
    objects_ = {new Counted, new Counted, new Counted};
  }
  void TearDown() override {
    for (Counted* object : objects_) {
      EXPECT_EQ(object->Refs(), 1u) << "every element reference was given back";
      object->Release();
    }
    EXPECT_EQ(owner_->Refs(), 1u) << "the owner reference was given back";
    owner_->Release();
  }
  IEnumUnknown* Make(bool failingCopy = false) { return GetParam().make(owner_, objects_, failingCopy); }
  IEnumUnknown* MakeEmpty() { return GetParam().make(owner_, {}, false); }

  // The next element, released at once (it stays alive in the array).
  IUnknown* NextOne(IEnumUnknown* items) {
    // The returned pointer serves for comparison. It stays valid because the fixture holds its own
    // reference to every object.
    IUnknown* item = nullptr;
    EXPECT_EQ(items->Next(1, &item, nullptr), S_OK);
    if (item) item->Release();
    return item;
  }

  Counted* owner_ = nullptr;
  std::vector<Counted*> objects_;
};

TEST_P(DaxutilEnumeratorForms, NextRefusesAMissingArrayAndManyWithoutACounterAndStopsAtTheEnd) {
  IEnumUnknown* items = Make();
  IUnknown* got[5] = {};
  ULONG fetched = 9;
  EXPECT_EQ(items->Next(1, nullptr, &fetched), E_INVALIDARG);
  EXPECT_EQ(items->Next(2, got, nullptr), E_INVALIDARG);
  EXPECT_EQ(formCalls, 0) << "refused before anything was fetched";

  // The last slot gets a known pointer without a reference, used as a marker and not released.
  IUnknown* sentinel = owner_;
  got[4] = sentinel;
  // Five are asked for and three exist, so Next fills three slots, sets the counter to 3 and
  // answers S_FALSE.
  ASSERT_EQ(items->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i], objects_[i]);
    got[i]->Release();
  }
  EXPECT_EQ(got[4], sentinel) << "nothing written past the first end answer";
  // A fetch callback is asked once more and answers the end; the add-reference form asks
  // nothing at the end.
  EXPECT_EQ(formCalls, GetParam().make == MakeHandingOutArrayForm ? 3 : 4);
  EXPECT_EQ(items->Skip(1), S_FALSE);
  items->Release();
}

TEST_P(DaxutilEnumeratorForms, SkipResetAndCloneKeepTheCursorAndTheOwnersReference) {
  IEnumUnknown* items = Make();
  EXPECT_EQ(owner_->Refs(), 2u);
  // The skip leaves the cursor at 1, so the source and the clone both deliver object 1 next. The
  // reset then sends the source back to object 0, while the clone goes on to object 2.
  EXPECT_EQ(items->Skip(1), S_OK);
  IEnumUnknown* clone = nullptr;
  ASSERT_EQ(items->Clone(&clone), S_OK);
  EXPECT_EQ(owner_->Refs(), 3u) << "the clone holds the owner once more";
  EXPECT_EQ(NextOne(clone), objects_[1]) << "the clone stands where its source stood";
  EXPECT_EQ(NextOne(items), objects_[1]) << "the clone's fetch did not move its source";
  EXPECT_EQ(items->Reset(), S_OK);
  EXPECT_EQ(NextOne(items), objects_[0]);
  EXPECT_EQ(NextOne(clone), objects_[2]) << "resetting the source did not move the clone";
  // The clone has delivered its last object, so even the first step of the skip meets the end.
  EXPECT_EQ(clone->Skip(2), S_FALSE);
  clone->Release();
  EXPECT_EQ(owner_->Refs(), 2u);
  items->Release();
}

TEST_P(DaxutilEnumeratorForms, AFailingCopyDestroysTheClone) {
  IEnumUnknown* items = Make(true);
  // A non-null dummy again, to show that a failing Clone clears its result.
  IEnumUnknown* clone = reinterpret_cast<IEnumUnknown*>(owner_);
  EXPECT_EQ(items->Clone(&clone), E_ACCESSDENIED);
  EXPECT_EQ(clone, nullptr);
  EXPECT_EQ(owner_->Refs(), 2u) << "the clone's owner reference went with it";
  // The failed clone neither moved the source's cursor nor damaged its elements.
  EXPECT_EQ(NextOne(items), objects_[0]) << "the source is untouched";
  items->Release();
}

TEST_P(DaxutilEnumeratorForms, CloningAnEmptyEnumeratorIsRefusedByTheArrayForms) {
  IEnumUnknown* empty = MakeEmpty();
  IEnumUnknown* clone = nullptr;
  IUnknown* item = nullptr;
  // An empty enumerator is valid in every form and simply starts at its end, so the refusal
  // concerns cloning alone.
  EXPECT_EQ(empty->Next(1, &item, nullptr), S_FALSE);
  EXPECT_EQ(empty->Clone(&clone), GetParam().emptyCloneRefused ? E_INVALIDARG : S_OK);
  EXPECT_EQ(clone == nullptr, GetParam().emptyCloneRefused);
  if (clone) clone->Release();
  empty->Release();
}

// The form's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, DaxutilEnumeratorForms,
                         ::testing::Values(EnumeratorForm{"Callback", MakeCallbackForm, false},
                                           EnumeratorForm{"FetchingArray", MakeFetchingArrayForm, true},
                                           EnumeratorForm{"HandingOutArray", MakeHandingOutArrayForm, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
