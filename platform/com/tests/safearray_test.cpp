/*
 * Tests the SAFEARRAY calls for index checking, element layout and, above all, ownership of what
 * the elements hold. Strings, object references and variants are copied or counted on the way in
 * and again on the way out, so the caller still frees its own value and also frees what it gets
 * back. Reference counts of a CountedObject and reads after the original was destroyed make this
 * visible. Arrays are destroyed directly, or through the variant that owns them.
 */
#include <gtest/gtest.h>

#include "com/com.h"
#include "counted.h"

namespace {

TEST(com_SafeArray, VectorBoundsAndScalarElements) {
  // The arguments are the lower bound and the element count, so bound 1 with 3 elements gives the
  // indices 1 to 3.
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, 3);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  LONG low = 0, high = 0;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);
  // Dimensions are numbered from 1, so a vector has no dimension 2.
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &low), DISP_E_BADINDEX);

  for (LONG i = 1; i <= 3; ++i) {
    double value = i * 1.5;
    ASSERT_EQ(SafeArrayPutElement(array, &i, &value), S_OK);
  }
  LONG outside = 4;
  double value = 0;
  EXPECT_EQ(SafeArrayPutElement(array, &outside, &value), DISP_E_BADINDEX);
  outside = 0;
  EXPECT_EQ(SafeArrayGetElement(array, &outside, &value), DISP_E_BADINDEX);

  double* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
  // The raw data counts from 0 whatever the lower bound is: data[2] is index 3, which was filled
  // with 3 * 1.5.
  EXPECT_EQ(data[2], 4.5);
  // Access locks the array until SafeArrayUnaccessData. The refused destroy leaves it intact, so
  // the same call succeeds after the unlock.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(com_SafeArray, TwoDimensionsIndexDimensionOneFastest) {
  // A bound holds the element count first and the lower bound second: the first dimension runs
  // from 0 to 1, the second from 10 to 12.
  SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 10}};
  SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(array, nullptr);
  LONG at[] = {1, 12};
  LONG value = 77;
  ASSERT_EQ(SafeArrayPutElement(array, at, &value), S_OK);
  // Position 1 in the first dimension, plus 12 - 10 = 2 steps in the second of 2 elements each,
  // gives offset 5.
  EXPECT_EQ(static_cast<LONG*>(array->pvData)[1 + 2 * 2], 77);
  LONG high = 0;
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &high), S_OK);
  EXPECT_EQ(high, 12);
  // Index 2 lies past the first dimension's 0 to 1, although 10 is valid in the second, so each
  // dimension needs its own check.
  LONG beyond[] = {2, 10};
  EXPECT_EQ(SafeArrayGetElement(array, beyond, &value), DISP_E_BADINDEX);
  SafeArrayDestroy(array);
}

TEST(com_SafeArray, StringsAreCopiedInAndOut) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  BSTR text = SysAllocString(L"layer");
  LONG i = 0;
  // A BSTR is passed as itself and not by address, unlike the numbers above. The same holds for
  // object pointers.
  ASSERT_EQ(SafeArrayPutElement(array, &i, text), S_OK);
  SysFreeString(text);  // the array holds its own copy
  BSTR other = SysAllocString(L"style");
  ASSERT_EQ(SafeArrayPutElement(array, &i, other), S_OK);  // replaces and frees the first copy
  SysFreeString(other);
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &i, &out), S_OK);
  EXPECT_STREQ(out, L"style");
  SysFreeString(out);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  // The original goes first, so the read that follows proves the copy has its own string.
  SafeArrayDestroy(array);
  ASSERT_EQ(SafeArrayGetElement(copy, &i, &out), S_OK);
  EXPECT_STREQ(out, L"style");
  SysFreeString(out);
  SafeArrayDestroy(copy);
}

TEST(com_SafeArray, ObjectElementsHoldExactReferences) {
  CountedObject object;
  SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, 2);
  LONG i = 0;
  ASSERT_EQ(SafeArrayPutElement(array, &i, static_cast<IDispatch*>(&object)), S_OK);
  i = 1;
  ASSERT_EQ(SafeArrayPutElement(array, &i, static_cast<IDispatch*>(&object)), S_OK);
  EXPECT_EQ(object.References(), 3u);

  IDispatch* out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &i, &out), S_OK);
  EXPECT_EQ(out, &object);
  EXPECT_EQ(object.References(), 4u);
  out->Release();

  // A null object is a valid element. The count was back at 3 after out was released, and dropping
  // this element's reference makes it 2.
  ASSERT_EQ(SafeArrayPutElement(array, &i, nullptr), S_OK);  // replacing releases
  EXPECT_EQ(object.References(), 2u);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  // Just one element still holds the object, so copying the array adds one reference.
  EXPECT_EQ(object.References(), 3u);
  SafeArrayDestroy(copy);
  SafeArrayDestroy(array);
  EXPECT_EQ(object.References(), 1u);
}

TEST(com_SafeArray, VariantElementsAndArraysInsideVariants) {
  CountedObject object;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  VARIANT element;
  VariantInit(&element);
  element.vt = VT_UNKNOWN;
  // The variant borrows the pointer without counting it. That is why element may be overwritten
  // below without being cleared first.
  element.punkVal = &object;
  LONG i = 0;
  ASSERT_EQ(SafeArrayPutElement(array, &i, &element), S_OK);
  EXPECT_EQ(object.References(), 2u);
  i = 1;
  element.vt = VT_BSTR;
  element.bstrVal = SysAllocString(L"value");
  ASSERT_EQ(SafeArrayPutElement(array, &i, &element), S_OK);
  VariantClear(&element);

  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_ARRAY | VT_VARIANT;
  // From here holder owns the array, and clearing holder destroys it, so there is no separate
  // SafeArrayDestroy.
  holder.parray = array;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
  EXPECT_NE(copy.parray, array);
  EXPECT_EQ(object.References(), 3u);

  // Needs no VariantInit: SafeArrayGetElement treats the target as raw memory and overwrites it
  // without freeing anything.
  VARIANT out;
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &i, &out), S_OK);
  EXPECT_STREQ(out.bstrVal, L"value");
  VariantClear(&out);

  VariantClear(&copy);
  VariantClear(&holder);
  EXPECT_EQ(object.References(), 1u);
}

TEST(com_SafeArray, RefusesTypesItCannotHold) {
  EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(static_cast<VARTYPE>(0x0FFF), 0, 1), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, nullptr), nullptr);
  // The byte size of these bounds is far beyond 64 bits. It has to be caught as an overflow, since
  // a wrapped product could pass for a small allocation.
  SAFEARRAYBOUND huge[] = {{0xFFFFFFFF, 0}, {0xFFFFFFFF, 0}, {0xFFFFFFFF, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_R8, 3, huge), nullptr);
}

}  // namespace
