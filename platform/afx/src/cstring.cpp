/*
 * Keeps text in one std::wstring, s_, which the methods read or edit in place. Positions and
 * counts arrive as int: cutting and inserting clamp them to the text, while searches answer -1 for
 * a bad start or no match. Narrow input is converted from UTF-8 on the way in. Formatting fills a
 * separate buffer before s_ is replaced. Code that writes through GetBuffer has to call
 * ReleaseBuffer afterwards, so that the stored length matches the text again.
 */
#include "afx/cstring.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "afx/modstate.h"
#include "com/bstr.h"
#include "resfile/resfile.h"
#include "resfile/utf8.h"
#include "win/api.h"

namespace {

std::wstring FromUtf8(const char* text) { return text ? resfile::Utf8ToWideLossy(text) : std::wstring(); }

// Negatives become 0 before the cast, since -1 cast to size_t would be huge. With size 5, -1 gives
// 0, 3 gives 3 and 9 gives 5.
size_t Clamp(int value, size_t size) { return std::min(static_cast<size_t>(std::max(value, 0)), size); }

// The platform's %s and %c take wide arguments in a wide format; the C library's take
// narrow ones unless they carry 'l'.
std::wstring WideConversions(const wchar_t* format) {
  std::wstring out;
  for (const wchar_t* p = format; *p; ++p) {
    out.push_back(*p);
    if (*p != L'%') continue;
    if (p[1] == L'%') {
      out.push_back(*++p);
      continue;
    }
    while (p[1] && std::wcschr(L"-+ #0123456789.*", p[1])) out.push_back(*++p);
    if (p[1] == L'h' && (p[2] == L's' || p[2] == L'c')) {
      // Stepping over the h without copying it turns %hs into %s, which the C library reads as
      // narrow; the loop then copies the s itself.
      ++p;  // %hs, %hc: narrow in both
      continue;
    }
    // So %-5s becomes %-5ls, while %ls passes unchanged because the letter after the percent sign
    // is already l.
    if (p[1] == L's' || p[1] == L'c') out.push_back(L'l');
  }
  return out;
}

}  // namespace

CString::CString(const wchar_t* text) : s_(text ? text : L"") {}
// The text must end in a null even when a length is given, because wcslen measures it first. A
// length of 10 on "abc" gives "abc", and -1 gives an empty string.
CString::CString(const wchar_t* text, int length) : s_(text ? std::wstring(text, Clamp(length, std::wcslen(text))) : L"") {}
CString::CString(const char* utf8) : s_(FromUtf8(utf8)) {}
CString::CString(wchar_t ch, int repeat) : s_(Clamp(repeat, SIZE_MAX), ch) {}

CString& CString::operator=(const wchar_t* text) {
  s_ = text ? text : L"";
  return *this;
}
CString& CString::operator=(const char* utf8) {
  s_ = FromUtf8(utf8);
  return *this;
}
CString& CString::operator=(wchar_t ch) {
  s_.assign(1, ch);
  return *this;
}

std::string CString::ToUtf8() const { return resfile::WideToUtf8Lossy(s_); }

CString& CString::operator+=(const CString& text) {
  s_ += text.s_;
  return *this;
}
CString& CString::operator+=(const wchar_t* text) {
  if (text) s_ += text;
  return *this;
}
CString& CString::operator+=(wchar_t ch) {
  s_ += ch;
  return *this;
}
CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
CString operator+(const CString& a, const wchar_t* b) { return CString(a) += b; }
CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, wchar_t b) { return CString(a) += b; }

int CString::Compare(const wchar_t* text) const { return std::wcscmp(s_.c_str(), text ? text : L""); }

