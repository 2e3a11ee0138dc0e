// The member tables of the layer wrappers: names, dispatch ids, kinds and argument types, each
// member calling the class's own interface.
#include "tierdisp.h"

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "daxutil/dispmember.h"
#include "drawcore/eng_automation.h"
#include "tierface/tierauto.h"

namespace {

using dispmember::Bool;
using dispmember::GetObject;
using dispmember::kGet;
using dispmember::kMethod;
using dispmember::kPut;
using dispmember::Long;
using dispmember::Main;
using dispmember::Object;
using dispmember::Text;
using dispmember::Unknown;

com::Ref<ILayerObject> Layer(IUnknown* o) { return Main<ILayerObject>(o, IID_ILayerObject); }
com::Ref<ILayersCollection> Layers(IUnknown* o) { return Main<ILayersCollection>(o, IID_ILayersCollection); }
com::Ref<ILayerGroupObject> Group(IUnknown* o) { return Main<ILayerGroupObject>(o, IID_ILayerGroupObject); }
com::Ref<ILayerGroupsCollection> Groups(IUnknown* o) {
  return Main<ILayerGroupsCollection>(o, IID_ILayerGroupsCollection);
}
com::Ref<IViewLayerOverrides> Overrides(IUnknown* o) {
  return Main<IViewLayerOverrides>(o, IID_IViewLayerOverrides);
}

// The object a client hands as an argument (a dispatch or an unknown).
IUnknown* ObjectArgument(const VARIANT& value) {
  if (value.vt == VT_DISPATCH) return value.pdispVal;
  if (value.vt == VT_UNKNOWN) return value.punkVal;
  return nullptr;
}

// ---- Layer ----------------------------------------------------------------------------------

HRESULT LayerDelete(IUnknown* o, WORD, VARIANT*, VARIANT*) { return Layer(o)->Delete(); }
HRESULT LayerActivate(IUnknown* o, WORD, VARIANT*, VARIANT*) { return Layer(o)->Activate(); }
HRESULT LayerModifiable(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  VARIANT_BOOL value = VARIANT_FALSE;
  return Bool(r, Layer(o)->get_Modifiable(&value), value);
}
HRESULT LayerInternalId(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  BSTR text = nullptr;
  return Text(r, Layer(o)->get_InternalId(&text), text);
}
HRESULT LayerName(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind == kPut) return Layer(o)->put_Name(a[0].bstrVal);
  BSTR text = nullptr;
  return Text(r, Layer(o)->get_Name(&text), text);
}
HRESULT LayerDescription(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind == kPut) return Layer(o)->put_Description(a[0].bstrVal);
  BSTR text = nullptr;
  return Text(r, Layer(o)->get_Description(&text), text);
}

const VexDispatchMember kLayerMembers[] = {
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Layer, &ILayerObject::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Layer, &ILayerObject::get_Parent>},
    {L"Delete", 3, kMethod, {}, 0, 0, LayerDelete},
    {L"Modifiable", 4, kGet, {}, 0, 0, LayerModifiable},
    {L"InternalId", 5, kGet, {}, 0, 0, LayerInternalId},
    {L"Name", DISPID_VALUE, kGet | kPut, {VT_BSTR}, 1, 1, LayerName},
    {L"Description", 6, kGet | kPut, {VT_BSTR}, 1, 1, LayerDescription},
    {L"Activate", 7, kMethod, {}, 0, 0, LayerActivate},
};

// ---- Layers and groups collections ----------------------------------------------------------

template <auto Of>
HRESULT CollectionItem(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  IDispatch* out = nullptr;
  return Object(r, Of(o)->Item(a[0], &out), out);
}
template <auto Of>
HRESULT CollectionCount(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  LONG count = 0;
  return Long(r, Of(o)->get_Count(&count), count);
}
template <auto Of>
HRESULT CollectionAdd(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  IDispatch* out = nullptr;
  return Object(r, Of(o)->Add(a[0].bstrVal, &out), out);
}
template <auto Of>
HRESULT CollectionEnum(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  IUnknown* out = nullptr;
  return Unknown(r, Of(o)->get__NewEnum(&out), out);
}

