// GUserText: the text string of the application's modules, in wide characters. Prompts,
// messages, names and formatted values are GUserText; resource strings load into it by id.
#pragma once

#include <array>
#include <compare>
#include <string>
#include <string_view>

#include "basekit/formatarg.h"
#include "win/types.h"

// Code pages of GetBytesNeededForCodePage and GetDataAsCodePage. Narrow text is UTF-8 on
// this platform, so the ANSI code page is UTF-8 too.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

class GUserText {
 public:
  GUserText() = default;
  GUserText(const wchar_t* text) : text_(text ? text : L"") {}  // NOLINT: texts convert freely
  GUserText(std::wstring text) : text_(std::move(text)) {}      // NOLINT
  GUserText(std::wstring_view text) : text_(text) {}            // NOLINT
  // From UTF-8; malformed bytes become U+FFFD.
  explicit GUserText(const char* utf8);
  static GUserText FromUtf8(std::string_view utf8);

  // ---- Resources ------------------------------------------------------------------
  // Replaces the text by string id of the resource library. E_HANDLE when the handle is no
  // resource library, E_FAIL when it has no such string; the text is then unchanged.
  HRESULT LoadStringResource(HINSTANCE resources, UINT id);
  // Loads string id as a format and formats it with args (see Format).
  template <typename... Args>
  HRESULT FormatString(HINSTANCE resources, UINT id, const Args&... args) {
    GUserText format;
    HRESULT hr = format.LoadStringResource(resources, id);
    return FAILED(hr) ? hr : Format(format.c_str(), args...);
  }

  // ---- Building -------------------------------------------------------------------
  // Replaces the text by format with args: printf conversions taken in turn and positional
  // %1..%9 (basekit::FormatText). E_INVALIDARG, text unchanged, when they do not match.
  template <typename... Args>
  HRESULT Format(const wchar_t* format, const Args&... args) {
    const std::array<basekit::FormatArg, sizeof...(Args)> list{basekit::FormatArg(args)...};
    return FormatList(format, list);
  }
  HRESULT FormatList(const wchar_t* format, std::span<const basekit::FormatArg> args);
  // Replaces the text by the count parts joined. E_INVALIDARG, text unchanged, when count
  // is not the number of parts.
  template <typename... Parts>
  HRESULT MultiCat(int count, const Parts&... parts) {
    if (count != static_cast<int>(sizeof...(Parts))) return E_INVALIDARG;
    std::wstring joined;
    (joined.append(Piece(parts)), ...);
    text_ = std::move(joined);
    return S_OK;
  }
  GUserText& operator+=(const GUserText& more) { text_ += more.text_; return *this; }
  GUserText& operator+=(const wchar_t* more) { if (more) text_ += more; return *this; }
  GUserText& operator+=(wchar_t more) { text_ += more; return *this; }
  friend GUserText operator+(GUserText a, const GUserText& b) { return a += b; }
  friend GUserText operator+(GUserText a, const wchar_t* b) { return a += b; }
  void Empty() { text_.clear(); }

  // ---- Case and characters --------------------------------------------------------
  // In place, for Latin, Greek and Cyrillic letters, whatever the process locale. The
  // flags argument is kept for callers that pass one; no flag changes the result.
  void ToUpper(int flags = 0);
  void ToLower(int flags = 0);
  static bool IsAlpha(wchar_t c);
  int CompareNoCase(const GUserText& other) const;

  // ---- Reading --------------------------------------------------------------------
  int Length() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  const wchar_t* c_str() const { return text_.c_str(); }
  operator const wchar_t*() const { return text_.c_str(); }  // NOLINT: passes as a C string
  const std::wstring& Str() const { return text_; }
  std::string Utf8() const;  // unpaired surrogates become U+FFFD

  // Narrow text in a code page (CP_ACP, CP_UTF8): the bytes needed including the
  // terminating zero, 0 for an unknown code page.
  int GetBytesNeededForCodePage(UINT codePage) const;
  // Writes the narrow text and its terminating zero into buffer; E_INVALIDARG for an
  // unknown code page or a null buffer, E_OUTOFMEMORY (buffer untouched) when it is too small.
  HRESULT GetDataAsCodePage(UINT codePage, char* buffer, int size) const;

  friend bool operator==(const GUserText& a, const GUserText& b) { return a.text_ == b.text_; }
  friend bool operator==(const GUserText& a, const wchar_t* b) { return a.text_ == (b ? b : L""); }
  friend std::strong_ordering operator<=>(const GUserText& a, const GUserText& b) { return a.text_ <=> b.text_; }

 private:
  static std::wstring_view Piece(const GUserText& part) { return part.text_; }
  static std::wstring_view Piece(const wchar_t* part) { return part ? part : L""; }
  static std::wstring_view Piece(const wchar_t& part) { return {&part, 1}; }

  std::wstring text_;
};
