// The macro command site ("RunMacro"): runs a macro as an engine command. The macro is
// chosen through the macro runtime (or named by the command's argument text) and runs as a
// command control hosted in a bar or a modeless dialog, as an automation object, or as a
// program. While a control runs, the site wakes and sleeps with the engine, keeps one undo
// step open for the macro's changes, passes keys and mouse events on to the control, and
// ends when the control, the user (Escape), a document change or the engine ends it.
//
// Beside IVexCommand the site answers: the relay to the mouse service, the macro's undo
// step (IVexMacroUndo), an IDispatch without members (the site's identity for the
// control) and the two property interfaces the control calls.
#pragma once

#include <memory>
#include <string>

#include "afx/wnd.h"
#include "basekit/usertext.h"
#include "basic/vbcommands.h"
#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "verbframe/vexhandlesparts.h"
#include "verbframe/vexmsgtarget.h"

class CMacroBar;
class CMacroDialog;
class IMBindStatusCallback;
class UrlLibrary;

// The IUnknown operations of a part whose queries go through PartQueryInterface.
#define IMPLEMENT_SITE_PART(localClass)                                                  \
  HRESULT VexCommandSite::X##localClass::QueryInterface(REFIID iid, void** out) {         \
    METHOD_PROLOGUE(VexCommandSite, localClass)                                           \
    return pThis->PartQueryInterface(iid, out);                                           \
  }                                                                                       \
  ULONG VexCommandSite::X##localClass::AddRef() {                                         \
    METHOD_PROLOGUE(VexCommandSite, localClass)                                           \
    return pThis->ExternalAddRef();                                                       \
  }                                                                                       \
  ULONG VexCommandSite::X##localClass::Release() {                                        \
    METHOD_PROLOGUE(VexCommandSite, localClass)                                           \
    return pThis->ExternalRelease();                                                      \
  }

class VexCommandSite : public VexMsgTarget {
  DECLARE_VEX_COMMAND(VexCommandSite)

 public:
  enum class RunState { New = 0, Starting = 1, Ended = 2, Awake = 3, Asleep = 4, Aborted = 5 };
  enum class RunMode { ControlInBar = 0, ControlInDialog = 1, Automation = 2, Program = 3 };
  enum class CursorKind { None = 0, StartUp = 1, Wait = 2 };

  VexCommandSite();
  ~VexCommandSite() override;

