// The class library's string: wide characters, value semantics, implicit reading as a
// C string. Narrow texts given to it are UTF-8.
#pragma once

#include <cstdarg>
#include <string>

#include "win/types.h"

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const wchar_t* text);  // NOLINT: implicit like the C strings it stands for
  CString(const wchar_t* text, int length);
  CString(const char* utf8);  // NOLINT
  CString(wchar_t ch, int repeat = 1);
  CString(std::wstring text) : s_(std::move(text)) {}  // NOLINT

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const wchar_t* text);
  CString& operator=(const char* utf8);
  CString& operator=(wchar_t ch);

  int GetLength() const { return static_cast<int>(s_.size()); }
  BOOL IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  wchar_t GetAt(int index) const { return s_.at(static_cast<size_t>(index)); }
  void SetAt(int index, wchar_t ch) { s_.at(static_cast<size_t>(index)) = ch; }
  wchar_t operator[](int index) const { return GetAt(index); }
  operator const wchar_t*() const { return s_.c_str(); }  // NOLINT
  const wchar_t* GetString() const { return s_.c_str(); }
  const std::wstring& Str() const { return s_; }
  std::string ToUtf8() const;

  CString& operator+=(const CString& text);
  CString& operator+=(const wchar_t* text);
  CString& operator+=(wchar_t ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const wchar_t* b);
  friend CString operator+(const wchar_t* a, const CString& b);
  friend CString operator+(const CString& a, wchar_t b);

  int Compare(const wchar_t* text) const;
  int CompareNoCase(const wchar_t* text) const;
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
  friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
  friend bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  // Parts; counts and positions past the ends are clamped.
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const wchar_t* set) const;
  CString SpanExcluding(const wchar_t* set) const;

  // Searches: the position found, or -1.
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* text, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& TrimLeft(const wchar_t* set);
  CString& TrimRight(const wchar_t* set);
  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, const wchar_t* text);
  int Delete(int index, int count = 1);

  // printf-style formatting with wide texts: %s and %c take wide arguments (as %ls and
  // %lc), %hs and %hc narrow ones.
  void Format(const wchar_t* format, ...);
  void AppendFormat(const wchar_t* format, ...);
  void FormatV(const wchar_t* format, va_list args);

  // The string resource of an id from AfxGetResourceHandle() or the given library; FALSE
  // (the string unchanged) when there is none.
  BOOL LoadString(UINT id);
  BOOL LoadString(HINSTANCE resources, UINT id);
  // A new automation string (BSTR) with the text; the caller frees it.
  wchar_t* AllocSysString() const;

  // A writable buffer of at least minLength characters; ReleaseBuffer ends the string at
  // newLength, or at the first null character when newLength is -1.
  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::wstring s_;
};
