/*
 * Carries texts and objects from the engine over to the automation classes and matches names
 * against wildcard patterns. The helpers that ask for an interface log a failure with this file's
 * path and return the code, so callers can pass it on. The two with a raw out pointer null it
 * first.
 */
#include "fmlutil.h"

#include <cwchar>
#include <string>

#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/runtime.h"

#define VEX_SOURCE_PATH "dax\\formuladata\\fmlutil.cpp"

namespace {
}  // namespace

HRESULT TaskTextToBstr(LPOLESTR text, BSTR* out) {
  *out = SysAllocString(text ? text : L"");
  // The copy is already tried, so the engine's text can go even if memory ran out.
  com::Ref<IMalloc> allocator;
  if (text && SUCCEEDED(CoGetMalloc(1, allocator.put()))) allocator->Free(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT VariableOfHost(IUnknown* host, IVexVariable** out) {
  *out = nullptr;
  if (!host) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  HRESULT hr = host->QueryInterface(IID_IVexVariable, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT NameServiceOf(IVexPersistManager* manager, com::Ref<IVexNameService>& out) {
  com::Ref<IUnknown> service;
  HRESULT hr = FmlGetNameService(manager, service.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  out = COM_QUERY_AS(IVexNameService, service.get());
  return out ? S_OK : HRerr(E_NOINTERFACE, nullptr, VEX_SOURCE_PATH, __LINE__);
}

HRESULT DispatchOf(IUnknown* object, IDispatch** out) {
  *out = nullptr;
  HRESULT hr = object ? object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out)) : E_FAIL;
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

bool MatchesPattern(const wchar_t* name, const wchar_t* pattern) {
  std::wstring text(name), wild(pattern);
  size_t star = wild.find(L'*');
  // Without a star the whole name must match, so an empty pattern fits no named variable.
  if (star == std::wstring::npos) return text == wild;
  // The first segment begins the name; each further one is searched onwards; the last one,
  // unless the pattern ends in "*", ends the name.
  if (text.compare(0, star, wild, 0, star) != 0) return false;
  // For "*a*b*" and "cab", a is found at 1 and b at 2; the last segment is empty, so it matches.
  size_t at = star;
  size_t from = star + 1;
  for (;;) {
    size_t next = wild.find(L'*', from);
    std::wstring segment = wild.substr(from, next == std::wstring::npos ? std::wstring::npos : next - from);
    // The size check stops overlaps: "A*A" doesn't match "A".
    if (next == std::wstring::npos) {
      return segment.empty() ||
             (text.size() >= at + segment.size() && text.compare(text.size() - segment.size(), segment.size(), segment) == 0);
    }
    size_t found = text.find(segment, at);
    if (found == std::wstring::npos) return false;
    at = found + segment.size();
    from = next + 1;
  }
}
