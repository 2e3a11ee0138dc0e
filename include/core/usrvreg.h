// A module's served classes by id: the class factory of the one asked for, and the
// registration of them all under the module's file name (the equivalent of registering an
// in-process server). A module names its classes once, in the order it compares them:
//   const std::array kClasses{&CLSID_Thing, &CLSID_Other};
//   auto create = ServedFactoryCreator<Thing, Other>(clsid, kClasses);
//   STDAPI DllRegisterServer() { return RegisterServedClasses(g_instance, kClasses); }
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>

#include "com/runtime.h"
#include "core/uclsfact.h"
#include "win/api.h"

using ServedFactoryCreate = HRESULT (*)(REFIID iid, void** out);

// The factory maker of the class among Served whose id (at the same place in ids) is clsid;
// null when the module serves no such class.
template <class... Served>
ServedFactoryCreate ServedFactoryCreator(REFCLSID clsid, const std::array<const CLSID*, sizeof...(Served)>& ids) {
  constexpr std::array<ServedFactoryCreate, sizeof...(Served)> creators{&ClassFactory<Served>::Create...};
  for (size_t at = 0; at < ids.size(); ++at)
    if (*ids[at] == clsid) return creators[at];
  return nullptr;
}

// Enters each class id in the registry, served by the file of module; E_FAIL when the file
// is unknown, else the first failure or S_OK.
inline HRESULT RegisterServedClasses(HINSTANCE module, std::span<const CLSID* const> classes) {
  wchar_t path[MAX_PATH] = {};
  if (!GetModuleFileName(module, path, MAX_PATH)) return E_FAIL;
  const std::wstring file = std::filesystem::path(path).filename().wstring();
  for (const CLSID* clsid : classes) {
    HRESULT hr = com::RegisterServer(*clsid, L"", file);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}