const VexDispatchMember kLayersMembers[] = {
    {L"Item", DISPID_VALUE, kGet | kMethod, {VT_VARIANT}, 1, 0, CollectionItem<Layers>},
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Layers, &ILayersCollection::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Layers, &ILayersCollection::get_Parent>},
    {L"Count", 3, kGet, {}, 0, 0, CollectionCount<Layers>},
    {L"Add", 4, kMethod, {VT_BSTR}, 1, 0, CollectionAdd<Layers>},
    {L"ActiveLayer", 5, kGet | kMethod, {}, 0, 0, GetObject<Layers, &ILayersCollection::get_ActiveLayer>},
    {L"_NewEnum", DISPID_NEWENUM, kGet | kMethod, {}, 0, 0, CollectionEnum<Layers>},
};

const VexDispatchMember kGroupsMembers[] = {
    {L"Item", DISPID_VALUE, kGet | kMethod, {VT_VARIANT}, 1, 0, CollectionItem<Groups>},
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Groups, &ILayerGroupsCollection::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Groups, &ILayerGroupsCollection::get_Parent>},
    {L"Count", 3, kGet, {}, 0, 0, CollectionCount<Groups>},
    {L"Add", 4, kMethod, {VT_BSTR}, 1, 0, CollectionAdd<Groups>},
    {L"_NewEnum", DISPID_NEWENUM, kGet | kMethod, {}, 0, 0, CollectionEnum<Groups>},
};

// ---- Group ----------------------------------------------------------------------------------

HRESULT GroupAddMember(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  IUnknown* layer = ObjectArgument(a[0]);
  return layer ? Group(o)->AddMember(layer) : DISP_E_TYPEMISMATCH;
}
HRESULT GroupRemoveMember(IUnknown* o, WORD, VARIANT* a, VARIANT*) { return Group(o)->RemoveMember(a[0]); }
HRESULT GroupDelete(IUnknown* o, WORD, VARIANT*, VARIANT*) { return Group(o)->Delete(); }
HRESULT GroupName(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind == kPut) return Group(o)->put_Name(a[0].bstrVal);
  BSTR text = nullptr;
  return Text(r, Group(o)->get_Name(&text), text);
}
HRESULT GroupDescription(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind == kPut) return Group(o)->put_Description(a[0].bstrVal);
  BSTR text = nullptr;
  return Text(r, Group(o)->get_Description(&text), text);
}
HRESULT GroupInternalId(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  BSTR text = nullptr;
  return Text(r, Group(o)->get_InternalId(&text), text);
}

const VexDispatchMember kGroupMembers[] = {
    {L"Item", 8, kGet | kMethod, {VT_VARIANT}, 1, 0, CollectionItem<Group>},
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Group, &ILayerGroupObject::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Group, &ILayerGroupObject::get_Parent>},
    {L"Count", 3, kGet, {}, 0, 0, CollectionCount<Group>},
    {L"AddMember", 4, kMethod, {VT_VARIANT}, 1, 0, GroupAddMember},
    {L"Delete", 5, kMethod, {}, 0, 0, GroupDelete},
    {L"RemoveMember", 6, kMethod, {VT_VARIANT}, 1, 0, GroupRemoveMember},
    {L"Name", DISPID_VALUE, kGet | kPut, {VT_BSTR}, 1, 1, GroupName},
    {L"Description", 7, kGet | kPut, {VT_BSTR}, 1, 1, GroupDescription},
    {L"InternalId", 9, kGet, {}, 0, 0, GroupInternalId},
    {L"_NewEnum", DISPID_NEWENUM, kGet | kMethod, {}, 0, 0, CollectionEnum<Group>},
};

// ---- View filter set ------------------------------------------------------------------------

