/*
 * Tests the variant calls: conversion between types, copying, clearing and following references,
 * then the helpers that make values and hand them over as results. Most conversions sit in one
 * table whose rows give a source, a target type and the expected result as text. Small makers
 * build the variants and Show turns one into text with its type in front, so a right value of the
 * wrong type fails as well. The remaining tests cover ownership: strings must be duplicated,
 * objects counted, and references left to their owner.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/com.h"
#include "counted.h"

namespace {

// Sets the type but no value, so a caller that picks a type with a payload has to fill in the
// matching field.
VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}
VARIANT I4(LONG x) { auto v = Make(VT_I4); v.lVal = x; return v; }
VARIANT R4(float x) { auto v = Make(VT_R4); v.fltVal = x; return v; }
VARIANT R8(double x) { auto v = Make(VT_R8); v.dblVal = x; return v; }
// VARIANT_TRUE is -1 and not 1, which is why true turns into -1 in the table.
VARIANT Bool(bool x) { auto v = Make(VT_BOOL); v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
// Currency is an integer in ten-thousandths, so 12345 stands for 1.2345.
VARIANT Cy(LONGLONG scaled) { auto v = Make(VT_CY); v.cyVal.int64 = scaled; return v; }
// A date counts days from 30 December 1899, with the time of day as the fraction: 36526.5 is noon
// on 1 January 2000.
VARIANT Date(DATE d) { auto v = Make(VT_DATE); v.date = d; return v; }
VARIANT Error() { auto v = Make(VT_ERROR); v.scode = static_cast<SCODE>(0x80020004); return v; }
// The string variants of the table are freed by the table's runner.
VARIANT Str(const wchar_t* text) { auto v = Make(VT_BSTR); v.bstrVal = SysAllocString(text); return v; }

// The value of a scalar or string variant as text, for comparing results.
std::wstring Show(const VARIANT& v) {
  // Floating-point values come out with six decimals, which the expected texts have to match. A
  // type without a case here shows its number and not its value, so that two such variants of one
  // type look alike.
  switch (v.vt) {
    case VT_EMPTY: return L"empty";
    case VT_I1: return L"i1 " + std::to_wstring(v.cVal);
    case VT_UI1: return L"ui1 " + std::to_wstring(v.bVal);
    case VT_I2: return L"i2 " + std::to_wstring(v.iVal);
    case VT_UI2: return L"ui2 " + std::to_wstring(v.uiVal);
    case VT_I4: return L"i4 " + std::to_wstring(v.lVal);
    case VT_UI4: return L"ui4 " + std::to_wstring(v.ulVal);
    case VT_R4: return L"r4 " + std::to_wstring(v.fltVal);
    case VT_R8: return L"r8 " + std::to_wstring(v.dblVal);
    case VT_BOOL: return L"bool " + std::to_wstring(v.boolVal);
    case VT_CY: return L"cy " + std::to_wstring(v.cyVal.int64);
    case VT_DATE: return L"date " + std::to_wstring(v.date);
    case VT_BSTR: return L"bstr \"" + std::wstring(v.bstrVal ? v.bstrVal : L"") + L"\"";
    default: return L"vt " + std::to_wstring(v.vt);
  }
}

struct Conversion {
  // Owned by the row: the loop clears it after use, so each row can be converted just once.
  VARIANT source;
  VARTYPE type;
  HRESULT expected;
  std::wstring value;  // Show() of the result when expected is S_OK
  // Left out in most rows. The flag used in the table makes a boolean turn into True or False
  // where it would otherwise give a number.
  USHORT flags = 0;
};

TEST(com_Variant, ChangeTypeTable) {
  // A few rows worked out: 2.5 and 3.5 become 2 and 4, since halves go to the even neighbour.
  // 3.14159 as currency is 31415.9 ten-thousandths, rounded to 31416. 3.9e38 exceeds the largest
  // float, about 3.4e38. The date 0.25 has no whole days, so its text is just the time, 6:00 AM,
  // and 36526.0 has no fraction, so its text is just the day. Text must be a number as a whole:
  // trailing letters, hex and nan are mismatches, while a number too large is an overflow.
  Conversion table[] = {
      {I4(7), VT_R8, S_OK, L"r8 7.000000"},
      {R8(2.5), VT_I4, S_OK, L"i4 2"},  // halves round to even
      {R8(3.5), VT_I4, S_OK, L"i4 4"},
      {R8(-2.5), VT_I2, S_OK, L"i2 -2"},
      {R8(1e10), VT_I4, DISP_E_OVERFLOW, L""},
      {I4(70000), VT_I2, DISP_E_OVERFLOW, L""},
      {I4(-1), VT_UI1, DISP_E_OVERFLOW, L""},
      {I4(255), VT_UI1, S_OK, L"ui1 255"},
      {R8(3.9e38), VT_R4, DISP_E_OVERFLOW, L""},
      {R4(1.5f), VT_R8, S_OK, L"r8 1.500000"},
      {Str(L"42"), VT_I4, S_OK, L"i4 42"},
      {Str(L" -3.25 "), VT_R8, S_OK, L"r8 -3.250000"},
      {Str(L"2.5e2"), VT_I2, S_OK, L"i2 250"},
      {Str(L"12abc"), VT_I4, DISP_E_TYPEMISMATCH, L""},
      {Str(L""), VT_I4, DISP_E_TYPEMISMATCH, L""},
      {Str(L"0x10"), VT_I4, DISP_E_TYPEMISMATCH, L""},
      {Str(L"nan"), VT_R8, DISP_E_TYPEMISMATCH, L""},
      {Str(L"1e999"), VT_R8, DISP_E_OVERFLOW, L""},
      {Str(L"99999999999"), VT_I4, DISP_E_OVERFLOW, L""},
      {Bool(true), VT_I4, S_OK, L"i4 -1"},
      {I4(5), VT_BOOL, S_OK, L"bool -1"},
      {R8(0.0), VT_BOOL, S_OK, L"bool 0"},
      {Str(L"True"), VT_BOOL, S_OK, L"bool -1"},
      {Str(L"false"), VT_BOOL, S_OK, L"bool 0"},
      {Str(L"0"), VT_BOOL, S_OK, L"bool 0"},
      {Str(L"maybe"), VT_BOOL, DISP_E_TYPEMISMATCH, L""},
      {Bool(true), VT_BSTR, S_OK, L"bstr \"-1\""},
      {Bool(true), VT_BSTR, S_OK, L"bstr \"True\"", VARIANT_ALPHABOOL},
      {Bool(false), VT_BSTR, S_OK, L"bstr \"False\"", VARIANT_ALPHABOOL},
      {I4(-12), VT_BSTR, S_OK, L"bstr \"-12\""},
      {R8(0.1), VT_BSTR, S_OK, L"bstr \"0.1\""},
      {R8(1e20), VT_BSTR, S_OK, L"bstr \"1E+20\""},
      {R4(1.1f), VT_BSTR, S_OK, L"bstr \"1.1\""},
      {Cy(12345), VT_BSTR, S_OK, L"bstr \"1.2345\""},
      {Cy(-250000), VT_BSTR, S_OK, L"bstr \"-25\""},
      {R8(1.5), VT_CY, S_OK, L"cy 15000"},
      {Str(L"3.14159"), VT_CY, S_OK, L"cy 31416"},
      {Date(36526.5), VT_BSTR, S_OK, L"bstr \"1/1/2000 12:00:00 PM\""},
      {Date(36526.0), VT_BSTR, S_OK, L"bstr \"1/1/2000\""},
      {Date(0.25), VT_BSTR, S_OK, L"bstr \"6:00:00 AM\""},
      {Str(L"2000-01-01"), VT_DATE, S_OK, L"date 36526.000000"},
      {Str(L"1/1/2000 6:00 PM"), VT_DATE, S_OK, L"date 36526.750000"},
      {Str(L"2/30/2000"), VT_DATE, DISP_E_TYPEMISMATCH, L""},
      {R8(1e9), VT_DATE, DISP_E_OVERFLOW, L""},
      {Make(VT_EMPTY), VT_I4, S_OK, L"i4 0"},
      {Make(VT_EMPTY), VT_BSTR, S_OK, L"bstr \"\""},
      {Make(VT_NULL), VT_I4, DISP_E_TYPEMISMATCH, L""},
      {Error(), VT_I4, DISP_E_TYPEMISMATCH, L""},
      {I4(3), VT_DISPATCH, DISP_E_TYPEMISMATCH, L""},
  };
  for (Conversion& row : table) {
    VARIANT result;
    VariantInit(&result);
    // Built before the conversion, so a failure message shows the source as it went in.
    std::wstring what = Show(row.source) + L" -> " + std::to_wstring(row.type);
    EXPECT_EQ(VariantChangeType(&result, &row.source, row.flags, row.type), row.expected) << what;
    if (row.expected == S_OK) {
      EXPECT_EQ(Show(result), row.value) << what;
    } else {
      EXPECT_EQ(result.vt, VT_EMPTY) << "a failed conversion leaves the target alone: " << what;
    }
    // Frees the string a row may have produced. After a failed row the target is still empty and
    // clearing it does nothing.
    VariantClear(&result);
    VariantClear(&row.source);
  }
}

TEST(com_Variant, ChangeTypeInPlaceAndThroughReference) {
  VARIANT v = Str(L"17");
  // Source and target are the same variant, so the text has to be read before the string is freed
  // and the number written over it.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 17);

  LONG target = 9;
  VARIANT ref = Make(VT_I4 | VT_BYREF);
  // The variant points at a LONG that belongs to the test. Conversion reads through the pointer
  // and must leave that variable alone.
  ref.plVal = &target;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_R8), S_OK);
  EXPECT_EQ(out.dblVal, 9.0);
}

TEST(com_Variant, ObjectConvertsThroughItsValueProperty) {
  CountedObject object(2.5);
  VARIANT v = Make(VT_DISPATCH);
  // Borrowed without AddRef, so v must not be cleared here: that would release the test's own
  // reference.
  v.pdispVal = &object;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_R8), S_OK);
  EXPECT_EQ(out.dblVal, 2.5);
  // With this flag the object's value may not be read, and an object has no other way to become a
  // number.
  EXPECT_EQ(VariantChangeType(&out, &v, VARIANT_NOVALUEPROP, VT_R8), DISP_E_TYPEMISMATCH);
  // Going from one object type to another keeps the object itself, so out takes a reference to it
  // and does not ask for its value.
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(object.References(), 2u);
  VariantClear(&out);
  EXPECT_EQ(object.References(), 1u);
}

TEST(com_Variant, CopyDuplicatesStringsAndCountsObjects) {
  CountedObject object;
  VARIANT a = Make(VT_UNKNOWN);
  a.punkVal = &object;
  object.AddRef();  // a's reference
  VARIANT b;
  VariantInit(&b);
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  // The references are the test's own, the one added for a, and the one the copy took for b.
  EXPECT_EQ(object.References(), 3u);

  VARIANT s = Str(L"text");
  ASSERT_EQ(VariantCopy(&b, &s), S_OK);  // clears b's object reference first
  EXPECT_EQ(object.References(), 2u);
  // Different pointers with equal text show that the string was duplicated, so both variants can
  // be cleared on their own.
  EXPECT_NE(b.bstrVal, s.bstrVal);
  EXPECT_STREQ(b.bstrVal, L"text");

  EXPECT_EQ(VariantClear(&a), S_OK);
  EXPECT_EQ(object.References(), 1u);
  EXPECT_EQ(a.vt, VT_EMPTY);
  VariantClear(&b);
  VariantClear(&s);
}

TEST(com_Variant, CopyIndFollowsReferencesOneLevel) {
  BSTR text = SysAllocString(L"named");
  VARIANT ref = Make(VT_BSTR | VT_BYREF);
  ref.pbstrVal = &text;
  VARIANT copy;
  VariantInit(&copy);
  // The result has the plain type and its own string, so clearing it leaves text valid for the
  // checks and the free at the end.
  ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, text);
  EXPECT_STREQ(copy.bstrVal, L"named");
  VariantClear(&copy);

  VARIANT inner = I4(5);
  VARIANT toVariant = Make(VT_VARIANT | VT_BYREF);
  toVariant.pvarVal = &inner;
  ASSERT_EQ(VariantCopyInd(&copy, &toVariant), S_OK);
  EXPECT_EQ(copy.vt, VT_I4);
  EXPECT_EQ(copy.lVal, 5);

  // Points at a variant that is itself a reference to a variant. Just one such level is followed,
  // so this is refused where toVariant alone was accepted.
  VARIANT twice = Make(VT_VARIANT | VT_BYREF);
  twice.pvarVal = &toVariant;
  EXPECT_EQ(VariantCopyInd(&copy, &twice), E_INVALIDARG);

  VariantClear(&ref);  // a reference owns nothing
  SysFreeString(text);
}

TEST(com_Variant, UnknownTypesAreRefused) {
  // Both clearing and copying have to refuse a type they do not know, since they cannot tell what
  // the value owns.
  VARIANT bad = Make(0x0FFF);
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(VariantCopy(&out, &bad), DISP_E_BADVARTYPE);
}

TEST(com_Variant, ValueMakersAndGiveResultHandOverWholeValues) {
  struct Case {
    VARIANT value;
    const wchar_t* shown;
  };
  for (Case c : {Case{com::LongValue(-7), L"i4 -7"}, Case{com::BoolValue(true), L"bool -1"},
                 Case{com::DoubleValue(2.5), L"r8 2.500000"}, Case{com::TextValue(L"tag"), L"bstr \"tag\""}}) {
    VARIANT result = Str(L"replaced");
    // Ownership passes from c.value to result, so result is cleared below and c.value is not.
    // Clearing both would free the text twice.
    EXPECT_EQ(com::GiveResult(&result, c.value), S_OK);
    EXPECT_EQ(Show(result), c.shown);
    VariantClear(&result);
  }
  // The caller gave the string away and cannot free it any more, so GiveResult has to do so even
  // when there is nowhere to put it, and this still counts as success.
  EXPECT_EQ(com::GiveResult(nullptr, com::TextValue(L"dropped")), S_OK) << "no result: the value is freed";
}

}  // namespace
