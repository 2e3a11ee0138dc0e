#include "basekit/errors.h"

#include "com/guid.h"
#include "win/host.h"

namespace {

void Record(HRESULT hr, std::wstring text, const char* sourcePath, int line, UINT flags) {
  win::Event event;
  event.type = "error";
  event.hr = hr;
  event.text = std::move(text);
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

int RCfatalerr(REFCLSID clsid, int severity, HRESULT hr, const char* sourcePath, int line) {
  Record(hr, L"cannot create an object of class " + com::FormatGuid(clsid), sourcePath, line,
         static_cast<UINT>(severity));
  return 0;
}
