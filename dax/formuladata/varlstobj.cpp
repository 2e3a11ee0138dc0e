/*
 * Keeps a list of variables whose members are compared by COM identity. A caller passes an object,
 * a name or a number in a VARIANT; a name goes through the document's name service, and the
 * variable found is turned into the IUnknown of its automation object, the form the array holds.
 * Add stores that pointer with its reference, Remove and the destructor release it, and Item and
 * the enumerator ask the member for an IDispatch to hand out. Name lookups need SetSource to have
 * been called first; numbers and objects work without it.
 */
#include "varlstobj.h"

#include <cstring>

#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/runtime.h"
#include "com/variant.h"
#include "core/uclsfact.h"
#include "core/ucbenum.h"
#include "drawcore/eng_automation.h"
#include "fmlutil.h"

namespace {

// The identity of the automation object of an engine variable: what the list holds.
HRESULT AutomationIdentity(IUnknown* variable, com::Ref<IUnknown>& identity) {
  com::Ref<IDispatch> dispatch;
  HRESULT hr = DispatchOf(variable, dispatch.put());
  // COM answers this query with the same pointer each time for one object, so members can later be
  // compared as plain pointers.
  return SUCCEEDED(hr) ? dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put())) : hr;
}
}  // namespace

VariableListObject::VariableListObject(IUnknown*) { m_members.SetSize(0, 8); }

VariableListObject::~VariableListObject() {
  for (int i = 0; i < m_members.GetSize(); ++i) m_members[i]->Release();
  m_members.RemoveAll();
}

HRESULT VariableListObject::QueryInterface(REFIID iid, void** out) {
  HRESULT hr = QueryOwn(iid, out, {IID_IVexVariableListAuto}, CLSID_VariableList, DIID_VariableList);
  // S_FALSE is a success code, so an interface that was not found must become a failure before the
  // caller sees it.
  return hr == S_FALSE ? E_NOINTERFACE : hr;
}

HRESULT VariableListObject::SetSource(IVexPersistManager* manager, IUnknown* list) {
  m_pManager = manager;
  m_pList = list;
  return S_OK;
}

int VariableListObject::IndexOf(IUnknown* identity) const {
  for (int i = 0; i < m_members.GetSize(); ++i)
    if (m_members[i] == identity) return i;
  return -1;
}

void VariableListObject::Append(IUnknown* identity) {
  m_members.SetSize(m_members.GetSize() + 1);
  m_members[m_members.GetSize() - 1] = identity;
}

HRESULT VariableListObject::FindByName(BSTR name, com::Ref<IUnknown>& variable) {
  if (!m_pManager) return DISP_E_BADINDEX;
  com::Ref<IMalloc> allocator;
  HRESULT hr = CoGetMalloc(1, allocator.put());
  if (FAILED(hr)) return hr;
  UINT length = SysStringLen(name);
  // The extra character is for the terminator: a name of 5 characters takes room for 6.
  auto* copy = static_cast<wchar_t*>(allocator->Alloc((length + 1) * sizeof(wchar_t)));
  if (!copy) return E_OUTOFMEMORY;
  std::memcpy(copy, name, length * sizeof(wchar_t));
  copy[length] = 0;
  com::Ref<IVexNameService> names;
  hr = NameServiceOf(m_pManager, names);
  if (SUCCEEDED(hr)) hr = names->FindByName(copy, variable.put());
  allocator->Free(copy);
  // A success code other than S_OK also counts as a name that was not found.
  return hr == S_OK ? S_OK : DISP_E_BADINDEX;
}

HRESULT VariableListObject::get_Count(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = m_members.GetSize();
  return S_OK;
}

