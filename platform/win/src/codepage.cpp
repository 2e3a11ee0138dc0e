// Conversions between the code pages of the keyboard layouts and wide characters, on
// glibc's iconv.
#include <iconv.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "lasterror.h"
#include "win/textapi.h"

namespace {

// The iconv name of a code page, none for a page not supported: 1252 gives "CP1252". Page 0, the
// default one, is taken as UTF-8.
std::optional<std::string> IconvPageName(UINT codePage) {
  constexpr UINT kAnsiPage = 0;
  constexpr UINT kUtf8Page = 65001;
  if (codePage == kAnsiPage || codePage == kUtf8Page) return "UTF-8";
  const bool windowsPage = codePage >= 1250 && codePage <= 1258;
  const bool eastAsianPage = codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 ||
                             codePage == 950;
  if (!windowsPage && !eastAsianPage) return std::nullopt;
  return "CP" + std::to_string(codePage);
}

// One iconv conversion, closed when it goes.
class PageConverter {
 public:
  PageConverter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~PageConverter() {
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  PageConverter(const PageConverter&) = delete;
  PageConverter& operator=(const PageConverter&) = delete;
  // iconv_open reports failure as -1, not as null.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the count units at in as one whole piece, appending to out. False (with errno
  // EINVAL for an incomplete character, EILSEQ for an invalid one) converts nothing.
  template <typename Out>
  bool Convert(const void* in, size_t count, Out& out) {
    // iconv takes a non-const pointer but does not write to the input.
    char* source = static_cast<char*>(const_cast<void*>(in));
    // Room for one character, which is what the callers pass at a time. A longer result makes
    // iconv fail, and the piece then counts as not converted.
    char buffer[32];
    char* target = buffer;
    size_t inLeft = count;
    size_t outLeft = sizeof buffer;
    const bool converted = iconv(cd_, &source, &inLeft, &target, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    // The reset below may change errno, and IsDBCSLeadByteEx reads the reason of a failure from it
    // after the call.
    const int error = errno;
    // Returns the descriptor to its initial state, so a failed piece does not affect the next one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    errno = error;
    if (!converted) return false;
    using Unit = typename Out::value_type;
    // Turns the bytes written into units of the output string: 4 bytes are one wchar_t on glibc,
    // or four chars.
    out.append(reinterpret_cast<const Unit*>(buffer), (sizeof buffer - outLeft) / sizeof(Unit));
    return true;
  }

 private:
  iconv_t cd_;
};

// A negative count means the text ends at its terminator, which is included, so it is converted
// and counted too: "ab" gives 3.
int SourceLength(LPCSTR text, int count) { return count < 0 ? static_cast<int>(std::strlen(text)) + 1 : count; }
int SourceLength(LPCWSTR text, int count) { return count < 0 ? static_cast<int>(std::wcslen(text)) + 1 : count; }

// Converts bytes one character at a time, so that a byte that does not convert stands
// alone as U+FFFD.
std::optional<std::wstring> BytesToWide(const std::string& page, const char* text, int length, bool strict) {
  PageConverter converter("WCHAR_T", page);
  if (!converter.ok()) return std::nullopt;
  constexpr size_t kLongestCharacter = 4;
  std::wstring wide;
  size_t at = 0;
  const size_t end = static_cast<size_t>(length);
  while (at < end) {
    size_t used = 0;
    // Tries ever longer pieces until one converts. In UTF-8, C3 A9 fails as incomplete with one
    // byte and converts with two, so used becomes 2.
    for (size_t take = 1; take <= std::min(kLongestCharacter, end - at) && !used; ++take)
      if (converter.Convert(text + at, take, wide)) used = take;
    if (!used) {
      if (strict) return std::nullopt;
      wide.push_back(L'\uFFFD');
      // Just the one byte is skipped; the next may start a valid character.
      used = 1;
    }
    at += used;
  }
  return wide;
}

template <typename Char>
int CopyConverted(const std::basic_string<Char>& converted, Char* out, int outSize) {
  const int needed = static_cast<int>(converted.size());
  // Without a buffer or with size 0 the caller is asking how much room is needed, which is no
  // error.
  if (!out || outSize == 0) return needed;
  // Nothing is written when the buffer is too small: 5 units into room for 4 fail as a whole
  // rather than being cut.
  if (outSize < needed) return win::detail::Fail(ERROR_INSUFFICIENT_BUFFER, 0);
  std::copy(converted.begin(), converted.end(), out);
  return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out, int outSize) {
  const std::optional<std::string> page = IconvPageName(codePage);
  if (!text || count == 0 || outSize < 0 || !page) return win::detail::Fail(ERROR_INVALID_PARAMETER, 0);
  const std::optional<std::wstring> wide =
      BytesToWide(*page, text, SourceLength(text, count), (flags & MB_ERR_INVALID_CHARS) != 0);
  // Without MB_ERR_INVALID_CHARS bad bytes become U+FFFD, so this then means that the converter
  // could not be opened.
  if (!wide) return win::detail::Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
  return CopyConverted(*wide, out, outSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int count, LPSTR out, int outSize, LPCSTR defaultChar,
                        BOOL* usedDefault) {
  const std::optional<std::string> page = IconvPageName(codePage);
  if (!text || count == 0 || outSize < 0 || !page) return win::detail::Fail(ERROR_INVALID_PARAMETER, 0);
  PageConverter converter(*page, "WCHAR_T");
  if (!converter.ok()) return win::detail::Fail(ERROR_INVALID_PARAMETER, 0);
  // Set before converting, so the caller's flag is meaningful even when nothing needed replacing.
  if (usedDefault) *usedDefault = FALSE;
  std::string bytes;
  const int length = SourceLength(text, count);
  for (int i = 0; i < length; ++i) {
    // One wide character at a time, so one the page lacks is replaced alone: "aΩ" to page 1252
    // gives "a?".
    if (converter.Convert(text + i, sizeof(wchar_t), bytes)) continue;
    bytes.append(defaultChar ? defaultChar : "?");
    if (usedDefault) *usedDefault = TRUE;
  }
  return CopyConverted(bytes, out, outSize);
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  const std::optional<std::string> page = IconvPageName(codePage);
  // The first byte of a longer UTF-8 character is also incomplete when alone and would pass the
  // test below, though UTF-8 is no double-byte page.
  if (!page || *page == "UTF-8") return FALSE;
  PageConverter converter("WCHAR_T", *page);
  if (!converter.ok()) return FALSE;
  // A lead byte alone is an incomplete character, where any other byte either converts or
  // is invalid.
  const char lone = static_cast<char>(byte);
  std::wstring ignored;
  // errno is read only after a failed conversion, when it holds iconv's reason. On page 932, 0x82
  // alone is incomplete and gives TRUE, while "A" converts and gives FALSE.
  return !converter.Convert(&lone, 1, ignored) && errno == EINVAL ? TRUE : FALSE;
}

// Page 0 is UTF-8 here, so the answer is FALSE for every byte.
BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(0, byte); }
