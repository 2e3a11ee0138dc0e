// The document hooks: the engine shows the one table window of the process, follows the
// active document with it, takes it away from a document that is saved or closed, and asks
// about its window and grid, through these exports.
#include <string>

#include "afx/modstate.h"
#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "formulacore/formulacore.h"
#include "resfile/utf8.h"
#include "vtblbar.h"
#include "vtbldlg.h"
#include "vtbllsnr.h"
#include "vtblmod.h"
#include "vtblreg.h"
#include "win/api.h"

// The exports feed document events into Transition, which detaches the old document, creates or
// removes the bar and the table dialog inside it, and attaches the new one.
// VariableTableTransitionImpl wraps that in a bracket on each writable document. The bar and its
// floating frame are subclassed so that captions, sizes and the close button lead back here. All
// of it shares the VtblState record, whose hookBusy flag keeps a transition from starting another
// through VexDLLDocTransitionImpl.
#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblhook"

namespace {

constexpr UINT kTitleText = 1080;
constexpr LONG kBarClosedType = 4;

// The permanent lookup finds only a window object that already exists and makes no temporary one;
// a missing bar or one of another class gives null.
MyCDialogBar* BarObject() {
  auto* bar = dynamic_cast<MyCDialogBar*>(CWnd::FromHandlePermanent(VtblState().bar));
  return bar;
}

// The floating frame around the bar (null while the bar is docked or missing).
CWnd* FloatingFrame() {
  VexMainFrame* frame = EngGetMainFrame();
  MyCDialogBar* bar = BarObject();
  return frame && bar ? frame->FloatingFrameOf(bar) : nullptr;
}

// The caption: the bound document's file name (after the last backslash), a colon and the
// table's title.
std::wstring ComposeCaption() {
  VarTableModuleState& state = VtblState();
  const std::wstring title = VtblText(kTitleText);
  // Without a bound document the caption stored earlier is kept and returned again, so the frame
  // doesn't lose its text while no document is attached.
  if (state.table && state.table->BoundDocument()) {
    wchar_t full[260] = {};
    LONG size = 260;
    Document_Get_FullName(state.table->BoundDocument(), full, &size);
    std::wstring name(full);
    // The file name follows the last folder separator of either kind.
    const size_t slash = name.find_last_of(L"\\/");
    // A path ending in parts/shaft.dat gives "shaft.dat", then a colon and the title; a name
    // without a separator is kept whole.
    if (slash != std::wstring::npos) name = name.substr(slash + 1);
    state.frameCaption = resfile::WideToUtf8Lossy(name + L":" + title);
    state.hasCaption = true;
  }
  if (state.bar) ::SetWindowText(state.bar, title.c_str());
  return state.hasCaption ? resfile::Utf8ToWideLossy(state.frameCaption) : std::wstring();
}

// Window procedure of the floating frame. The procedure it replaced is kept in the window's user
// data, and messages are passed on to that one.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(window, GWLP_USERDATA));
  switch (message) {
    case WM_SETTEXT: {
      // The text sent with the message is ignored in favour of the composed caption, so setting an
      // empty text is how the rest of the code asks for a fresh one. The string must live until
      // the old procedure returns.
      const std::wstring caption = ComposeCaption();
      return ::CallWindowProc(old, window, message, wParam, reinterpret_cast<LPARAM>(caption.c_str()));
    }
    case WM_NOTIFY:
      ComposeCaption();
      break;
    case WM_SIZE: {
      // The bar fills the frame; the table inside follows the bar's dynamic layout.
      LRESULT result = ::CallWindowProc(old, window, message, wParam, lParam);
      if (MyCDialogBar* bar = BarObject()) {
        bar->SetWindowPos(nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
        // The first pass gives the bar its width; the second, with LM_LENGTHY, means the length is
        // a height.
        bar->CalcDynamicLayout(LOWORD(lParam), LM_COMMIT);
        bar->CalcDynamicLayout(HIWORD(lParam), LM_LENGTHY | LM_COMMIT);
      }
      return result;
    }
    case WM_CLOSE:
      // Two nulls take away the table and then the bar, which destroys this frame as well. The
      // message is therefore not passed on to the old procedure.
      VexDLLDocTransitionImpl(nullptr, nullptr);
      return 1;
    default:
      break;
  }
  return ::CallWindowProc(old, window, message, wParam, lParam);
}

// Hooks the floating frame whenever the bar is shown, since the bar may by then sit in a frame
// that isn't hooked yet. The test against FrameProc matters: hooking twice would store FrameProc
// as its own predecessor, and it would call itself without end.
LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(window, GWLP_USERDATA));
  if (message == WM_SHOWWINDOW && wParam) {
    CWnd* frame = FloatingFrame();
    if (frame && frame->GetSafeHwnd() &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC)) != FrameProc) {
      // The old procedure is stored before FrameProc is installed, because FrameProc needs it from
      // its first message on. The empty text then makes the new procedure compose the caption.
      const HWND handle = frame->GetSafeHwnd();
      ::SetWindowLongPtr(handle, GWLP_USERDATA, ::GetWindowLongPtr(handle, GWLP_WNDPROC));
      ::SetWindowLongPtr(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc));
      ::SetWindowText(handle, L"");
    }
  }
  return ::CallWindowProc(old, window, message, wParam, lParam);
}

