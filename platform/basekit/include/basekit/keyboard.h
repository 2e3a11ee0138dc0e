// The keyboard's code page and input method, as the text commands need them.
#pragma once

#include "win/types.h"

// The code page of the characters the keyboard layout types (932 for Japanese, 1251 for
// Russian, 1252 for English and the other western languages, ...).
HRESULT GetKeyboardCodePage(UINT* codePage);
// Whether the language is typed through an input method (Japanese, Chinese, Korean).
BOOL IsLangIDUsingIME(WORD language);
// Places the input method's composition window at (x, y) of window; recorded as the event
// "positionIME" (its text the window's handle and the point, "x,y").
HRESULT PositionIME(HWND window, int x, int y);
