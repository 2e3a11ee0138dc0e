// The loader of the outside paper library "paperlite.dll" and its exported function table
// "paperlite_apifuncsT". Each module that compiles this in keeps its own handle and table.
#pragma once

#include "win/types.h"

// The library's table of functions; its users declare the entries they call.
struct paperlite_apifuncsT;

extern HMODULE g_hPaperliteLibrary;
extern paperlite_apifuncsT* g_pPaperliteApi;

// Loads the library from the application folder (the program's own folder) by full path and
// fetches its table; nonzero when both were obtained, 0 when the library does not load or
// has no table (it then stays loaded).
int LoadPaperliteLibrary();
// Frees a loaded library and, when that succeeds, forgets the handle and table; the result
// of freeing, or 1 when nothing was loaded.
int UnloadPaperliteLibrary();
