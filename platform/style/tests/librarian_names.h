// The name a librarian gives a style id, read as the style dialogs read it (into a buffer of
// the longest name and its end); empty when the id names no style.
#pragma once

#include <string>

#include "drawcore/style_interfaces.h"

inline std::wstring StyleNameOf(IVexStyleLibrarian* librarian, LONG id) {
  wchar_t name[261] = {};
  LONG size = 261;
  librarian->GetStyleName(id, name, &size);
  return name;
}
