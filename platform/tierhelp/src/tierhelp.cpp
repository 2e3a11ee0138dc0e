/*
 * Resolves a sheet pointer to its owning document and hands out that document's layer table under
 * the requested interface.
 */
#include "tierhelp/tierhelp.h"

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/layer_manager.h"

HRESULT TierGetLayerCollection(IUnknown* sheet, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IVexLayerManager) return E_NOINTERFACE;
  drawcore::Document* owner = sheet ? drawcore::Document::From(sheet) : nullptr;
  // An object that answers IVexSheet names its own document, and that answer replaces whatever the
  // direct lookup found.
  if (auto shown = COM_QUERY_AS(IVexSheet, sheet)) {
    com::Ref<IUnknown> document;
    if (FAILED(shown->GetDocument(IID_IUnknown, document.put_void()))) return E_INVALIDARG;
    owner = drawcore::Document::From(document.get());
  }
  if (!owner) return E_INVALIDARG;
  return owner->LayerTable().QueryInterface(iid, out);
}
