// PixGetElementLayer and PixSetElementLayer: an element's layer by name.
#include "com/bstr.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "picturex/picturex.h"

// An element without a layer yields S_FALSE and a null name, so SUCCEEDED alone does not prove
// there is a string; otherwise the caller owns the BSTR.
HRESULT PixGetElementLayer(IUnknown* element, BSTR* name) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixGetElementLayer"); FAILED(hr)) return hr;
  if (!element || !name) return E_POINTER;
  *name = nullptr;
  const drawcore::Element* own = drawcore::Element::From(element);
  if (!own) return E_NOTIMPL;
  const std::wstring layer = own->LayerName();
  if (layer.empty()) return S_FALSE;
  *name = SysAllocString(layer.c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT PixSetElementLayer(IUnknown* element, BSTR name) {
  // Tested before the arguments, so an injected failure is returned even when a pointer is null.
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixSetElementLayer"); FAILED(hr)) return hr;
  if (!element || !name) return E_POINTER;
  drawcore::Element* own = drawcore::Element::From(element);
  if (!own) return E_NOTIMPL;
  return own->SetLayerName(name);
}
