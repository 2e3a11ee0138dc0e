/*
 * Carries calls on a command's COM interfaces to the VexMsgTarget methods that do the work. The
 * nested parts XCommand and XProperties forward to their owner; WindowProc first takes over the
 * document and view of the message and then dispatches it through the message map. SetDocument and
 * SetView keep the interfaces that undo recording and the coordinate conversions need, so those
 * fail until the matching one has succeeded. Open undo groups are counted in m_nUndoGroups, and a
 * list of names kept beside the count decides which of them reach the event log.
 */
#include "verbframe/vexmsgtarget.h"

#include <map>
#include <string>
#include <vector>

#include "win/host.h"

#include <string>

#include "afx/modstate.h"
#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "win/api.h"
#include "win/host.h"

namespace {

// Both ends of each range count. The key range goes one past WM_SYSKEYUP and takes in WM_CHAR and
// WM_SYSKEYDOWN on the way.
bool IsInputMessage(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP + 1) || (message >= WM_MOUSEMOVE && message <= 0x020E);
}

}  // namespace

namespace {

// Per command, per open group: its name when its bracket is logged, else empty.
std::map<const VexMsgTarget*, std::vector<std::wstring>>& LoggedGroupNames() {
  static std::map<const VexMsgTarget*, std::vector<std::wstring>> names;
  return names;
}

// Looking a command up creates its entry. The key is an address that a later command may be given
// again, so EndUndoRecording erases the entry once its list is empty.
std::vector<std::wstring>& LoggedGroups(const VexMsgTarget* command) { return LoggedGroupNames()[command]; }

void LogUndoGroup(const std::wstring& name, UINT phase) {
  // An empty name marks a group whose bracket is not logged; a transparent group opened without
  // text falls under this too.
  if (name.empty()) return;
  win::Event bracket;
  bracket.type = "undoGroup";
  bracket.text = name;
  bracket.flags = phase;
  win::Host::Current().Events().Append(std::move(bracket));
}

}  // namespace


IMPLEMENT_DYNAMIC(VexMsgTarget, CCmdTarget)

BEGIN_MESSAGE_MAP(VexMsgTarget, CCmdTarget)
  ON_WM_KEYUP()
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(VexMsgTarget, CCmdTarget)
  INTERFACE_PART(VexMsgTarget, IID_IVexCommand, Command)
  INTERFACE_PART(VexMsgTarget, IID_VexMsgTarget, Command)
  INTERFACE_PART(VexMsgTarget, IID_IVexCommandProperties, Properties)
END_INTERFACE_MAP()

VexMsgTarget::VexMsgTarget() = default;

VexMsgTarget::VexMsgTarget(IUnknown* outer) : CCmdTarget(outer) {}

VexMsgTarget::~VexMsgTarget() {
  // A command that ends with undo groups still open leaves nothing half-recorded.
  while (m_nUndoGroups > 0) EndUndoRecording(1);
  // This comes after the groups are closed, because closing one goes through m_pPersist.
  ReleaseEngineObjects();
}

// The interface map answers IID_VexMsgTarget with the Command part, so the pointer can be cast
// back to XCommand, and its m_pOwner leads to the object. The reference from the query ends with
// part, so the pointer returned is not counted. Null means the command is not a VexMsgTarget.
VexMsgTarget* VexMsgTarget::FromCommand(IUnknown* command) {
  com::Ref<IUnknown> part = com::QueryAs<IUnknown>(command, IID_VexMsgTarget);
  if (!part) return nullptr;
  return static_cast<VexMsgTarget*>(static_cast<XCommand*>(static_cast<IVexCommand*>(part.get()))->m_pOwner);
}

void VexMsgTarget::ReleaseEngineObjects() {
  ReleaseAndClear(m_pView);
  ReleaseAndClear(m_pGraphicView);
  ReleaseAndClear(m_pSelectSet);
  ReleaseAndClear(m_pDocument);
  ReleaseAndClear(m_pPersist);
  ReleaseAndClear(m_pCmdMgr);
  ReleaseAndClear(m_pNextView);
}

// ---- Virtual operations ----------------------------------------------------------------------

HRESULT VexMsgTarget::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  if (!document) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  HRESULT hr = SetDocument(document);
  if (FAILED(hr)) return hr;
  // The view is optional: with null, the view held before stays.
  if (view && FAILED(hr = SetView(view))) return hr;
  ReleaseAndClear(m_pCmdMgr);
  // Init succeeds without a command manager too; m_pCmdMgr is then null and Escape does not stop
  // the command.
  if (FAILED(EngGetApplication(IID_IVexCommandManager, reinterpret_cast<void**>(&m_pCmdMgr)))) m_pCmdMgr = nullptr;
  return S_OK;
}

