/*
 * Walks a list of a storage's elements and describes them in order. The list is shared and
 * constant and each enumerator has its own cursor, so a clone copies no elements and moves
 * independently. Next advances the cursor past what it describes, Skip moves it without describing
 * anything, and Reset takes it back to the start.
 */
#include "stat_enum.h"

#include <new>

#include "com/runtime.h"

namespace storage::detail {

StatEnum* StatEnum::Create(std::vector<std::shared_ptr<const Node>> elements) {
  return new (std::nothrow) StatEnum(std::make_shared<const std::vector<std::shared_ptr<const Node>>>(std::move(elements)));
}

HRESULT StatEnum::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IEnumSTATSTG) {
    *out = static_cast<IEnumSTATSTG*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG StatEnum::AddRef() { return ++refs_; }

ULONG StatEnum::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT StatEnum::Next(ULONG count, STATSTG* items, ULONG* fetched) {
  if (fetched) *fetched = 0;
  if (!items) return STG_E_INVALIDPOINTER;
  if (count > 1 && !fetched) return STG_E_INVALIDPARAMETER;
  ULONG done = 0;
  while (done < count && cursor_ < elements_->size()) {
    if (HRESULT hr = (*elements_)[cursor_]->FillStat(&items[done], STATFLAG_DEFAULT, 0); FAILED(hr)) {
      // The names already handed out are freed here, since the count given to the caller stays 0.
      for (ULONG i = 0; i < done; ++i) CoTaskMemFree(items[i].pwcsName);
      return hr;
    }
    ++cursor_;
    ++done;
  }
  if (fetched) *fetched = done;
  return done == count ? S_OK : S_FALSE;
}

HRESULT StatEnum::Skip(ULONG count) {
  const size_t left = elements_->size() - cursor_;
  // With five elements and the cursor at 3, a skip of 4 stops at 5 and gives S_FALSE.
  cursor_ += std::min<size_t>(count, left);
  return count <= left ? S_OK : S_FALSE;
}

HRESULT StatEnum::Reset() {
  cursor_ = 0;
  return S_OK;
}

HRESULT StatEnum::Clone(IEnumSTATSTG** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  auto* clone = new (std::nothrow) StatEnum(elements_);
  if (!clone) return STG_E_INSUFFICIENTMEMORY;
  clone->cursor_ = cursor_;
  *out = clone;
  return S_OK;
}

}  // namespace storage::detail
