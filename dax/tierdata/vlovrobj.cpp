/*
 * Serves automation reads and writes of display filter overrides, where a kind and a name address
 * an entry and a mask selects the parts involved. EntryId turns kind and name into the engine id
 * that SetEntry and GetEntry need. The criteria setters pack their arguments into an
 * OverrideCriteria and hand it to the engine inside ChangeWrapped, while GetCriteria and the flag
 * getters fetch the set through Wrapped. An unknown kind or name comes back as S_FALSE, a success
 * code, with nothing read or changed, so callers have to compare with S_OK.
 */
#include "vlovrobj.h"

#include <cwchar>

#include "core/uwrapheld.h"
#include "drawcore/eng.h"
#include "tierhelp/tierhelp.h"
#include "tierutil.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\vlovrobj.cpp"

namespace {
constexpr wchar_t kContinuous[] = L"Continuous";


// Setting and resetting the same part in one call is contradictory. Different parts may be mixed:
// setting the colour while resetting the weight is accepted.
bool Conflicting(LONG mask) {
  return (mask & kCriteriaColor && mask & kCriteriaResetColor) ||
         (mask & kCriteriaWeight && mask & kCriteriaResetWeight) ||
         (mask & kCriteriaStyle && mask & kCriteriaResetStyle);
}

bool KnownKind(LONG kind) { return kind == kVexFilterWhole || kind == kVexFilterLayer || kind == kVexFilterGroup; }

// What a call writes: the override record, the style kept for it and the change mask.
struct OverrideCriteria {
  VexOverrideRecord record;
  BSTR style = nullptr;
  LONG changes = 0;
  BOOL second = FALSE;
  BOOL display = FALSE;

  // A part being set gets its bit in both record.present and changes; a part being reset gets it
  // in changes alone, which is how the engine is told to drop it. With kCriteriaColor |
  // kCriteriaResetWeight, present holds only the colour bit and changes holds colour and weight.
  OverrideCriteria(LONG mask, LONG color, double weight, BSTR styleName, VARIANT_BOOL displayFlag, VARIANT_BOOL secondFlag) {
    record.kind = 11;
    if (mask & kCriteriaStyle) {
      // "Continuous" and a null name both leave style null while the present bit is still set, so
      // the override counts as given, without a style text. The comparison is case-sensitive.
      if (styleName && std::wcscmp(styleName, kContinuous) != 0) style = SysAllocString(styleName);
      record.present |= kVexOverrideStyle;
    }
    if (mask & kCriteriaColor) record.present |= kVexOverrideColor, record.color = color;
    if (mask & kCriteriaWeight) record.present |= kVexOverrideWeight, record.weight = weight;
    if (mask & (kCriteriaColor | kCriteriaResetColor)) changes |= kVexOverrideColor;
    if (mask & (kCriteriaWeight | kCriteriaResetWeight)) changes |= kVexOverrideWeight;
    if (mask & (kCriteriaStyle | kCriteriaResetStyle)) changes |= kVexOverrideStyle;
    second = secondFlag ? TRUE : FALSE;
    display = displayFlag ? TRUE : FALSE;
  }
  // The struct owns its copy of the style name, so pass it by reference: a copied struct would
  // free the same string twice.
  ~OverrideCriteria() { SysFreeString(style); }
};
}  // namespace

ViewLayerOverridesObject::ViewLayerOverridesObject(IUnknown*)
    : HeldWrapper(CLSID_ViewLayerOverridesObject, IID_IViewLayerOverrides, DIID_ViewLayerOverrides,
                  IID_IVexDisplayFilterSet) {}

