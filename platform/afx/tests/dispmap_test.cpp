/*
 * Calls C++ members through IDispatch. Dispatch maps tie names and types to the members of a base
 * and a derived class; a caller turns a name into a number and hands that number to Invoke with
 * its arguments. The fixture makes a fresh object for each of its tests and wraps the two steps in
 * Id and Invoke, which leaves its outcome in result and argErr. The object is reference counted,
 * so a test has to give back the references it takes, or the release in TearDown will not reach
 * zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "afx/afx.h"
#include "com/com.h"

namespace {

class CAutoBase : public CCmdTarget {
 public:
  // Without this call GetIDispatch gives nullptr, as the last test shows for a plain CCmdTarget.
  CAutoBase() { EnableAutomation(); }
  long m_count = 3;
  // Goes up when Count is put through Invoke. A direct write to m_count, as in Reset, leaves it
  // alone.
  int notified = 0;

 protected:
  void OnCountChanged() { ++notified; }
  // Allocates a new string whose ownership passes to the caller with the return value.
  BSTR GetKind() { return SysAllocString(L"base"); }
  DECLARE_DISPATCH_MAP()
};

// SetNotSupported makes Kind read-only: a put to it answers DISP_E_MEMBERNOTFOUND. Classes that
// name this one as their base in their own map also offer these entries.
BEGIN_DISPATCH_MAP(CAutoBase, CCmdTarget)
  DISP_PROPERTY_NOTIFY(CAutoBase, "Count", m_count, OnCountChanged, VT_I4)
  DISP_PROPERTY_EX(CAutoBase, "Kind", GetKind, SetNotSupported, VT_BSTR)
END_DISPATCH_MAP()

class CAutoThing : public CAutoBase {
 public:
  CString m_name = L"first";
  BOOL m_visible = TRUE;
  double lastScale = 0;

 protected:
  // Keeps the product as well as returning it, so a test can tell a call that went wrong from a
  // result that was converted wrongly.
  double Scale(double factor, short times) { return lastScale = factor * times; }
  BSTR Describe(const wchar_t* prefix, BOOL loud) {
    CString text;
    text.Format(L"%s %s%s", prefix, m_name.GetString(), loud ? L"!" : L"");
    return SysAllocString(text);
  }
  CString GetName() const { return m_name; }
  void SetName(const wchar_t* name) { m_name = name; }
  void Reset() { m_count = 0; }
  DECLARE_DISPATCH_MAP()
};

// The listed types have to agree with the member functions, because arguments are converted to
// them before the call: VTS_R8 VTS_I2 for Scale(double, short). Count and Kind are not repeated
// here; they are found through CAutoBase.
BEGIN_DISPATCH_MAP(CAutoThing, CAutoBase)
  DISP_FUNCTION(CAutoThing, "Scale", Scale, VT_R8, VTS_R8 VTS_I2)
  DISP_FUNCTION(CAutoThing, "Describe", Describe, VT_BSTR, VTS_BSTR VTS_BOOL)
  DISP_PROPERTY_EX(CAutoThing, "Name", GetName, SetName, VT_BSTR)
  DISP_PROPERTY(CAutoThing, "Visible", m_visible, VT_BOOL)
  DISP_FUNCTION(CAutoThing, "Reset", Reset, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

// Arguments of one call, in the caller's order; Invoke gets them last first.
struct Args {
  std::vector<VARIANT> values;
  DISPID put = DISPID_PROPERTYPUT;
  ~Args() {
    for (VARIANT& v : values) VariantClear(&v);
  }
  Args& I4(LONG x) { return Push([&](VARIANT& v) { v.vt = VT_I4, v.lVal = x; }); }
  Args& R8(double x) { return Push([&](VARIANT& v) { v.vt = VT_R8, v.dblVal = x; }); }
  // VARIANT_TRUE is -1, not 1, so a bool cannot simply be assigned.
  Args& Bool(bool x) { return Push([&](VARIANT& v) { v.vt = VT_BOOL, v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; }); }
  Args& Str(const wchar_t* x) { return Push([&](VARIANT& v) { v.vt = VT_BSTR, v.bstrVal = SysAllocString(x); }); }
  template <class F>
  Args& Push(F set) {
    VARIANT v;
    VariantInit(&v);
    set(v);
    // Putting new values in front gives the reversed order: R8(1).I4(2) is stored as {2, 1}.
    values.insert(values.begin(), v);
    return *this;
  }
  // The result points into this object's vector, so the Args must outlive the call that uses it. A
  // temporary written inside the call's argument list does, as it lives to the end of the full
  // expression.
  DISPPARAMS Call() { return {values.data(), nullptr, static_cast<UINT>(values.size()), 0}; }
  // A property put carries one named argument, DISPID_PROPERTYPUT, which marks the value to store.
  // The address of the member is passed, so it too has to stay alive.
  DISPPARAMS Put() { return {values.data(), &put, static_cast<UINT>(values.size()), 1}; }
};

class afx_Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    thing = new CAutoThing;
    // FALSE adds no reference: the count stays at the creator's 1, and TearDown gives that one up.
    dispatch = thing->GetIDispatch(FALSE);
    ASSERT_NE(dispatch, nullptr);
    VariantInit(&result);
  }
  void TearDown() override {
    VariantClear(&result);
    EXPECT_EQ(dispatch->Release(), 0u);  // the creator's reference: the object goes
  }
  DISPID Id(const wchar_t* name) {
    DISPID id = 0;
    auto* text = const_cast<LPOLESTR>(name);
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &text, 1, 0, &id), S_OK) << name;
    return id;
  }
  HRESULT Invoke(const wchar_t* name, WORD flags, DISPPARAMS params) {
    // Frees what the previous call returned, such as a BSTR, before the variant is used again.
    // This is also why SetUp has to initialise it.
    VariantClear(&result);
    // No call here has that many arguments, so a 0 seen afterwards must have been written by the
    // call.
    argErr = 99;
    return dispatch->Invoke(Id(name), IID_NULL, 0, flags, &params, &result, nullptr, &argErr);
  }

  CAutoThing* thing = nullptr;
  IDispatch* dispatch = nullptr;
  VARIANT result;
  UINT argErr = 99;
};

TEST_F(afx_Dispatch, NamesAreFoundIgnoringCaseInTheClassAndItsBases) {
  DISPID scale = Id(L"SCALE"), count = Id(L"count");
  EXPECT_EQ(Id(L"Scale"), scale);
  EXPECT_NE(scale, count);
  EXPECT_EQ(count, Id(L"Count"));

  DISPID ids[2] = {0, 0};
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Rotate")};
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  // The first name is the member and the second one of its arguments. Argument names are not
  // known, so the call as a whole fails, yet the member's number is still filled in.
  LPOLESTR named[] = {const_cast<LPOLESTR>(L"Scale"), const_cast<LPOLESTR>(L"factor")};
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, named, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], scale);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST_F(afx_Dispatch, BaseMembersKeepTheirNumbersInDerivedClasses) {
  CAutoBase* base = new CAutoBase;
  IDispatch* baseDispatch = base->GetIDispatch(FALSE);
  DISPID id = 0;
  auto* name = const_cast<LPOLESTR>(L"Kind");
  ASSERT_EQ(baseDispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  // The numbers come from objects of two different classes. They must match, so that a number
  // learned from the base also works on a derived object.
  EXPECT_EQ(id, Id(L"Kind"));
  baseDispatch->Release();
}

TEST_F(afx_Dispatch, MethodsConvertArgumentsAndResults) {
  // The text becomes the double 2.5 and the long 3 becomes a short, so Scale returns 7.5.
  EXPECT_EQ(Invoke(L"Scale", DISPATCH_METHOD, Args().Str(L"2.5").I4(3).Call()), S_OK);
  EXPECT_DOUBLE_EQ(thing->lastScale, 7.5);
  ASSERT_EQ(result.vt, VT_R8);
  EXPECT_DOUBLE_EQ(result.dblVal, 7.5);

  // Both flags at once, as sent by callers that cannot tell a method from a property. The long 1
  // converts to a true BOOL, which adds the "!".
  EXPECT_EQ(Invoke(L"Describe", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Args().Str(L"Hello").I4(1).Call()), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_STREQ(result.bstrVal, L"Hello first!");

  EXPECT_EQ(Invoke(L"Reset", DISPATCH_METHOD, Args().Call()), S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(thing->m_count, 0);
}

TEST_F(afx_Dispatch, PropertiesReadAndWriteWithTheNamedPutArgument) {
  EXPECT_EQ(Invoke(L"Name", DISPATCH_PROPERTYPUT, Args().Str(L"second").Put()), S_OK);
  EXPECT_EQ(thing->m_name, L"second");
  EXPECT_EQ(Invoke(L"Name", DISPATCH_PROPERTYGET, Args().Call()), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_STREQ(result.bstrVal, L"second");

  EXPECT_EQ(Invoke(L"Count", DISPATCH_PROPERTYPUT, Args().R8(12.0).Put()), S_OK);
  EXPECT_EQ(thing->m_count, 12);
  EXPECT_EQ(thing->notified, 1);
  EXPECT_EQ(Invoke(L"Count", DISPATCH_PROPERTYGET, Args().Call()), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 12);

  // The member holds the BOOL value 1, but the caller has to see VARIANT_TRUE, which is -1.
  EXPECT_EQ(Invoke(L"Visible", DISPATCH_PROPERTYGET, Args().Call()), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Invoke(L"Visible", DISPATCH_PROPERTYPUT, Args().Bool(false).Put()), S_OK);
  EXPECT_EQ(thing->m_visible, FALSE);
}

TEST_F(afx_Dispatch, ErrorsNameTheFault) {
  struct Case {
    const wchar_t* name;
    WORD flags;
    DISPPARAMS params;
    HRESULT expected;
  };
  // These stay alive for the whole test because the table keeps DISPPARAMS that point into them.
  // They are filled before the table is built, since a later Push could move the values.
  Args none, one, two, bad, put;
  one.I4(1), two.R8(1).I4(2), bad.R8(1).Str(L"lots"), put.Str(L"x");
  const Case cases[] = {
      {L"Scale", DISPATCH_METHOD, one.Call(), DISP_E_BADPARAMCOUNT},
      {L"Scale", DISPATCH_METHOD, none.Call(), DISP_E_BADPARAMCOUNT},
      {L"Scale", DISPATCH_METHOD, bad.Call(), DISP_E_TYPEMISMATCH},
      {L"Scale", DISPATCH_PROPERTYPUT, put.Put(), DISP_E_MEMBERNOTFOUND},  // a method is not writable
      {L"Scale", DISPATCH_METHOD, two.Put(), DISP_E_NONAMEDARGS},
      {L"Name", DISPATCH_PROPERTYPUT, put.Call(), DISP_E_PARAMNOTOPTIONAL},  // no named put argument
      {L"Name", DISPATCH_PROPERTYPUT, two.Put(), DISP_E_BADPARAMCOUNT},
      {L"Name", DISPATCH_PROPERTYGET, one.Call(), DISP_E_BADPARAMCOUNT},
      {L"Kind", DISPATCH_PROPERTYPUT, put.Put(), DISP_E_MEMBERNOTFOUND},  // read-only
      {L"Count", DISPATCH_PROPERTYPUT, put.Put(), DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) EXPECT_EQ(Invoke(c.name, c.flags, c.params), c.expected) << c.name;
  // Run once more on its own because each call through the helper resets argErr, so the loop
  // leaves just the last case's value.
  EXPECT_EQ(Invoke(L"Scale", DISPATCH_METHOD, bad.Call()), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u);  // the second argument is the first in rgvarg
  EXPECT_EQ(thing->m_name, L"first");

  DISPPARAMS empty = none.Call();
  // Goes past the helper, which would first look up a name; here the number itself is the unknown
  // part.
  EXPECT_EQ(dispatch->Invoke(0x7777, IID_NULL, 0, DISPATCH_METHOD, &empty, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(afx_Dispatch, ReferenceCountsAndIdentity) {
  // The count goes 1, then 2 for GetIDispatch(TRUE), then 3 for QueryInterface. The two releases
  // bring it back to the creator's 1, which TearDown expects.
  EXPECT_EQ(thing->m_dwRef, 1u);
  IDispatch* again = thing->GetIDispatch(TRUE);
  EXPECT_EQ(again, dispatch);
  EXPECT_EQ(thing->m_dwRef, 2u);
  EXPECT_EQ(CCmdTarget::FromIDispatch(again), thing);
  void* unknown = nullptr;
  EXPECT_EQ(dispatch->QueryInterface(IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(dispatch));  // the dispatch part is the identity
  EXPECT_EQ(thing->m_dwRef, 3u);
  EXPECT_EQ(static_cast<IUnknown*>(unknown)->Release(), 2u);
  EXPECT_EQ(again->Release(), 1u);
}

TEST(afx_Automation, IsOffUntilEnabled) {
  CCmdTarget target;
  EXPECT_EQ(target.GetIDispatch(TRUE), nullptr);
  // Starts non-null, so the check below proves that a refused query clears the pointer.
  void* out = &target;
  EXPECT_EQ(target.ExternalQueryInterface(&IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(target.m_dwRef, 1u);
}

}  // namespace
