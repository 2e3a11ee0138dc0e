// The names a dimension style may take, wherever one is made or renamed. A name is refused
// when it is empty, longer than kDimStyleNameMost characters, or holds one of \ ; { } (so
// it can never be the sheet's scratch style "{WORKINGDIMSTYLE}", which the sheet takes over,
// overwrites and deletes). A refused name is told to the user in a warning message box
// whose text names the rule it breaks.
#pragma once

#include "win/types.h"

inline constexpr int kDimStyleNameMost = 253;
inline constexpr wchar_t kDimWorkingStyleName[] = L"{WORKINGDIMSTYLE}";

// Message ids of the broken rules; the caption of their message box.
constexpr UINT IDS_DIMSTYLE_NAME_EMPTY = 12489;
constexpr UINT IDS_DIMSTYLE_NAME_TOO_LONG = 12286;
constexpr UINT IDS_DIMSTYLE_NAME_CHARACTERS = 12284;
constexpr UINT IDS_DIMSTYLE_NAME_CAPTION = 12290;

// The message id of the rule name breaks; 0 for a name a style may take.
UINT DimStyleNameFault(const wchar_t* name);
// Whether a style may take name; when not, the warning message box of resources tells the
// user why (owner: the window it belongs to).
BOOL CheckDimStyleName(HWND owner, HINSTANCE resources, const wchar_t* name);
