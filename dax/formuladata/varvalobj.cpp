/*
 * Wraps one engine variable, the host, so that clients can read and change its name, value, text,
 * formula and flags. Attach ties the wrapper to the host and looks up the document behind it;
 * after that, each access asks the host for its IVexVariable again instead of keeping one. Reads
 * go through Read, or ReadText for texts, while edits that can affect other values go through
 * Change, which adds the change bracket and the recompute. Apart from Attach, m_pManager is used
 * just for the name.
 */
#include "varvalobj.h"

#include "basekit/errors.h"
#include "com/bstr.h"
#include "core/uclsfact.h"
#include "drawcore/eng.h"
#include "drawcore/eng_automation.h"
#include "fmlutil.h"

namespace {
#define VEX_SOURCE_PATH "dax\\formuladata\\varvalobj.cpp"
}  // namespace

VariableValueObject::~VariableValueObject() {
  // Detaches from the host the same way a null Attach does; without a host there is nothing to
  // undo.
  if (m_pHost) EngSetObjectHost(static_cast<IVexObjectExtension*>(this), nullptr, &m_pHost);
}

HRESULT VariableValueObject::QueryInterface(REFIID iid, void** out) {
  HRESULT hr = QueryOwn(iid, out, {IID_IVexVariableAuto, IID_IVexObjectExtension}, CLSID_VariableObject,
                        DIID_VariableObject);
  if (hr != S_FALSE) return hr;
  if (iid == IID_IVexVariable && m_pHost) return m_pHost->QueryInterface(iid, out);  // the engine variable behind it
  return E_NOINTERFACE;
}

// ---- IVexObjectExtension -------------------------------------------------------------------------

HRESULT VariableValueObject::Attach(IUnknown* engineObject) {
  // A null object skips the lookups and goes straight to EngSetObjectHost, which then clears the
  // host.
  if (engineObject) {
    IVexPersistManager* manager = nullptr;
    // Failing to find the document or its table does not stop the attach: the pointer concerned is
    // left as it was and the host is still set.
    if (SUCCEEDED(EngGetObjectDocument(engineObject, &manager)) && manager) {
      IUnknown* table = nullptr;
      if (SUCCEEDED(FmlGetVariableTable(&manager, &table, 1)) && table) {
        m_pTable = table;
        table->Release();  // the document keeps it
      }
      m_pManager = manager;
      manager->Release();  // the document outlives the variable the wrapper holds
    }
  }
  return EngSetObjectHost(static_cast<IVexObjectExtension*>(this), engineObject, &m_pHost);
}

HRESULT VariableValueObject::SetContainer(IUnknown* argument) {
  // The argument is passed on as a mere flag, 1 for an object and 0 for null; the object itself is
  // not used.
  return EngForwardExtension(m_pHost, argument ? 1 : 0);
}

// ---- IVexVariableAuto -------------------------------------------------------------------------------

template <class Work>
HRESULT VariableValueObject::Read(Work work) {
  com::Ref<IVexVariable> variable;
  // Fails when the host gives no variable, and the work is then not run at all.
  HRESULT hr = VariableOfHost(m_pHost, variable.put());
  return SUCCEEDED(hr) ? work(variable.get()) : hr;
}

HRESULT VariableValueObject::ReadText(BSTR* out, HRESULT (*text)(IUnknown*, LPOLESTR*)) {
  if (!out) return E_FAIL;
  *out = nullptr;
  LPOLESTR read = nullptr;
  // The reader is a plain function such as FmlGetFormula, so one body serves the formula and the
  // value text. The out text is already null if it fails.
  HRESULT hr = Read([&](IVexVariable* variable) { return text(variable, &read); });
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return TaskTextToBstr(read, out);
}

template <class Work>
HRESULT VariableValueObject::Change(Work work) {
  // Change runs inside Read, so the bracket opens only once the variable is known. The steps and
  // their order are those of VariablesObject::Change, and the two should be kept alike.
  return Read([&](IVexVariable* variable) {
    FmlBeginChange(1);
    HRESULT hr = work(variable);
    if (SUCCEEDED(hr)) hr = FmlEndChange(0);
    if (SUCCEEDED(hr)) hr = EngRecompute();
    // Also reached when the work fails, so an early return from one of the callables below cannot
    // leave the bracket open.
    FmlBeginChange(0);
    return SUCCEEDED(hr) ? FmlGetLastStatus() : hr;
  });
}

HRESULT VariableValueObject::put_Name(BSTR name) {
  if (!name) return E_FAIL;
  return Change([&](IVexVariable* variable) {
    com::Ref<IVexNameService> names;
    HRESULT hr = NameServiceOf(m_pManager, names);
    if (FAILED(hr)) return hr;
    com::Ref<IUnknown> found;
    // This check runs inside the bracket, unlike the one in VariablesObject::Rename; a taken name
    // leaves through Change, which skips the recompute and closes the bracket.
    if (names->FindByName(name, found.put()) == S_OK) return FML_E_NAMEINUSE;
    if (FAILED(hr = names->Rename(variable, name))) return hr;
    com::Ref<IUnknown> table;
    // The table is told only after the rename went through; if there is no table object, the
    // rename counts as done all the same.
    if (FmlGetTableObject(m_pManager, table.put()) == S_OK) EngNotifyModify(table.get(), GUID{});
    return S_OK;
  });
}

