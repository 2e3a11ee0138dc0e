// The macro runtime: knows the macros of the session (declared by its script) and lets the
// user choose one. A macro is a command control (an in-process control with a class id), an
// automation object (a class id) or a program (class id zero, its path started).
//
//   scriptrun::DeclareMacro({.name = L"Tidy", .path = L"/macros/tidy.ocx", .clsid = id, .flags = 0x5});
//   ScrChooseMacro(window, &app, L"Tidy", &cancelled, path, &clsid, &flags, nullptr, nullptr, 4, 1);
#pragma once

#include <string>
#include <vector>

#include "com/unknown.h"
#include "win/types.h"

namespace scriptrun {

// The path buffer ScrChooseMacro fills holds this many characters with the terminator.
constexpr LONG kMacroPathSize = 2048;

struct Macro {
  std::wstring name;        // what an argument text names (matched ignoring case)
  std::wstring path;        // the macro's file
  CLSID clsid{};            // zero for a program
  LONG flags = 0;           // what the macro is and how it is hosted (the run's flags word)
  std::string codebase{};   // where a control's code comes from (empty: installed)
  std::wstring helpFile{};  // the macro's help
  LONG helpContext = 0;
  std::wstring title{};     // the display name (the name when empty)
};

// Adds a macro to the session's table, replacing one of the same name. The table belongs to
// the current host: a fresh host starts with none.
void DeclareMacro(Macro macro);
std::vector<Macro> DeclaredMacros();

}  // namespace scriptrun

// Resolves text (its first word names a declared macro, ignoring case) without asking;
// otherwise the scripted user chooses (an answer of kind Macro; none queued: cancelled).
// A chosen macro fills path (kMacroPathSize characters), clsid and flags, and, when both are
// given, codebase (*codebaseSize bytes with its terminator; the size needed is written back).
// *cancelled is nonzero when the user cancelled (S_OK). mode and option are recorded.
// Recorded as Event{"macroChoice", text = text, caption = the macro's name, answer =
// cancelled, x = mode, y = option}. E_POINTER for a missing output, E_INVALIDARG for a
// chosen name no macro has, E_OUTOFMEMORY when path or codebase does not fit.
extern "C" VEX_DLLEXPORT HRESULT ScrChooseMacro(HWND owner, const CLSID* application, LPCWSTR text, LONG* cancelled,
                                                LPWSTR path, CLSID* clsid, LONG* flags, LPSTR codebase,
                                                LONG* codebaseSize, LONG mode, LONG option);
// What the runtime knows of the macro of clsid: help context and help file (260 characters,
// either may be null) and its display name (nameSize characters into name, when given).
// E_INVALIDARG when no declared macro has the class id.
extern "C" VEX_DLLEXPORT HRESULT ScrGetMacroInfo(LONG reserved, const CLSID* clsid, LONG* helpContext,
                                                 LPWSTR helpFile, LONG nameSize, LPWSTR name, LONG reserved1,
                                                 LONG reserved2, LONG reserved3, LONG reserved4);
