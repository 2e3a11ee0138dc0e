// Interfaces between the engine and commands: the command protocol, the command manager
// that starts, stops and feeds commands, and an element's own command information.
// Slots 0-2 are IUnknown's; slot numbers stand beside each method.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

VEX_IID(IID_IVexCommand, 3E64C0A0-8600-101B-B2BA-00008187CBDE);
class IVexCommand : public IUnknown {
 public:
  virtual HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) = 0;       // 3
  virtual HRESULT Sleep(LONG flags) = 0;                                                   // 4
  virtual HRESULT WakeUp(LONG flags) = 0;                                                  // 5
  virtual HRESULT OnIdle(LONG* more) = 0;                                                  // 6
  virtual HRESULT Draw(IUnknown* view, HDC dc, LONG flags) = 0;                            // 7
  virtual HRESULT SetCursor(IUnknown* view, LONG hitTest) = 0;                             // 8
  virtual HRESULT GetCommandName(BSTR* name) = 0;                                          // 9
  // 10: S_FALSE = not handled.
  virtual HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* result) = 0;
  virtual HRESULT SetCommandArguments(LPCOLESTR arguments) = 0;                            // 11
};

// GUID private to this engine.
VEX_IID(IID_IVexCommandManager, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C30);
class IVexCommandManager : public IUnknown {
 public:
  // 3: starts command (or creates it by class id when command is null) with its argument text.
  virtual HRESULT StartCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments, LONG flags) = 0;
  virtual HRESULT StopCommand() = 0;                                                        // 4
  virtual HRESULT FlushCommands() = 0;                                                      // 5
  virtual HRESULT GetActiveCommand(IVexCommand** command, CLSID* clsid, LONG flags) = 0;   // 6
  // 7: installs command (created by class id when null) with its argument text; *cookie
  // names it for RemovePermanentCommand and is set before the command's Init runs.
  virtual HRESULT InstallPermanentCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments,
                                          LONG* cookie) = 0;
  virtual HRESULT RemovePermanentCommand(LONG cookie) = 0;                                  // 8
  // 9: route a window message of view to the active command (which 1 = the active one).
  virtual HRESULT RouteMessage(LONG which, IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                               LPARAM lParam, LRESULT* result) = 0;
};

// An element's own command for a usage (0 modify, 2 right click, 3 double click): kind 0
// class id, 1 macro. Texts are task-allocated; the caller frees them.
VEX_IID(IID_IVexCommandInfo, F751F400-292F-11D1-BB56-080036FCDC02);
class IVexCommandInfo : public IUnknown {
 public:
  virtual HRESULT GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                             LPOLESTR* arguments) = 0;  // 3
};
