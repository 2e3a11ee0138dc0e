// The member tables of the expression automation classes: names, dispatch ids, kinds and
// argument types, each member calling the class's own interface.
#include "fmldisp.h"

#include <cwchar>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "daxutil/dispmember.h"
#include "drawcore/eng_automation.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"

namespace {

using dispmember::Call;
using dispmember::CollectionCount;
using dispmember::CollectionEnum;
using dispmember::CollectionItem;
using dispmember::GetObject;
using dispmember::kGet;
using dispmember::kMethod;
using dispmember::kPut;
using dispmember::Main;
using dispmember::Object;
using dispmember::Text;
using dispmember::TextProperty;

// These three accessors ask an object for its class's own interface. They are also handed to the
// dispmember templates as arguments, which is how one generic getter or collection member serves
// several classes.
com::Ref<IVexVariableAuto> Variable(IUnknown* object) { return Main<IVexVariableAuto>(object, IID_IVexVariableAuto); }
com::Ref<IVexVariablesAuto> Variables(IUnknown* object) {
  return Main<IVexVariablesAuto>(object, IID_IVexVariablesAuto);
}
com::Ref<IVexVariableListAuto> List(IUnknown* object) {
  return Main<IVexVariableListAuto>(object, IID_IVexVariableListAuto);
}

// A text from a client: one with a NUL inside is no text.
bool WholeText(BSTR text) { return !text || SysStringLen(text) == std::wcslen(text); }
// The same check in the form TextProperty takes, run on a put before the setter. A null text
// passes. For "1+", a NUL and "+2", SysStringLen is 5 and wcslen is 2, so the text is refused.
HRESULT AdmitWholeText(BSTR text) { return WholeText(text) ? S_OK : FML_E_BADTEXT; }

// ---- Variable ---------------------------------------------------------------------------------------

HRESULT VarValue(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  // One handler serves get and put, and kind tells them apart. Reading dblVal relies on the table
  // entry declaring VT_R8; a change of the type there must be made here too.
  if (kind == kPut) return Variable(o)->put_Value(a[0].dblVal);
  // The type is set first because the getter writes straight into the matching union field of the
  // result.
  r->vt = VT_R8;
  return Variable(o)->get_Value(&r->dblVal);
}
// The two directions differ in width: a put takes a VT_I4, a read answers a VT_I2. The result type
// must stay in step with the field the getter fills.
HRESULT VarFlags(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind == kPut) return Variable(o)->put_Flags(a[0].lVal);
  r->vt = VT_I2;
  return Variable(o)->get_Flags(&r->iVal);
}
// Takes a VT_I4 and answers a VT_I2, in the same way as VarFlags.
HRESULT VarShortValue(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind == kPut) return Variable(o)->put_ShortValue(a[0].lVal);
  r->vt = VT_I2;
  return Variable(o)->get_ShortValue(&r->iVal);
}

// Handlers read their arguments by the types listed here, so an entry and its handler change
// together. Value has DISPID_VALUE and is thus the default member, reached when a client names
// none. The property entries serve a get without an argument and a put with one.
const VexDispatchMember kVariableMembers[] = {
    {L"Value", DISPID_VALUE, kGet | kPut, {VT_R8}, 1, 1, VarValue},
    {L"Name", 1, kGet | kPut, {VT_BSTR}, 1, 1,
     TextProperty<Variable, &IVexVariableAuto::get_Name, &IVexVariableAuto::put_Name, AdmitWholeText>},
    {L"Formula", 2, kGet | kPut, {VT_BSTR}, 1, 1,
     TextProperty<Variable, &IVexVariableAuto::get_Formula, &IVexVariableAuto::put_Formula, AdmitWholeText>},
    {L"ValueText", 3, kGet | kPut, {VT_BSTR}, 1, 1,
     TextProperty<Variable, &IVexVariableAuto::get_ValueText, &IVexVariableAuto::put_ValueText, AdmitWholeText>},
    {L"Flags", 4, kGet | kPut, {VT_I4}, 1, 1, VarFlags},
    {L"ShortValue", 5, kGet | kPut, {VT_I4}, 1, 1, VarShortValue},
    {L"Delete", 6, kMethod, {}, 0, 0, Call<Variable, &IVexVariableAuto::Delete>},
};

// ---- Variables collection ------------------------------------------------------------------------

HRESULT ColAdd(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  // Both texts are checked before the call, so a bad formula can't leave a variable behind that
  // was made from a good name.
  if (!WholeText(a[0].bstrVal) || !WholeText(a[1].bstrVal)) return FML_E_BADTEXT;
  IDispatch* made = nullptr;
  return Object(r, Variables(o)->Add(a[0].bstrVal, a[1].bstrVal, a[2], &made), made);
}
// Just the name is a text here; the second argument is a variant and goes on as it came.
HRESULT ColAddLink(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  if (!WholeText(a[0].bstrVal)) return FML_E_BADTEXT;
  IDispatch* made = nullptr;
  return Object(r, Variables(o)->AddLink(a[0].bstrVal, a[1], &made), made);
}
// Changes a formula by variable name and has no result, so the result variant is left alone.
HRESULT ColSetFormula(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  if (!WholeText(a[0].bstrVal) || !WholeText(a[1].bstrVal)) return FML_E_BADTEXT;
  return Variables(o)->SetFormula(a[0].bstrVal, a[1].bstrVal);
}
HRESULT ColLink(IUnknown* o, WORD, VARIANT* a, VARIANT*) { return Variables(o)->Link(a[0].bstrVal); }
HRESULT ColRename(IUnknown* o, WORD, VARIANT* a, VARIANT*) {
  // The variable is given as an object and not by name, so the new name is the one text to check.
  if (!WholeText(a[1].bstrVal)) return FML_E_BADTEXT;
  return Variables(o)->Rename(a[0].punkVal, a[1].bstrVal);
}
HRESULT ColNameOf(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  BSTR name = nullptr;
  return Text(r, Variables(o)->NameOf(a[0].punkVal, &name), name);
}
HRESULT ColItemByName(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  IDispatch* item = nullptr;
  return Object(r, Variables(o)->ItemByName(a[0].bstrVal, &item), item);
}
// Answers a variable list object with the matches, whose members come from kListMembers below.
HRESULT ColQuery(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  IDispatch* list = nullptr;
  return Object(r, Variables(o)->Query(a[0].bstrVal, &list), list);
}
HRESULT ColFormulaOf(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  BSTR formula = nullptr;
  return Text(r, Variables(o)->FormulaOf(a[0].bstrVal, &formula), formula);
}