HRESULT VexMsgTarget::Sleep(LONG flags) { return S_OK; }

HRESULT VexMsgTarget::WakeUp(LONG flags) { return S_OK; }

HRESULT VexMsgTarget::OnIdle(LONG count) { return S_OK; }

HRESULT VexMsgTarget::Draw(IUnknown* view, HDC dc, LONG flags) { return DrawDynamicLists(); }

HRESULT VexMsgTarget::SetCursor(IUnknown* view, LONG hitTest) { return S_FALSE; }

HRESULT VexMsgTarget::GetProperties(LONG what, void* out) { return E_NOTIMPL; }

HRESULT VexMsgTarget::GetProperties(LONG* first, LONG* second) { return E_NOTIMPL; }

// The document and view are set before the dispatch, so that a handler finds the ones the message
// belongs to; a null one leaves the current one in place. S_OK means the message map took the
// message, S_FALSE that it did not.
HRESULT VexMsgTarget::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* result) {
  if (document && FAILED(SetDocument(document))) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  if (view && FAILED(SetView(view))) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  // Input starts the idle count again, so the next idle call through XCommand passes 0.
  if (IsInputMessage(message)) m_nIdleCount = 0;
  LRESULT handled = 0;
  BOOL taken = OnWndMsg(message, wParam, lParam, &handled);
  if (result) *result = handled;
  return taken ? S_OK : S_FALSE;
}

HRESULT VexMsgTarget::SetCommandArguments(LPCOLESTR arguments) { return S_OK; }

// Answering 0 means there is no resource library. LoadPrompts then fails, SetCustomCursor gives
// only system cursors, and BeginUndoRecording with a text id opens its group without loading a
// name.
int VexMsgTarget::GetResourceHandle(HINSTANCE* out) { return 0; }

// The test asks for IVexGraphicView, the interface that the coordinate conversions below go
// through.
BOOL VexMsgTarget::ValidViewType(IUnknown* view) {
  return COM_QUERY_AS(IVexGraphicView, view) ? TRUE : FALSE;
}

HRESULT VexMsgTarget::SetPrompt(const GUserText& prompt) {
  // The prompt is kept even when no application service is there to show it, a case answered with
  // S_FALSE.
  m_prompt = prompt;
  com::Ref<IVexApplicationService> app;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, app.put_void()))) return S_FALSE;
  return app->SetStatusPrompt(prompt.Utf8().c_str());
}

HRESULT VexMsgTarget::ClearPrompt() { return SetPrompt(GUserText()); }

HRESULT VexMsgTarget::LoadPrompts(int count, const UINT* ids, GUserText* prompts) {
  // Null arrays are accepted with a count of 0; a larger count needs both.
  if (count < 0 || (count > 0 && (!ids || !prompts))) return HRerr(E_INVALIDARG, nullptr, __FILE__, __LINE__);
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return HRerr(E_FAIL, nullptr, __FILE__, __LINE__);
  for (int i = 0; i < count; ++i) {
    // The first string that fails ends the loop, and the prompts before it stay loaded.
    HRESULT hr = prompts[i].LoadStringResource(resources, ids[i]);
    if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  }
  return S_OK;
}

HRESULT VexMsgTarget::Calculate() { return EngRecompute(); }

HRESULT VexMsgTarget::DrawDynamicLists() { return S_OK; }

// A cursor of the command's resources, or a system cursor (IDC_WAIT and the other ids from
// 32512). A system cursor shown this way is recorded as a "cursor" event (flags: its id):
// commands put it back before anyone could see it in the display.
HRESULT VexMsgTarget::SetCustomCursor(UINT cursorId) {
  constexpr UINT kFirstSystemCursor = 32512;
  if (cursorId >= kFirstSystemCursor) {
    HCURSOR system = LoadCursor(nullptr, MAKEINTRESOURCE(cursorId));
    if (!system) return E_INVALIDARG;
    win::Event shown;
    shown.type = "cursor";
    shown.flags = cursorId;
    win::Host::Current().Events().Append(std::move(shown));
    ::SetCursor(system);
    return S_OK;
  }
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return E_FAIL;
  HCURSOR cursor = LoadCursor(resources, MAKEINTRESOURCE(cursorId));
  if (!cursor) return E_INVALIDARG;
  ::SetCursor(cursor);
  return S_OK;
}

HRESULT VexMsgTarget::ResetCursor() { return S_OK; }

