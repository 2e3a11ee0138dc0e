// Interfaces between the engine and commands: the command protocol, the command manager
// that starts, stops and feeds commands, an element's own command information and the
// handles a modify command shows.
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

// The flags of WakeUp and Sleep. A command is woken first after its Init and again after each
// sleep that was not its last; the engine puts the idle command aside while another runs.
inline constexpr LONG kVexWakeAgain = 0;    // WakeUp: a wake-up after a sleep that was not final
inline constexpr LONG kVexFirstWake = 1;    // WakeUp: the first wake-up after Init
inline constexpr LONG kVexSleepForNow = 0;  // Sleep: the command wakes up again later
inline constexpr LONG kVexFinalSleep = 1;   // Sleep: the command ends
inline constexpr LONG kVexSleepAside = 2;   // Sleep: the idle command put aside while another runs

// What a command tells the engine of itself: its kind and flags (GetProperties). A one-shot
// command does all its work when it first wakes up, and the engine puts it to its final sleep
// and releases it as soon as that wake-up returns. The flags are the command's own. GUID
// private to this engine.
VEX_IID(IID_IVexCommandProperties, 5A1D0C01-7B31-4E52-9C8D-2F6A11E0B001);
inline constexpr LONG kVexOneShotCommand = 1;
inline constexpr LONG kVexToolCommand = 2;         // a tool that stays until another replaces it
inline constexpr LONG kVexInteractiveCommand = 3;  // a command that takes the user's input
// The flags a command answers beside its kind, bits to combine (0: none of them): what the
// command is, for whoever asks; the engine acts on its kind alone.
inline constexpr LONG kVexCommandTransparent = 1;  // runs inside the running command, which goes on after it
inline constexpr LONG kVexCommandViewOnly = 4;     // changes the view only (zoom, pan, fit), never the document
inline constexpr LONG kVexCommandOwnWindow = 8;    // a window of its own takes the input (a bar, an object in place)
inline constexpr LONG kVexCommandNoDocument = 16;  // needs no drawing (the application's own commands)
inline constexpr LONG kVexCommandIdleTool = 32;    // the select tool, the command the engine returns to
class IVexCommandProperties : public IUnknown {
 public:
  virtual HRESULT GetProperties(LONG* kind, LONG* flags) = 0;  // 3
};

// Answered (as its IVexCommand) by a permanent command that hears the view's button
// releases after the running command even when that command handled them. GUID private
// to this engine.
VEX_IID(IID_IVexHearsPointReleases, 5A1D0C01-7B31-4E52-9C8D-2F6A11E0B000);

// GUID private to this engine.
VEX_IID(IID_IVexCommandManager, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C30);
class IVexCommandManager : public IUnknown {
 public:
  // 3: starts command (or creates it by class id when command is null) with its argument text.
  virtual HRESULT StartCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments, LONG flags) = 0;
  // 4: the running command is done: its final sleep and release, then the idle command
  // resumes. S_FALSE when none runs.
  virtual HRESULT StopCommand() = 0;
  // 5: the running command was cancelled: it ends as on 4, recorded as an event
  // "commandCancelled" (its class id as text).
  virtual HRESULT FlushCommands() = 0;
  virtual HRESULT GetActiveCommand(IVexCommand** command, CLSID* clsid, LONG flags) = 0;   // 6
  // 7: installs command (created by class id when null) with its argument text; *cookie
  // names it for RemovePermanentCommand and is set before the command's Init runs.
  virtual HRESULT InstallPermanentCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments,
                                          LONG* cookie) = 0;
  virtual HRESULT RemovePermanentCommand(LONG cookie) = 0;                                  // 8
  // 9: route a window message of view to the active command (which 1 = the active one).
  virtual HRESULT RouteMessage(LONG which, IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                               LPARAM lParam, LRESULT* result) = 0;
  // 10: delivers the announcements of changes that wait (a drag and drop leaves them so);
  // S_OK.
  virtual HRESULT DeliverWaitingUpdates() = 0;
};

