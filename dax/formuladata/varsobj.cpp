/*
 * Serves a document's variables to automation clients and carries their edits into the engine.
 * SetContainer finds the document's variable table and list and has to come first: edits and name
 * lookups use m_pManager, while counting, numbered items and enumeration use m_pList. An edit
 * checks its arguments and looks up the name, then passes its work as a callable to Change, which
 * brackets it, asks for a recompute and returns the resulting status. Names are resolved by Find,
 * and variables leave as IDispatch pointers.
 */
#include "varsobj.h"

#include <string>

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "core/uclsfact.h"
#include "daxutil/collutil.h"
#include "drawcore/eng.h"
#include "drawcore/eng_automation.h"
#include "fmlutil.h"

namespace {
#define VEX_SOURCE_PATH "dax\\formuladata\\varsobj.cpp"

// The optional whole number of Add and AddLink: missing gives 1.
HRESULT UnitsOf(const VARIANT& given, LONG* units) {
  VARIANT value;
  VariantInit(&value);
  // Follows a by-reference argument to its value, so that the type tests below see the plain
  // types.
  HRESULT hr = VariantCopyInd(&value, &given);
  if (FAILED(hr)) return hr;
  // Automation passes an omitted optional argument as VT_ERROR, so that type means "not given"
  // here and is no failure.
  if (value.vt == VT_EMPTY || value.vt == VT_ERROR) *units = 1;
  else if (value.vt == VT_I2) *units = value.iVal;
  else if (value.vt == VT_I4) *units = value.lVal;
  else hr = DISP_E_TYPEMISMATCH;
  VariantClear(&value);
  return hr;
}
}  // namespace

VariablesObject::~VariablesObject() {
  FmlReleaseClient();
  // Setting a null host undoes what SetContainer did, so the engine side is told before this
  // object is gone.
  if (m_pHost) EngSetCollectionHost(static_cast<IVexObjectExtension*>(this), nullptr, &m_pHost);
}

HRESULT VariablesObject::QueryInterface(REFIID iid, void** out) {
  HRESULT hr = QueryOwn(iid, out, {IID_IVexVariablesAuto, IID_IVexObjectExtension}, CLSID_VariablesCollection,
                        DIID_VariablesCollection);
  if (hr != S_FALSE) return hr;
  // Class information is answered by the engine's list, which is there only once SetContainer has
  // succeeded.
  if (iid == IID_IVexClassInfo && m_pList) return m_pList->QueryInterface(iid, out);
  return E_NOINTERFACE;
}

// ---- IVexObjectExtension -------------------------------------------------------------------------

HRESULT VariablesObject::Attach(IUnknown* engineObject) { return SetContainer(engineObject); }

