/*
 * Gives access to a sheet's layers, layer groups and per-view layer overrides as automation
 * objects. The layers and groups both wrap the document's one layer table, so sheets of the same
 * document share them. Overrides instead wrap the display filter set of a single view, which is
 * made on demand only by CreateViewOverrides.
 */
#include "sheet_layers.h"

#include "drawcore/display_filter.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/layer_manager.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "wrapper_query.h"

namespace drawcore {

SheetLayers::SheetLayers(IUnknown* sheet, Document* document) : sheet_(sheet), document_(document) {}

HRESULT SheetLayers::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Everything else, IUnknown included, is answered by the sheet, so this object and the sheet
  // have one COM identity.
  if (iid != IID_IVexSheetLayers) return sheet_->QueryInterface(iid, out);
  *out = static_cast<IVexSheetLayers*>(this);
  AddRef();
  return S_OK;
}

HRESULT SheetLayers::Collection(REFCLSID clsid, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!document_) return E_FAIL;
  IUnknown* manager = static_cast<IVexLayerManager*>(&document_->LayerTable());
  return QueryThroughWrapper(clsid, manager, manager, IID_IDispatch, reinterpret_cast<void**>(out), true);
}

HRESULT SheetLayers::GetLayers(IDispatch** layers) { return Collection(CLSID_LayersCollection, layers); }

HRESULT SheetLayers::GetLayerGroups(IDispatch** groups) { return Collection(CLSID_LayerGroupsCollection, groups); }

HRESULT SheetLayers::Overrides(IUnknown* view, bool create, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  View* shown = View::From(view);
  // A view of another document is refused, as its filter set would have nothing to do with this
  // layer table.
  if (!shown || !document_ || shown->OwnerDocument() != document_) return E_INVALIDARG;
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = FilterSetOfView(view, create, set.put());
  // Tests for S_OK and not for failure, so a success code such as S_FALSE also returns here, with
  // a null result and no wrapper around a missing set.
  if (hr != S_OK) return hr;
  return QueryThroughWrapper(CLSID_ViewLayerOverridesObject, set.get(), nullptr, IID_IDispatch,
                             reinterpret_cast<void**>(out), true);
}

HRESULT SheetLayers::GetViewOverrides(IUnknown* view, IDispatch** overrides) { return Overrides(view, false, overrides); }

HRESULT SheetLayers::CreateViewOverrides(IUnknown* view, IDispatch** overrides) {
  return Overrides(view, true, overrides);
}

HRESULT SheetLayers::LayersChanged() {
  if (!document_) return E_FAIL;
  // Layers belong to the document, so all its views are redrawn, not just those showing this
  // sheet. Views without IVexGraphicView are passed over.
  for (IUnknown* view : document_->Views()) {
    com::Ref<IVexGraphicView> graphic = COM_QUERY_AS(IVexGraphicView, view);
    if (graphic) graphic->Redraw(nullptr, 0);
  }
  return S_OK;
}

}  // namespace drawcore
