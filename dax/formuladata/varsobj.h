// The automation collection of a document's variables: count, item by number or name,
// enumeration, adding (plain or linked to the link source), formulas, links, renames, name
// and formula lookups, and a query that gives a variable list of the names that match a
// pattern with "*" wildcards. The engine attaches it to the document.
#pragma once

#include "com/ref.h"
#include "fmlattached.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"

class VariablesObject final : public FmlAttachedObject<IVexVariablesAuto, CLSID_VariablesCollection> {
 public:
  explicit VariablesObject(IUnknown*) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

  // IVexObjectExtension
  HRESULT Attach(IUnknown* engineObject) override;
  HRESULT SetContainer(IUnknown* engineObject) override;  // the attach work

  // IVexVariablesAuto
  HRESULT get_Count(LONG* count) override;
  HRESULT Item(VARIANT index, IDispatch** out) override;
  HRESULT get__NewEnum(IUnknown** out) override;
  HRESULT get_Application(IDispatch** out) override;
  HRESULT get_Parent(IDispatch** out) override;
  HRESULT Add(BSTR name, BSTR text, VARIANT units, IDispatch** out) override;
  HRESULT AddLink(BSTR name, VARIANT units, IDispatch** out) override;
  HRESULT SetFormula(BSTR name, BSTR formula) override;
  HRESULT Link(BSTR name) override;
  HRESULT Rename(IUnknown* variable, BSTR name) override;
  HRESULT NameOf(IUnknown* variable, BSTR* name) override;
  HRESULT ItemByName(BSTR name, IDispatch** out) override;
  HRESULT Query(BSTR pattern, IDispatch** out) override;
  HRESULT FormulaOf(BSTR name, BSTR* formula) override;

 private:
  ~VariablesObject() override;
  template <class Work>
  HRESULT Change(Work work);
  HRESULT Find(BSTR name, com::Ref<IUnknown>& variable);
  HRESULT LinkFormula(std::wstring* formula);
  HRESULT Create(BSTR name, const wchar_t* text, VARIANT units, IDispatch** out);

  // The host is the document it is attached to (held while attached).
  IUnknown* m_pList = nullptr;  // the engine's variable list (not owned)
};