HRESULT VexMsgTarget::BeginUndoRecording(UINT textId, LONG flags) {
  GUserText name;
  HINSTANCE resources = nullptr;
  // The name is optional: if the resources or the string cannot be had, the group is still opened.
  if (GetResourceHandle(&resources)) name.LoadStringResource(resources, textId);
  if (!m_pPersist) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  HRESULT hr = m_pPersist->BeginUndoGroup(static_cast<LONG>(textId), name.c_str(), 0);
  if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  ++m_nUndoGroups;
  // The empty entry keeps the list as long as the number of open groups, so that each close takes
  // off the name of its own group.
  LoggedGroups(this).emplace_back();
  return hr;
}

// A transparent group records nothing of its own, so its bracket shows in the event log
// ("undoGroup": text its name, flags 0 when it opens; at its close 1 when what it recorded is
// undone, 2 when kept).
HRESULT VexMsgTarget::BeginUndoRecording(const wchar_t* text, LONG flags) {
  if (!m_pPersist) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  HRESULT hr = m_pPersist->BeginUndoGroup(0, text, 0);
  if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  ++m_nUndoGroups;
  // An entry is pushed for a group of either kind, and only a transparent one gets its text.
  // Leaving out the others would make a later close log the name of the wrong group.
  LoggedGroups(this).push_back(flags & kVexUndoTransparent ? std::wstring(text ? text : L"") : std::wstring());
  if (flags & kVexUndoTransparent) LogUndoGroup(LoggedGroups(this).back(), 0);
  return hr;
}

HRESULT VexMsgTarget::RestartUndoRecording(LONG nothingDone, UINT textId) {
  // The result is not looked at: with no group open this answers S_FALSE, and the new group is
  // begun all the same.
  EndUndoRecording(nothingDone);
  return BeginUndoRecording(textId, 0);
}

HRESULT VexMsgTarget::EndUndoRecording(LONG nothingDone) {
  if (m_nUndoGroups == 0 || !m_pPersist) return S_FALSE;
  --m_nUndoGroups;
  std::vector<std::wstring>& logged = LoggedGroups(this);
  // The count is already lowered here. With two groups open it is now 1 and the list holds 2
  // names, so the last is logged and removed, leaving one name for the one group still open.
  if (logged.size() > static_cast<size_t>(m_nUndoGroups)) {
    LogUndoGroup(logged.back(), nothingDone ? 1 : 2);
    logged.pop_back();
  }
  if (logged.empty()) LoggedGroupNames().erase(this);
  // The count and the list are brought up to date before this call, so a failure here does not
  // leave the group counted as open.
  HRESULT hr = m_pPersist->EndUndoGroup(nothingDone ? 1 : 0);
  return FAILED(hr) ? HRerr(hr, nullptr, __FILE__, __LINE__) : hr;
}

// The new interface is asked for before the old ones are released, so a view without IVexView is
// refused and the current one stays. Setting the view already held changes nothing.
HRESULT VexMsgTarget::SetView(IUnknown* view) {
  if (!view) return E_POINTER;
  com::Ref<IVexView> vexView = COM_QUERY_AS(IVexView, view);
  if (!vexView) return E_NOINTERFACE;
  if (vexView.get() == m_pView) return S_OK;
  ReleaseAndClear(m_pView);
  ReleaseAndClear(m_pGraphicView);
  m_pView = vexView.detach();
  // This is null for a view without IVexGraphicView, and the coordinate conversions then answer
  // E_POINTER.
  m_pGraphicView = COM_QUERY_AS(IVexGraphicView, view).detach();
  return S_OK;
}

HRESULT VexMsgTarget::SetNextView(IUnknown* view) {
  ReleaseAndClear(m_pNextView);
  m_pNextView = view;
  if (view) view->AddRef();
  return S_OK;
}

// A document is recognised by its IVexPersistManager. WindowProc may pass the same one with each
// message, and the early return then keeps the select set and the other interfaces as they are.
HRESULT VexMsgTarget::SetDocument(IUnknown* document) {
  if (!document) return E_POINTER;
  com::Ref<IVexPersistManager> persist = COM_QUERY_AS(IVexPersistManager, document);
  if (!persist) return E_NOINTERFACE;
  if (persist.get() == m_pPersist) return S_OK;
  ReleaseAndClear(m_pDocument);
  ReleaseAndClear(m_pPersist);
  // The select set was got from the old document, so it must not outlive the change.
  ReleaseAndClear(m_pSelectSet);
  m_pPersist = persist.detach();
  m_pDocument = COM_QUERY_AS(IVexDocument, document).detach();
  // Without IVexDocument the select set stays null from the release above; the document is still
  // accepted, since undo recording needs only m_pPersist.
  if (m_pDocument && FAILED(m_pDocument->GetSelectSet(IID_IVexSelectSet, reinterpret_cast<void**>(&m_pSelectSet))))
    m_pSelectSet = nullptr;
  return S_OK;
}

