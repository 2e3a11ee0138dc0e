/*
 * Turns a stored list of names into COM layer objects on request. Each EnumLayers call builds new
 * TierLayer objects in list order, so two enumerations share none.
 */
#include "tierlaymgr.h"

#include "com/unknown_enum.h"
#include "tierlayer.h"

namespace tierhelp {

HRESULT TierLayerManager::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IVexLayerManager) return E_NOINTERFACE;
  *out = static_cast<IVexLayerManager*>(this);
  AddRef();
  return S_OK;
}

ULONG TierLayerManager::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT TierLayerManager::EnumLayers(IEnumUnknown** layers) {
  if (!layers) return E_POINTER;
  std::vector<IUnknown*> items;
  items.reserve(names_.size());
  for (const std::wstring& name : names_) items.push_back(TierLayer::Create(name));
  *layers = com::UnknownEnum::Create(items);
  // Running this before the null check drops the references from TierLayer::Create even when no
  // enumerator was made.
  for (IUnknown* item : items) item->Release();  // the enumerator holds its own
  return *layers ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tierhelp
