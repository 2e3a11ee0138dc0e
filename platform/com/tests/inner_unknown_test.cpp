/*
 * Checks an inner IUnknown that controls a part's lifetime while the part's own interface passes
 * QueryInterface, AddRef and Release to an outer object. The test queries the inner one for
 * several ids, compares the pointers, gives back the references, and then drops the last inner
 * reference to see the part destroyed.
 */
#include "com/inner_unknown.h"

#include <gtest/gtest.h>

#include "com/com.h"
#include "counted.h"

namespace {

VEX_DEFINE_GUID(IID_LaterEnum, 0x6B2C3D4E, 0x0001, 0x4F60, 0x81, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67, 0x78);

// A part whose interface answers as its outer object does; it says when it is gone.
class PartEnum final : public IEnumUnknown {
 public:
  PartEnum(IUnknown* outer, bool* gone) : outer_(outer), gone_(gone) {}
  ~PartEnum() { *gone_ = true; }
  IUnknown* Inner() { return &inner_; }
  HRESULT QueryInterface(REFIID iid, void** out) override { return outer_->QueryInterface(iid, out); }
  ULONG AddRef() override { return outer_->AddRef(); }
  ULONG Release() override { return outer_->Release(); }
  HRESULT Next(ULONG, IUnknown**, ULONG*) override { return S_FALSE; }
  HRESULT Skip(ULONG) override { return S_FALSE; }
  HRESULT Reset() override { return S_OK; }
  HRESULT Clone(IEnumUnknown**) override { return E_NOTIMPL; }

 private:
  // A plain pointer with no reference taken, so the outer object must outlive the part's use of
  // it.
  IUnknown* outer_;
  bool* gone_;
  com::InnerUnknown<PartEnum, IEnumUnknown> inner_{this, {IID_IEnumUnknown, IID_LaterEnum}};
};

TEST(com_InnerUnknown, AnswersItselfAndThePartsInterfaceAndTakesThePartWithItsLastReference) {
  bool gone = false;
  CountedObject outer;
  auto* part = new PartEnum(&outer, &gone);
  IUnknown* inner = part->Inner();  // the outer object's one reference

  struct Case {
    const char* what;
    const IID* iid;
    HRESULT hr;
    void* answer;
  };
  const Case cases[] = {
      {"its own identity", &IID_IUnknown, S_OK, inner},
      {"the part's interface", &IID_IEnumUnknown, S_OK, static_cast<IEnumUnknown*>(part)},
      {"a second id of it", &IID_LaterEnum, S_OK, static_cast<IEnumUnknown*>(part)},
      {"an id it does not answer", &IID_IDispatch, E_NOINTERFACE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives out a non-null start, so the failing query has to write null itself for the last case
    // to pass.
    int stale = 0;
    void* out = &stale;
    EXPECT_EQ(inner->QueryInterface(*c.iid, &out), c.hr);
    EXPECT_EQ(out, c.answer);
    // A reference got through the part's interface was counted on the outer object, one got as the
    // identity on the inner object, so each goes back to the count it came from.
    if (out && out != inner) static_cast<IUnknown*>(out)->Release();
    if (out == inner) inner->Release();
  }
  EXPECT_EQ(inner->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(outer.References(), 1u) << "the part's interface counts on the outer object";

  // The inner count is still 1 from creation, so it goes 2, 1, 0, and the part is destroyed at 0.
  EXPECT_EQ(inner->AddRef(), 2u);
  EXPECT_EQ(inner->Release(), 1u);
  EXPECT_FALSE(gone);
  EXPECT_EQ(inner->Release(), 0u);
  EXPECT_TRUE(gone);
}

}  // namespace
