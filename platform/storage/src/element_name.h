// Element names: what a name may be, and the order and sameness of names (ignoring case).
#pragma once

#include <string>
#include <string_view>

#include "storage/storage.h"

namespace storage::detail {

inline constexpr size_t kMaxNameUnits = 31;

// Length in UTF-16 units, the measure of the compound file's names.
size_t Utf16Length(std::wstring_view name);
// S_OK, STG_E_INVALIDPOINTER for no name, STG_E_INVALIDNAME for an empty, too long or
// forbidden one.
HRESULT CheckName(LPCOLESTR name);
// The name in upper case: equal keys are the same element.
std::wstring NameKey(std::wstring_view name);

// Orders keys as a compound file's directory does: shorter names first, then by character.
struct NameOrder {
  bool operator()(const std::wstring& a, const std::wstring& b) const;
};

}  // namespace storage::detail
