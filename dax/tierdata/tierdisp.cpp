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
using dispmember::BoolProperty;
using dispmember::Call;
using dispmember::CollectionAdd;
using dispmember::CollectionCount;
using dispmember::CollectionEnum;
using dispmember::CollectionItem;
using dispmember::GetBool;
using dispmember::GetObject;
using dispmember::GetText;
using dispmember::kGet;
using dispmember::kMethod;
using dispmember::kPut;
using dispmember::Long;
using dispmember::Main;
using dispmember::TableOf;
using dispmember::Text;
using dispmember::TextProperty;

// Binds the member names a script uses to the typed interfaces of the five layer wrapper classes.
// Each table row gives a name, a dispatch id, the allowed kinds of call, the argument types and a
// handler. A handler receives the object as IUnknown, has one of the functions below fetch the
// class's main interface, and calls the member on it with the arguments taken from the VARIANT
// array. The tables are then paired with class ids in one list, which is what gets registered and
// unregistered.
com::Ref<ILayerObject> Layer(IUnknown* o) { return Main<ILayerObject>(o, IID_ILayerObject); }
com::Ref<ILayersCollection> Layers(IUnknown* o) { return Main<ILayersCollection>(o, IID_ILayersCollection); }
// The result is a temporary reference that lasts to the end of the calling expression, so the
// interface stays held during the call. One group also serves the collection templates, since it
// has Item, Count and _NewEnum of its own.
com::Ref<ILayerGroupObject> Group(IUnknown* o) { return Main<ILayerGroupObject>(o, IID_ILayerGroupObject); }
com::Ref<ILayerGroupsCollection> Groups(IUnknown* o) {
  return Main<ILayerGroupsCollection>(o, IID_ILayerGroupsCollection);
}
com::Ref<IViewLayerOverrides> Overrides(IUnknown* o) {
  return Main<IViewLayerOverrides>(o, IID_IViewLayerOverrides);
}

// The object a client hands as an argument (a dispatch or an unknown).
IUnknown* ObjectArgument(const VARIANT& value) {
  // The pointer is borrowed from the argument without a new reference, so it is good only while
  // that VARIANT lives.
  if (value.vt == VT_DISPATCH) return value.pdispVal;
  if (value.vt == VT_UNKNOWN) return value.punkVal;
  // The type is compared exactly, so text, numbers and by-reference variants end here, and the
  // caller sees them as no object.
  return nullptr;
}

// ---- Layer ----------------------------------------------------------------------------------

const VexDispatchMember kLayerMembers[] = {
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Layer, &ILayerObject::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Layer, &ILayerObject::get_Parent>},
    {L"Delete", 3, kMethod, {}, 0, 0, Call<Layer, &ILayerObject::Delete>},
    {L"Modifiable", 4, kGet, {}, 0, 0, GetBool<Layer, &ILayerObject::get_Modifiable>},
    {L"InternalId", 5, kGet, {}, 0, 0, GetText<Layer, &ILayerObject::get_InternalId>},
    {L"Name", DISPID_VALUE, kGet | kPut, {VT_BSTR}, 1, 1,
     TextProperty<Layer, &ILayerObject::get_Name, &ILayerObject::put_Name>},
    {L"Description", 6, kGet | kPut, {VT_BSTR}, 1, 1,
     TextProperty<Layer, &ILayerObject::get_Description, &ILayerObject::put_Description>},
    {L"Activate", 7, kMethod, {}, 0, 0, Call<Layer, &ILayerObject::Activate>},
};

// ---- Layers and groups collections ----------------------------------------------------------

const VexDispatchMember kLayersMembers[] = {
    {L"Item", DISPID_VALUE, kGet | kMethod, {VT_VARIANT}, 1, 0, CollectionItem<Layers>},
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Layers, &ILayersCollection::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Layers, &ILayersCollection::get_Parent>},
    {L"Count", 3, kGet, {}, 0, 0, CollectionCount<Layers>},
    {L"Add", 4, kMethod, {VT_BSTR}, 1, 0, CollectionAdd<Layers>},
    {L"ActiveLayer", 5, kGet | kMethod, {}, 0, 0, GetObject<Layers, &ILayersCollection::get_ActiveLayer>},
    {L"_NewEnum", DISPID_NEWENUM, kGet | kMethod, {}, 0, 0, CollectionEnum<Layers>},
};

