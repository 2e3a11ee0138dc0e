// An automation wrapper over one engine object of interface Held (a layer, a layer group, a
// frame style): reaching it, a read of it and a change of it, each failure reported where it
// happens. A change is announced to the engine before it is made and followed by a recompute,
// so that undo and the display follow it.
#pragma once

#include "basekit/errors.h"
#include "com/ref.h"
#include "core/uautowrap.h"
#include "drawcore/eng.h"

template <class Main, class Held>
class HeldWrapper : public AutomationWrapper<Main> {
 protected:
  HeldWrapper(REFCLSID clsid, REFIID mainIid, REFIID dispatchIid, REFIID heldIid)
      : AutomationWrapper<Main>(clsid, mainIid, dispatchIid, false), m_heldIid(heldIid) {}

  HRESULT Wrapped(com::Ref<Held>& held) {
    HRESULT hr = this->Engine(m_heldIid, held);
    return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
  }

  // read(Held*) of the wrapped object: its failure reported, a missing object's passed on.
  template <class Read>
  HRESULT ReadWrapped(Read&& read) {
    com::Ref<Held> held;
    HRESULT hr = Wrapped(held);
    if (SUCCEEDED(hr) && FAILED(hr = read(held.get()))) return HRerr(hr, nullptr, kSource, __LINE__);
    return hr;
  }

  // change(Held*): announced, made, recomputed. A failure passedOn names (one the caller tells
  // the user of, such as a refused name) comes back unreported, with nothing recomputed.
  template <class Change>
  HRESULT ChangeWrapped(Change&& change, bool (*passedOn)(HRESULT) = nullptr) {
    com::Ref<Held> held;
    HRESULT hr = Wrapped(held);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = EngNotifyModify(held.get(), m_heldIid))) return HRerr(hr, nullptr, kSource, __LINE__);
    hr = change(held.get());
    if (passedOn && passedOn(hr)) return hr;
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    if (FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, kSource, __LINE__);
    return S_OK;
  }

 private:
  static constexpr const char* kSource = "include\\core\\uwrapheld.h";
  const IID m_heldIid;
};
