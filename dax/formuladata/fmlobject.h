// What the expression automation objects share: their count (the class factory's reference is
// the first; the last Release deletes the object) and the IDispatch the engine makes from the
// class's member table on the first ask for it, kept while the object lives.
#pragma once

#include "basekit/errors.h"
#include "com/ref.h"
#include "core/usrvcount.h"
#include "drawcore/eng_automation.h"

template <class... Interfaces>
class FmlAutomationObject : public ServedCount<Interfaces...> {
 protected:
  FmlAutomationObject() = default;
  ~FmlAutomationObject() override = default;

  // iid of the class's dispatch, made for controlling (the object's own interface the
  // dispatch calls) from the member table of clsid.
  HRESULT DispatchQuery(REFCLSID clsid, IUnknown* controlling, REFIID iid, void** out) {
    if (!m_pDispatch) {
      HRESULT hr = EngCreateStdDispatch(clsid, controlling, m_pDispatch.put());
      if (FAILED(hr)) return HRerr(hr, nullptr, "dax\\formuladata\\fmlobject.h", __LINE__);
    }
    return m_pDispatch->QueryInterface(iid, out);
  }
  void DropDispatch() { m_pDispatch.reset(); }

 private:
  com::Ref<IUnknown> m_pDispatch;
};