// Ids count within one table, so the same numbers recur in the others. Item takes DISPID_VALUE,
// the default member, which lets a script index the collection directly.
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
  // The row declares VT_VARIANT, so the type is checked here. An object variant holding null is
  // answered with DISP_E_TYPEMISMATCH too, before the group is asked.
  IUnknown* layer = ObjectArgument(a[0]);
  return layer ? Group(o)->AddMember(layer) : DISP_E_TYPEMISMATCH;
}
// The index goes on as it came; whether it is a name, an id or an unusable type is for the group
// to decide.
HRESULT GroupRemoveMember(IUnknown* o, WORD, VARIANT* a, VARIANT*) { return Group(o)->RemoveMember(a[0]); }

// Unlike in the collections, the default member here is Name, and Item has the ordinary id 8, so a
// script has to spell out Item to reach a member layer. Clients may hold on to these ids, so a new
// member needs an unused number rather than a renumbering.
const VexDispatchMember kGroupMembers[] = {
    {L"Item", 8, kGet | kMethod, {VT_VARIANT}, 1, 0, CollectionItem<Group>},
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Group, &ILayerGroupObject::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Group, &ILayerGroupObject::get_Parent>},
    {L"Count", 3, kGet, {}, 0, 0, CollectionCount<Group>},
    {L"AddMember", 4, kMethod, {VT_VARIANT}, 1, 0, GroupAddMember},
    {L"Delete", 5, kMethod, {}, 0, 0, Call<Group, &ILayerGroupObject::Delete>},
    {L"RemoveMember", 6, kMethod, {VT_VARIANT}, 1, 0, GroupRemoveMember},
    {L"Name", DISPID_VALUE, kGet | kPut, {VT_BSTR}, 1, 1,
     TextProperty<Group, &ILayerGroupObject::get_Name, &ILayerGroupObject::put_Name>},
    {L"Description", 7, kGet | kPut, {VT_BSTR}, 1, 1,
     TextProperty<Group, &ILayerGroupObject::get_Description, &ILayerGroupObject::put_Description>},
    {L"InternalId", 9, kGet, {}, 0, 0, GetText<Group, &ILayerGroupObject::get_InternalId>},
    {L"_NewEnum", DISPID_NEWENUM, kGet | kMethod, {}, 0, 0, CollectionEnum<Group>},
};

// ---- View filter set ------------------------------------------------------------------------

HRESULT SetCriteria(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  // The union fields are read without looking at vt, which relies on the argument types in the
  // table row. The row's order and these indexes must change together: a[3] is read as a double
  // because the fourth type is VT_R8.
  return Overrides(o)->SetCriteria(a[0].bstrVal, a[1].lVal, a[2].lVal, a[3].dblVal, a[4].bstrVal, a[5].boolVal,
                                   a[6].boolVal, a[7].lVal);
}
// GetCriteria by name gives one attribute: the mask's lowest bit names it.
HRESULT GetCriteria(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  // Colour and weight start at the values that mean no override.
  LONG color = -1;
  double weight = -1.0;
  BSTR style = nullptr;
  VARIANT_BOOL display = VARIANT_FALSE, second = VARIANT_FALSE;
  // Keeps the lowest set bit: 0x11 becomes 0x01 and gives the colour, 0x18 becomes 0x08. A mask of
  // 0 stays 0 and matches no case below.
  LONG mask = a[2].lVal & -a[2].lVal;
  HRESULT hr = Overrides(o)->GetCriteria(a[0].bstrVal, a[1].lVal, &color, &weight, &style, &display, &second, mask);
  // Compared with S_OK and not tested with FAILED, so a success code such as S_FALSE also leaves
  // here, with the result unwritten.
  if (hr != S_OK) return hr;
  switch (mask) {
    case kCriteriaColor: return Long(r, hr, color);
    case kCriteriaWeight: r->vt = VT_R8, r->dblVal = weight; return hr;
    case kCriteriaStyle: return Text(r, hr, style);
    case kCriteriaSecond: return Bool(r, hr, second);
    case kCriteriaDisplay: return Bool(r, hr, display);
    // Reached when the call succeeded but the bit is not one of the five attributes, as with a
    // mask of 0.
    default: return DISP_E_BADINDEX;
  }
}
HRESULT ResetCriteria(IUnknown* o, WORD, VARIANT* a, VARIANT*) { return Overrides(o)->ResetCriteria(a[0].lVal); }
HRESULT SetCriteriaForAll(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  // There is no layer name in front, so each argument sits one place lower than in SetCriteria:
  // the mask is a[6] here and a[7] there.
  return Overrides(o)->SetCriteriaForAll(a[0].lVal, a[1].lVal, a[2].dblVal, a[3].bstrVal, a[4].boolVal, a[5].boolVal,
                                         a[6].lVal);
}

