/*
 * Hands out the layer manager as a counted reference, clearing the result first so that a refused
 * request leaves null.
 */
#include "manager_relation.h"

namespace drawcore {

HRESULT ManagerRelation::GetRelated(IUnknown** related, REFIID kind) {
  if (!related) return E_POINTER;
  *related = nullptr;
  if (kind != IID_VexRelatedLayerManager) return E_INVALIDARG;
  if (!present_()) return S_FALSE;
  *related = static_cast<IVexLayerManager*>(manager_);
  (*related)->AddRef();
  return S_OK;
}

}  // namespace drawcore