HRESULT VariablesObject::SetContainer(IUnknown* engineObject) {
  // Without an engine object there is nothing to look up; the call succeeds and the fields stay as
  // they are.
  if (!engineObject) return S_OK;
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = engineObject->QueryInterface(IID_IVexPersistManager, reinterpret_cast<void**>(manager.put()));
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  IVexPersistManager* raw = manager.get();
  com::Ref<IUnknown> table, list;
  if (FAILED(hr = FmlGetVariableTable(&raw, table.put(), 1))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = FmlGetVariableList(raw, table.put(), list.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Both fields are set only after the table and the list were found, so a failed lookup leaves
  // the earlier values in place.
  m_pManager = raw;       // the document outlives the collection attached to it
  m_pList = list.get();  // the document holds it
  return EngSetCollectionHost(static_cast<IVexObjectExtension*>(this), engineObject, &m_pHost);
}

// ---- IVexVariablesAuto ---------------------------------------------------------------------------

template <class Work>
HRESULT VariablesObject::Change(Work work) {
  if (!m_pManager) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The steps depend on their order: the bracket opens, the work runs, the change is ended, and
  // only then is the recompute asked for. The first failure skips the remaining steps and is what
  // the caller gets.
  FmlBeginChange(1);
  HRESULT hr = work();
  if (SUCCEEDED(hr)) hr = FmlEndChange(0);
  if (SUCCEEDED(hr)) hr = EngRecompute();
  // Runs after success and failure alike, so that the call with 1 above is answered by one with 0
  // on both paths.
  FmlBeginChange(0);
  // Even when the steps succeed, the result is the last status, which lets a formula that was
  // accepted still report a problem.
  return SUCCEEDED(hr) ? FmlGetLastStatus() : hr;
}

HRESULT VariablesObject::Find(BSTR name, com::Ref<IUnknown>& variable) {
  com::Ref<IVexNameService> names;
  HRESULT hr = NameServiceOf(m_pManager, names);
  if (FAILED(hr)) return hr;
  // The callers compare the result with S_OK and not with SUCCEEDED, so another success code also
  // counts as not found.
  return names->FindByName(name, variable.put());
}

HRESULT VariablesObject::get_Count(LONG* count) {
  if (!count) return E_FAIL;
  return CountClassMembers(m_pList, CLSID_VexVariable, count);
}

HRESULT VariablesObject::Item(VARIANT index, IDispatch** out) {
  if (!out) return E_FAIL;
  *out = nullptr;
  VARIANT converted;
  VariantInit(&converted);
  HRESULT hr = DISP_E_TYPEMISMATCH;
  // The test is whether the index converts to a number, not whether it is one: the text "12" takes
  // this branch, and only text that is no number, such as "Width", is looked up as a name.
  if (SUCCEEDED(VariantChangeType(&converted, &index, 0, VT_I2)) ||
      SUCCEEDED(VariantChangeType(&converted, &index, 0, VT_I4))) {
    hr = GetClassMemberItem(m_pList, CLSID_VexVariable, index, out);
  } else if (SUCCEEDED(VariantChangeType(&converted, &index, 0, VT_BSTR))) {
    hr = ItemByName(converted.bstrVal, out);
    // An unknown name is no error here: the caller gets S_FALSE with a null object and has to test
    // for it.
    if (FAILED(hr)) hr = S_FALSE;
  }
  VariantClear(&converted);
  return hr;
}

HRESULT VariablesObject::get__NewEnum(IUnknown** out) {
  if (!out) return E_FAIL;
  *out = nullptr;
  g_enumClassFilter = CLSID_VexVariable;
  IEnumVARIANT* items = nullptr;
  HRESULT hr = EnumClassMembers(m_pList, FetchClassMember, &items);
  *out = items;
  return hr;
}

HRESULT VariablesObject::get_Application(IDispatch** out) {
  if (!out) return E_FAIL;
  return EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(out));
}

HRESULT VariablesObject::get_Parent(IDispatch** out) {
  if (!out) return E_FAIL;
  return EngGetCollectionParent(m_pHost, out);
}

HRESULT VariablesObject::Create(BSTR name, const wchar_t* text, VARIANT units, IDispatch** out) {
  // The object is optional, but when asked for it is cleared before the first check, so a refusal
  // leaves null there.
  if (out) *out = nullptr;
  if (!name) return E_FAIL;
  if (!BstrIsName(name)) return FML_E_BADNAME;  // an empty name would be given one made up
  LONG unitType = 0;
  HRESULT hr = UnitsOf(units, &unitType);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> found, made;
  // The checks come before Change, so a bad or taken name opens no change bracket and asks for no
  // recompute.
  if (Find(name, found) == S_OK) return FML_E_NAMEINUSE;
  return Change([&] {
    HRESULT created = FmlCreateVariable(made.put(), name, 0, text, unitType, 14, m_pManager, 0);
    if (FAILED(created)) return created;
    return out ? DispatchOf(made.get(), out) : S_OK;
  });
}

HRESULT VariablesObject::Add(BSTR name, BSTR text, VARIANT units, IDispatch** out) {
  // A null text is passed on as an empty one, so a variable can be added with just a name.
  return Create(name, text ? text : L"", units, out);
}

// Builds the formula that ties a variable to the link source: "@" followed by the source's name,
// so a source named "Sheet" gives "@Sheet". A null name gives "@" alone.
HRESULT VariablesObject::LinkFormula(std::wstring* formula) {
  BSTR source = nullptr;
  HRESULT hr = FmlGetLinkSourceName(m_pManager, 0, &source);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *formula = std::wstring(L"@") + (source ? source : L"");
  SysFreeString(source);
  return S_OK;
}

HRESULT VariablesObject::AddLink(BSTR name, VARIANT units, IDispatch** out) {
  std::wstring formula;
  HRESULT hr = LinkFormula(&formula);
  // The variable is created only if a link source could be read; the name checks in Create come
  // after that.
  return SUCCEEDED(hr) ? Create(name, formula.c_str(), units, out) : hr;
}

HRESULT VariablesObject::SetFormula(BSTR name, BSTR formula) {
  if (!name) return E_FAIL;
  com::Ref<IUnknown> variable;
  if (Find(name, variable) != S_OK) return FML_E_UNKNOWNNAME;
  // Clearing a formula works by passing null or an empty text, which reach the engine alike.
  return Change([&] { return FmlSetFormula(variable.get(), formula ? formula : L""); });
}

HRESULT VariablesObject::Link(BSTR name) {
  if (!name) return E_FAIL;
  std::wstring formula;
  HRESULT hr = LinkFormula(&formula);
  // The source is read before the variable is looked up, so with no link source the old formula
  // stays.
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> variable;
  if (Find(name, variable) != S_OK) return E_FAIL;
  return Change([&] { return FmlSetFormula(variable.get(), formula.c_str()); });
}

HRESULT VariablesObject::Rename(IUnknown* variable, BSTR name) {
  if (!variable || !name) return E_FAIL;
  if (!BstrIsName(name)) return FML_E_BADNAME;
  com::Ref<IUnknown> found;
  // The lookup does not leave out the variable being renamed, so giving it the name it already has
  // is answered with FML_E_NAMEINUSE.
  if (Find(name, found) == S_OK) return FML_E_NAMEINUSE;
  return Change([&] {
    com::Ref<IVexNameService> names;
    HRESULT hr = NameServiceOf(m_pManager, names);
    if (SUCCEEDED(hr)) hr = names->Rename(variable, name);
    com::Ref<IUnknown> table;
    // Tells the engine that the table was modified, after the rename has succeeded. Without a
    // table object the rename still stands.
    if (SUCCEEDED(hr) && FmlGetTableObject(m_pManager, table.put()) == S_OK) EngNotifyModify(table.get(), GUID{});
    return hr;
  });
}

HRESULT VariablesObject::NameOf(IUnknown* variable, BSTR* name) {
  if (!variable || !name) return E_FAIL;
  *name = nullptr;
  com::Ref<IVexNameService> names;
  HRESULT hr = NameServiceOf(m_pManager, names);
  LPOLESTR text = nullptr;
  if (SUCCEEDED(hr)) hr = names->NameOf(variable, &text, nullptr);
  if (FAILED(hr)) return hr;
  *name = SysAllocString(text);
  // The text belongs to the name service and goes back through FreeName; the caller gets a BSTR of
  // its own, to be freed with SysFreeString.
  names->FreeName(text);
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT VariablesObject::ItemByName(BSTR name, IDispatch** out) {
  if (!name || !out) return E_FAIL;
  *out = nullptr;
  com::Ref<IUnknown> variable;
  if (Find(name, variable) != S_OK) return E_FAIL;
  return DispatchOf(variable.get(), out);
}

HRESULT VariablesObject::Query(BSTR pattern, IDispatch** out) {
  if (!out) return E_FAIL;
  *out = nullptr;
  com::Ref<IVexVariableListAuto> list;
  HRESULT hr = VexCoCreateInstance(CLSID_VariableList, nullptr, CLSCTX_INPROC_SERVER, IID_IVexVariableListAuto,
                                   reinterpret_cast<void**>(list.put()), 1);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The list needs its source before it leaves here, or later lookups by name in it would fail.
  list->SetSource(m_pManager, m_pList);
  // A null or empty pattern gives an empty list, not all variables; the client can fill it with
  // Add.
  if (pattern && *pattern) {
    com::Ref<IVexNameService> names;
    com::Ref<IEnumUnknown> all;
    hr = NameServiceOf(m_pManager, names);
    if (SUCCEEDED(hr)) hr = names->EnumAll(all.put());
    if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    IUnknown* variable = nullptr;
    // The enumerator is null when the name service could not be reached; the loop is then skipped
    // and the caller still gets a list.
    while (all && all->Next(1, &variable, nullptr) == S_OK) {
      // Next hands over a reference. Adopting it at once means that the continue below releases it
      // too.
      com::Ref<IUnknown> held = com::Ref<IUnknown>::Adopt(variable);
      LPOLESTR name = nullptr;
      if (FAILED(names->NameOf(variable, &name, nullptr))) continue;
      bool matches = MatchesPattern(name, pattern);
      names->FreeName(name);
      VARIANT item;
      VariantInit(&item);
      if (matches && SUCCEEDED(DispatchOf(variable, &item.pdispVal))) {
        item.vt = VT_DISPATCH;
        list->Add(item);
        // The list took a reference of its own in Add, so the one from DispatchOf is dropped here.
        VariantClear(&item);
      }
    }
  }
  // The query adds the caller's reference before the local one goes away, which keeps the list
  // alive.
  return list->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
}

HRESULT VariablesObject::FormulaOf(BSTR name, BSTR* formula) {
  if (!name || !formula) return E_FAIL;
  *formula = nullptr;
  com::Ref<IUnknown> variable;
  // An unknown name has its own error code here, as in SetFormula, while ItemByName answers
  // E_FAIL.
  if (Find(name, variable) != S_OK) return FML_E_UNKNOWNNAME;
  LPOLESTR text = nullptr;
  HRESULT hr = FmlGetFormula(variable.get(), &text);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return TaskTextToBstr(text, formula);
}
