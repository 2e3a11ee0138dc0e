// The member tables of the frame style wrappers: names, dispatch ids, kinds and argument
// types, each member calling the class's own interface.
#include "fashiondisp.h"

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "daxutil/dispmember.h"
#include "drawcore/eng_automation.h"
#include "fashiondata/fashionauto.h"

namespace {

using dispmember::kGet;
using dispmember::kMethod;
using dispmember::kPut;

com::Ref<ILibraryStyle> StyleOf(IUnknown* object) {
  return dispmember::Main<ILibraryStyle>(object, IID_ILibraryStyle);
}
com::Ref<ILibraryStylesCollection> StylesOf(IUnknown* object) {
  return dispmember::Main<ILibraryStylesCollection>(object, IID_ILibraryStylesCollection);
}

// A setting's argument as a client gives it: only its low 16 bits say whether the setting is
// on, whatever the upper ones hold.
HRESULT LowWordOf(const VARIANT& given, VARIANT_BOOL* value) {
  VARIANT number;
  VariantInit(&number);
  HRESULT hr = given.vt == VT_BOOL ? S_OK : VariantChangeType(&number, const_cast<VARIANT*>(&given), 0, VT_I4);
  if (FAILED(hr)) return hr;
  const auto bits = given.vt == VT_BOOL ? static_cast<unsigned>(given.boolVal) : static_cast<unsigned>(number.lVal);
  *value = static_cast<VARIANT_BOOL>(bits & 0xFFFFu);
  return S_OK;
}

template <auto Get, auto Put>
HRESULT SettingMember(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind != kPut) return dispmember::GetBool<StyleOf, Get>(o, kind, a, r);
  VARIANT_BOOL value = VARIANT_FALSE;
  HRESULT hr = LowWordOf(a[0], &value);
  return FAILED(hr) ? hr : dispmember::PutValue<StyleOf, Put>(o, value);
}

#define FASHION_SETTING_MEMBER(bit, id)                                                         \
  {L"Setting" #bit, id, kGet | kPut, {VT_VARIANT}, 1, 1,                                          \
   SettingMember<&ILibraryStyle::get_Setting##bit, &ILibraryStyle::put_Setting##bit>}

const VexDispatchMember kStyleMembers[] = {
    {L"Name", DISPID_VALUE, kGet | kPut, {VT_BSTR}, 1, 1,
     dispmember::TextProperty<StyleOf, &ILibraryStyle::get_Name, &ILibraryStyle::put_Name>},
    {L"Application", 1, kGet, {}, 0, 0, dispmember::GetObject<StyleOf, &ILibraryStyle::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, dispmember::GetObject<StyleOf, &ILibraryStyle::get_Parent>},
    {L"ClassWord", 3, kGet, {}, 0, 0, dispmember::GetLong<StyleOf, &ILibraryStyle::get_ClassWord>},
    {L"FirstSubObject", 4, kGet, {}, 0, 0, dispmember::GetObject<StyleOf, &ILibraryStyle::get_FirstSubObject>},
    {L"SecondSubObject", 5, kGet, {}, 0, 0, dispmember::GetObject<StyleOf, &ILibraryStyle::get_SecondSubObject>},
    {L"FirstValue", 6, kGet | kPut, {VT_I4}, 1, 1,
     dispmember::LongProperty<StyleOf, &ILibraryStyle::get_FirstValue, &ILibraryStyle::put_FirstValue>},
    {L"SecondValue", 7, kGet | kPut, {VT_I4}, 1, 1,
     dispmember::LongProperty<StyleOf, &ILibraryStyle::get_SecondValue, &ILibraryStyle::put_SecondValue>},
    FASHION_SETTING_MEMBER(29, 29), FASHION_SETTING_MEMBER(28, 28), FASHION_SETTING_MEMBER(27, 27),
    FASHION_SETTING_MEMBER(26, 26), FASHION_SETTING_MEMBER(25, 25), FASHION_SETTING_MEMBER(24, 24),
    FASHION_SETTING_MEMBER(23, 23), FASHION_SETTING_MEMBER(22, 22), FASHION_SETTING_MEMBER(21, 21),
    FASHION_SETTING_MEMBER(20, 20), FASHION_SETTING_MEMBER(19, 19), FASHION_SETTING_MEMBER(18, 18),
    FASHION_SETTING_MEMBER(16, 16),
};
#undef FASHION_SETTING_MEMBER

HRESULT AddMember(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  auto styles = StylesOf(o);
  IDispatch* out = nullptr;
  BSTR basedOn = a[1].vt == VT_BSTR ? a[1].bstrVal : nullptr;
  return dispmember::Object(r, styles ? styles->Add(a[0].bstrVal, basedOn, &out) : E_NOINTERFACE, out);
}
HRESULT RemoveMember(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  auto styles = StylesOf(o);
  return styles ? styles->Remove(a[0].bstrVal) : E_NOINTERFACE;
}

const VexDispatchMember kStylesMembers[] = {
    {L"Item", DISPID_VALUE, kGet | kMethod, {VT_VARIANT}, 1, 0, dispmember::CollectionItem<StylesOf>},
    {L"_NewEnum", DISPID_NEWENUM, kGet | kMethod, {}, 0, 0, dispmember::CollectionEnum<StylesOf>},
    {L"Application", 1, kGet, {}, 0, 0, dispmember::GetObject<StylesOf, &ILibraryStylesCollection::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, dispmember::GetObject<StylesOf, &ILibraryStylesCollection::get_Parent>},
    {L"Count", 3, kGet, {}, 0, 0, dispmember::CollectionCount<StylesOf>},
    {L"Add", 4, kMethod, {VT_BSTR, VT_VARIANT}, 2, 1, AddMember},
    {L"Remove", 5, kMethod, {VT_BSTR}, 1, 0, RemoveMember},
};

const VexDispatchTable kStyleTable = dispmember::TableOf(DIID_LibraryStyle, kStyleMembers);
const VexDispatchTable kStylesTable = dispmember::TableOf(DIID_LibraryStyles, kStylesMembers);

const dispmember::ClassTable kFashionTables[] = {{&CLSID_LibraryStyleObject, &kStyleTable},
                                                 {&CLSID_LibraryStylesCollection, &kStylesTable}};

}  // namespace

void RegisterFashionDispatchTables() { dispmember::RegisterTables(kFashionTables); }

void UnregisterFashionDispatchTables() { dispmember::UnregisterTables(kFashionTables); }
