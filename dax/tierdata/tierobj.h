// What the automation objects of one layer and of one layer group share over the engine
// object they wrap (Held: IVexLayer or IVexLayerGroup): the application, the parent, the
// name, the second text and the internal id of Main, a value read by slot, and a change
// whose refusals (a name, an index, a type) pass through to the caller.
#pragma once

#include <type_traits>

#include "core/uwrapheld.h"
#include "tierutil.h"

template <class Main, class Held>
class TierObject : public HeldWrapper<Main, Held> {
 public:
  HRESULT get_Application(IDispatch** out) override { return CollectionApplication(out, kSource); }
  HRESULT get_Parent(IDispatch** out) override { return LayerParent(this->EngineObject(), out, kSource); }
  HRESULT put_Name(BSTR name) override {
    return Modify([&](Held* held) { return held->SetName(name); });
  }
  HRESULT get_Name(BSTR* out) override { return Read(&Held::GetName, out); }
  HRESULT put_Description(BSTR text) override {
    return Modify([&](Held* held) { return held->SetText(text); });
  }
  HRESULT get_Description(BSTR* out) override { return Read(&Held::GetText, out); }
  HRESULT get_InternalId(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    LONG id = 0;
    HRESULT hr = Read(&Held::GetId, &id);
    return FAILED(hr) ? hr : InternalIdText(id, out);
  }

 protected:
  TierObject(REFCLSID clsid, REFIID mainIid, REFIID dispatchIid, REFIID heldIid)
      : HeldWrapper<Main, Held>(clsid, mainIid, dispatchIid, heldIid) {}

  // A value the wrapped object reads into *out (a text starts out null); E_POINTER for no out.
  template <class Value>
  HRESULT Read(HRESULT (Held::*read)(Value*), Value* out) {
    if (!out) return E_POINTER;
    if constexpr (std::is_same_v<Value, BSTR>) *out = nullptr;
    return this->ReadWrapped([&](Held* held) { return (held->*read)(out); });
  }

  template <class Change>
  HRESULT Modify(Change change) {
    return this->ChangeWrapped(change, &Refused);
  }

 private:
  static constexpr char kSource[] = "dax\\tierdata\\tierobj.h";
  static bool Refused(HRESULT hr) { return hr == E_INVALIDARG || hr == DISP_E_BADINDEX || hr == DISP_E_TYPEMISMATCH; }
};
