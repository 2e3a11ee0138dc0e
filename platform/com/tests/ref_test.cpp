/*
 * Checks who owns a COM reference by reading the count of a CountedObject on the stack before,
 * during and after the life of the com::Ref objects that point at it. The object starts at count
 * 1, the test's own reference, so 2 means one further owner. Refs whose destruction is under test
 * live in an inner block, so that the last count is read after they have gone. The later tests
 * apply the same counting to the query helpers, where a result must bring its own reference and a
 * failure must add none.
 */
#include <gtest/gtest.h>

#include <utility>

#include "com/ref.h"
#include "counted.h"

namespace {

TEST(com_Ref, AdoptedReferenceIsReleasedOnceWhenTheRefGoes) {
  CountedObject object;  // count 1: the reference a factory would hand over
  {
    // Adopt takes over the existing reference without adding one, so the count stays 1 and drops
    // to 0 at the closing brace. The object is on the stack, which is why its count can still be
    // read at zero.
    auto ref = com::Ref<IDispatch>::Adopt(&object);
    EXPECT_EQ(object.References(), 1u);
    EXPECT_EQ(ref.get(), &object);
  }
  EXPECT_EQ(object.References(), 0u);
}

TEST(com_Ref, TakingCopyingAndMovingKeepOneReferencePerOwner) {
  CountedObject object;
  {
    com::Ref<IDispatch> first(&object);
    EXPECT_EQ(object.References(), 2u);
    com::Ref<IDispatch> copy = first;
    EXPECT_EQ(object.References(), 3u);
    // The move carries the reference along, so the count stays 3 while the source becomes empty.
    com::Ref<IDispatch> moved = std::move(copy);
    EXPECT_EQ(object.References(), 3u);
    EXPECT_FALSE(copy);
    moved = first;  // the same object again: one reference dropped, one taken
    EXPECT_EQ(object.References(), 3u);
    moved = nullptr;
    EXPECT_EQ(object.References(), 2u);
  }
  EXPECT_EQ(object.References(), 1u);
}

TEST(com_Ref, AssigningReleasesWhatWasHeld) {
  CountedObject old, fresh;
  com::Ref<IDispatch> ref(&old);
  // The temporary raises fresh to 2. Once the statement ends, ref is its sole holder besides the
  // test.
  ref = com::Ref<IDispatch>(&fresh);
  EXPECT_EQ(old.References(), 1u);
  EXPECT_EQ(fresh.References(), 2u);
  ref.reset();
  EXPECT_EQ(fresh.References(), 1u);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST(com_Ref, OutParameterLetsGoOfTheOldObjectAndAdoptsTheNewOne) {
  CountedObject old, given;
  com::Ref<IDispatch> ref(&old);
  // put releases the held object before it hands out the slot, so the callee can overwrite the
  // pointer without leaking a reference.
  IDispatch** slot = ref.put();
  EXPECT_EQ(old.References(), 1u);
  EXPECT_EQ(*slot, nullptr);
  given.AddRef();  // what a callee does for its out parameter
  *slot = &given;
  ref.reset();
  EXPECT_EQ(given.References(), 1u);
}

TEST(com_Ref, DetachHandsTheReferenceOver) {
  CountedObject object;
  IDispatch* raw = nullptr;
  {
    com::Ref<IDispatch> ref(&object);
    // After detach the count is still 2 and the raw pointer owes the Release at the end of the
    // test.
    raw = ref.detach();
    EXPECT_FALSE(ref);
  }
  EXPECT_EQ(raw, &object);
  EXPECT_EQ(object.References(), 2u);
  raw->Release();
}

TEST(com_QueryAs, AnsweredInterfaceComesWithItsOwnReference) {
  CountedObject object;
  HRESULT hr = E_FAIL;
  {
    com::Ref<IDispatch> dispatch = com::QueryAs<IDispatch>(&object, IID_IDispatch, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(dispatch.get(), static_cast<IDispatch*>(&object));
    EXPECT_EQ(object.References(), 2u);
  }
  EXPECT_EQ(object.References(), 1u);
}

TEST(com_QueryAs, UnansweredOrNullGivesAnEmptyRefAndTheReason) {
  CountedObject object;
  HRESULT hr = S_OK;
  EXPECT_FALSE(COM_QUERY_AS(IEnumUnknown, &object, &hr));
  EXPECT_EQ(hr, E_NOINTERFACE);
  EXPECT_FALSE(COM_QUERY_AS(IDispatch, nullptr, &hr));
  EXPECT_EQ(hr, E_POINTER);
  EXPECT_EQ(object.References(), 1u);
}

TEST(com_QueryAs, RefAsAsksTheHeldObject) {
  CountedObject object;
  com::Ref<IDispatch> dispatch(&object);
  com::Ref<IUnknown> unknown = dispatch.As<IUnknown>(IID_IUnknown);
  EXPECT_EQ(unknown.get(), static_cast<IUnknown*>(&object));
  // One reference belongs to the test, one to dispatch and one to unknown.
  EXPECT_EQ(object.References(), 3u);
  EXPECT_FALSE(com::Ref<IDispatch>().As<IUnknown>(IID_IUnknown));
  EXPECT_TRUE(COM_QUERY_AS(IDispatch, unknown.get()));
}

TEST(com_QueryAs, IdentityIsTheSameWhicheverInterfaceAsks) {
  CountedObject object;
  // COM requires a query for IUnknown to give the same pointer whichever interface is asked, which
  // makes that pointer fit for comparing objects.
  com::Ref<IUnknown> identity = com::IdentityOf(static_cast<IDispatch*>(&object));
  EXPECT_EQ(identity.get(), static_cast<IUnknown*>(&object));
  EXPECT_EQ(object.References(), 2u);
  EXPECT_FALSE(com::IdentityOf(nullptr));
}

}  // namespace