HRESULT CommandManager(IVexCommandManager** manager) { return EngGetApplication(IID_IVexCommandManager, reinterpret_cast<void**>(manager)); }

// Installs the permanent command, creates the bar from its stored type and rectangle, and hooks
// its window procedure. A failure can leave the cookie set without a bar; Transition then calls
// DestroyBar to undo that part.
HRESULT CreateBar() {
  VarTableModuleState& state = VtblState();
  com::Ref<IVexCommand> command;
  HRESULT hr = VexCoCreateInstance(CLSID_VariableTablePermanentCommand, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                   command.put_void(), 1);
  if (FAILED(hr)) {
    RCfatalerr(CLSID_VariableTablePermanentCommand, 0, hr, VEX_SOURCE_PATH, __LINE__);
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  com::Ref<IVexCommandManager> manager;
  hr = CommandManager(manager.put());
  if (SUCCEEDED(hr))
    hr = manager->InstallPermanentCommand(command.get(), &CLSID_VariableTablePermanentCommand, L"permanent",
                                          &state.commandCookie);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  LONG type = kVtblFloatingType;
  // The type must be known before the rectangle is read, as the rectangle is looked up by type.
  VtblReadType(&type);
  RECT rect{};
  VtblReadRect(type, &rect);
  hr = CreateVarTableBar(type, rect, 0, L"", &state.bar);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  ::SetWindowLongPtr(state.bar, GWLP_USERDATA, ::GetWindowLongPtr(state.bar, GWLP_WNDPROC));
  ::SetWindowLongPtr(state.bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BarProc));
  return S_OK;
}

HRESULT DestroyBar() {
  VarTableModuleState& state = VtblState();
  RECT rect{};
  // The position is taken and stored while the window still exists; after DestroyWindow it could
  // no longer be read.
  if (state.bar) ::GetWindowRect(state.bar, &rect);
  VtblWriteType(kBarClosedType);
  VtblWriteFloatRect(kBarClosedType, rect);
  // Both lookups go through state.bar, so they must come before it is cleared.
  MyCDialogBar* bar = BarObject();
  CWnd* holder = FloatingFrame();
  const HWND holderWindow = holder ? holder->GetSafeHwnd() : (state.bar ? ::GetParent(state.bar) : nullptr);
  if (bar) bar->DestroyWindow();
  state.bar = nullptr;
  if (holder && holderWindow) {
    // The frame's procedure is put back before the frame goes.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(holderWindow, GWLP_WNDPROC)) == FrameProc)
      ::SetWindowLongPtr(holderWindow, GWLP_WNDPROC, ::GetWindowLongPtr(holderWindow, GWLP_USERDATA));
    holder->DestroyWindow();
  }
  // The object is deleted only after its window is gone; with no bar object this deletes null,
  // which does nothing.
  delete bar;
  state.frameCaption.clear();
  state.hasCaption = false;
  if (!state.commandCookie) return S_OK;
  com::Ref<IVexCommandManager> manager;
  HRESULT hr = CommandManager(manager.put());
  if (SUCCEEDED(hr)) hr = manager->RemovePermanentCommand(state.commandCookie);
  // The cookie is cleared even if the removal failed, so a later call won't try to remove the same
  // command again.
  state.commandCookie = 0;
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : S_OK;
}

