/*
 * Logs an insertion action instead of running it, and finds a sheet's layer manager through the
 * sheet's document.
 */
#include "symbol/symbol.h"

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/layer_manager.h"
#include "win/host.h"

HRESULT RunActionAtInsertion(IUnknown* element) {
  if (!element) return E_POINTER;
  win::Event event;
  event.type = "actionAtInsertion";
  const drawcore::Element* inserted = drawcore::Element::From(element);
  event.textId = inserted ? inserted->Id() : 0;
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

HRESULT GetLayerManagerOfSheet(IUnknown* sheet, REFIID iid, void** manager) {
  if (!sheet || !manager) return E_POINTER;
  *manager = nullptr;
  auto asSheet = COM_QUERY_AS(IVexSheet, sheet);
  if (!asSheet) return E_INVALIDARG;
  com::Ref<IVexPersistManager> document;
  HRESULT hr = asSheet->GetDocument(IID_IVexPersistManager, document.put_void());
  if (FAILED(hr)) return hr;
  // The layer table is reached through the engine's document object, so the interface pointer is
  // turned back into that object first.
  drawcore::Document* found = drawcore::Document::From(document.get());
  if (!found) return E_INVALIDARG;
  // QueryInterface gives the caller a reference of its own.
  return found->LayerTable().QueryInterface(iid, manager);
}