// The command that ends a move by drag and drop: the engine starts it by class id once a
// drop moved the dragged elements out of their view, with an argument block of three
// pointers (document, view, an IEnumUnknown of the dragged elements) as Init's arguments.
VEX_IID(CLSID_VexEndDropCmd, 562A9D68-3730-11CF-AD8C-080036C62502);
struct VexEndDropBlock {
  IUnknown* document;
  IUnknown* view;
  IUnknown* dragged;
};
// Only a block the engine (or a test standing in for it) hands over is one: a command started
// any other way, with a script's or a user's text, must never read its argument text as a
// block. While a scope lives, its block is one; EngIsEndDropBlock answers for an argument.
class EndDropBlockScope {
 public:
  explicit EndDropBlockScope(const VexEndDropBlock& block);
  ~EndDropBlockScope();
  EndDropBlockScope(const EndDropBlockScope&) = delete;
  EndDropBlockScope& operator=(const EndDropBlockScope&) = delete;

 private:
  const VexEndDropBlock* block_;
};
bool EngIsEndDropBlock(const void* arguments);

// An element's own command for a usage (0 modify, 2 right click, 3 double click): kind 0
// class id, 1 macro. Texts are task-allocated; the caller frees them.
VEX_IID(IID_IVexCommandInfo, F751F400-292F-11D1-BB56-080036FCDC02);
class IVexCommandInfo : public IUnknown {
 public:
  virtual HRESULT GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                             LPOLESTR* arguments) = 0;  // 3
};

// What a handle locate finds: the element (counted when returned) and its handle (-1: on
// the element, no handle).
struct tagVexHandleHit {
  IUnknown* element;
  LONG handle;
  LONG reserved1;
  LONG reserved2;
  LONG flag;
};

// Handle drag phases and the key flags that come with them.
// Posted to a view's window by a command that is done: the engine ends the running
// command (its final sleep and release follow).
constexpr UINT kVexEndCommandMessage = 1136;
constexpr LONG kVexHandleDragStart = 1;
constexpr LONG kVexHandleDragBeforeMove = 2;
constexpr LONG kVexHandleDragMove = 3;
constexpr LONG kVexHandleDragAfterMove = 4;
constexpr LONG kVexHandleDragEnd = 5;
constexpr LONG kVexDragShift = 1;
constexpr LONG kVexDragAlt = 2;
constexpr LONG kVexDragCtrl = 4;

class IVexGraphic;
struct tagGPosition;

// The handles of a modify command, asked by the select tool while one element is selected.
VEX_IID(IID_IVexModifyHandles, A1C5B55E-0CE1-11D1-BB4A-080036FCDC02);
class IVexModifyHandles : public IUnknown {
 public:
  virtual HRESULT ShowHandles() = 0;                                      // 3
  virtual HRESULT HideHandles() = 0;                                      // 4
  virtual HRESULT LocateHandle(LONG x, LONG y, tagVexHandleHit* hit) = 0;  // 5: device point
  virtual HRESULT InHandleRange(LONG x, LONG y, tagVexHandleHit* hit) = 0;  // 6
  virtual HRESULT OverHandle(tagVexHandleHit* hit) = 0;                   // 7: S_OK = own cursor set
  // 8: a handle drag phase (kVexHandleDrag*); at the start S_FALSE refuses the drag.
  virtual HRESULT DragHandle(LONG phase, IVexGraphic** dragObject, LONG keys, LONG reserved, LONG x, LONG y,
                             tagGPosition* position) = 0;
  // 9: the undo text of a handle drag, size in bytes (with the terminating 0); null buffer
  // asks the size. S_FALSE: no text.
  virtual HRESULT GetUndoText(wchar_t* buffer, ULONG* size) = 0;
  virtual HRESULT SetElement(IUnknown* element, POINT* locatePoint) = 0;  // 10
  virtual HRESULT SetView(IUnknown* view) = 0;                            // 11
};