HRESULT VariableValueObject::get_Name(BSTR* name) {
  if (!name) return E_FAIL;
  *name = nullptr;
  com::Ref<IVexVariable> variable;
  com::Ref<IVexNameService> names;
  HRESULT hr = VariableOfHost(m_pHost, variable.put());
  if (SUCCEEDED(hr)) hr = NameServiceOf(m_pManager, names);
  LPOLESTR text = nullptr;
  if (SUCCEEDED(hr)) hr = names->NameOf(variable.get(), &text, nullptr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *name = SysAllocString(text);
  // The name was lent by the name service and is given back once the BSTR copy exists.
  names->FreeName(text);
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT VariableValueObject::get_ShortValue(short* value) {
  if (!value) return E_FAIL;
  return Read([&](IVexVariable* variable) { return variable->GetShortValue(value); });
}

HRESULT VariableValueObject::put_ShortValue(LONG value) {
  return Change([&](IVexVariable* variable) { return variable->SetShortValue(static_cast<short>(value)); });
}

HRESULT VariableValueObject::put_Value(double value) {
  return Change([&](IVexVariable* variable) {
    // The formula must go first: Change recomputes afterwards, and a formula left in place would
    // determine the value again, so a 5 set over "Width*2" would not last.
    HRESULT hr = FmlSetFormula(variable, L"");
    if (SUCCEEDED(hr)) hr = variable->SetValue(value);
    // Setting the value directly has to be announced to the engine, and that happens only when
    // both steps before it succeeded.
    if (SUCCEEDED(hr)) hr = EngNotifyModify(variable, IID_IVexVariable);
    return hr;
  });
}

HRESULT VariableValueObject::get_Value(double* value) {
  if (!value) return E_FAIL;
  return Read([&](IVexVariable* variable) { return variable->GetValue(value); });
}

HRESULT VariableValueObject::put_Flags(LONG flags) {
  // Flags go through Read and not Change, so setting them neither opens a change bracket nor asks
  // for a recompute.
  return Read([&](IVexVariable* variable) { return variable->UpdateFlags(14, flags); });
}

HRESULT VariableValueObject::get_Flags(short* flags) {
  if (!flags) return E_FAIL;
  return Read([&](IVexVariable* variable) { return variable->GetFlags(flags); });
}

HRESULT VariableValueObject::put_Formula(LPCOLESTR formula) {
  return Change([&](IVexVariable* variable) { return FmlSetFormula(variable, formula ? formula : L""); });
}

HRESULT VariableValueObject::get_Formula(BSTR* formula) { return ReadText(formula, FmlGetFormula); }

HRESULT VariableValueObject::Delete() {
  return Change([&](IVexVariable* variable) {
    short flags = 0;
    HRESULT hr = variable->GetFlags(&flags);
    if (FAILED(hr)) return hr;
    com::Ref<IUnknown> graphic;
    // Asks whether the host is itself a drawing object, as opposed to a variable that stands
    // alone.
    HRESULT isGraphic = m_pHost->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic.put()));
    // Deletion needs either the flag bit 2 or a graphic host. With flags 4 and no graphic, 4 & 2
    // is 0, so the failed query is returned and nothing is deleted.
    if (!(flags & 2) && FAILED(isGraphic)) return isGraphic;
    // A graphic host is removed as a drawing object even when the flag is set; the plain variable
    // deletion is for the rest.
    return SUCCEEDED(isGraphic) ? EngDeleteObject(graphic.get()) : FmlDeleteVariable(variable);
  });
}

HRESULT VariableValueObject::get_ValueText(BSTR* text) { return ReadText(text, FmlGetValueText); }

HRESULT VariableValueObject::put_ValueText(BSTR text) {
  return Change([&](IVexVariable* variable) {
    HRESULT hr = FmlSetValueText(variable, text ? text : L"");
    // As with put_Value, the engine is notified only after the new text was accepted.
    if (SUCCEEDED(hr)) hr = EngNotifyModify(variable, IID_IVexVariable);
    return hr;
  });
}

HRESULT VariableValueObject::GetTextPair(BSTR* first, LONG* code, BSTR* second) {
  if (!first || !code || !second) return E_FAIL;
  com::Ref<IVexVariable> variable;
  HRESULT hr = VariableOfHost(m_pHost, variable.put());
  LPOLESTR a = nullptr, b = nullptr;
  BYTE small = 0;
  if (SUCCEEDED(hr)) hr = variable->GetTextPair(&a, &b, &small);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *code = small & 0xFF;
  // Both texts are converted before either result is looked at, so a failure with the first does
  // not leave the second unhandled. If both fail, the first error is returned.
  HRESULT firstHr = TaskTextToBstr(a, first);
  HRESULT secondHr = TaskTextToBstr(b, second);
  return FAILED(firstHr) ? firstHr : secondHr;
}

HRESULT VariableValueObject::SetTriple(LONG a, LONG b, LONG c) {
  // Like the flags, this is passed straight to the variable, with no change bracket and no
  // recompute.
  return Read([&](IVexVariable* variable) { return variable->SetTriple(a, b, c); });
}