// S_OK comes with a usable *id, S_FALSE means that nothing matches, and failures are already
// reported. The whole set has id 0 and its name is ignored.
HRESULT ViewLayerOverridesObject::EntryId(IVexDisplayFilterSet* set, LONG kind, BSTR name, LONG* id) {
  *id = 0;
  if (kind == kVexFilterWhole) return S_OK;
  if (kind != kVexFilterLayer && kind != kVexFilterGroup) return S_FALSE;
  com::Ref<IUnknown> owner;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = set->GetOwner(owner.put());
  // Names are resolved by the layer manager reached from the set's owner, since the set is
  // addressed by ids only.
  if (SUCCEEDED(hr)) hr = TierGetLayerCollection(owner.get(), IID_IVexLayerManager, manager.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IUnknown> found;
  // A null BSTR stands for an empty string, so it is looked up as one.
  const wchar_t* text = name ? name : L"";
  hr = kind == kVexFilterLayer ? manager->LayerByName(text, found.put()) : manager->GroupByName(text, found.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (hr == S_FALSE) return S_FALSE;
  if (kind == kVexFilterLayer) {
    com::Ref<IVexLayer> layer = COM_QUERY_AS(IVexLayer, found.get());
    hr = layer ? layer->GetId(id) : E_NOINTERFACE;
  } else {
    com::Ref<IVexLayerGroup> group = COM_QUERY_AS(IVexLayerGroup, found.get());
    hr = group ? group->GetId(id) : E_NOINTERFACE;
  }
  // Other success codes are flattened to S_OK, because the callers take anything else as a reason
  // to stop.
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : S_OK;
}

HRESULT ViewLayerOverridesObject::get_Application(IDispatch** out) { return CollectionApplication(out, VEX_SOURCE_PATH); }

HRESULT ViewLayerOverridesObject::get_Parent(IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IUnknown> owner;
  HRESULT hr = ReadWrapped([&](IVexDisplayFilterSet* set) { return set->GetOwner(owner.put()); });
  if (FAILED(hr)) return hr;
  // The sheet answers for automation through its document.
  if (SUCCEEDED(owner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out)))) return S_OK;
  // An owner that does not answer IDispatch itself is asked for its collection parent instead.
  return CollectionParent(owner.get(), out, VEX_SOURCE_PATH);
}

HRESULT ViewLayerOverridesObject::SetCriteria(BSTR name, LONG kind, LONG color, double weight, BSTR style,
                                              VARIANT_BOOL display, VARIANT_BOOL second, LONG mask) {
  if (Conflicting(mask)) return kCriteriaConflict;
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = Wrapped(set);
  if (FAILED(hr)) return hr;
  LONG id = 0;
  // This also returns S_FALSE for an unmatched entry, before anything is written.
  if ((hr = EntryId(set.get(), kind, name, &id)) != S_OK) return hr;
  OverrideCriteria overrides(mask, color, weight, style, display, second);
  // Up to three separate writes, each passing null or 0 for the parts it leaves alone; the first
  // failure skips the rest. A mask with only kCriteriaDisplay makes just the last call.
  return ChangeWrapped([&](IVexDisplayFilterSet* changed) {
    HRESULT written = S_OK;
    if (overrides.changes)
      written = changed->SetEntry(kind, id, nullptr, nullptr, 0, &overrides.record, overrides.style, overrides.changes);
    if (SUCCEEDED(written) && mask & kCriteriaSecond)
      written = changed->SetEntry(kind, id, nullptr, &overrides.second, 0, nullptr, nullptr, 0);
    if (SUCCEEDED(written) && mask & kCriteriaDisplay)
      written = changed->SetEntry(kind, id, &overrides.display, nullptr, 0, nullptr, nullptr, 0);
    return written;
  });
}

