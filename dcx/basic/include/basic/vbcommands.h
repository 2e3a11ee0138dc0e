// The command-control contract between the macro command site ("RunMacro") and the
// in-process controls it hosts: the interfaces of the type library "Norvel VB Commands" (the
// control implements the two event interfaces, the site the two property interfaces), the
// mouse service a session may name to take over the mouse handling of macros, and the
// site's relay to it. A control gets the site's identity (an IDispatch without members) as
// the argument of its "Command_Initialize" and asks it for the property interfaces.
// Slots 0-2 are IUnknown's; slot numbers stand beside each method.
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/guid.h"

VEX_IID(LIBID_VexVBCommands, 00000005-0000-1000-8000-08003601E448);
VEX_IID(IID_IVexVBCommandControlEvents, 00000006-0000-1000-8000-08003601E448);
VEX_IID(IID_IVexVBCommandControlProperties, 00000007-0000-1000-8000-08003601E448);
VEX_IID(IID_IVexVBMouseControlEvents, 00000008-0000-1000-8000-08003601E448);
VEX_IID(IID_IVexVBMouseControlProperties, 00000009-0000-1000-8000-08003601E448);
// The automation marshaler the contract's interfaces name as their proxy.
VEX_IID(CLSID_VexAutomationMarshaler, 00020424-0000-0000-C000-000000000046);
VEX_IID(CLSID_RunMacro, 83899930-4D91-11CE-B7EE-08003601E53B);

// Key event word: bits 0-15 the virtual key, 16-23 the shift state, 24-31 the kind.
constexpr LONG kVbKeyShift = 0x1, kVbKeyCtrl = 0x2, kVbKeyAlt = 0x4;
constexpr LONG kVbKeyDown = 0, kVbKeyUp = 1, kVbKeyChar = 2;
constexpr LONG VbKeyWord(LONG key, LONG shift, LONG kind) { return (key & 0xFFFF) | (shift & 0xFF) << 16 | kind << 24; }
// Mouse event code: bits 0-1 the kind, 2-4 the button, 5-7 the shift state; 0x10000 the wheel.
constexpr LONG kVbMouseDown = 0, kVbMouseUp = 1, kVbMouseMove = 2, kVbMouseDoubleClick = 3, kVbMouseWheel = 0x10000;
constexpr LONG kVbButtonLeft = 1, kVbButtonRight = 2, kVbButtonMiddle = 4;
constexpr LONG VbMouseCode(LONG kind, LONG button, LONG shift) { return kind | (button & 7) << 2 | (shift & 7) << 5; }

class IVexVBCommandControlEvents : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE CommandWake() = 0;              // 3
  virtual HRESULT STDMETHODCALLTYPE CommandSleep() = 0;             // 4
  virtual HRESULT STDMETHODCALLTYPE CommandTerminate() = 0;         // 5
  virtual HRESULT STDMETHODCALLTYPE CommandKey(LONG keyWord) = 0;   // 6
  virtual HRESULT STDMETHODCALLTYPE CommandIdle(LONG argument) = 0;  // 7
  virtual HRESULT STDMETHODCALLTYPE CommandStart() = 0;             // 8
};

class IVexVBMouseControlEvents : public IUnknown {
 public:
  // 3: view the view's IDispatch; raw the window message's position; valid whether x, y, z
  // is a model point; the last two are -1 and 0.
  virtual HRESULT STDMETHODCALLTYPE MouseEvent(IDispatch* view, LONG code, LONG raw, LONG valid, double x, double y,
                                               double z, LONG reserved1, LONG reserved2) = 0;
  virtual HRESULT STDMETHODCALLTYPE MouseTerminate() = 0;  // 4
};

class IVexVBCommandControlProperties : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE Application(IDispatch** application) = 0;        // 3
  virtual HRESULT STDMETHODCALLTYPE MainWindow(LONG_PTR* window) = 0;                // 4
  virtual HRESULT STDMETHODCALLTYPE EndOnDocumentChange(VARIANT_BOOL on) = 0;        // 5
  virtual HRESULT STDMETHODCALLTYPE EndOnEnvironmentChange(VARIANT_BOOL on) = 0;     // 6
  virtual HRESULT STDMETHODCALLTYPE Parameter(BSTR* text) = 0;                       // 7
  virtual HRESULT STDMETHODCALLTYPE Done() = 0;                                      // 8
  virtual HRESULT STDMETHODCALLTYPE BeginUndo(BSTR name) = 0;                        // 9
  virtual HRESULT STDMETHODCALLTYPE EndUndo(VARIANT_BOOL keep) = 0;                  // 10
  virtual HRESULT STDMETHODCALLTYPE CommandEvents(IVexVBCommandControlEvents* events) = 0;  // 11
  virtual HRESULT STDMETHODCALLTYPE KeepSelectUndo(VARIANT_BOOL keep) = 0;           // 12
};

