// Interfaces of the application object that EngGetApplication(iid, &out) gives: the
// application service (active document, select set, active view, name, main window), the
// auxiliary service (locate filter, copy-drag flag) and the frame host. Slots 0-2 are
// IUnknown's; slot numbers stand beside each method.
//
// Use: IVexApplicationService* app; EngGetApplication(IID_IVexApplicationService, (void**)&app);
//      app->GetActiveDocument(IID_IVexPersistManager, (void**)&manager); ... app->Release();
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

VEX_IID(IID_IVexApplicationService, 2D38416E-2A99-11D0-9DD8-080036D82702);
class IVexApplicationService : public IUnknown {
 public:
  virtual HRESULT GetDocumentCount(LONG* count) = 0;                     // 3
  virtual HRESULT GetActiveDocument(REFIID iid, void** out) = 0;        // 4: E_FAIL when none
  virtual HRESULT GetEnvironmentName(LPOLESTR buffer, LONG* length) = 0;  // 5: length in/out (characters)
  virtual HRESULT GetSelectSet(REFIID iid, void** out) = 0;             // 6: the active document's
  virtual HRESULT GetActiveView(REFIID iid, void** out) = 0;            // 7
  virtual HRESULT GetCaption(LPOLESTR buffer, LONG size) = 0;           // 8
  virtual HRESULT GetDocument(LONG index, REFIID iid, void** out) = 0;  // 9
  virtual HRESULT SetActiveDocument(IUnknown* document) = 0;            // 10
  // 11: starts the program at the full path (the process start is recorded); the system's
  // error as an HRESULT when it does not start.
  virtual HRESULT StartProgram(LPCOLESTR path) = 0;
  VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15)
  VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19)
  virtual HRESULT GetMainWindow(HWND* window) = 0;                      // 20
  VEX_RESERVED(21) VEX_RESERVED(22)
  virtual HRESULT GetApplicationName(LPOLESTR buffer, LONG size) = 0;   // 23: at most size characters with the null
  // 24: whether the user is told why a link that cannot be broken stays (1) or not (0, the
  // default); a session sets it (`pref LinkRefusalMessage 1`).
  virtual HRESULT GetLinkRefusalMessage(LONG* shown) = 0;
  VEX_RESERVED(25) VEX_RESERVED(26) VEX_RESERVED(27)
  virtual HRESULT SetStatusPrompt(LPCSTR text) = 0;                     // 28
  VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33) VEX_RESERVED(34)
  VEX_RESERVED(35) VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38) VEX_RESERVED(39) VEX_RESERVED(40)
  VEX_RESERVED(41) VEX_RESERVED(42) VEX_RESERVED(43) VEX_RESERVED(44) VEX_RESERVED(45) VEX_RESERVED(46)
  VEX_RESERVED(47) VEX_RESERVED(48) VEX_RESERVED(49) VEX_RESERVED(50) VEX_RESERVED(51) VEX_RESERVED(52)
  VEX_RESERVED(53) VEX_RESERVED(54) VEX_RESERVED(55) VEX_RESERVED(56) VEX_RESERVED(57) VEX_RESERVED(58)
  VEX_RESERVED(59)
  // 60: brackets a document's rendering of graphics into a storage (a symbol file being
  // made): rendering 1 with the document opens it, 0 (document null) closes it. E_INVALIDARG
  // for an opening without a document, E_UNEXPECTED for one while another is open or a
  // closing with none open.
  virtual HRESULT SetRendering(LONG rendering, IUnknown* document) = 0;
  VEX_RESERVED(61) VEX_RESERVED(62) VEX_RESERVED(63) VEX_RESERVED(64)
  VEX_RESERVED(65)
  // 66: whether a command hears of a closing document (the engine's message 0x46F): 1
  // unless a session set it off.
  virtual HRESULT GetDocumentClosingNotice(LONG* notice) = 0;
};

// The state of a command's menu entry or button, as the command's module decided it
// (asked of the application with EngGetApplication).
VEX_IID(IID_IVexCommandState, 47B9C290-38AE-11D0-9DC5-08003642D202);
class IVexCommandState : public IUnknown {
 public:
  // 3: the module's answer (0 disabled, 1 enabled, 2 checked and disabled, 3 checked) for
  // the entry value passes (VexDllCommandActive's sixth argument). Recorded.
  virtual HRESULT UpdateState(LONG value, LONG state) = 0;
};

