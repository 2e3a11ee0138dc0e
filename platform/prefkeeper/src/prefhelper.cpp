/*
 * Gives typed access to values kept in the preference store under "General", optionally in a
 * section below it. InitStorageAssociation has to succeed first, since the other calls return
 * E_UNEXPECTED until then. Shorts and bools are stored as longs and doubles as text, so the long
 * and string methods do the actual store access.
 */
#include "prefkeeper/prefhelper.h"

#include <charconv>
#include <cmath>
#include <string>

#include "prefstore.h"

namespace {

// A section "Foo" gives "General\Foo"; a null or empty section gives "General" itself.
std::wstring PrefHelperSet(const char* section) {
  std::wstring set = L"General";
  if (section && *section) set += L"\\" + std::wstring(section, section + std::char_traits<char>::length(section));
  return set;
}

std::wstring PrefHelperKey(const char* key) { return std::wstring(key, key + std::char_traits<char>::length(key)); }

}  // namespace

// The application store is the one association accepted, and the second argument is ignored.
HRESULT KalPrefHelper::InitStorageAssociation(long association, IUnknown*) {
  if (association != kApplicationStore) return E_INVALIDARG;
  associated_ = true;
  return S_OK;
}

HRESULT KalPrefHelper::GetPrefLong(const char* section, const char* key, long* value) const {
  if (!key || !value) return E_POINTER;
  if (!associated_) return E_UNEXPECTED;
  std::optional<DWORD> stored = prefkeeper::PrefStore::ReadDword(PrefHelperSet(section), PrefHelperKey(key));
  // A missing value is an error and leaves the caller's variable as it was, so a default put there
  // beforehand survives.
  if (!stored) return E_FAIL;
  *value = static_cast<long>(static_cast<LONG>(*stored));
  return S_OK;
}

HRESULT KalPrefHelper::SetPrefLong(const char* section, const char* key, long value) const {
  if (!key) return E_POINTER;
  if (!associated_) return E_UNEXPECTED;
  // Negative numbers keep their bit pattern: -1 is stored as 0xFFFFFFFF, and GetPrefLong turns it
  // back into -1 through LONG.
  return prefkeeper::PrefStore::WriteDword(PrefHelperSet(section), PrefHelperKey(key),
                                           static_cast<DWORD>(static_cast<LONG>(value)));
}

HRESULT KalPrefHelper::SetPrefShort(const char* section, const char* key, short value) const {
  return SetPrefLong(section, key, value);
}

HRESULT KalPrefHelper::SetPrefBool(const char* section, const char* key, bool value) const {
  return SetPrefLong(section, key, value ? 1 : 0);
}

HRESULT KalPrefHelper::SetPrefDouble(const char* section, const char* key, double value) const {
  if (!std::isfinite(value)) return E_INVALIDARG;
  char digits[32];
  // to_chars writes the shortest text that reads back as the same double, independent of locale,
  // so 0.1 becomes "0.1". It adds no terminator, which is why the end pointer is kept.
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const std::wstring text(static_cast<const char*>(digits), end);
  return SetPrefString(section, key, text.c_str());
}

HRESULT KalPrefHelper::SetPrefString(const char* section, const char* key, const wchar_t* value) const {
  if (!key || !value) return E_POINTER;
  if (!associated_) return E_UNEXPECTED;
  return prefkeeper::PrefStore::WriteString(PrefHelperSet(section), PrefHelperKey(key), value);
}

HRESULT KalPrefHelper::GetPrefDouble(const char* section, const char* key, double* value) const {
  std::wstring text;
  if (!value) return E_POINTER;
  if (HRESULT hr = GetPrefString(section, key, &text); FAILED(hr)) return hr;
  const std::string narrow(text.begin(), text.end());
  double read = 0;
  auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), read);
  // The whole text must be a number: "1.5mm" fails, and the caller's value is written only after
  // this test.
  if (error != std::errc() || end != narrow.data() + narrow.size()) return E_FAIL;
  *value = read;
  return S_OK;
}

HRESULT KalPrefHelper::GetPrefString(const char* section, const char* key, std::wstring* value) const {
  if (!key || !value) return E_POINTER;
  if (!associated_) return E_UNEXPECTED;
  std::optional<std::wstring> stored = prefkeeper::PrefStore::ReadString(PrefHelperSet(section), PrefHelperKey(key));
  if (!stored) return E_FAIL;
  *value = *stored;
  return S_OK;
}
