// The pieces of the data access modules' member tables: a member's answer becomes the call's
// result only when the call succeeds and a result is asked for, and is freed otherwise; an
// object property is read through the wrapper's own interface, or refused without it.
#include <gtest/gtest.h>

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
  IDispatch* parent_;
};

com::Ref<ITestParented> ParentedOf(IUnknown* object) {
  return dispmember::Main<ITestParented>(object, IID_ITestParented);
}

// How the member's call ended, whether the caller asked for a result, and whether the
// answer is then kept as the result.
struct AnswerCase { const char* name; HRESULT call; bool resultAsked; bool kept; };
const AnswerCase kAnswerCases[] = {
    {"succeeded", S_OK, true, true}, {"failed", E_FAIL, true, false}, {"no result asked", S_OK, false, false}};

TEST(daxutil_DispMember, AnObjectAnswerIsTheResultOrReleased) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.name);
    auto* object = new MockDispatch();
    object->AddRef();  // the member's reference, handed to the answer
    VARIANT result;
    VariantInit(&result);
    IDispatch* answer = object;
    EXPECT_EQ(dispmember::Object(c.resultAsked ? &result : nullptr, c.call, answer), c.call);
    EXPECT_EQ(object->Refs(), c.kept ? 2u : 1u);
    EXPECT_EQ(result.vt, c.kept ? VT_DISPATCH : VT_EMPTY);
    if (c.kept) {
      EXPECT_EQ(result.pdispVal, object);
    }
    VariantClear(&result);
    object->Release();
  }
}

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
    ASSERT_EQ(text.vt, c.kept ? VT_BSTR : VT_EMPTY);
    if (c.kept) {
      EXPECT_STREQ(text.bstrVal, L"Layer 1");
    }
    VariantClear(&unknown);
    VariantClear(&text);
    object->Release();
  }
}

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

TEST(daxutil_DispMember, AnObjectPropertyIsReadThroughTheWrappersInterface) {
  auto* parent = new MockDispatch();
  auto* wrapper = new Parented(parent);
  auto* stranger = new daxutil_test::Counted();
  constexpr auto kGetParent = dispmember::GetObject<ParentedOf, &ITestParented::get_Parent>;
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(kGetParent(stranger, dispmember::kGet, nullptr, &result), E_NOINTERFACE);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(kGetParent(wrapper, dispmember::kGet, nullptr, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  EXPECT_EQ(result.pdispVal, parent);
  EXPECT_EQ(parent->Refs(), 2u);
  VariantClear(&result);
  EXPECT_EQ(parent->Refs(), 1u);
  EXPECT_EQ(wrapper->Refs(), 1u);
  stranger->Release();
  wrapper->Release();
  parent->Release();
}

}  // namespace