// Services of the application around locating and dragging.
VEX_IID(IID_IVexAuxiliaryService, C8046688-F3D3-11D0-90D1-0800366DE102);
class IVexAuxiliaryService : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20)
  VEX_RESERVED(21) VEX_RESERVED(22)
  // 23: purpose 3 = fence locate: *excluded nonzero keeps the element out of a fence.
  virtual HRESULT FilterLocate(LONG purpose, IUnknown* element, LONG* excluded) = 0;
  VEX_RESERVED(24) VEX_RESERVED(25)
  virtual HRESULT SetCopyDrag(LONG copying) = 0;  // 26
  // 27, 28: the drafting machine's origin and its values (rotation in radians, step and
  // lock distances in database units), as the machine's commands push them.
  virtual HRESULT SetOrigin(double x, double y) = 0;
  virtual HRESULT SetParameters(double rotation, double step, double xLock, double yLock) = 0;
  // 29: the text of a macro that ran (recorded).
  virtual HRESULT MacroRan(LPCWSTR text) = 0;
  VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33) VEX_RESERVED(34) VEX_RESERVED(35)
  VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38) VEX_RESERVED(39) VEX_RESERVED(40) VEX_RESERVED(41)
  VEX_RESERVED(42) VEX_RESERVED(43) VEX_RESERVED(44) VEX_RESERVED(45) VEX_RESERVED(46) VEX_RESERVED(47)
  VEX_RESERVED(48) VEX_RESERVED(49)
  // 50: the style resource files of the document's style library changed (recorded as the
  // event styleResourcesChanged).
  virtual HRESULT StyleResourcesChanged(IUnknown* document) = 0;
};

// The application's identity: its class id and its name (the caption of the commands'
// message boxes). One interface, answered under both ids.
VEX_IID(IID_IVexApplicationInfo, 6E5C2D22-2B97-11D0-8394-080036D82702);
VEX_IID(IID_IVexApplicationInfo2, 6E5C2D22-2B97-11D0-8394-080036557B02);
VEX_IID(CLSID_VexApplication, 6E5C2D20-2B97-11D0-8394-080036D82702);
// The application class's program id (ProgIDFromCLSID(CLSID_VexApplication)): also the key
// under which the preferences are filed, Software\Norvel\Applications\<program id>.
inline constexpr wchar_t kVexApplicationProgramId[] = L"Draft2D";
class IVexApplicationInfo : public IUnknown {
 public:
  virtual HRESULT GetClassId(CLSID* out) = 0;  // 3
  // 4: the folder the application runs from (the session's modules folder unless set),
  // at most size characters with the end; E_OUTOFMEMORY (buffer emptied) when it is longer.
  virtual HRESULT GetApplicationFolder(LPOLESTR buffer, LONG size) = 0;
  // 5: the application's own resource library ("engine.DRX"), loaded; E_FAIL when missing.
  virtual HRESULT GetResourceInstance(HINSTANCE* resources) = 0;
  // 6: the application's key name (the registry key its settings live under, "Draft2D"),
  // as GetApplicationFolder gives texts.
  virtual HRESULT GetKeyName(LPOLESTR buffer, LONG size) = 0;
  VEX_RESERVED(7)
  // 8: the name as UTF-8, owned by the application (valid until its name changes).
  virtual LPCSTR GetName() = 0;
};

// The engine's preference store (EngGetPreferenceStore): values and keys below the
// application's settings, root\Software\Norvel\Applications\<key name>.
VEX_IID(IID_IVexSettingsStore, 6E5C2D21-2B97-11D0-8394-080036557B02);
class IVexSettingsStore : public IUnknown {
 public:
  // 3: the text value named by keyPath (its last part the value's name, the rest the key,
  // below section when one is given): HKEY_CURRENT_USER's, else HKEY_LOCAL_MACHINE's. At
  // most size characters with the end. E_FAIL (buffer emptied) when neither holds it as
  // text, E_OUTOFMEMORY when it is longer.
  virtual HRESULT GetStringPreference(LPCOLESTR section, LPCOLESTR keyPath, LPOLESTR buffer, LONG size) = 0;
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9)
  VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  // 13: opens the key path below the settings of root (HKEY_LOCAL_MACHINE or
  // HKEY_CURRENT_USER; E_INVALIDARG for another) with access; the registry's error as an
  // HRESULT when it does not open. The caller closes the key (RegCloseKey).
  virtual HRESULT OpenKey(HKEY root, LPCOLESTR path, DWORD access, HKEY* key) = 0;
};

// The host of the application's main frame.
VEX_IID(IID_IVexAppFrameHost, 018AFA0F-01B1-11D0-9DAB-080036D82702);
class IVexAppFrameHost : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetMainFrame(HWND* frame) = 0;  // 5
};