// Clients use the ids as well as the names, so an id must keep its meaning and stay unique within
// its table. DISPID_NEWENUM is the id that For Each loops ask for. Item and _NewEnum answer as
// method and as property get, since clients call them either way. Add and AddLink have an optional
// last argument: a call of Add with just a name and a text is complete.
const VexDispatchMember kVariablesMembers[] = {
    {L"Item", DISPID_VALUE, kMethod | kGet, {VT_VARIANT}, 1, 0, CollectionItem<Variables>},
    {L"_NewEnum", DISPID_NEWENUM, kMethod | kGet, {}, 0, 0, CollectionEnum<Variables>},
    {L"Count", 1, kGet, {}, 0, 0, CollectionCount<Variables>},
    {L"Application", 2, kGet, {}, 0, 0, GetObject<Variables, &IVexVariablesAuto::get_Application>},
    {L"Parent", 3, kGet, {}, 0, 0, GetObject<Variables, &IVexVariablesAuto::get_Parent>},
    {L"Add", 4, kMethod, {VT_BSTR, VT_BSTR, VT_VARIANT}, 3, 1, ColAdd},
    {L"AddLink", 5, kMethod, {VT_BSTR, VT_VARIANT}, 2, 1, ColAddLink},
    {L"SetFormula", 6, kMethod, {VT_BSTR, VT_BSTR}, 2, 0, ColSetFormula},
    {L"Link", 7, kMethod, {VT_BSTR}, 1, 0, ColLink},
    {L"Rename", 8, kMethod, {VT_UNKNOWN, VT_BSTR}, 2, 0, ColRename},
    {L"NameOf", 9, kMethod, {VT_UNKNOWN}, 1, 0, ColNameOf},
    {L"ItemByName", 10, kMethod, {VT_BSTR}, 1, 0, ColItemByName},
    {L"Query", 11, kMethod, {VT_BSTR}, 1, 0, ColQuery},
    {L"FormulaOf", 12, kMethod, {VT_BSTR}, 1, 0, ColFormulaOf},
};

// ---- Variable list -----------------------------------------------------------------------------------

HRESULT ListRemove(IUnknown* o, WORD, VARIANT* a, VARIANT*) { return List(o)->Remove(a[0]); }
// Takes the variable itself or its name, so the variant goes on unconverted.
HRESULT ListAdd(IUnknown* o, WORD, VARIANT* a, VARIANT*) { return List(o)->Add(a[0]); }

// Ids count per table: 2 is Remove here but Application in the collection, so an id means nothing
// without its class.
const VexDispatchMember kListMembers[] = {
    {L"Item", DISPID_VALUE, kMethod | kGet, {VT_VARIANT}, 1, 0, CollectionItem<List>},
    {L"_NewEnum", DISPID_NEWENUM, kMethod | kGet, {}, 0, 0, CollectionEnum<List>},
    {L"Count", 1, kGet, {}, 0, 0, CollectionCount<List>},
    {L"Remove", 2, kMethod, {VT_VARIANT}, 1, 0, ListRemove},
    {L"Add", 3, kMethod, {VT_VARIANT}, 1, 0, ListAdd},
};

// Each table carries the dispatch interface id of its class, so the dispatch can be asked for by
// that id as well as by IDispatch.
const VexDispatchTable kVariableTable = dispmember::TableOf(DIID_VariableObject, kVariableMembers);
const VexDispatchTable kVariablesTable = dispmember::TableOf(DIID_VariablesCollection, kVariablesMembers);
const VexDispatchTable kListTable = dispmember::TableOf(DIID_VariableList, kListMembers);

// Pairs class ids with tables. An object finds its table through the class id it passes to
// EngCreateStdDispatch, so a new class needs an entry here before its dispatch can be made.
const dispmember::ClassTable kFormulaTables[] = {{&CLSID_VariableObject, &kVariableTable},
                                                 {&CLSID_VariablesCollection, &kVariablesTable},
                                                 {&CLSID_VariableList, &kListTable}};

}  // namespace

// DllGetClassObject calls this on each request that passes its argument checks, so tables are
// registered before a factory can make an object, and registering again has to be harmless.
void RegisterFormulaDispatchTables() { dispmember::RegisterTables(kFormulaTables); }

// The tables are static data of this module and hold pointers to its functions. Left registered
// after the module unloads, they would point into memory that is gone.
void UnregisterFormulaDispatchTables() { dispmember::UnregisterTables(kFormulaTables); }
