// Finding a resource by its type, and the ANSI forms of the bitmap calls: what a module uses
// to ask which resource library holds a named resource before it loads it.
//
//   HINSTANCE library = AfxFindResourceHandle(L"IDB_MARK", RT_BITMAP);  // afx/resource_search.h
//   HBITMAP mark = LoadBitmapA(library, "IDB_MARK");
#pragma once

#include <cstdint>

#include "win/types.h"

inline LPCSTR MAKEINTRESOURCEA(UINT id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

inline const LPCWSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCWSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCE(4);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCE(5);
inline const LPCWSTR RT_ACCELERATOR = MAKEINTRESOURCE(9);

// The resource of a type (RT_BITMAP, RT_CURSOR, RT_MENU, RT_DIALOG, RT_ACCELERATOR) by name or
// MAKEINTRESOURCE(id) in a resource library; null (ERROR_RESOURCE_NAME_NOT_FOUND) when the
// library holds none, or for another type (ERROR_RESOURCE_TYPE_NOT_FOUND).
HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type);
// LoadBitmap and GetObject with the name in UTF-8 (the local code page here) or
// MAKEINTRESOURCEA(id).
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
