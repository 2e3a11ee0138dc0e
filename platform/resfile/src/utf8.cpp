/*
 * Converts between UTF-8 and wide strings that hold one whole code point per element, so wchar_t
 * must have room for values up to 0x10FFFF. Each direction has a strict form, which returns false
 * and leaves the output as it was, and a lossy form, which puts U+FFFD in place of what cannot be
 * converted. Decode reads for both forms and AppendUtf8 writes for both, while IsScalarValue keeps
 * out surrogates and values beyond Unicode.
 */
#include "resfile/utf8.h"

#include <algorithm>
#include <cstdint>

namespace resfile {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool IsScalarValue(std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Length of the sequence a lead byte starts, 0 when it cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and a lead from 0xF5 up would pass
  // 0x10FFFF, so both fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes in; a malformed sequence fails, or with replace becomes U+FFFD (one per bad byte
// that cannot start a sequence, one per cut-short sequence).
bool Decode(std::string_view in, bool replace, std::wstring& out) {
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  std::wstring result;
  result.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    auto lead = static_cast<unsigned char>(in[i]);
    int length = SequenceLength(lead);
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 88 85
    // gives 0x2, then 0x88, then 0x2205.
    std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
    int k = 1;
    for (; length > 1 && k < length && i + k < in.size(); ++k) {
      auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3F);
    }
    // The kSmallest test refuses overlong forms: E0 80 80 is complete but decodes to 0, below the
    // 0x800 that three bytes require.
    bool valid = length > 0 && k == length && c >= kSmallest[length] && IsScalarValue(c);
    if (!valid && !replace) return false;
    result.push_back(valid ? static_cast<wchar_t>(c) : kReplacement);
    // Only the bytes taken are skipped and the one that broke the sequence is read afresh, so C3
    // 28 becomes U+FFFD and '('.
    i += valid ? length : std::max(k, 1);
  }
  out = std::move(result);
  return true;
}

// Appends the UTF-8 sequence of the scalar value c.
void AppendUtf8(std::uint32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For 0xFC the top bits give C3 and the low six bits, 0x3C, give BC.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool Utf8ToWide(std::string_view in, std::wstring& out) { return Decode(in, false, out); }

std::wstring Utf8ToWideLossy(std::string_view in) {
  std::wstring out;
  Decode(in, true, out);
  return out;
}

std::string WideToUtf8Lossy(std::wstring_view in) {
  std::string out;
  out.reserve(in.size());
  for (wchar_t w : in) {
    auto c = static_cast<std::uint32_t>(w);
    AppendUtf8(IsScalarValue(c) ? c : static_cast<std::uint32_t>(kReplacement), out);
  }
  return out;
}

bool WideToUtf8(std::wstring_view in, std::string& out) {
  std::string result;
  result.reserve(in.size());
  for (wchar_t w : in) {
    auto c = static_cast<std::uint32_t>(w);
    if (!IsScalarValue(c)) return false;
    AppendUtf8(c, result);
  }
  out = std::move(result);
  return true;
}

}  // namespace resfile