// Creates the dialog as a child of the bar, with the resource scope held during creation.
// state.table is set only once the window exists, so other code doesn't see a half-made dialog.
HRESULT CreateTableDialog() {
  VarTableModuleState& state = VtblState();
  CmdResourceScope resources;
  auto* table = new CVarTableDlg(CWnd::FromHandle(state.bar));
  if (!table->Create(VtblResources(), IDD_VARTABLE, CWnd::FromHandle(state.bar))) {
    delete table;
    return E_FAIL;
  }
  state.table = table;
  return S_OK;
}

// Needs an existing table. The shared pointer is cleared first, so code that runs during the
// teardown finds no table.
void DestroyTableDialog() {
  VarTableModuleState& state = VtblState();
  CVarTableDlg* table = state.table;
  state.table = nullptr;
  FmlReleaseClient();
  const int busy = state.hookBusy;
  state.hookBusy = 1;  // the window's end deletes the dialog without closing the table again
  table->OnCancel();
  // The earlier value is put back instead of 0, because a caller such as VexDLLDocTransitionImpl
  // may still be holding the flag.
  state.hookBusy = busy;
}

// A writable document is bracketed around the transition.
struct Bracket {
  com::Ref<IVexPersistManager> manager;
  // Set only after a bracket has really been opened, so the closing loop passes over null,
  // read-only and failed documents.
  bool open = false;
};

HRESULT OpenBracket(IUnknown* document, Bracket& bracket) {
  HRESULT hr = document->QueryInterface(IID_IVexPersistManager, bracket.manager.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // A read-only document counts as success but gets no bracket.
  if (bracket.manager->IsReadOnly() == S_OK) return S_OK;
  com::Ref<IVexCommandManager> manager;
  // Pending commands are flushed before the bracket opens; if the command manager can't be had,
  // the bracket is opened all the same.
  if (SUCCEEDED(CommandManager(manager.put()))) manager->FlushCommands();
  hr = EngDocumentBracketOpen(bracket.manager.get());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  bracket.open = true;
  return S_OK;
}

// Mode 0 is the full change, in which the bar may be created or destroyed. Mode 1 only detaches or
// attaches the document and keeps the dialog, as around a save. Mode 2 removes the dialog but
// leaves the bar, as when a document closes.
HRESULT Transition(IUnknown* oldDocument, IUnknown* newDocument, int mode) {
  VarTableModuleState& state = VtblState();
  // The old document is let go first, because the state holds one table and the new dialog takes
  // its place.
  if (oldDocument && state.table) {
    if (mode != 1) state.table->ShowWindow(SW_HIDE);
    state.table->DetachDocument(mode);
    if (mode != 1) DestroyTableDialog();
  }
  if (!oldDocument && mode == 0 && !state.bar) {
    HRESULT hr = CreateBar();
    if (FAILED(hr)) {
      // A failed CreateBar may have installed the command or made the window already, so either
      // one calls for the cleanup.
      if (state.commandCookie || state.bar) DestroyBar();
      return hr;
    }
    ::ShowWindow(state.bar, SW_SHOWNA);
    if (CWnd* frame = FloatingFrame()) frame->ShowWindow(SW_SHOWNA);
  }
  if (newDocument) {
    HRESULT hr = S_OK;
    if (mode != 1) hr = CreateTableDialog();
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // In mode 1 no dialog is created, so without a table there is nothing to attach to.
    if (!state.table) return S_OK;
    hr = state.table->AttachDocument(newDocument);
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (mode != 1) {
      hr = state.table->FillFromDocument();
      // A failed fill is reported but doesn't stop the transition: the table is still shown and
      // sized to the bar.
      if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
      state.table->ShowWindow(SW_SHOWNA);
      if (MyCDialogBar* bar = BarObject()) {
        RECT client{};
        bar->GetClientRect(&client);
        state.table->SetWindowPos(nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                                  SWP_NOACTIVATE | SWP_NOZORDER);
      }
    }
  } else if (mode == 0 && state.bar) {
    ::ShowWindow(state.bar, SW_HIDE);
    if (CWnd* frame = FloatingFrame()) frame->ShowWindow(SW_HIDE);
    return DestroyBar();
  }
  // The frame's hooked procedure replaces this empty text with the caption for the document now
  // bound.
  if (CWnd* frame = FloatingFrame()) frame->SetWindowText(L"");
  return S_OK;
}

// Whether the table window shows document (a hook about another document leaves it alone).
bool TableBoundTo(IUnknown* document) {
  VarTableModuleState& state = VtblState();
  // The pointers themselves are compared, so the hook must pass the same interface pointer that
  // the table holds.
  return state.table && document && state.table->BoundDocument() == document;
}

}  // namespace