// The number after the types is the argument count and has to cover the highest index its handler
// reads: 8 for SetCriteria, which reads up to a[7], and 3 for GetCriteria, which reads up to a[2].
const VexDispatchMember kOverridesMembers[] = {
    {L"Application", 1, kGet, {}, 0, 0, GetObject<Overrides, &IViewLayerOverrides::get_Application>},
    {L"Parent", 2, kGet, {}, 0, 0, GetObject<Overrides, &IViewLayerOverrides::get_Parent>},
    {L"SetCriteria", 3, kMethod, {VT_BSTR, VT_I4, VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_BOOL, VT_I4}, 8, 0, SetCriteria},
    {L"GetCriteria", 4, kMethod, {VT_BSTR, VT_I4, VT_I4}, 3, 0, GetCriteria},
    {L"ResetCriteria", 5, kMethod, {VT_I4}, 1, 0, ResetCriteria},
    {L"SetCriteriaForAll", 6, kMethod, {VT_I4, VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_BOOL, VT_I4}, 7, 0,
     SetCriteriaForAll},
    {L"HasOverrides", 7, kGet, {}, 0, 0, GetBool<Overrides, &IViewLayerOverrides::get_HasOverrides>},
    {L"OwnFlag", 8, kGet | kPut, {VT_BOOL}, 1, 1,
     BoolProperty<Overrides, &IViewLayerOverrides::get_OwnFlag, &IViewLayerOverrides::put_OwnFlag>},
};

// These need static lifetime and must stand before the list below, which stores their addresses.
const VexDispatchTable kLayerTable = TableOf(DIID_Layer, kLayerMembers);
const VexDispatchTable kLayersTable = TableOf(DIID_Layers, kLayersMembers);
const VexDispatchTable kGroupTable = TableOf(DIID_LayerGroup, kGroupMembers);
const VexDispatchTable kGroupsTable = TableOf(DIID_LayerGroups, kGroupsMembers);
const VexDispatchTable kOverridesTable = TableOf(DIID_ViewLayerOverrides, kOverridesMembers);

// Keyed by class id, while each table carries the id of its dispatch interface. The module's sixth
// class, FLayer, has no entry here.
const dispmember::ClassTable kTables[] = {{&CLSID_LayerObject, &kLayerTable},
                                          {&CLSID_LayersCollection, &kLayersTable},
                                          {&CLSID_LayerGroupObject, &kGroupTable},
                                          {&CLSID_LayerGroupsCollection, &kGroupsTable},
                                          {&CLSID_ViewLayerOverridesObject, &kOverridesTable}};

}  // namespace

// Runs when the module is loaded and again on requests for a class object, so registering the same
// list repeatedly has to be harmless.
void RegisterTierDispatchTables() { dispmember::RegisterTables(kTables); }

// Takes the same list as the registration, so the two cannot drift apart. The tables and their
// handlers lie in this module, and their addresses are invalid once it is unloaded.
void UnregisterTierDispatchTables() { dispmember::UnregisterTables(kTables); }