// Slots 6 to 41 and 43 to 46 are not served (E_NOTIMPL); their parameters are 32-bit words.
class IVexVBMouseControlProperties : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE MouseEvents(VARIANT_BOOL on) = 0;      // 3
  virtual HRESULT STDMETHODCALLTYPE MouseMoveEvents(VARIANT_BOOL on) = 0;  // 4
  virtual HRESULT STDMETHODCALLTYPE ValidPointsOnly(VARIANT_BOOL on) = 0;  // 5
  virtual HRESULT STDMETHODCALLTYPE Unserved6(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved7(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved8(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved9(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved10(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved11(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved12(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved13(LONG, LONG, LONG, LONG, LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved14(LONG, LONG, LONG, LONG, LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved15(LONG, LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved16(LONG, LONG, LONG, LONG, LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved17(LONG, LONG, LONG, LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved18(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved19(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved20(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved21(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved22(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved23(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved24(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved25(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved26(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved27(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved28(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved29(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved30(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved31(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved32(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved33(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved34(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved35(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved36(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved37() = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved38() = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved39(LONG, LONG, LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved40() = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved41(LONG, LONG, LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE MouseEventsSink(IVexVBMouseControlEvents* sink) = 0;  // 42
  virtual HRESULT STDMETHODCALLTYPE Unserved43(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved44(LONG, LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved45() = 0;
  virtual HRESULT STDMETHODCALLTYPE Unserved46(LONG) = 0;
  virtual HRESULT STDMETHODCALLTYPE Application(IDispatch** application) = 0;  // 47
};

// A service that takes over the mouse handling of macros whose controls have no mouse
// sink; named by the class id in the default value of the settings key
// "PrefSets\VBCmd\MouseService" (HKEY_LOCAL_MACHINE). Private to this engine.
VEX_IID(IID_IVexVBMouseService, 6F0B3C2A-52E4-4B8E-9A0D-3C4B5A6D7E81);
class IVexVBMouseService : public IUnknown {
 public:
  // 3: a mouse message the control has no sink for; *consumed nonzero takes it.
  virtual HRESULT STDMETHODCALLTYPE MouseEvent(IUnknown* view, LONG kind, LONG button, LONG shift, LONG raw,
                                               LONG valid, double x, double y, double z, LONG* consumed,
                                               LONG wheelDelta, LONG* handled) = 0;
  // 4: any other message while awake.
  virtual HRESULT STDMETHODCALLTYPE Message(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                            LPARAM lParam, LONG* handled) = 0;
  virtual HRESULT STDMETHODCALLTYPE Activate() = 0;    // 5
  virtual HRESULT STDMETHODCALLTYPE Deactivate() = 0;  // 6
  virtual HRESULT STDMETHODCALLTYPE Terminate() = 0;   // 7
  virtual HRESULT STDMETHODCALLTYPE Cursor(IUnknown* document, IUnknown* view, HWND window, LONG hitTest,
                                           UINT message) = 0;                           // 8
  virtual HRESULT STDMETHODCALLTYPE Transition(WPARAM wParam, LPARAM lParam) = 0;      // 9
  virtual HRESULT STDMETHODCALLTYPE DocumentClosing(LPARAM object, LONG reserved) = 0;  // 10
  // 11-18: what the engine asks of the site's handles (IVexModifyHandles 3 to 10), passed on;
  // partner is the view the engine last gave the handles.
  virtual HRESULT STDMETHODCALLTYPE ShowHandles() = 0;
  virtual HRESULT STDMETHODCALLTYPE HideHandles() = 0;
  virtual HRESULT STDMETHODCALLTYPE LocateHandle(IUnknown* partner, LONG x, LONG y, tagVexHandleHit* hit) = 0;
  virtual HRESULT STDMETHODCALLTYPE InHandleRange(IUnknown* partner, LONG x, LONG y, tagVexHandleHit* hit) = 0;
  virtual HRESULT STDMETHODCALLTYPE OverHandle(tagVexHandleHit* hit) = 0;
  virtual HRESULT STDMETHODCALLTYPE DragHandle(LONG phase, IVexGraphic** dragObject, LONG keys, LONG reserved, LONG x,
                                               LONG y, tagGPosition* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUndoText(wchar_t* buffer, ULONG* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetElement(IUnknown* partner, IUnknown* element, POINT* locatePoint) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryMessage() = 0;    // 19: message 0x466
  virtual HRESULT STDMETHODCALLTYPE QueryStarted() = 0;    // 20: once after Command_Initialize
};

// The site's relay of further calls to the mouse service is the engine's handles interface
// of a modify command (IVexModifyHandles, drawcore/command_interfaces.h): the select tool
// asks the command it runs for it.
