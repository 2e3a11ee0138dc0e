// A free-standing list of variables for automation clients: members in insertion order
// without duplicates (by object identity), count, item by number or name, enumeration, add
// and remove. The variables collection's Query gives one; it can also be made by class id.
#pragma once

#include "basekit/vexarray.h"
#include "com/ref.h"
#include "fmlobject.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"

class VariableListObject final : public FmlAutomationObject<IVexVariableListAuto> {
 public:
  explicit VariableListObject(IUnknown* outer);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

  HRESULT get_Count(LONG* count) override;
  HRESULT Item(VARIANT index, IDispatch** out) override;
  HRESULT get__NewEnum(IUnknown** out) override;
  HRESULT Remove(VARIANT index) override;
  HRESULT Add(VARIANT item) override;
  HRESULT SetSource(IVexPersistManager* manager, IUnknown* list) override;

  // The enumerator's fetch: member *cursor as VT_DISPATCH.
  static int FetchMember(VARIANT* out, void* userData, ULONG* cursor, IUnknown* owner);

 private:
  ~VariableListObject() override;
  HRESULT FindByName(BSTR name, com::Ref<IUnknown>& variable);
  int IndexOf(IUnknown* identity) const;
  void Append(IUnknown* identity);  // takes a reference

  VexArray<IUnknown*, IUnknown*> m_members;  // identities, each with a reference
  IUnknown* m_pList = nullptr;                // not owned
  IVexPersistManager* m_pManager = nullptr;   // not owned
};
