// The module's shared services: its resource library, the paper library's file dialog
// (loaded from the application folder only for the time of a save) and the symbol property
// sheet of stampdialogs, imported by number.
#pragma once

#include "com/unknown.h"
#include "win/types.h"

// The attached resource library; E_FAIL (reported) for a null out or no library.
HRESULT GetSymbolResourceHandle(HINSTANCE* out);

BOOL LoadPaperlite();
BOOL IsPaperliteLoaded();
BOOL FreePaperlite();
// The file dialog of the loaded paper library (title, folder, filter, a path buffer of 260
// characters); 9 when the user cancelled, -1 when the library is not loaded.
int PaperliteFileDialog(const wchar_t* title, const wchar_t* folder, const wchar_t* filter, wchar_t* path);

// stampdialogs' ordinal 3: the property sheet of the symbol in the document; S_OK after OK,
// 1223 after Cancel.
HRESULT ProcessEditSymbolProperties(IUnknown* document, IUnknown* symbol);
