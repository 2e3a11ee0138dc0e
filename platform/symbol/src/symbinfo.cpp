/*
 * Serves the symbol information calls by finding the engine's SymbolInformation behind a caller's
 * COM pointer and handing the work to it. The document calls go through SymbolInformation::Of,
 * whose second argument says whether a missing object is made; the property calls go through From,
 * where null becomes E_INVALIDARG. Reads look into Properties() directly. Writes first ask for an
 * injected failure and then use SetProperty or RemoveProperty.
 */
#include "symbol/symbinfo.h"

#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_information.h"

namespace {

using drawcore::SymbolInformation;

// The pointer handed out leads into the property set and is no copy, so it must be used before the
// set changes. It is null when the name is missing.
HRESULT FindProperty(IUnknown* information, const std::wstring& name, const drawcore::AttributeValue** value) {
  SymbolInformation* found = SymbolInformation::From(information);
  if (!found) return E_INVALIDARG;
  *value = found->Properties().Find(name);
  return *value ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

}  // namespace

HRESULT GetSymbolInformation(IUnknown* persistManager, REFIID iid, void** information) {
  if (!information) return E_POINTER;
  *information = nullptr;
  // Checked apart from the lookup below, so that an object of no document gives an error while a
  // document without information gives S_FALSE.
  if (!drawcore::Document::From(persistManager)) return E_INVALIDARG;
  SymbolInformation* found = SymbolInformation::Of(persistManager, false);
  return found ? found->QueryInterface(iid, information) : S_FALSE;
}

HRESULT CreateSymbolInformation(IUnknown* persistManager, IUnknown** information) {
  if (!information) return E_POINTER;
  *information = nullptr;
  SymbolInformation* made = SymbolInformation::Of(persistManager, true);
  if (!made) return E_INVALIDARG;
  *information = made->Identity();
  // Identity() adds no reference of its own; this one is the caller's.
  made->AddRef();
  return S_OK;
}

HRESULT GetOrCreateSymbolInformationPropertySetFF(IUnknown* information, REFIID iid, void** set) {
  if (!set) return E_POINTER;
  *set = nullptr;
  SymbolInformation* found = SymbolInformation::From(information);
  return found ? found->QueryInterface(iid, set) : E_INVALIDARG;
}

HRESULT GetCountOfSymbolInformationPropertiesFF(IUnknown* information, LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  SymbolInformation* found = SymbolInformation::From(information);
  if (!found) return E_INVALIDARG;
  *count = static_cast<LONG>(found->Properties().Values().size());
  return S_OK;
}

HRESULT GetSymbolInformationPropertyNameAtIndexFF(IUnknown* information, LONG index, std::wstring* name) {
  if (!name) return E_POINTER;
  SymbolInformation* found = SymbolInformation::From(information);
  if (!found) return E_INVALIDARG;
  const auto& values = found->Properties().Values();
  // With three properties, indexes 0 to 2 pass while -1 and 3 are refused. An empty set refuses
  // any index.
  if (index < 0 || static_cast<size_t>(index) >= values.size()) return E_INVALIDARG;
  *name = values[static_cast<size_t>(index)].Name();
  return S_OK;
}

HRESULT GetSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name, std::wstring* value) {
  if (!value) return E_POINTER;
  const drawcore::AttributeValue* found = nullptr;
  HRESULT hr = FindProperty(information, name, &found);
  return FAILED(hr) ? hr : drawcore::AttributeValueText(*found, value);
}

HRESULT GetSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name, VexAttrInfo* info) {
  if (!info) return E_POINTER;
  const drawcore::AttributeValue* found = nullptr;
  HRESULT hr = FindProperty(information, name, &found);
  // On failure `info` keeps what the caller had in it.
  if (FAILED(hr)) return hr;
  info->type = found->Description().type;
  info->flags = found->Description().flags;
  return S_OK;
}

HRESULT SetSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name, const AttrDef& definition,
                                       const std::wstring& value) {
  // Asked before the object is even looked up, so an injected failure changes nothing and takes
  // precedence over E_INVALIDARG.
  if (HRESULT injected = drawcore::InjectedEngineFailure("SetSymbolInformationPropertyFF"); FAILED(injected))
    return injected;
  SymbolInformation* found = SymbolInformation::From(information);
  return found ? found->SetProperty(name, definition, value) : E_INVALIDARG;
}

HRESULT DeleteSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name) {
  if (HRESULT injected = drawcore::InjectedEngineFailure("DeleteSymbolInformationPropertyFF"); FAILED(injected))
    return injected;
  // The lookup comes after the injected failure, in the same order as in the setter.
  SymbolInformation* found = SymbolInformation::From(information);
  return found ? found->RemoveProperty(name) : E_INVALIDARG;
}