HRESULT SetCriteria(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  return Overrides(o)->SetCriteria(a[0].bstrVal, a[1].lVal, a[2].lVal, a[3].dblVal, a[4].bstrVal, a[5].boolVal,
                                   a[6].boolVal, a[7].lVal);
}
// GetCriteria by name gives one attribute: the mask's lowest bit names it.
HRESULT GetCriteria(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  LONG color = -1;
  double weight = -1.0;
  BSTR style = nullptr;
  VARIANT_BOOL display = VARIANT_FALSE, second = VARIANT_FALSE;
  LONG mask = a[2].lVal & -a[2].lVal;
  HRESULT hr = Overrides(o)->GetCriteria(a[0].bstrVal, a[1].lVal, &color, &weight, &style, &display, &second, mask);
  if (hr != S_OK) return hr;
  switch (mask) {
    case kCriteriaColor: return Long(r, hr, color);
    case kCriteriaWeight: r->vt = VT_R8, r->dblVal = weight; return hr;
    case kCriteriaStyle: return Text(r, hr, style);
    case kCriteriaSecond: return Bool(r, hr, second);
    case kCriteriaDisplay: return Bool(r, hr, display);
    default: return DISP_E_BADINDEX;
  }
}
HRESULT ResetCriteria(IUnknown* o, WORD, VARIANT* a, VARIANT*) { return Overrides(o)->ResetCriteria(a[0].lVal); }
HRESULT SetCriteriaForAll(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  return Overrides(o)->SetCriteriaForAll(a[0].lVal, a[1].lVal, a[2].dblVal, a[3].bstrVal, a[4].boolVal, a[5].boolVal,
                                         a[6].lVal);
}
HRESULT HasOverrides(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  VARIANT_BOOL value = VARIANT_FALSE;
  return Bool(r, Overrides(o)->get_HasOverrides(&value), value);
}
HRESULT OwnFlag(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind == kPut) return Overrides(o)->put_OwnFlag(a[0].boolVal);
  VARIANT_BOOL value = VARIANT_FALSE;
  return Bool(r, Overrides(o)->get_OwnFlag(&value), value);
}

const VexDispatchMember kOverridesMembers[] = {
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Overrides, &IViewLayerOverrides::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Overrides, &IViewLayerOverrides::get_Parent>},
    {L"SetCriteria", 3, kMethod, {VT_BSTR, VT_I4, VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_BOOL, VT_I4}, 8, 0, SetCriteria},
    {L"GetCriteria", 4, kMethod, {VT_BSTR, VT_I4, VT_I4}, 3, 0, GetCriteria},
    {L"ResetCriteria", 5, kMethod, {VT_I4}, 1, 0, ResetCriteria},
    {L"SetCriteriaForAll", 6, kMethod, {VT_I4, VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_BOOL, VT_I4}, 7, 0,
     SetCriteriaForAll},
    {L"HasOverrides", 7, kGet, {}, 0, 0, HasOverrides},
    {L"OwnFlag", 8, kGet | kPut, {VT_BOOL}, 1, 1, OwnFlag},
};

template <size_t N>
constexpr VexDispatchTable TableOf(REFIID dispatchInterface, const VexDispatchMember (&members)[N]) {
  return {dispatchInterface, members, static_cast<UINT>(N)};
}

const VexDispatchTable kLayerTable = TableOf(DIID_Layer, kLayerMembers);
const VexDispatchTable kLayersTable = TableOf(DIID_Layers, kLayersMembers);
const VexDispatchTable kGroupTable = TableOf(DIID_LayerGroup, kGroupMembers);
const VexDispatchTable kGroupsTable = TableOf(DIID_LayerGroups, kGroupsMembers);
const VexDispatchTable kOverridesTable = TableOf(DIID_ViewLayerOverrides, kOverridesMembers);

struct ClassTable {
  const CLSID* clsid;
  const VexDispatchTable* table;
};
const ClassTable kTables[] = {{&CLSID_LayerObject, &kLayerTable},
                              {&CLSID_LayersCollection, &kLayersTable},
                              {&CLSID_LayerGroupObject, &kGroupTable},
                              {&CLSID_LayerGroupsCollection, &kGroupsTable},
                              {&CLSID_ViewLayerOverridesObject, &kOverridesTable}};

}  // namespace

void RegisterTierDispatchTables() {
  for (const ClassTable& entry : kTables) EngRegisterDispatchTable(*entry.clsid, entry.table);
}

void UnregisterTierDispatchTables() {
  for (const ClassTable& entry : kTables) EngUnregisterDispatchTable(*entry.clsid, entry.table);
}
