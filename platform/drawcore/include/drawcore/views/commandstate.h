// The export by which a command module tells the engine whether one of its commands can
// run now: VexDllCommandActive. The engine calls it with nine arguments:
//   application  the application object (IUnknown)
//   document     the active document, or null
//   view         the active view (answers IVexView), or null
//   clsid        the command's class id
//   arguments    the command's argument text (may be null)
//   menuId       the menu or button command id the question comes from (0 when none)
//   three reserved words (0)
// and it answers one of the states below.
#pragma once

#include "com/unknown.h"

constexpr LONG kVexCommandDisabled = 0;
constexpr LONG kVexCommandEnabled = 1;
constexpr LONG kVexCommandCheckedDisabled = 2;
constexpr LONG kVexCommandEnabledChecked = 3;

extern "C" {
using VexDllCommandActiveProc = LONG (*)(IUnknown* application, IUnknown* document, IUnknown* view, REFCLSID clsid,
                                         LPCOLESTR arguments, LONG menuId, LONG reserved1, LONG reserved2,
                                         LONG reserved3);
}
