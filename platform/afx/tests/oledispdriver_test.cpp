// The dispatch driver calling an automation object's members by id, as a control wrapper does.
#include <gtest/gtest.h>

#include "afx/afx.h"
#include "afx/oledispdriver.h"
#include "com/com.h"

namespace {

class CDriverTarget : public CCmdTarget {
 public:
  // Without this the object would have no IDispatch for the driver to call.
  CDriverTarget() { EnableAutomation(); }
  LONG m_rows = 3;
  CString m_caption = L"Name";
  double lastMoved = 0;

 protected:
  // The sign is applied before multiplying: a call with 2.5, 3 and TRUE gives -2.5 times 3, or
  // -7.5.
  double Move(double by, short times, BOOL back) { return lastMoved = (back ? -by : by) * times; }
  // The returned string belongs to the caller, who frees it with SysFreeString.
  BSTR Label(const wchar_t* prefix, LONG row) {
    CString text;
    text.Format(L"%s %d", prefix, static_cast<int>(row));
    return SysAllocString(text);
  }
  CString GetCaption() const { return m_caption; }
  void SetCaption(const wchar_t* caption) { m_caption = caption; }
  DECLARE_DISPATCH_MAP()
};

BEGIN_DISPATCH_MAP(CDriverTarget, CCmdTarget)
  DISP_PROPERTY(CDriverTarget, "Rows", m_rows, VT_I4)
  DISP_PROPERTY_EX(CDriverTarget, "Caption", GetCaption, SetCaption, VT_BSTR)
  DISP_FUNCTION(CDriverTarget, "Move", Move, VT_R8, VTS_R8 VTS_I2 VTS_BOOL)
  DISP_FUNCTION(CDriverTarget, "Label", Label, VT_BSTR, VTS_BSTR VTS_I4)
END_DISPATCH_MAP()

class afx_OleDispatchDriver : public ::testing::Test {
 protected:
  DISPID IdOf(const wchar_t* name) {
    LPOLESTR text = const_cast<LPOLESTR>(name);
    DISPID id = DISPID_UNKNOWN;
    // FALSE asks for the pointer without an added reference, so there is nothing to release here.
    target.GetIDispatch(FALSE)->GetIDsOfNames(IID_NULL, &text, 1, 0, &id);
    return id;
  }
  // This is a member and not a heap object, so its count must never reach zero. The reference from
  // its construction is left in place, and the drivers give back only what they were handed.
  CDriverTarget target;
};

TEST_F(afx_OleDispatchDriver, MembersAreCalledWithTheirArgumentsAndResultsConverted) {
  // TRUE adds a reference for the driver, which gives it up when it is destroyed.
  COleDispatchDriver driver(target.GetIDispatch(TRUE));
  double moved = 0;
  // The VTS_ macros are string literals that join into one zero-terminated list of argument types.
  // The arguments after it are variadic, so their order and types must match this list; the
  // compiler does not check them.
  static const BYTE kMoveParams[] = VTS_R8 VTS_I2 VTS_BOOL;
  ASSERT_EQ(driver.InvokeHelper(IdOf(L"Move"), DISPATCH_METHOD, VT_R8, &moved, kMoveParams, 2.5, 3, TRUE), S_OK);
  EXPECT_DOUBLE_EQ(moved, -7.5);
  BSTR label = nullptr;
  static const BYTE kLabelParams[] = VTS_BSTR VTS_I4;
  ASSERT_EQ(driver.InvokeHelper(IdOf(L"Label"), DISPATCH_METHOD, VT_BSTR, &label, kLabelParams, L"Row", LONG{4}), S_OK);
  EXPECT_STREQ(label, L"Row 4");
  SysFreeString(label);

  LONG rows = 0;
  ASSERT_EQ(driver.GetProperty(IdOf(L"Rows"), VT_I4, &rows), S_OK);
  EXPECT_EQ(rows, 3);
  ASSERT_EQ(driver.SetProperty(IdOf(L"Rows"), VT_I4, LONG{7}), S_OK);
  EXPECT_EQ(target.m_rows, 7);
  ASSERT_EQ(driver.SetProperty(IdOf(L"Caption"), VT_BSTR, L"Value"), S_OK);
  EXPECT_EQ(target.m_caption, L"Value");
  double asDouble = 0;
  // The property is a VT_I4, so asking for VT_R8 makes the driver convert 7 to 7.0.
  ASSERT_EQ(driver.GetProperty(IdOf(L"Rows"), VT_R8, &asDouble), S_OK);
  EXPECT_DOUBLE_EQ(asDouble, 7.0);
}

TEST_F(afx_OleDispatchDriver, FailuresLeaveTheResultAndReferencesAsTheyWere) {
  COleDispatchDriver empty;
  // The -1 is a marker: it must survive both failed reads, on the driver with no object and on the
  // unknown id 999.
  LONG rows = -1;
  EXPECT_EQ(empty.GetProperty(1, VT_I4, &rows), E_UNEXPECTED);
  EXPECT_EQ(rows, -1);
  COleDispatchDriver driver(target.GetIDispatch(TRUE));
  EXPECT_EQ(driver.GetProperty(999, VT_I4, &rows), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(driver.LastResult(), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(rows, -1);
  {
    COleDispatchDriver copy(driver);
    EXPECT_EQ(copy.m_lpDispatch, driver.m_lpDispatch);
  }
  ASSERT_EQ(driver.GetProperty(IdOf(L"Rows"), VT_I4, &rows), S_OK);  // the copy left a reference
  // Detaching hands the driver's reference to the caller, so it has to be released by hand.
  LPDISPATCH detached = driver.DetachDispatch();
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  detached->Release();
  EXPECT_FALSE(driver.CreateDispatch(GUID_NULL));
}

}  // namespace
