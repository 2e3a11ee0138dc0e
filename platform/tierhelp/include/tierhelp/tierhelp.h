// tierhelp: the layers of a sheet. TierGetLayerCollection gives the layer manager of the
// sheet's document (drawcore/layer_interfaces.h): its slot 6 enumerates the layers
// (IEnumUnknown, each answering IVexLayer), whose slot 10 gives the layer's name. A document
// may have no layers: the manager then enumerates none. The manager is the document's own:
// it shows the layers as they are when asked.
//
//   IVexLayerManager* manager = nullptr;
//   TierGetLayerCollection(sheet, IID_IVexLayerManager, (void**)&manager);
//   IEnumUnknown* layers = nullptr;
//   manager->EnumLayers(&layers);                // then Next, QueryInterface(IID_IVexLayer)
//   BSTR name = nullptr; layer->GetName(&name);  // SysFreeString(name)
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/layer_interfaces.h"

// The layer manager of the document of sheet (any interface of a sheet, or the document
// itself, or its display filter) as iid (only
// IID_IVexLayerManager or IID_IUnknown: E_NOINTERFACE otherwise); E_POINTER for a null out,
// E_INVALIDARG for a null sheet or one without a document.
HRESULT TierGetLayerCollection(IUnknown* sheet, REFIID iid, void** out);
