/*
 * Builds the full path of a help file below the application's folder and hands it back when that
 * file exists and fits the caller's buffer.
 */
#include "drawcore/helppath.h"

#include <filesystem>
#include <string>

#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"

HRESULT UGetLocalizedHelpPathFile(LPCWSTR, LPCWSTR, LPCWSTR folder, LPCWSTR name, LPCWSTR extension, LPCWSTR,
                                  LPWSTR path, LONG, LONG, LONG) {
  if (!folder || !name || !extension || !path) return E_POINTER;
  path[0] = L'\0';
  com::Ref<IVexApplicationInfo> info;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo, info.put_void());
  if (FAILED(hr)) return hr;
  wchar_t applicationFolder[MAX_PATH] = {};
  if (FAILED(hr = info->GetApplicationFolder(applicationFolder, MAX_PATH))) return hr;
  std::wstring base = applicationFolder;
  // Follows the folder's own style: a folder "/opt/app" is continued with forward slashes, one
  // without any forward slash with backslashes.
  const wchar_t separator = base.find(L'/') != std::wstring::npos ? L'/' : L'\\';
  if (!base.empty() && base.back() != separator) base += separator;
  const std::wstring found = base + folder + separator + name + L"." + extension;
  // The converted copy serves the existence check alone; the caller gets the unconverted path.
  std::wstring onDisk = found;
  for (wchar_t& ch : onDisk)
    if (ch == L'\\') ch = L'/';
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(onDisk), error)) return E_ABORT;
  // path is taken to hold MAX_PATH characters, terminator included, so the longest result has
  // MAX_PATH - 1.
  if (found.size() >= MAX_PATH) return E_ABORT;
  found.copy(path, found.size());
  path[found.size()] = L'\0';
  return S_OK;
}