int CString::CompareNoCase(const wchar_t* text) const {
  const wchar_t* a = s_.c_str();
  const wchar_t* b = text ? text : L"";
  for (;; ++a, ++b) {
    wint_t ca = std::towlower(static_cast<wint_t>(*a)), cb = std::towlower(static_cast<wint_t>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }
CString CString::Mid(int first, int count) const {
  // Clamping the start keeps substr from throwing. Mid(2, 10) of "hello" starts at 2, finds 3
  // characters left and returns "llo".
  size_t start = Clamp(first, s_.size());
  return CString(s_.substr(start, Clamp(count, s_.size() - start)));
}
CString CString::Left(int count) const { return CString(s_.substr(0, Clamp(count, s_.size()))); }
CString CString::Right(int count) const { return CString(s_.substr(s_.size() - Clamp(count, s_.size()))); }
CString CString::SpanIncluding(const wchar_t* set) const { return Left(static_cast<int>(std::wcsspn(s_.c_str(), set))); }
CString CString::SpanExcluding(const wchar_t* set) const { return Left(static_cast<int>(std::wcscspn(s_.c_str(), set))); }

static int Position(size_t found) { return found == std::wstring::npos ? -1 : static_cast<int>(found); }

int CString::Find(wchar_t ch, int start) const {
  return start < 0 || start > GetLength() ? -1 : Position(s_.find(ch, static_cast<size_t>(start)));
}
int CString::Find(const wchar_t* text, int start) const {
  return !text || start < 0 || start > GetLength() ? -1 : Position(s_.find(text, static_cast<size_t>(start)));
}
int CString::ReverseFind(wchar_t ch) const { return Position(s_.rfind(ch)); }
int CString::FindOneOf(const wchar_t* set) const { return Position(s_.find_first_of(set)); }

CString& CString::MakeUpper() {
  for (wchar_t& c : s_) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return *this;
}
CString& CString::MakeLower() {
  for (wchar_t& c : s_) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return *this;
}
CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}
CString& CString::Trim() { return TrimLeft().TrimRight(); }
CString& CString::TrimLeft() { return TrimLeft(L" \t\r\n\v\f"); }
CString& CString::TrimRight() { return TrimRight(L" \t\r\n\v\f"); }
CString& CString::TrimLeft(const wchar_t* set) {
  // When the whole text is in the set, the search returns npos, and min turns that into the full
  // length, so everything is erased.
  s_.erase(0, std::min(s_.find_first_not_of(set), s_.size()));
  return *this;
}
CString& CString::TrimRight(const wchar_t* set) {
  size_t last = s_.find_last_not_of(set);
  s_.erase(last == std::wstring::npos ? 0 : last + 1);
  return *this;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int count = 0;
  for (wchar_t& c : s_)
    if (c == oldCh) c = newCh, ++count;
  return count;
}
// The search resumes behind the inserted text, so a replacement that contains the old text cannot
// loop: "a" to "aa" in "aba" gives "aabaa" and 2. The new text is copied first and may point into
// this string; oldText is reread after each edit and must not.
int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  if (!oldText || !*oldText) return 0;
  std::wstring with = newText ? newText : L"";
  size_t oldLength = std::wcslen(oldText);
  int count = 0;
  for (size_t at = s_.find(oldText); at != std::wstring::npos; at = s_.find(oldText, at + with.size()), ++count)
    s_.replace(at, oldLength, with);
  return count;
}
int CString::Remove(wchar_t ch) {
  auto end = std::remove(s_.begin(), s_.end(), ch);
  int count = static_cast<int>(s_.end() - end);
  s_.erase(end, s_.end());
  return count;
}
int CString::Insert(int index, wchar_t ch) {
  s_.insert(Clamp(index, s_.size()), 1, ch);
  return GetLength();
}
int CString::Insert(int index, const wchar_t* text) {
  if (text) s_.insert(Clamp(index, s_.size()), text);
  return GetLength();
}
int CString::Delete(int index, int count) {
  size_t at = Clamp(index, s_.size());
  s_.erase(at, Clamp(count, s_.size() - at));
  return GetLength();
}

void CString::FormatV(const wchar_t* format, va_list args) {
  std::wstring wideFormat = WideConversions(format ? format : L"");
  std::vector<wchar_t> buffer(256);
  // vswprintf reports a short buffer as a negative result without the needed size, so the buffer
  // grows fourfold and the call is repeated. Each try needs its own va_copy, as the call uses up
  // the list. s_ changes last, so arguments may point into this string.
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(buffer.data(), buffer.size(), wideFormat.c_str(), copy);
    va_end(copy);
    if (written >= 0) {
      s_.assign(buffer.data(), static_cast<size_t>(written));
      return;
    }
    if (buffer.size() >= (size_t{1} << 24)) {  // an encoding error, not a short buffer
      s_.clear();
      return;
    }
    buffer.resize(buffer.size() * 4);
  }
}

void CString::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
  CString more;
  va_list args;
  va_start(args, format);
  more.FormatV(format, args);
  va_end(args);
  s_ += more.s_;
}

wchar_t* CString::GetBuffer(int minLength) {
  // Grows but does not shrink. New characters are nulls and count in GetLength until
  // ReleaseBuffer: "abc" with a minimum of 10 has length 10 in between.
  if (static_cast<size_t>(std::max(minLength, 0)) > s_.size()) s_.resize(static_cast<size_t>(minLength));
  return s_.data();
}
wchar_t* CString::GetBufferSetLength(int length) {
  s_.resize(static_cast<size_t>(std::max(length, 0)));
  return s_.data();
}
void CString::ReleaseBuffer(int newLength) {
  // A negative length means measuring up to the first null. Other lengths are capped at the
  // current size, so this can shorten the text but not extend it.
  s_.resize(newLength < 0 ? std::wcslen(s_.c_str()) : std::min(static_cast<size_t>(newLength), s_.size()));
}

BOOL CString::LoadString(UINT id) { return LoadString(AfxGetResourceHandle(), id); }

BOOL CString::LoadString(HINSTANCE resources, UINT id) {
  const resfile::ResourceTable* table = win::ResourcesOf(resources);
  if (!table) return FALSE;
  auto found = table->strings.find(static_cast<int>(id));
  // On failure the string keeps its former text.
  if (found == table->strings.end()) return FALSE;
  s_ = found->second;
  return TRUE;
}

// Passing the length keeps embedded nulls. The caller owns the result and frees it with
// SysFreeString.
wchar_t* CString::AllocSysString() const { return SysAllocStringLen(s_.data(), static_cast<UINT>(s_.size())); }
