/*
 * Hands out an enumerator over a copy of the caller's formats; a count of 0 may come without an
 * array.
 */
#include "format_enum.h"

#include <vector>

HRESULT CreateFormatEnumerator(UINT count, const FORMATETC* formats, IEnumFORMATETC** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (count > 0 && !formats) return E_INVALIDARG;
  auto* made = storage::detail::FormatEnum::Create(std::vector<FORMATETC>(formats, formats + count));
  if (!made) return E_OUTOFMEMORY;
  *out = made;
  return S_OK;
}
