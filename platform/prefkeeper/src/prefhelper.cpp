#include "prefkeeper/prefhelper.h"

#include <string>

#include "prefstore.h"

namespace {

std::wstring PrefHelperSet(const char* section) {
  std::wstring set = L"General";
  if (section && *section) set += L"\\" + std::wstring(section, section + std::char_traits<char>::length(section));
  return set;
}

}  // namespace

HRESULT KalPrefHelper::InitStorageAssociation(long association, IUnknown*) {
  if (association != kApplicationStore) return E_INVALIDARG;
  associated_ = true;
  return S_OK;
}

HRESULT KalPrefHelper::GetPrefLong(const char* section, const char* key, long* value) const {
  if (!key || !value) return E_POINTER;
  if (!associated_) return E_UNEXPECTED;
  const std::wstring name(key, key + std::char_traits<char>::length(key));
  std::optional<DWORD> stored = prefkeeper::PrefStore::ReadDword(PrefHelperSet(section), name);
  if (!stored) return E_FAIL;
  *value = static_cast<long>(static_cast<LONG>(*stored));
  return S_OK;
}
