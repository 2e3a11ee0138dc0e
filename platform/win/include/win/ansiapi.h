// The narrow forms of the calls that take text, for callers that keep their texts narrow.
// Narrow text is UTF-8 on this platform. Each behaves as its wide form.
#pragma once

#include "win/types.h"

// The string resource id into buffer as narrow text (cut to maxCount - 1 bytes at a whole
// character); the bytes copied, 0 when the string is missing.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int maxCount);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
// name: MAKEINTRESOURCEA(id); a null instance gives the system cursors.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
