/*
 * Appends errors to the host's event log together with the source position the caller passes.
 * Results noted through NoteInjectedFailure are remembered by code, and a later record with the
 * same result carries the noted call's name as its caption. HRerr hands its result back unchanged,
 * so it can wrap a return value.
 */
#include "basekit/errors.h"

#include <map>
#include <string>

#include "basekit/injectedfailure.h"
#include "com/guid.h"
#include "win/host.h"

namespace {

// The call whose injected failure last answered each result.
std::map<HRESULT, std::wstring>& InjectedCalls() {
  static std::map<HRESULT, std::wstring> calls;
  return calls;
}

std::wstring InjectedCallOf(HRESULT hr) {
  const auto& calls = InjectedCalls();
  if (calls.empty()) return {};
  const auto found = calls.find(hr);
  return found == calls.end() ? std::wstring() : found->second;
}

void Record(HRESULT hr, std::wstring text, const char* sourcePath, int line, UINT flags) {
  win::Event event;
  event.type = "error";
  event.hr = hr;
  event.text = std::move(text);
  event.caption = InjectedCallOf(hr);
  event.source = sourcePath ? sourcePath : "";
  event.line = line;
  event.flags = flags;
  win::Host::Current().Events().Append(std::move(event));
}

}  // namespace

HRESULT HRerr(HRESULT hr, const wchar_t* text, const char* sourcePath, int line) {
  if (FAILED(hr)) Record(hr, text ? text : L"", sourcePath, line, 0);
  return hr;
}

// Records whatever hr is, success included, unlike HRerr. The severity travels in the event's
// flags.
int RCfatalerr(REFCLSID clsid, int severity, HRESULT hr, const char* sourcePath, int line) {
  Record(hr, L"cannot create an object of class " + com::FormatGuid(clsid), sourcePath, line,
         static_cast<UINT>(severity));
  return 0;
}

void NoteInjectedFailure(const char* call, HRESULT hr) {
  std::wstring name;
  // Going through unsigned char makes bytes above 0x7F widen to 0x80..0xFF rather than to a
  // sign-extended value.
  for (const char* c = call ? call : ""; *c; ++c) name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  // A second note for the same result replaces the first.
  InjectedCalls()[hr] = std::move(name);
}

void ForgetInjectedFailures() { InjectedCalls().clear(); }