// Opens the brackets, runs the transition and closes what was opened. If one bracket fails, the
// transition is skipped, but a bracket opened before it is still closed. The result is 0 in either
// case, so callers can't tell a failure from it.
int VariableTableTransitionImpl(IUnknown* oldDocument, IUnknown* newDocument, int mode) {
  Bracket brackets[2];
  IUnknown* documents[2] = {oldDocument, newDocument};
  bool failed = false;
  for (int i = 0; i < 2 && !failed; ++i)
    if (documents[i]) failed = FAILED(OpenBracket(documents[i], brackets[i]));
  if (!failed) Transition(oldDocument, newDocument, mode);
  for (Bracket& bracket : brackets)
    if (bracket.open) EngDocumentBracketClose(bracket.manager.get());
  return 0;
}

int VexDLLDocTransitionImpl(IUnknown* oldDocument, IUnknown* newDocument) {
  VarTableModuleState& state = VtblState();
  // Creating and destroying windows can lead back into this function; such a nested call returns
  // at once.
  if (state.hookBusy) return 0;
  state.hookBusy = 1;
  IUnknown* shown = state.table ? state.table->BoundDocument() : nullptr;
  if (state.table && newDocument && shown == newDocument && oldDocument != newDocument) {
    // The table already shows the new document.
  } else if (!oldDocument && !newDocument) {
    // Two nulls mean close everything: the table's own document serves as the old one, and a bar
    // without a table is removed by itself.
    if (state.table) VariableTableTransitionImpl(shown, nullptr, 0);
    else if (state.bar) VariableTableTransitionImpl(nullptr, nullptr, 0);
  } else if (!oldDocument) {
    // A new document alone is followed only if the bar is up, so opening a document doesn't bring
    // up the table by itself.
    if (state.bar) VariableTableTransitionImpl(nullptr, newDocument, 0);
  } else if (oldDocument == newDocument) {
    // The same document given twice works as a switch: a table that is up goes away together with
    // its bar, otherwise both are created for that document.
    if (state.table) VariableTableTransitionImpl(oldDocument, nullptr, 0);
    else VariableTableTransitionImpl(nullptr, newDocument, 0);
  } else if (state.bar) {
    // With a new document but no table there is nothing to detach, so the old one is passed as
    // null and gets no bracket.
    VariableTableTransitionImpl(newDocument && !state.table ? nullptr : oldDocument, newDocument, 0);
  }
  state.hookBusy = 0;
  return 0;
}

extern "C" VEX_DLLEXPORT int VariableTableTransition(IUnknown* oldDocument, IUnknown* newDocument, int mode) {
  // Switches to this library's own module state, whose window map and resources the code relies
  // on; under the caller's state BarObject would search the wrong map. The exports below do this
  // for the same reason.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return VariableTableTransitionImpl(oldDocument, newDocument, mode);
}