// ---- Services ---------------------------------------------------------------------------------

void VexMsgTarget::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  // Escape ends the command; the idle command takes over.
  if (key == VK_ESCAPE && m_pCmdMgr) m_pCmdMgr->StopCommand();
}

HRESULT VexMsgTarget::DCToModel(const POINT& device, tagGPosition2d* model) const {
  if (!m_pGraphicView || !model) return E_POINTER;
  tagGPosition position{};
  HRESULT hr = m_pGraphicView->DCToModel(&device, &position);
  // The z coordinate is dropped, and model is written only on success.
  if (SUCCEEDED(hr)) *model = {position.x, position.y};
  return hr;
}

HRESULT VexMsgTarget::DCToModel(double pixels, double* distance) const {
  if (!m_pGraphicView || !distance) return E_POINTER;
  double scale = 0.0;
  HRESULT hr = m_pGraphicView->GetScale(&scale);
  // The scale is used as model units per pixel: at a scale of 0.5, 10 pixels give a distance of 5.
  if (SUCCEEDED(hr)) *distance = pixels * scale;
  return hr;
}

HRESULT VexMsgTarget::ModelToDC(const tagGPosition2d& model, POINT* device) const {
  if (!m_pGraphicView || !device) return E_POINTER;
  tagGPosition position{model.x, model.y, 0.0};
  return m_pGraphicView->ModelToDC(&position, device);
}

// ---- IVexCommand ---------------------------------------------------------------------------------

IMPLEMENT_IUNKNOWN_PART(VexMsgTarget, Command)
IMPLEMENT_IUNKNOWN_PART(VexMsgTarget, Properties)

HRESULT VexMsgTarget::XProperties::GetProperties(LONG* kind, LONG* flags) {
  // The macro sets pThis to the VexMsgTarget that this part is nested in; the XCommand methods
  // below reach their owner in the same way.
  METHOD_PROLOGUE(VexMsgTarget, Properties)
  return pThis->GetProperties(kind, flags);
}
HRESULT VexMsgTarget::XCommand::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  return pThis->Init(document, view, arguments);
}
HRESULT VexMsgTarget::XCommand::Sleep(LONG flags) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  return pThis->Sleep(flags);
}
HRESULT VexMsgTarget::XCommand::WakeUp(LONG flags) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  return pThis->WakeUp(flags);
}
// The virtual OnIdle gets the count from before this call: 0, then 1, then 2, until an input
// message sets it back. The caller is told 0 in more, whatever the command answers.
HRESULT VexMsgTarget::XCommand::OnIdle(LONG* more) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  HRESULT hr = pThis->OnIdle(pThis->m_nIdleCount++);
  if (more) *more = 0;
  return hr;
}
HRESULT VexMsgTarget::XCommand::Draw(IUnknown* view, HDC dc, LONG flags) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  return pThis->Draw(view, dc, flags);
}
HRESULT VexMsgTarget::XCommand::SetCursor(IUnknown* view, LONG hitTest) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  return pThis->SetCursor(view, hitTest);
}
// The name is that of the object's runtime class, so a derived command without runtime class
// information of its own answers its base's name. The caller frees the string with SysFreeString.
HRESULT VexMsgTarget::XCommand::GetCommandName(BSTR* name) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  if (!name) return E_POINTER;
  const char* className = pThis->GetRuntimeClass()->m_lpszClassName;
  // Each char is widened by itself, which suits class names in plain ASCII.
  std::wstring wide(className, className + std::char_traits<char>::length(className));
  *name = SysAllocString(wide.c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}
HRESULT VexMsgTarget::XCommand::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                           LPARAM lParam, LRESULT* result) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  // The command's module's resource library is current while it handles the message, so the
  // dialogs, sheets and menus it shows load from it.
  HINSTANCE resources = nullptr;
  const bool ownResources = pThis->GetResourceHandle(&resources) && resources;
  // The current handle is read before the switch, so that messages handled inside one another each
  // put back what they found.
  const HINSTANCE previous = AfxGetResourceHandle();
  if (ownResources) AfxSetResourceHandle(resources);
  HRESULT hr = pThis->WindowProc(document, view, message, wParam, lParam, result);
  // The handle is put back whether the command succeeded or failed.
  if (ownResources) AfxSetResourceHandle(previous);
  return hr;
}
HRESULT VexMsgTarget::XCommand::SetCommandArguments(LPCOLESTR arguments) {
  METHOD_PROLOGUE(VexMsgTarget, Command)
  return pThis->SetCommandArguments(arguments);
}