HRESULT VariableListObject::Item(VARIANT index, IDispatch** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  VARIANT value, name;
  VariantInit(&value);
  VariantInit(&name);
  HRESULT hr = VariantCopyInd(&value, &index);
  if (FAILED(hr)) return hr;
  // Only these two types count as positions; a double 2.0 becomes the text "2" and is looked up as
  // a name.
  if (value.vt == VT_I2 || value.vt == VT_I4) {
    LONG number = value.vt == VT_I2 ? value.iVal : value.lVal;
    // Positions start at 1: with 3 members, 1 gives m_members[0], 3 gives m_members[2], and 0 or 4
    // gives DISP_E_BADINDEX.
    hr = number >= 1 && number <= m_members.GetSize() ? DispatchOf(m_members[number - 1], out) : DISP_E_BADINDEX;
  } else if (SUCCEEDED(VariantChangeType(&name, &value, 0, VT_BSTR))) {
    com::Ref<IUnknown> variable, identity;
    hr = FindByName(name.bstrVal, variable);
    if (SUCCEEDED(hr)) hr = AutomationIdentity(variable.get(), identity);
    if (SUCCEEDED(hr)) {
      // The name may belong to a variable of the document that is not in this list, which is a bad
      // index as well.
      int at = IndexOf(identity.get());
      hr = at >= 0 ? DispatchOf(m_members[at], out) : DISP_E_BADINDEX;
    }
  } else {
    hr = DISP_E_TYPEMISMATCH;
  }
  VariantClear(&value);
  VariantClear(&name);
  return hr;
}

int VariableListObject::FetchMember(VARIANT* out, void*, ULONG* cursor, IUnknown* owner) {
  // The casts undo the conversion made in get__NewEnum, where the list is passed as its
  // IVexVariableListAuto base; both places must use the same base.
  auto* list = static_cast<VariableListObject*>(static_cast<IVexVariableListAuto*>(owner));
  if (*cursor >= static_cast<ULONG>(list->m_members.GetSize())) return 1;
  if (out) {
    VariantInit(out);
    if (FAILED(DispatchOf(list->m_members[*cursor], &out->pdispVal))) return 1;
    out->vt = VT_DISPATCH;
  }
  // The cursor moves on only after a member was delivered, or skipped because the caller gave no
  // place for it.
  ++*cursor;
  return 0;
}

HRESULT VariableListObject::get__NewEnum(IUnknown** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  IEnumVARIANT* items = nullptr;
  HRESULT hr = CallbackEnumerator<IEnumVARIANT, VARIANT>::Create(
      IID_IEnumVARIANT, static_cast<IVexVariableListAuto*>(this), nullptr, FetchMember, nullptr, nullptr, nullptr,
      &items);
  *out = items;
  return hr;
}

HRESULT VariableListObject::Remove(VARIANT index) {
  com::Ref<IDispatch> member;
  HRESULT hr = Item(index, member.put());
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> identity;
  if (FAILED(hr = member->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put())))) return hr;
  for (int i = 0; i < m_members.GetSize(); ++i) {
    com::Ref<IUnknown> candidate;
    m_members[i]->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(candidate.put()));
    if (candidate.get() != identity.get()) continue;
    m_members[i]->Release();
    m_members.RemoveAt(i);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT VariableListObject::Add(VARIANT item) {
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = S_OK;
  com::Ref<IUnknown> identity;
  if (SUCCEEDED(VariantChangeType(&value, &item, 0, VT_DISPATCH)) && value.pdispVal) {
    hr = value.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put()));
  } else if (SUCCEEDED(VariantChangeType(&value, &item, 0, VT_BSTR))) {
    com::Ref<IUnknown> variable;
    hr = FindByName(value.bstrVal, variable);
    if (SUCCEEDED(hr)) hr = AutomationIdentity(variable.get(), identity);
  } else {
    hr = DISP_E_TYPEMISMATCH;
  }
  VariantClear(&value);
  if (FAILED(hr)) return hr;
  // Detaching hands the reference over to the array. For a duplicate the Ref keeps it and releases
  // it, and the call still succeeds.
  if (IndexOf(identity.get()) < 0) Append(identity.detach());
  return S_OK;
}
