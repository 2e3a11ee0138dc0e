/*
 * Runs com::CreateUnaggregated through a table of success and refusal cases and checks the answer,
 * the out pointer, the number of objects made and the references left. Each case passes a maker
 * that counts its calls and returns either a stack object at count 1 or null, as if memory had run
 * out. The counts show whether the creator gave up the reference the object was made with.
 */
#include "com/unaggregated.h"

#include <gtest/gtest.h>

#include "com/com.h"
#include "counted.h"

namespace {

VEX_DEFINE_GUID(IID_NotAnswered, 0x5A1B2C3D, 0x0101, 0x4E5F, 0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77);

// One row of the table: the first fields choose the arguments and what the maker returns, the last
// two say what must come of it.
struct CreateCase {
  const char* what;
  bool aggregated;
  bool withOut;
  bool made;
  const IID* iid;
  HRESULT answer;
  ULONG referencesLeft;  // the object's, after the call (it starts with the one it is made with)
};

class com_CreateUnaggregated : public ::testing::TestWithParam<CreateCase> {};

TEST_P(com_CreateUnaggregated, AnswersTheCallerOrRefusesWithoutAReferenceLeftBehind) {
  const CreateCase& c = GetParam();
  CountedObject object;
  CountedObject outer;
  int makes = 0;
  void* out = &outer;  // a stale value the creator must not leave
  const HRESULT hr = com::CreateUnaggregated(c.aggregated ? &outer : nullptr, *c.iid, c.withOut ? &out : nullptr,
                                             [&]() -> CountedObject* {
                                               ++makes;
                                               return c.made ? &object : nullptr;
                                             });
  EXPECT_EQ(hr, c.answer) << c.what;
  // On success the query adds a reference and the creation reference is dropped: 1, 2, 1. When the
  // interface is refused just the drop happens, leaving 0. Where the object is never handed to the
  // creator, it stays at 1.
  EXPECT_EQ(object.References(), c.referencesLeft) << c.what;
  EXPECT_EQ(outer.References(), 1u) << "the outer object is never touched: " << c.what;
  // Without an out pointer nothing may be made, and out still has its stale value, so the checks
  // below do not apply.
  if (!c.withOut) {
    EXPECT_EQ(makes, 0) << c.what;
    return;
  }
  // The cast to IDispatch comes before the one to void, because the address of that interface is
  // what the query hands out.
  EXPECT_EQ(out, SUCCEEDED(hr) ? static_cast<void*>(static_cast<IDispatch*>(&object)) : nullptr) << c.what;
  EXPECT_EQ(makes, c.aggregated ? 0 : 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, com_CreateUnaggregated,
    ::testing::Values(CreateCase{"asked for an interface it answers", false, true, true, &IID_IDispatch, S_OK, 1},
                      CreateCase{"asked for one it does not answer", false, true, true, &IID_NotAnswered,
                                 E_NOINTERFACE, 0},
                      CreateCase{"asked to be aggregated", true, true, true, &IID_IUnknown, CLASS_E_NOAGGREGATION, 1},
                      CreateCase{"given no out pointer", false, false, true, &IID_IDispatch, E_POINTER, 1},
                      CreateCase{"out of memory", false, true, false, &IID_IDispatch, E_OUTOFMEMORY, 1}));

}  // namespace
