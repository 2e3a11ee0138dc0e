// What the expression automation objects share: their count (the class factory's reference is
// the first; the last Release deletes the object) and their place in the module's object count,
// their own interfaces answered from a list, and the IDispatch the engine makes from the
// class's member table on the first ask for it, kept while the object lives.
#pragma once

#include <array>
#include <tuple>

#include "basekit/errors.h"
#include "com/query_among.h"
#include "com/ref.h"
#include "core/uclsfact.h"
#include "core/usrvcount.h"
#include "drawcore/eng_automation.h"

template <class... Interfaces>
class FmlAutomationObject : public ServedCount<Interfaces...> {
 public:
  HRESULT Init() { return S_OK; }

 protected:
  FmlAutomationObject() { IncrementObjectCount(); }
  ~FmlAutomationObject() override {
    DropDispatch();
    DecrementObjectCount();
  }

  // The object's own interfaces (ids in the order of Interfaces; IUnknown reaches the first)
  // and its dispatch (IDispatch or dispatchIid, made from the member table of clsid for the
  // first interface); S_FALSE, with *out null, for any other id. E_INVALIDARG for no out.
  HRESULT QueryOwn(REFIID iid, void** out, const std::array<IID, sizeof...(Interfaces)>& ids, REFCLSID clsid,
                   REFIID dispatchIid) {
    if (!out) return E_INVALIDARG;
    if (com::QueryAmong<Interfaces...>(this, iid, out, ids) == S_OK) return S_OK;
    if (iid == IID_IDispatch || iid == dispatchIid) return DispatchQuery(clsid, Controlling(), iid, out);
    return S_FALSE;
  }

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
  // What the dispatch calls: the extension where the object has one, else its own interface.
  IUnknown* Controlling() {
    using Last = std::tuple_element_t<sizeof...(Interfaces) - 1, std::tuple<Interfaces...>>;
    return static_cast<Last*>(this);
  }

  com::Ref<IUnknown> m_pDispatch;
};
