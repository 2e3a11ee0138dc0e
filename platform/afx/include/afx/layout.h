// Dialog layouts of the class library's own (its common dialogs), built in code.
#pragma once

#include <cstdint>
#include <vector>

#include "resfile/resfile.h"

// The dialog of that id, caption and size with the controls given.
resfile::Dialog AfxLayout(int id, const wchar_t* caption, int cx, int cy, std::vector<resfile::Control> controls);
// One control of such a layout.
resfile::Control AfxLayoutControl(int id, const char* kind, const wchar_t* text, int x, int y, int cx, int cy,
                                  std::uint32_t style = 0);
