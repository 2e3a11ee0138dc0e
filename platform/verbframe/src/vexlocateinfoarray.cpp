/*
 * Holds a copy of a locate's records that stays good after the locate clears its own. The
 * constructor adds a reference for each copied element and the destructor gives it back; GetResult
 * adds another, which the caller releases.
 */
#include "vexlocateinfoarray.h"

VexLocateInfoArray* VexLocateInfoArray::Create(const std::vector<tagVexLOCATERESULT>& results) {
  return new VexLocateInfoArray(results);
}

VexLocateInfoArray::VexLocateInfoArray(const std::vector<tagVexLOCATERESULT>& results) : SimpleObject(IID_IVexLocateInfoArray), results_(results) {
  for (auto& result : results_) result.element->AddRef();
}

VexLocateInfoArray::~VexLocateInfoArray() {
  for (auto& result : results_) result.element->Release();
}

HRESULT VexLocateInfoArray::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(results_.size());
  return S_OK;
}

HRESULT VexLocateInfoArray::GetResult(LONG index, tagVexLOCATERESULT* result) {
  if (!result) return E_POINTER;
  if (index < 0 || index >= static_cast<LONG>(results_.size())) return E_INVALIDARG;
  *result = results_[index];
  result->element->AddRef();
  return S_OK;
}

HRESULT VexLocateInfoArray::GetNext(LONG position, LONG* next, tagVexLOCATERESULT* result) {
  if (!next || !result) return E_POINTER;
  // A walk starts at position 0: with two results, 0 and 1 answer a record and 2 ends it with
  // S_FALSE.
  if (position < 0 || position >= static_cast<LONG>(results_.size())) return S_FALSE;
  *next = position + 1;
  return GetResult(position, result);
}
