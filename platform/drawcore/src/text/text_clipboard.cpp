/*
 * Carries a stretch of formatted text over the Windows clipboard in two forms: JSON runs with
 * their formats under a registered format of its own, and plain Unicode text for other programs.
 * Put builds both blocks before it opens the clipboard. Take prefers the JSON form and falls back
 * to the plain one, in which case formats comes back empty and the caller has to supply a format.
 */
#include "drawcore/text/text_clipboard.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "resfile/utf8.h"
#include "win/windows.h"

namespace drawcore::text_clipboard {

namespace {

UINT NativeFormat() { return RegisterClipboardFormat(L"Marlo2DText"); }

// Returns an unlocked movable block, the kind SetClipboardData takes. The caller owns it until the
// clipboard accepts it.
HGLOBAL BlockOf(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

nlohmann::json FormatJson(const CharFormat& f) {
  return {{"font", resfile::WideToUtf8Lossy(f.fontName)}, {"size", f.size},     {"unit", f.sizeUnit},
          {"bold", f.bold},  {"italic", f.italic},         {"underline", f.underline}, {"color", f.color},
          {"language", f.language}, {"style", resfile::WideToUtf8Lossy(f.styleName)}};
}

// The keys have to match those of FormatJson: at() throws on a missing key and get() on a wrong
// type, and TakeNative catches both.
CharFormat FormatFrom(const nlohmann::json& j) {
  CharFormat f;
  f.fontName = resfile::Utf8ToWideLossy(j.at("font").get<std::string>());
  f.size = j.at("size").get<double>();
  f.sizeUnit = j.at("unit").get<int>();
  f.bold = j.at("bold").get<bool>();
  f.italic = j.at("italic").get<bool>();
  f.underline = j.at("underline").get<bool>();
  f.color = j.at("color").get<COLORREF>();
  f.language = j.at("language").get<std::uint16_t>();
  f.styleName = resfile::Utf8ToWideLossy(j.at("style").get<std::string>());
  return f;
}

// Cuts the range wherever the format id changes, so two bold characters followed by a plain one
// give two runs. An empty range gives an empty array.
std::string NativeText(const TextContent& content, long start, long end) {
  nlohmann::json runs = nlohmann::json::array();
  for (long i = start; i < end;) {
    long runEnd = i + 1;
    while (runEnd < end && content.FormatIdAt(runEnd) == content.FormatIdAt(i)) ++runEnd;
    runs.push_back({{"text", resfile::WideToUtf8Lossy(content.Text().substr(i, runEnd - i))},
                    {"format", FormatJson(content.FormatAt(i))}});
    i = runEnd;
  }
  return runs.dump();
}

std::wstring PlainText(const std::wstring& text) {
  std::wstring plain;
  for (wchar_t c : text) plain += c == 13 ? std::wstring(L"\r\n") : std::wstring(1, c);
  return plain;
}

std::wstring FromPlain(const wchar_t* text) {
  std::wstring result;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c == L'\n' && !result.empty() && result.back() == 13) continue;
    result += *c == L'\n' ? wchar_t(13) : *c;
  }
  return result;
}

// The clipboard must be open and both outputs empty on entry. The block stays the clipboard's
// property, so it is unlocked but never freed here.
bool TakeNative(std::wstring& text, std::vector<CharFormat>& formats) {
  HANDLE block = GetClipboardData(NativeFormat());
  if (!block) return false;
  std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  // GlobalSize may exceed the size asked for, so c_str() ends the JSON at the zero Put stored.
  // With exceptions off, a parse error gives a value that is no array.
  nlohmann::json runs = nlohmann::json::parse(bytes.c_str(), nullptr, false);
  if (!runs.is_array()) return false;
  try {
    for (const auto& run : runs) {
      std::wstring part = resfile::Utf8ToWideLossy(run.at("text").get<std::string>());
      text += part;
      // One format per wchar_t keeps formats as long as text, which TextContent::Insert relies on.
      formats.insert(formats.end(), part.size(), FormatFrom(run.at("format")));
    }
  } catch (const nlohmann::json::exception&) {
    // Earlier runs, or the text of the failing one, may already have been appended, and the plain
    // fallback must start from empty outputs.
    text.clear();
    formats.clear();
    return false;
  }
  return true;
}

}  // namespace

bool Put(const TextContent& content, long start, long end) {
  std::wstring plain = PlainText(content.Text().substr(start, end - start));
  std::string native = NativeText(content, start, end);
  HGLOBAL plainBlock = BlockOf(plain.c_str(), (plain.size() + 1) * sizeof(wchar_t));
  HGLOBAL nativeBlock = BlockOf(native.c_str(), native.size() + 1);
  bool placed = false;
  // If either allocation failed, the clipboard is not opened and keeps its previous contents.
  if (plainBlock && nativeBlock && OpenClipboard(nullptr)) {
    EmptyClipboard();
    placed = SetClipboardData(CF_UNICODETEXT, plainBlock) != nullptr;
    // An accepted block belongs to the system. Clearing the pointer keeps the cleanup below from
    // freeing it.
    if (placed) plainBlock = nullptr;
    // The result depends on the plain text alone: if this form is refused, its block is freed
    // below and Put still returns true.
    if (placed && SetClipboardData(NativeFormat(), nativeBlock)) nativeBlock = nullptr;
    CloseClipboard();
  }
  if (plainBlock) GlobalFree(plainBlock);
  if (nativeBlock) GlobalFree(nativeBlock);
  return placed;
}

bool Take(std::wstring& text, std::vector<CharFormat>& formats) {
  text.clear();
  formats.clear();
  if (!OpenClipboard(nullptr)) return false;
  bool found = TakeNative(text, formats);
  if (!found) {
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
      text = FromPlain(static_cast<const wchar_t*>(GlobalLock(block)));
      GlobalUnlock(block);
      found = true;
    }
  }
  CloseClipboard();
  return found;
}

}  // namespace drawcore::text_clipboard
