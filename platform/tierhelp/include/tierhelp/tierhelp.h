// tierhelp: the layers of a sheet. TierGetLayerCollection gives the layer manager of the
// sheet's document; its slot 6 enumerates the layers (IEnumUnknown, each answering
// IVexLayer), whose slot 10 gives the layer's name. A document may have no layers: the
// manager then enumerates none. The manager is a snapshot: it lists the layers as they were
// when it was made.
//
//   IVexLayerManager* manager = nullptr;
//   TierGetLayerCollection(sheet, IID_IVexLayerManager, (void**)&manager);
//   IEnumUnknown* layers = nullptr;
//   manager->EnumLayers(&layers);                // then Next, QueryInterface(IID_IVexLayer)
//   BSTR name = nullptr; layer->GetName(&name);  // SysFreeString(name)
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

VEX_IID(IID_IVexLayer, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C61);
class IVexLayer : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  VEX_RESERVED(8) VEX_RESERVED(9)
  virtual HRESULT GetName(BSTR* name) = 0;  // 10
};

VEX_IID(IID_IVexLayerManager, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C62);
class IVexLayerManager : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT EnumLayers(IEnumUnknown** layers) = 0;  // 6: in the document's order
};

// The layer manager of the document of sheet (any interface of a sheet) as iid (only
// IID_IVexLayerManager or IID_IUnknown: E_NOINTERFACE otherwise); E_POINTER for a null out,
// E_INVALIDARG for a null sheet or one without a document.
HRESULT TierGetLayerCollection(IUnknown* sheet, REFIID iid, void** out);
