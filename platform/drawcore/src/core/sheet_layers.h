// The layer access of a sheet (IVexSheetLayers, drawcore/layer_interfaces.h): a part of the
// sheet made when asked, answering the sheet's other interfaces through it.
#pragma once

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/layer_interfaces.h"

namespace drawcore {

class Sheet;
class Document;

class SheetLayers final : public com::Counted<IVexSheetLayers> {
 public:
  SheetLayers(IUnknown* sheet, Document* document);  // one reference for the caller

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetLayers(IDispatch** layers) override;
  HRESULT GetLayerGroups(IDispatch** groups) override;
  HRESULT GetViewOverrides(IUnknown* view, IDispatch** overrides) override;
  HRESULT CreateViewOverrides(IUnknown* view, IDispatch** overrides) override;
  HRESULT LayersChanged() override;

 private:
  ~SheetLayers() = default;
  HRESULT Collection(REFCLSID clsid, IDispatch** out);
  HRESULT Overrides(IUnknown* view, bool create, IDispatch** out);

  com::Ref<IUnknown> sheet_;
  Document* document_;  // not counted: the sheet's document, which the sheet keeps
};

}  // namespace drawcore
