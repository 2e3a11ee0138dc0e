// Where the application keeps its localized help programs: in a folder of the application's
// folder (IVexApplicationInfo slot 4).
#pragma once

#include "win/types.h"

// The path of <folder>\<name>.<extension> in the application's folder, written with the
// application folder's own separator, into path (at most MAX_PATH characters with the end):
// S_OK when the file is there, E_ABORT (path emptied) when it is not. title, programId and
// language name what is looked for in messages; flags and the reserved values are not
// used. E_POINTER for a null folder, name, extension or path.
HRESULT UGetLocalizedHelpPathFile(LPCWSTR title, LPCWSTR programId, LPCWSTR folder, LPCWSTR name,
                                  LPCWSTR extension, LPCWSTR language, LPWSTR path, LONG flags, LONG reserved1,
                                  LONG reserved2);
