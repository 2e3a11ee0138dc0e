// Automation strings: wide-character strings allocated by the platform with their length
// stored in front, so they may hold embedded nulls. A null BSTR is the empty string.
#pragma once

#include <string>

#include "win/types.h"

using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

// A copy of the null-terminated text; null for null text or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// A string of length characters copied from text (left zeroed when text is null).
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// A string of byteLength bytes (the length need not be a whole number of characters).
BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength);
// Replaces *target by a copy of text and frees the old string; FALSE when out of memory.
BOOL SysReAllocString(BSTR* target, const OLECHAR* text);
BOOL SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);      // characters, 0 for null
UINT SysStringByteLen(BSTR text);  // bytes, 0 for null

namespace com {

// A BSTR owned while the holder lives: put() hands out the slot a callee fills (freeing what
// it held), get() lends it to a callee, Text() reads it as a wide text.
class Bstr {
 public:
  Bstr() = default;
  // A copy of text, to hand to a callee that takes a BSTR.
  explicit Bstr(const std::wstring& text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(text_); }
  BSTR* put() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
  }
  BSTR get() const { return text_; }
  std::wstring Text() const { return text_ ? std::wstring(text_, SysStringLen(text_)) : std::wstring(); }

 private:
  BSTR text_ = nullptr;
};

}  // namespace com
