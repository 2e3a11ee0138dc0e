/*
 * Holds a wide string and loads, formats, re-cases, compares and encodes it. Text comes in from
 * UTF-8, a string resource or a format, and goes out through Utf8(). Both code page methods build
 * on that same conversion, so the size one reports is the size the other accepts.
 */
#include "basekit/usertext.h"

#include <algorithm>
#include <cstring>

#include "charcase.h"
#include "resfile/resfile.h"
#include "resfile/utf8.h"
#include "win/api.h"

GUserText::GUserText(const char* utf8) : text_(utf8 ? resfile::Utf8ToWideLossy(utf8) : L"") {}

GUserText GUserText::FromUtf8(std::string_view utf8) { return GUserText(resfile::Utf8ToWideLossy(utf8)); }

HRESULT GUserText::LoadStringResource(HINSTANCE resources, UINT id) {
  const resfile::ResourceTable* table = win::ResourcesOf(resources);
  if (!table) return E_HANDLE;
  // On a missing table or id the old text stays, since text_ is assigned only after a hit.
  auto found = table->strings.find(static_cast<int>(id));
  if (found == table->strings.end()) return E_FAIL;
  text_ = found->second;
  return S_OK;
}

HRESULT GUserText::FormatList(const wchar_t* format, std::span<const basekit::FormatArg> args) {
  if (!format) return E_POINTER;
  return basekit::FormatText(format, args, text_) ? S_OK : E_INVALIDARG;
}

void GUserText::ToUpper(int) { std::transform(text_.begin(), text_.end(), text_.begin(), basekit::UpperChar); }

void GUserText::ToLower(int) { std::transform(text_.begin(), text_.end(), text_.begin(), basekit::LowerChar); }

bool GUserText::IsAlpha(wchar_t c) { return basekit::IsLetter(c); }

int GUserText::CompareNoCase(const GUserText& other) const {
  // Folding up, then down, merges letters that share an upper-case form and orders by the
  // lower-case one, so "_" sorts before "A".
  auto folded = [](wchar_t c) { return basekit::LowerChar(basekit::UpperChar(c)); };
  size_t common = std::min(text_.size(), other.text_.size());
  for (size_t i = 0; i < common; ++i) {
    wchar_t a = folded(text_[i]), b = folded(other.text_[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return text_.size() == other.text_.size() ? 0 : (text_.size() < other.text_.size() ? -1 : 1);
}

std::string GUserText::Utf8() const { return resfile::WideToUtf8Lossy(text_); }

int GUserText::GetBytesNeededForCodePage(UINT codePage) const {
  // Both accepted code pages yield UTF-8; 0 marks any other.
  if (codePage != CP_ACP && codePage != CP_UTF8) return 0;
  return static_cast<int>(Utf8().size()) + 1;
}

HRESULT GUserText::GetDataAsCodePage(UINT codePage, char* buffer, int size) const {
  if (!buffer || (codePage != CP_ACP && codePage != CP_UTF8)) return E_INVALIDARG;
  std::string bytes = Utf8();
  // The terminator needs room too: three bytes fail with size 3 and fit with size 4.
  if (size < 0 || static_cast<size_t>(size) <= bytes.size()) return E_OUTOFMEMORY;
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return S_OK;
}