extern "C" VEX_DLLEXPORT int VexDLLDocTransition(IUnknown* oldDocument, IUnknown* newDocument) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return VexDLLDocTransitionImpl(oldDocument, newDocument);
}

// Mode 1 detaches the table from the document for the save and keeps the dialog, ready for
// VexDLLPostSave.
extern "C" VEX_DLLEXPORT int VexDLLPreSave(IUnknown* document, LONG_PTR, LONG_PTR) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (TableBoundTo(document)) VariableTableTransitionImpl(document, nullptr, 1);
  return 0;
}

extern "C" VEX_DLLEXPORT int VexDLLPostSave(IUnknown* document, LONG_PTR, LONG_PTR) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Attaches again only if the table still reports this document as bound after the detach made
  // before the save.
  if (TableBoundTo(document)) VariableTableTransitionImpl(nullptr, document, 1);
  return 0;
}

extern "C" VEX_DLLEXPORT int VexDLLPreClose(IUnknown* document, LONG_PTR, LONG_PTR) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  VarTableModuleState& state = VtblState();
  // Holds off VexDLLDocTransition while the document closes, so a notice caused by the closing
  // can't bring the table back.
  state.hookBusy = 1;
  if (TableBoundTo(document)) {
    VariableTableTransitionImpl(document, nullptr, 2);
    // Without another document window the bar goes too.
    HWND main = nullptr;
    Application_Get_hWnd(&main);
    // Looks at the second child of the main window. If there is none, or it is hidden, the closing
    // document counts as the last one.
    HWND top = main ? ::GetWindow(main, GW_CHILD) : nullptr;
    HWND next = top ? ::GetWindow(top, GW_HWNDNEXT) : nullptr;
    // The table is already gone here, so the document serves only for the bracket and the call
    // comes down to DestroyBar.
    if (!next || !::IsWindowVisible(next)) VariableTableTransitionImpl(document, nullptr, 0);
  }
  state.hookBusy = 0;
  return 0;
}

// Given a view, it clears the listener's document side. Given only a transition, it sets that as
// the document side and refreshes the table. Without a table or listener it succeeds and does
// nothing, and with both arguments null it returns E_POINTER.
extern "C" VEX_DLLEXPORT HRESULT VexViewSetTransition(IUnknown* view, IUnknown* transition) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  VarTableModuleState& state = VtblState();
  if (!state.table || !state.table->Listener()) return S_OK;
  com::Ref<IVariableTableListener> listener;
  HRESULT hr = state.table->Listener()->QueryInterface(IID_IVariableTableListener, listener.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (view) return listener->SetDocumentSide(nullptr);
  if (!transition) return E_POINTER;
  hr = listener->SetDocumentSide(transition);
  if (SUCCEEDED(hr)) hr = state.table->FullRefresh(1);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

extern "C" VEX_DLLEXPORT BOOL IsVariableTableDisplayed() {
  const HWND bar = VtblState().bar;
  // The handle is checked with IsWindow as well, since a stored handle can outlive its window.
  return bar && ::IsWindow(bar) && ::IsWindowVisible(bar);
}

extern "C" VEX_DLLEXPORT LONG GetRecordCount() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // A result of -1 means there is no table, which keeps it apart from a grid with 0 records.
  return VtblState().table ? VtblState().table->GridRecordCount() : -1;
}

extern "C" VEX_DLLEXPORT LONG GetSelected() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return VtblState().table ? VtblState().table->FirstSelectedRecord() : -1;
}

extern "C" VEX_DLLEXPORT LONG GetActiveRecord() { return -1; }

HRESULT VtblListenerInterface(IVexPersistManager* manager, IUnknown* table, CLSID clsid, REFIID iid, void** out,
                              LONG flags) {
  return GetListenerInterface(manager, table, clsid, iid, out, flags);
}
