// The pictures of ribbon buttons. Every picture a ribbon shows exists in four forms, named
// by its stem and a suffix the control settings choose: large or small (L, S), colour or
// monochrome (C, M), as in "IDB_JUSCL_LC" and "IDB_JUSCL_SM".
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

class VexButton;

// stem + "_LC", "_LM", "_SC" or "_SM" by CtlUseLargeButtons and CtlUseColorButtons.
std::wstring CtlButtonBitmapName(std::wstring_view stem);

// Shows bitmap of instance on button (instance is the current resource handle while it
// loads, the previous one afterwards), makes text the button's window text and redraws the
// button at once. FALSE, the button unchanged, when it has no window or instance no such
// bitmap.
BOOL CtlShowButtonPicture(VexButton& button, HINSTANCE instance, const std::wstring& bitmap, const std::wstring& text);
