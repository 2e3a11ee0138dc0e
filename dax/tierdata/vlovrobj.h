// The automation object of a view's display filter set: the display flag, the second flag and
// the colour, weight and style overrides of the set itself, a layer or a layer group (by
// name), set and reset by mask.
#pragma once

#include "drawcore/display_filter.h"
#include "tierface/tierauto.h"
#include "core/uwrapheld.h"

class ViewLayerOverridesObject final : public HeldWrapper<IViewLayerOverrides, IVexDisplayFilterSet> {
 public:
  explicit ViewLayerOverridesObject(IUnknown* outer);

  HRESULT get_Application(IDispatch** out) override;
  HRESULT get_Parent(IDispatch** out) override;
  HRESULT SetCriteria(BSTR name, LONG kind, LONG color, double weight, BSTR style, VARIANT_BOOL display,
                      VARIANT_BOOL second, LONG mask) override;
  HRESULT GetCriteria(BSTR name, LONG kind, LONG* color, double* weight, BSTR* style, VARIANT_BOOL* display,
                      VARIANT_BOOL* second, LONG mask) override;
  HRESULT ResetCriteria(LONG kind) override;
  HRESULT SetCriteriaForAll(LONG kind, LONG color, double weight, BSTR style, VARIANT_BOOL display,
                            VARIANT_BOOL second, LONG mask) override;
  HRESULT get_HasOverrides(VARIANT_BOOL* out) override;
  HRESULT put_OwnFlag(VARIANT_BOOL flag) override;
  HRESULT get_OwnFlag(VARIANT_BOOL* out) override;

 private:
  // The engine id of the entry kind and name address: S_FALSE when the kind is none of 0, 3,
  // 5 or the name names no layer or group of the set's sheet.
  HRESULT EntryId(IVexDisplayFilterSet* set, LONG kind, BSTR name, LONG* id);
};
