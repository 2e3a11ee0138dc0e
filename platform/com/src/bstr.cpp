// Automation strings: a UINT byte length, then the characters and a terminating null.
// The header is padded to the alignment of the characters.
#include "com/bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kHeader = alignof(std::max_align_t);

UINT* HeaderOf(BSTR text) { return reinterpret_cast<UINT*>(reinterpret_cast<char*>(text) - kHeader); }

BSTR AllocateBytes(const void* bytes, UINT byteLength) {
  // Room for the header, the bytes and a full null character after them.
  char* block = static_cast<char*>(std::malloc(kHeader + byteLength + sizeof(OLECHAR)));
  if (!block) return nullptr;
  *reinterpret_cast<UINT*>(block) = byteLength;
  char* body = block + kHeader;
  if (bytes)
    std::memcpy(body, bytes, byteLength);
  else
    std::memset(body, 0, byteLength);
  std::memset(body + byteLength, 0, sizeof(OLECHAR));
  return reinterpret_cast<BSTR>(body);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  return AllocateBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength) { return AllocateBytes(bytes, byteLength); }

BOOL SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return FALSE;
  return SysReAllocStringLen(target, text, text ? static_cast<UINT>(std::wcslen(text)) : 0);
}

BOOL SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
  if (!target) return FALSE;
  BSTR copy = SysAllocStringLen(text, length);  // text may lie inside *target
  if (!copy) return FALSE;
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text) std::free(HeaderOf(text));
}

UINT SysStringLen(BSTR text) { return text ? *HeaderOf(text) / static_cast<UINT>(sizeof(OLECHAR)) : 0; }

UINT SysStringByteLen(BSTR text) { return text ? *HeaderOf(text) : 0; }