HRESULT ViewLayerOverridesObject::GetCriteria(BSTR name, LONG kind, LONG* color, double* weight, BSTR* style,
                                              VARIANT_BOOL* display, VARIANT_BOOL* second, LONG mask) {
  // Only the outputs the mask asks for must be non-null; the others are never written.
  if ((mask & kCriteriaColor && !color) || (mask & kCriteriaWeight && !weight) || (mask & kCriteriaStyle && !style) ||
      (mask & kCriteriaDisplay && !display) || (mask & kCriteriaSecond && !second))
    return E_POINTER;
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = Wrapped(set);
  if (FAILED(hr)) return hr;
  LONG id = 0;
  if ((hr = EntryId(set.get(), kind, name, &id)) != S_OK) return hr;
  VexOverrideRecord record;
  BOOL shown = TRUE, secondFlag = FALSE;
  BSTR styleName = nullptr;
  if (FAILED(hr = set->GetEntry(kind, id, &shown, &secondFlag, 0, &record, &styleName))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (mask & kCriteriaDisplay) *display = shown ? VARIANT_TRUE : VARIANT_FALSE;
  if (mask & kCriteriaSecond) *second = secondFlag ? VARIANT_TRUE : VARIANT_FALSE;
  // -1 marks a colour or weight that has no override, so a caller can tell it from a stored value.
  if (mask & kCriteriaColor) *color = record.present & kVexOverrideColor ? record.color : -1;
  if (mask & kCriteriaWeight) *weight = record.present & kVexOverrideWeight ? record.weight : -1.0;
  if (mask & kCriteriaStyle) {
    *style = record.present & kVexOverrideStyle ? styleName : nullptr;
    // A style handed to the caller now belongs to the caller, so the local pointer is cleared to
    // keep the SysFreeString below from freeing it. A text that was not asked for or not present
    // is freed there.
    if (*style == styleName) styleName = nullptr;
  }
  SysFreeString(styleName);
  return S_OK;
}

// Takes no name: the reset is asked for the kind as a whole. An unknown kind answers S_FALSE
// without reaching the engine.
HRESULT ViewLayerOverridesObject::ResetCriteria(LONG kind) {
  if (!KnownKind(kind)) return S_FALSE;
  return ChangeWrapped([&](IVexDisplayFilterSet* set) { return set->ResetKind(kind); });
}

// Works like SetCriteria but without a name or id, so EntryId is not involved and the kind is
// checked here instead. The two flag calls pass the record, style and changes along again; when
// the mask touches no override part, changes is 0 in them.
HRESULT ViewLayerOverridesObject::SetCriteriaForAll(LONG kind, LONG color, double weight, BSTR style,
                                                    VARIANT_BOOL display, VARIANT_BOOL second, LONG mask) {
  if (Conflicting(mask)) return kCriteriaConflict;
  if (!KnownKind(kind)) return S_FALSE;
  OverrideCriteria overrides(mask, color, weight, style, display, second);
  return ChangeWrapped([&](IVexDisplayFilterSet* set) {
    HRESULT written = S_OK;
    if (overrides.changes)
      written = set->SetAll(kind, nullptr, nullptr, &overrides.record, overrides.style, overrides.changes);
    if (SUCCEEDED(written) && mask & kCriteriaSecond)
      written = set->SetAll(kind, nullptr, &overrides.second, &overrides.record, overrides.style, overrides.changes);
    if (SUCCEEDED(written) && mask & kCriteriaDisplay)
      written = set->SetAll(kind, &overrides.display, nullptr, &overrides.record, overrides.style, overrides.changes);
    return written;
  });
}

HRESULT ViewLayerOverridesObject::get_HasOverrides(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = Wrapped(set);
  if (FAILED(hr)) return hr;
  hr = set->HasOverrides();
  // The engine answers in the return code itself: S_OK for yes, S_FALSE for no. Any other code is
  // reported and returned, and *out stays untouched.
  if (hr != S_OK && hr != S_FALSE) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = hr == S_OK ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ViewLayerOverridesObject::put_OwnFlag(VARIANT_BOOL flag) {
  // VARIANT_TRUE is -1 and TRUE is 1, so the flag is translated in both directions rather than
  // passed through.
  return ChangeWrapped([&](IVexDisplayFilterSet* set) { return set->SetOwnFlag(flag ? TRUE : FALSE); });
}

HRESULT ViewLayerOverridesObject::get_OwnFlag(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  com::Ref<IVexDisplayFilterSet> set;
  BOOL flag = FALSE;
  HRESULT hr = Wrapped(set);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = set->GetOwnFlag(&flag))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