  // ---- The engine's command operations ----------------------------------------------------
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG argument) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT SetCursor(IUnknown* view, LONG hitTest) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  HRESULT SetCommandArguments(LPCOLESTR arguments) override;
  int GetResourceHandle(HINSTANCE* out) override;
  void OnFinalRelease() override;

  // ---- The run (cmdsite.cpp) ----------------------------------------------------------------
  // Ends the run: notice 1 tells the command manager the command is done, -1 that it was
  // cancelled, 0 nothing. Nothing happens while busy, after the end or while ending.
  HRESULT EndRun(int notice, bool abort);
  HRESULT BeginMacroUndoStep(const CLSID& macroClass, const std::wstring& name);
  HRESULT EndMacroUndoStep(LONG discard);
  // Guards a call into the control: E_FAIL while busy.
  HRESULT EnterControlCall(CursorKind cursor);
  void LeaveControlCall();
  HRESULT CreateMouseService();
  // Message id of the module's texts, once per run; formatted with the arguments.
  void ShowSiteMessage(UINT id, const std::wstring& argument = {});
  void ShowSiteMessage(UINT id, HRESULT code);
  void ShowFormattedMessage(UINT id, const wchar_t* text);
  // The system's text of code, once per run; false when the system has none.
  bool ShowSystemMessage(HRESULT code);

  // ---- Choice and the three ways (macrorun.cpp) -----------------------------------------------
  HRESULT ResolveMacro(LONG* first, LONG* second);
  HRESULT StartMacro(CLSID* macroClass);
  void ReadHidePreference();
  HRESULT StartControl(const CLSID& macroClass);
  HRESULT StartAutomation(const CLSID& macroClass);
  HRESULT StartProgram();
  void WriteCurrentMacro();

  // ---- Hosting (macrobar.cpp) ---------------------------------------------------------------
  HRESULT HostInBar(const CLSID& clsid);
  HRESULT HostInDialog(const CLSID& clsid);
  void LayoutControl();
  void CloseWindows();

  // ---- The control's members by name (macroctl.cpp) -------------------------------------------
  HRESULT CallMemberByName(IDispatch* dispatch, LPCWSTR name, WORD kind, VARTYPE resultType, void* result,
                           const BYTE* parameterTypes, ...);
  HRESULT ShowDispatchException(LPCWSTR name, UINT count, VARIANT* arguments);
  int ReadSize(bool height);
  int ReadInt(LPCWSTR name, int failed, int unknown);
  void ReadCaption();
  void ReadHelpFileName();
  void SetControlFocus();
  void ApplicationMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // ---- Download (download.cpp) ----------------------------------------------------------------
  HRESULT DownloadControl(const char* codebase, const CLSID& clsid);
  static void OnObjectAvailable(void* site, IUnknown* object);
  static void OnStopBinding(void* site, HRESULT result, LPCWSTR text);

  // ---- Routing (macroroute.cpp) -----------------------------------------------------------------
  HRESULT RouteKey(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  bool ReplayDeferredKey();
  HRESULT RouteMouse(IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  HRESULT RouteTransition(bool endFlag, bool* handled);
  void DocumentClosing(LPARAM object, bool* handled, HRESULT* result);
  void ReleaseCapture();

  // A query through the relay, undo or identity part: the mouse properties are the mouse
  // service's when there is one.
  HRESULT PartQueryInterface(REFIID iid, void** out);

  // ---- State --------------------------------------------------------------------------------
  BOOL m_endOnDocumentChange = TRUE;
  BOOL m_endOnEnvironmentChange = TRUE;
  com::Ref<IVexVBCommandControlEvents> m_commandEvents;
  BOOL m_mouseEvents = TRUE;
  BOOL m_mouseMoveEvents = FALSE;
  BOOL m_validPointsOnly = TRUE;
  HWND m_captureWindow = nullptr;
  UINT m_lastMouseMessage = 0;
  LONG m_lastRawPosition = 0;
  LONG m_lastShiftState = 0;
  com::Ref<IVexVBMouseControlEvents> m_mouseEventsSink;
  com::Ref<IVexVBMouseService> m_mouseService;
  com::Ref<IUnknown> m_relayPartner;
  LONG m_keepSelectUndo = 0;
  RunState m_runState = RunState::New;
  bool m_endRequested = false;
  bool m_endRequestedWhileWaking = false;
  bool m_ending = false;
  bool m_busy = false;
  bool m_errorShown = false;
  HCURSOR m_savedCursor = nullptr;
  bool m_cursorSaved = false;
  LONG m_undoStep = 0;
  bool m_undoOpen = false;
  std::wstring m_macroText;
  std::wstring m_argumentText;
  LONG m_properties = 0x50;
  bool m_propertiesResolved = false;
  com::Ref<IVexCommandManager> m_commandManager;
  com::Ref<IUnknown> m_viewContainer;
  com::Ref<IDispatch> m_controlDispatch;
  CLSID m_macroClass{};
  CMacroBar* m_bar = nullptr;
  CMacroDialog* m_dialog = nullptr;
  CWnd* m_controlWindow = nullptr;
  LONG m_macroFlags = 0;
  int m_preferredHeight = 0;
  int m_preferredWidth = 0;
  int m_preferredLeft = 0;
  int m_preferredTop = 0;
  GUserText m_caption;
  UINT m_deferredMessage = 0;
  WPARAM m_deferredWParam = 0;
  LPARAM m_deferredLParam = 0;
  bool m_deferred = false;
  POINT m_engineBarFloatPoint{-1, -1};
  POINT m_engineBarDockPoint{-1, -1};
  UINT m_engineBarDockBarId = 0;
  BOOL m_engineBarVisible = TRUE;
  bool m_engineBarHiddenBySite = false;
  bool m_engineBarFloating = false;
  DWORD m_hidePreference = 0;
  std::string m_codebase;
  bool m_objectArrived = false;
  bool m_downloadPending = false;
  IMBindStatusCallback* m_bindStatusCallback = nullptr;  // owned
  std::unique_ptr<UrlLibrary> m_urlLibrary;
  RunMode m_runMode = RunMode::ControlInBar;
  std::wstring m_helpFile;
  LONG m_helpContext = 0;

 private:
  HRESULT FirstWake();
  HRESULT InitializeControl();
  HRESULT WakePart();
  HRESULT SleepPart(LONG flags);
  void RestoreEngineBar();
  void TerminateControl(bool abort);

  DECLARE_INTERFACE_MAP()

  DECLARE_MODIFY_HANDLES_PART(Relay)
  DECLARE_MACRO_UNDO_PART(MacroUndo)

  BEGIN_INTERFACE_PART(Identity, IDispatch)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;
  END_INTERFACE_PART(Identity)

  BEGIN_INTERFACE_PART(CommandProperties, IVexVBCommandControlProperties)
    HRESULT STDMETHODCALLTYPE Application(IDispatch** application) override;
    HRESULT STDMETHODCALLTYPE MainWindow(LONG_PTR* window) override;
    HRESULT STDMETHODCALLTYPE EndOnDocumentChange(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE EndOnEnvironmentChange(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE Parameter(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE Done() override;
    HRESULT STDMETHODCALLTYPE BeginUndo(BSTR name) override;
    HRESULT STDMETHODCALLTYPE EndUndo(VARIANT_BOOL keep) override;
    HRESULT STDMETHODCALLTYPE CommandEvents(IVexVBCommandControlEvents* events) override;
    HRESULT STDMETHODCALLTYPE KeepSelectUndo(VARIANT_BOOL keep) override;
  END_INTERFACE_PART(CommandProperties)

  BEGIN_INTERFACE_PART(MouseProperties, IVexVBMouseControlProperties)
    HRESULT STDMETHODCALLTYPE MouseEvents(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE MouseMoveEvents(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE ValidPointsOnly(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE Unserved6(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved7(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved8(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved9(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved10(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved11(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved12(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved13(LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved14(LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved15(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved16(LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved17(LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved18(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved19(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved20(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved21(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved22(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved23(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved24(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved25(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved26(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved27(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved28(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved29(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved30(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved31(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved32(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved33(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved34(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved35(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved36(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved37() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved38() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved39(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved40() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved41(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MouseEventsSink(IVexVBMouseControlEvents* sink) override;
    HRESULT STDMETHODCALLTYPE Unserved43(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved44(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved45() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unserved46(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Application(IDispatch** application) override;
  END_INTERFACE_PART(MouseProperties)

 public:
  IDispatch* Identity() { return &m_xIdentity; }
};
