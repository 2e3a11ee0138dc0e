#include "format_enum.h"

#include <algorithm>
#include <new>

namespace storage::detail {

FormatEnum* FormatEnum::Create(std::vector<FORMATETC> formats) {
  for (FORMATETC& format : formats) format.ptd = nullptr;
  return new (std::nothrow) FormatEnum(std::move(formats));
}

FormatEnum::FormatEnum(std::vector<FORMATETC> formats) : formats_(std::move(formats)) {}

HRESULT FormatEnum::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid != IID_IUnknown && iid != IID_IEnumFORMATETC) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  *out = static_cast<IEnumFORMATETC*>(this);
  AddRef();
  return S_OK;
}

ULONG FormatEnum::AddRef() { return ++refs_; }

ULONG FormatEnum::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT FormatEnum::Next(ULONG count, FORMATETC* items, ULONG* fetched) {
  if (!items || (count > 1 && !fetched)) return E_INVALIDARG;
  const std::size_t given = std::min<std::size_t>(count, formats_.size() - cursor_);
  std::copy_n(formats_.begin() + static_cast<std::ptrdiff_t>(cursor_), given, items);
  cursor_ += given;
  if (fetched) *fetched = static_cast<ULONG>(given);
  return given == count ? S_OK : S_FALSE;
}

HRESULT FormatEnum::Skip(ULONG count) {
  const std::size_t skipped = std::min<std::size_t>(count, formats_.size() - cursor_);
  cursor_ += skipped;
  return skipped == count ? S_OK : S_FALSE;
}

HRESULT FormatEnum::Reset() {
  cursor_ = 0;
  return S_OK;
}

HRESULT FormatEnum::Clone(IEnumFORMATETC** out) {
  if (!out) return E_POINTER;
  FormatEnum* clone = Create(formats_);
  if (!clone) return E_OUTOFMEMORY;
  clone->cursor_ = cursor_;
  *out = clone;
  return S_OK;
}

}  // namespace storage::detail

HRESULT CreateFormatEnumerator(UINT count, const FORMATETC* formats, IEnumFORMATETC** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (count > 0 && !formats) return E_INVALIDARG;
  auto* made = storage::detail::FormatEnum::Create(std::vector<FORMATETC>(formats, formats + count));
  if (!made) return E_OUTOFMEMORY;
  *out = made;
  return S_OK;
}
