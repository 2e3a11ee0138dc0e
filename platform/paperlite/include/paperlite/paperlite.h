// The outside paper library "paperlite.dll": the programs that use it load it at run time
// from the application folder and call through the table it exports as
// "paperlite_apifuncsT". Only the file dialog is used; the other entries are the library's
// own and stay unset here.
#pragma once

#include "win/types.h"

// The file dialog (third entry): title, 0, initial folder, file filter, a buffer of
// kPaperlitePathLength characters for the chosen path, 0. 0 when a path was chosen,
// kPaperliteCancelled when the user cancelled, kPaperliteTooLong when the chosen path does
// not fit the buffer (nothing chosen).
using PaperliteFileDialogEntry = int (*)(const wchar_t* title, int reserved, const wchar_t* folder, const wchar_t* filter,
                                    wchar_t* path, int flags);

struct paperlite_apifuncsT {
  void* entry1;
  void* entry2;
  PaperliteFileDialogEntry fileDialog;
};

inline constexpr int kPaperlitePathLength = 260;
inline constexpr int kPaperliteCancelled = 9;
inline constexpr int kPaperliteTooLong = 10;
