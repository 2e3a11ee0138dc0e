// What the automation objects of one layer and of one layer group share over the engine
// object they wrap (Held: IVexLayer or IVexLayerGroup): reaching it, reading a value of it, its
// internal id text, and a change announced to the engine, made, and followed by a recompute.
#pragma once

#include <type_traits>

#include "basekit/errors.h"
#include "com/ref.h"
#include "core/uautowrap.h"
#include "drawcore/eng.h"
#include "tierutil.h"

template <class Main, class Held>
class TierObject : public AutomationWrapper<Main> {
 protected:
  TierObject(REFCLSID clsid, REFIID mainIid, REFIID dispatchIid, REFIID heldIid)
      : AutomationWrapper<Main>(clsid, mainIid, dispatchIid, false), m_heldIid(heldIid) {}

  HRESULT Wrapped(com::Ref<Held>& held) {
    HRESULT hr = this->Engine(m_heldIid, held);
    return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
  }

  // A value the wrapped object reads into *out (a text starts out null); E_POINTER for no out.
  template <class Value>
  HRESULT Read(HRESULT (Held::*read)(Value*), Value* out) {
    if (!out) return E_POINTER;
    if constexpr (std::is_same_v<Value, BSTR>) *out = nullptr;
    com::Ref<Held> held;
    HRESULT hr = Wrapped(held);
    if (SUCCEEDED(hr) && FAILED(hr = (held.get()->*read)(out))) return HRerr(hr, nullptr, kSource, __LINE__);
    return hr;
  }

  HRESULT ReadInternalId(BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    LONG id = 0;
    HRESULT hr = Read(&Held::GetId, &id);
    return FAILED(hr) ? hr : InternalIdText(id, out);
  }

  // Announce, change, recompute; what the engine refuses (a name, an index, a type) passes
  // through unreported and unrecomputed, for the caller to tell the user.
  template <class Change>
  HRESULT Modify(Change change) {
    com::Ref<Held> held;
    HRESULT hr = Wrapped(held);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = EngNotifyModify(held.get(), m_heldIid))) return HRerr(hr, nullptr, kSource, __LINE__);
    hr = change(held.get());
    if (hr == E_INVALIDARG || hr == DISP_E_BADINDEX || hr == DISP_E_TYPEMISMATCH) return hr;
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    if (FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, kSource, __LINE__);
    return S_OK;
  }

 private:
  static constexpr const char* kSource = "dax\\tierdata\\tierobj.h";
  const IID m_heldIid;
};
