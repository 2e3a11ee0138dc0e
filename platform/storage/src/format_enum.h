// The enumerator of a fixed list of formats.
#pragma once

#include "com/list_enum.h"
#include "storage/data_transfer.h"

namespace storage::detail {

// Formats, held with their target device dropped.
struct FormatItems : com::ListCopy<FORMATETC> {
  static const IID& Iid() { return IID_IEnumFORMATETC; }
  static constexpr HRESULT kNoItems = E_INVALIDARG;
  static void Hold(FORMATETC& format) { format.ptd = nullptr; }
};
// FormatEnum::Create(formats): one reference for the caller, null when memory ran out.
using FormatEnum = com::ListEnum<IEnumFORMATETC, FormatItems>;

}  // namespace storage::detail
