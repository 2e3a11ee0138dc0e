// The OLE font object through IFont and through automation, as a control's font property
// is set and read.
#include <gtest/gtest.h>

#include "com/bstr.h"
#include "com/olefont.h"
#include "com/ref.h"

namespace {

// Reads a property through Invoke. The returned VARIANT belongs to the caller, who must clear it
// when it holds a string.
VARIANT OleFontGet(IDispatch* font, DISPID member) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(font->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  return result;
}

// A property put passes the new value as an argument named DISPID_PROPERTYPUT, so both counts are
// 1. The value stays the caller's to clear.
HRESULT OleFontPut(IDispatch* font, DISPID member, VARIANT value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return font->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

TEST(com_OleFont, AFontMadeFromADescriptionAnswersItsPropertiesBothWays) {
  // The size is a CY, which counts in ten-thousandths, so 90000 is 9 points. Of the three flags at
  // the end, only underline is set.
  FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(L"DejaVu Sans Mono"), {.int64 = 90000}, 400, 1, FALSE,
                TRUE, FALSE};
  com::Ref<IFontDisp> font;
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(font.put())), S_OK);
  VARIANT name = OleFontGet(font.get(), DISPID_FONT_NAME);
  EXPECT_STREQ(name.bstrVal, L"DejaVu Sans Mono");
  VariantClear(&name);
  EXPECT_EQ(OleFontGet(font.get(), DISPID_FONT_SIZE).cyVal.int64, 90000);
  EXPECT_EQ(OleFontGet(font.get(), DISPID_FONT_WEIGHT).iVal, 400);
  EXPECT_EQ(OleFontGet(font.get(), DISPID_FONT_CHARSET).iVal, 1);
  // The description has no bold field; the answer follows from the weight, and 400 is not bold.
  EXPECT_EQ(OleFontGet(font.get(), DISPID_FONT_BOLD).boolVal, VARIANT_FALSE);
  EXPECT_EQ(OleFontGet(font.get(), DISPID_FONT_UNDER).boolVal, VARIANT_TRUE);

  VARIANT bold;
  VariantInit(&bold);
  bold.vt = VT_BOOL;
  bold.boolVal = VARIANT_TRUE;
  ASSERT_EQ(OleFontPut(font.get(), DISPID_FONT_BOLD, bold), S_OK);
  // The same font seen through IFont: turning bold on through automation has raised its weight
  // from 400 to 700.
  com::Ref<IFont> same = com::QueryAs<IFont>(font.get(), IID_IFont);
  ASSERT_TRUE(same);
  SHORT weight = 0;
  same->get_Weight(&weight);
  EXPECT_EQ(weight, 700);
  VARIANT size;
  VariantInit(&size);
  size.vt = VT_I4;
  // A whole number is taken as points, so 12 is stored as 12 * 10000 = 120000.
  size.lVal = 12;
  ASSERT_EQ(OleFontPut(font.get(), DISPID_FONT_SIZE, size), S_OK);
  CY points{};
  same->get_Size(&points);
  EXPECT_EQ(points.int64, 120000);

  com::Ref<IFont> copy;
  ASSERT_EQ(same->Clone(copy.put()), S_OK);
  EXPECT_EQ(same->IsEqual(copy.get()), S_OK);
  // The clone is a separate font: making it italic leaves the original as it was, so the two stop
  // being equal.
  copy->put_Italic(TRUE);
  EXPECT_EQ(same->IsEqual(copy.get()), S_FALSE);
}

TEST(com_OleFont, BadValuesAndUnknownMembersAreRefused) {
  com::Ref<IFont> font;
  // With no description the call still succeeds and gives a default font, whose name is read
  // below.
  ASSERT_EQ(OleCreateFontIndirect(nullptr, IID_IFont, reinterpret_cast<void**>(font.put())), S_OK);
  BSTR name = nullptr;
  font->get_Name(&name);
  EXPECT_STREQ(name, L"DejaVu Sans");
  SysFreeString(name);
  EXPECT_EQ(font->put_Size(CY{.int64 = 0}), E_INVALIDARG);
  EXPECT_EQ(font->put_Weight(1200), E_INVALIDARG);
  com::Ref<IDispatch> automation = com::QueryAs<IDispatch>(font.get(), IID_IDispatch);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"heavy");
  // The text does not read as a number, so it cannot become a weight. The string is still the
  // test's to free after the refusal.
  EXPECT_EQ(OleFontPut(automation.get(), DISPID_FONT_WEIGHT, text), DISP_E_TYPEMISMATCH);
  VariantClear(&text);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(automation->Invoke(99, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  void* unused = nullptr;
  EXPECT_EQ(OleCreateFontIndirect(nullptr, IID_IEnumVARIANT, &unused), E_NOINTERFACE);
}

}  // namespace
