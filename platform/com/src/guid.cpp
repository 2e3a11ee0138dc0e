// Text form of class and interface ids.
#include "com/guid.h"

#include <cwchar>

#include "com/runtime.h"

namespace {

// 32 digits, 4 hyphens and 2 braces; the terminating null is not counted, so buffers need one
// more.
constexpr size_t kTextLength = 38; // {8-4-4-4-12}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9')
    return c - L'0';
  if (c >= L'a' && c <= L'f')
    return c - L'a' + 10;
  if (c >= L'A' && c <= L'F')
    return c - L'A' + 10;
  return -1;
}

// Reads digits hexadecimal characters at text[*at], advancing *at.
bool ReadHex(std::wstring_view text, size_t *at, int digits,
             std::uint32_t *value) {
  std::uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    // The index is not checked here. ParseGuid accepts only texts of exactly kTextLength
    // characters, and its calls together consume exactly that many, so a change to either must
    // keep the two in step.
    int d = HexDigit(text[(*at)++]);
    if (d < 0)
      return false;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  *value = v;
  return true;
}

bool Expect(std::wstring_view text, size_t *at, wchar_t c) {
  return text[(*at)++] == c;
}

HRESULT CopyToTaskMemory(const std::wstring &text, LPOLESTR *out) {
  if (!out)
    return E_INVALIDARG;
  *out = static_cast<LPOLESTR>(
      CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  // On success the block belongs to the caller, who frees it with CoTaskMemFree; on failure *out
  // is null.
  if (!*out)
    return E_OUTOFMEMORY;
  std::wmemcpy(*out, text.c_str(), text.size() + 1);
  return S_OK;
}

} // namespace

namespace com {

namespace {

// Written digit by digit into place: the engine's call log formats an interface id on most
// calls, so a printf or a conversion here would cost every pointer move.
template <typename Char>
void WriteGuid(REFGUID id, Char* out) {
  // Emits a fixed number of digits, highest first, so leading zeros stay: 0x1A in 4 digits is
  // 001A. out is captured by reference, so each call continues where the last one stopped.
  const auto hex = [&out](std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *out++ = "0123456789ABCDEF"[(value >> shift) & 0xF];
  };
  *out++ = '{';
  hex(static_cast<std::uint32_t>(id.Data1), 8);
  *out++ = '-';
  hex(id.Data2, 4);
  *out++ = '-';
  hex(id.Data3, 4);
  *out++ = '-';
  for (int i = 0; i < 8; ++i) {
    // Splits the eight bytes into two and six, the 4-digit and 12-digit groups at the end.
    if (i == 2) *out++ = '-';
    hex(id.Data4[i], 2);
  }
  *out = '}';
}

}  // namespace

std::wstring FormatGuid(REFGUID id) {
  // WriteGuid writes exactly kTextLength characters and no null, so the string must have its full
  // size beforehand.
  std::wstring text(kTextLength, L' ');
  WriteGuid(id, text.data());
  return text;
}

std::string FormatGuidAscii(REFGUID id) {
  std::string text(kTextLength, ' ');
  WriteGuid(id, text.data());
  return text;
}

std::optional<GUID> ParseGuid(std::wstring_view text) {
  if (text.size() != kTextLength)
    return std::nullopt;
  // Filled locally and returned only when the whole text has matched, so a caller never sees a
  // half-read id.
  GUID id{};
  size_t at = 0;
  std::uint32_t part = 0;
  if (!Expect(text, &at, L'{') || !ReadHex(text, &at, 8, &part))
    return std::nullopt;
  id.Data1 = part;
  if (!Expect(text, &at, L'-') || !ReadHex(text, &at, 4, &part))
    return std::nullopt;
  id.Data2 = static_cast<std::uint16_t>(part);
  if (!Expect(text, &at, L'-') || !ReadHex(text, &at, 4, &part))
    return std::nullopt;
  id.Data3 = static_cast<std::uint16_t>(part);
  if (!Expect(text, &at, L'-'))
    return std::nullopt;
  for (int i = 0; i < 8; ++i) {
    if (i == 2 && !Expect(text, &at, L'-'))
      return std::nullopt;
    if (!ReadHex(text, &at, 2, &part))
      return std::nullopt;
    id.Data4[i] = static_cast<std::uint8_t>(part);
  }
  if (!Expect(text, &at, L'}'))
    return std::nullopt;
  return id;
}

} // namespace com

int StringFromGUID2(REFGUID id, LPOLESTR text, int capacity) {
  // The result counts the terminating null, 39 on success; a buffer too small is left untouched
  // and gives 0.
  if (!text || capacity < static_cast<int>(kTextLength + 1))
    return 0;
  std::wstring formatted = com::FormatGuid(id);
  std::wmemcpy(text, formatted.c_str(), kTextLength + 1);
  return static_cast<int>(kTextLength + 1);
}

HRESULT StringFromCLSID(REFCLSID id, LPOLESTR *text) {
  return CopyToTaskMemory(com::FormatGuid(id), text);
}

HRESULT StringFromIID(REFIID id, LPOLESTR *text) {
  return CopyToTaskMemory(com::FormatGuid(id), text);
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID *id) {
  if (!id)
    return E_INVALIDARG;
  // A null text is no error: it succeeds with the null id.
  if (!text) {
    *id = CLSID_NULL;
    return S_OK;
  }
  if (auto parsed = com::ParseGuid(text)) {
    *id = *parsed;
    return S_OK;
  }
  // Text that opens with a brace can only be an id, so a malformed one fails without a program id
  // lookup.
  if (text[0] != L'{' && SUCCEEDED(CLSIDFromProgID(text, id)))
    return S_OK;
  *id = CLSID_NULL;
  // *id is reset first, so a failed call leaves the null id whatever the lookup did.
  return CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, IID *id) {
  if (!id)
    return E_INVALIDARG;
  if (!text) {
    *id = IID_NULL;
    return S_OK;
  }
  // Unlike CLSIDFromString, there is no lookup by name, and text that does not parse leaves *id as
  // it was.
  auto parsed = com::ParseGuid(text);
  if (!parsed)
    return E_INVALIDARG;
  *id = *parsed;
  return S_OK;
}
