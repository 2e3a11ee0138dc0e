/*
 * Runs a bar with a combo box of the sheet's layers, where a pick activates a layer and a typed
 * new name creates one. RebuildFor ties the parts together: AttachToSheet fetches the layer
 * collection of a view and registers for its changes, then FillCombo lists the names. Focus and
 * transition messages lead to RebuildFor or to Uninstall. m_layers is null while no layered sheet
 * is attached, m_bTyped marks text not yet committed, and m_bRefreshPending a refill left to
 * UpdateControls. Sleep and the destructor undo the attachment and the bar.
 */
#include "kallaycmd.h"

#include <utility>

#include "basekit/cocreate.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/bstr.h"
#include "control/ctl.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "drawcore/view_interfaces.h"
#include "laybar.h"
#include "layerundo.h"
#include "layerimports.h"
#include "sheetlayers.h"
#include "verbframe/vexcomboribbon.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(KalLayersCmd, VexPermRibbonMsgTrg, CLSID_KalLayersCmd, kLayersProgId)

BEGIN_MESSAGE_MAP(KalLayersCmd, VexPermRibbonMsgTrg)
  ON_BN_CLICKED(IDC_CHANGE_LAYER, OnChangeLayer)
  ON_BN_CLICKED(IDC_LAYERS_DIALOG, OnLayersDialog)
  ON_CBN_SELCHANGE(IDC_LAYER_COMBO, OnComboSelChange)
  ON_CBN_EDITCHANGE(IDC_LAYER_COMBO, OnComboEditChange)
  ON_CONTROL(CBN_KILLFOCUS, IDC_LAYER_COMBO, OnComboCommit)
  ON_CONTROL(CBN_DROPDOWN, IDC_LAYER_COMBO, OnComboCommit)
  ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {

constexpr int kMaxTypedLength = 255;

// The layer manager's notification: it goes to the bar command that runs.
void LayerChangeCallback(LONG kind, void*) {
  // The sink is registered without a context pointer, so the command is looked up here; when none
  // runs, the notice is dropped.
  if (KalLayersCmd* running = KalLayersCmd::Running()) running->LayersChanged(kind);
}

// Whether message is the engine's broadcast message of that name.
bool IsEngineMessage(UINT message, const wchar_t* name) {
  // Registered messages have numbers from 0xC000 up, so the first test spares ordinary messages
  // the lookup by name.
  return message >= 0xC000 && message == RegisterWindowMessage(name);
}

}  // namespace

KalLayersCmd::~KalLayersCmd() {
  StopRunning();
  DetachFromSheet();
  DestroyBar();
}

HRESULT KalLayersCmd::WakeUp(LONG flags) {
  HRESULT hr = VexPermRibbonMsgTrg::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  // This comes before RebuildFor registers the change callback, which reaches the command through
  // Running().
  BecomeRunning();
  if (FAILED(hr = BuildBar())) return hr;
  return RebuildFor(m_pView);
}

HRESULT KalLayersCmd::BuildBar() {
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return S_OK;
  // ToggleFromCreator can come here again, so an earlier bar and ribbon go first.
  DestroyBar();
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  auto* bar = new LayerDialogBar(this);
  if (!CreateOwnBar(*bar, frame, IDD_LAYER_BAR, kLayerBarStyle, kLayerBarId, IDS_LAYER_BAR_TITLE, resources)) {
    // m_pBar is not set yet, so DestroyBar would not find this bar to delete it.
    delete bar;
    return Report(E_FAIL);
  }
  m_pBar = bar;
  frame->RecalcLayout(TRUE);
  m_pRibbon = afx::TargetRef<VexComboRibbon>::Adopt(
      new VexComboRibbon(m_pDocument, this, IDD_LAYER_RIBBON, IDC_LAYER_COMBO, resources, bar));
  m_pRibbon->WakeUp(kVexWakeAgain);
  return S_OK;
}

void KalLayersCmd::DestroyBar() {
  BarTeardown teardown(*this);
  // m_pBar is cleared before the bar goes, so code called during the teardown finds none. The
  // ribbon was built on the bar and is therefore released before the bar is deleted.
  LayerDialogBar* bar = std::exchange(m_pBar, nullptr);
  if (bar) bar->Disown();  // the command's own teardown: it stays installed
  m_pRibbon.reset();
  delete bar;
}

void KalLayersCmd::ForgetBar() {
  // Unlike DestroyBar, this lets go of the bar without deleting it.
  m_pBar = nullptr;
  m_pRibbon.reset();
}

HRESULT KalLayersCmd::ToggleFromCreator() {
  VexMainFrame* frame = EngGetMainFrame();
  CControlBar* bar = frame ? frame->GetControlBar(kLayerBarId) : nullptr;
  // A bar the frame already has is shown or hidden; otherwise one is built and filled, provided
  // the frame's user interface is ready.
  if (bar && bar->IsKindOf(RUNTIME_CLASS(VexDialogBar))) {
    frame->OnBarCheck(kLayerBarId);
    frame->RecalcLayout(TRUE);
    return S_OK;
  }
  if (!CtlIsFrameUiReady()) return S_OK;
  HRESULT hr = BuildBar();
  return FAILED(hr) ? hr : RebuildFor(m_pView);
}

// ---- The sheet shown ------------------------------------------------------------------------

HRESULT KalLayersCmd::AttachToSheet(IUnknown* view) {
  // The old sheet's callback is taken off first, so a view without layers ends with m_layers null
  // and no notices from the sheet before.
  DetachFromSheet();
  com::Ref<IVexSheetLayers> sheetLayers;
  HRESULT hr = SheetLayersOfView(view, sheetLayers);
  if (FAILED(hr)) return Report(hr);
  if (!sheetLayers) return S_OK;
  com::Ref<IDispatch> layers;
  hr = InLayerUndoStep(*this, m_pPersist, [&] { return sheetLayers->GetLayers(layers.put()); });
  if (FAILED(hr)) return Report(hr);
  hr = layers ? layers->QueryInterface(IID_ILayersCollection, m_layers.put_void()) : E_NOINTERFACE;
  // A sheet that offers no layer collection is no error: m_layers stays null and RebuildFor
  // disables the controls.
  if (hr == E_NOINTERFACE) return S_OK;
  if (FAILED(hr)) return Report(hr);
  auto extension = COM_QUERY_AS(IVexObjectExtension, m_layers.get(), &hr);
  if (!extension) return Report(hr);
  com::Ref<IUnknown> host;
  if (FAILED(hr = extension->GetHost(host.put()))) return Report(hr);
  // The manager is kept because DetachFromSheet must clear the sink on the same object.
  m_changeSink = COM_QUERY_AS(IVexLayerManager, host.get(), &hr);
  if (!m_changeSink) return Report(hr);
  if (FAILED(hr = m_changeSink->SetChangeSink(&LayerChangeCallback, nullptr))) return Report(hr);
  return S_OK;
}

void KalLayersCmd::DetachFromSheet() {
  if (m_changeSink) m_changeSink->SetChangeSink(nullptr, nullptr);
  m_changeSink.reset();
  m_layers.reset();
}

CWnd* KalLayersCmd::Combo() const { return m_pRibbon ? m_pRibbon->GetDlgItem(IDC_LAYER_COMBO) : nullptr; }

HRESULT KalLayersCmd::FillCombo() {
  CWnd* combo = Combo();
  // Without a ribbon there is nothing to fill, which is a success; a ribbon that lacks its combo
  // box is a failure.
  if (!combo) return m_pRibbon ? Report(E_OUTOFMEMORY) : S_OK;
  combo->SendMessage(CB_RESETCONTENT);
  m_bTyped = false;
  if (!m_layers) return S_OK;
  com::Ref<IDispatch> active;
  HRESULT hr = m_layers->get_ActiveLayer(active.put());
  if (FAILED(hr)) return Report(hr);
  // COM promises a stable pointer per object for IUnknown, not for other interfaces, so the active
  // layer is recognised by its IUnknown.
  const com::Ref<IUnknown> activeIdentity = COM_QUERY_AS(IUnknown, active.get());
  HRESULT failed = S_OK;
  hr = ForEachLayerName(m_layers.get(), [&](ILayerObject* layer, const std::wstring& name) {
    // The position comes from the combo box, which may sort its entries; a negative one is an
    // error. The variable failed carries that out of the callback, apart from the walk's own
    // result.
    const LRESULT index = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (index < 0) failed = E_FAIL;
    else if (activeIdentity && COM_QUERY_AS(IUnknown, layer).get() == activeIdentity.get() &&
             combo->SendMessage(CB_SETCURSEL, index) < 0)
      failed = E_FAIL;
    return SUCCEEDED(failed);
  });
  m_bTyped = false;
  if (FAILED(hr) || FAILED(hr = failed)) return Report(hr);
  return S_OK;
}

void KalLayersCmd::EnableControl(UINT id, bool enable) {
  if (CWnd* control = m_pRibbon ? m_pRibbon->GetDlgItem(id) : nullptr) control->EnableWindow(enable ? TRUE : FALSE);
}

HRESULT KalLayersCmd::RebuildFor(IUnknown* view) {
  HRESULT hr = AttachToSheet(view);
  if (SUCCEEDED(hr)) hr = FillCombo();
  // Done after a failed attachment too, so that the controls follow m_layers.
  EnableControl(IDC_LAYER_COMBO, m_layers.get() != nullptr);
  EnableControl(IDC_LAYERS_DIALOG, m_layers.get() != nullptr);
  return hr;
}

void KalLayersCmd::LayersChanged(LONG kind) {
  // Creations wait for UpdateControls, so several in a row cost one refill; other changes are
  // shown at once.
  if (kind == kLayerCreated) m_bRefreshPending = true;
  else FillCombo();
}

void KalLayersCmd::UpdateControls() {
  // The flag is cleared before the refill, and the change button's state waits for the next call.
  if (std::exchange(m_bRefreshPending, false)) {
    FillCombo();
    return;
  }
  LONG count = 0;
  if (m_pDocument && m_pSelectSet && FAILED(m_pSelectSet->GetCount(&count))) count = 0;
  EnableControl(IDC_CHANGE_LAYER, m_pDocument && count > 0);
}

// ---- The active layer chosen or typed --------------------------------------------------------

HRESULT KalLayersCmd::LookUp(const std::wstring& name, com::Ref<ILayerObject>& layer) {
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_BSTR;
  com::Bstr text(name);
  // The variant borrows the string that text owns, so it is not cleared here; that would free the
  // string twice.
  index.bstrVal = text.get();
  com::Ref<IDispatch> found;
  HRESULT hr = m_layers->Item(index, found.put());
  if (FAILED(hr)) return hr;
  layer = COM_QUERY_AS(ILayerObject, found.get(), &hr);
  return layer ? S_OK : hr;
}

HRESULT KalLayersCmd::ActivateNamed(ILayerObject* layer) {
  HRESULT hr = InLayerUndoStep(*this, m_pPersist, [&] { return layer->Activate(); });
  if (FAILED(hr)) {
    // The combo box may still show the name that failed, so it is filled again with the active
    // layer selected.
    FillCombo();
    return Report(hr);
  }
  m_bTyped = false;
  return RedrawAllViews();
}

void KalLayersCmd::OnComboSelChange() {
  CWnd* combo = Combo();
  if (!m_layers || !combo) return;
  const LRESULT index = combo->SendMessage(CB_GETCURSEL);
  // Flushing may lead to a refill of the combo box, so the picked index is read before it and put
  // back afterwards.
  if (m_pCmdMgr) m_pCmdMgr->FlushCommands();
  if (combo->SendMessage(CB_GETCURSEL) != index) combo->SendMessage(CB_SETCURSEL, index);
  if (index < 0) return;
  wchar_t text[kMaxTypedLength + 1] = {};
  // CB_GETLBTEXT takes no buffer size, so the length is checked first: 255 characters and the
  // terminating null just fit.
  if (combo->SendMessage(CB_GETLBTEXTLEN, index) > kMaxTypedLength) return (void)Report(E_FAIL);
  combo->SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  com::Ref<ILayerObject> layer;
  HRESULT hr = LookUp(text, layer);
  // The layer has gone from the collection since the list was filled, so the list is brought up to
  // date.
  if (hr == DISP_E_BADINDEX) FillCombo();
  else if (FAILED(hr)) Report(hr);
  else ActivateNamed(layer.get());
}

HRESULT KalLayersCmd::CommitTyped() {
  CWnd* combo = Combo();
  // The mark is cleared as it is tested, so a second commit event for the same text does nothing.
  if (!std::exchange(m_bTyped, false) || !m_layers || !combo) return S_OK;
  wchar_t text[kMaxTypedLength + 1] = {};
  combo->GetWindowText(text, kMaxTypedLength + 1);
  const std::wstring name = text;
  com::Ref<ILayerObject> layer;
  HRESULT hr = LookUp(name, layer);
  // A known name is activated. An unknown one, say "Walls", gives DISP_E_BADINDEX and goes on to
  // CreateTyped, while empty text brings the active layer's name back.
  if (SUCCEEDED(hr)) return ActivateNamed(layer.get());
  if (hr != DISP_E_BADINDEX) return Report(hr);
  if (name.empty()) return FillCombo();
  return CreateTyped(name);
}

// A typed new name becomes a layer, and the active one, in one step; a name the engine
// refuses leaves the list showing the real layers.
HRESULT KalLayersCmd::CreateTyped(const std::wstring& name) {
  // Adding and activating share one undo step, so a single undo takes back both.
  HRESULT hr = InLayerUndoStep(*this, m_pPersist, [&] {
    com::Ref<IDispatch> made;
    HRESULT hr = m_layers->Add(com::Bstr(name).get(), made.put());
    if (FAILED(hr)) return hr;
    auto layer = COM_QUERY_AS(ILayerObject, made.get(), &hr);
    return layer ? layer->Activate() : hr;
  });
  if (hr == E_INVALIDARG) {
    MessageBeep(static_cast<UINT>(-1));
    return FillCombo();
  }
  if (FAILED(hr)) {
    FillCombo();
    return Report(hr);
  }
  // Start 0 and end -1 select the whole text of the edit field.
  if (CWnd* combo = Combo()) combo->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  return RedrawAllViews();
}

void KalLayersCmd::OnKeyUp(UINT key, UINT, UINT) {
  if (key == VK_RETURN || key == VK_TAB) CommitTyped();
}

HRESULT KalLayersCmd::RedrawAllViews() {
  HRESULT hr = m_pPersist ? UpdateAllViewsA(m_pPersist, nullptr, nullptr) : S_OK;
  return FAILED(hr) ? Report(hr) : S_OK;
}

// ---- The buttons --------------------------------------------------------------------------

void KalLayersCmd::OnChangeLayer() {
  com::Ref<IVexCommand> command;
  HRESULT hr = VexCoCreateInstance(CLSID_ChangeLayerCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                   command.put_void());
  if (FAILED(hr)) {
    RCfatalerr(CLSID_ChangeLayerCmd, 0, hr, kSource, __LINE__);
    Report(hr);
    return;
  }
  // The dialog and the move belong to the started command; this handler just hands it to the
  // command manager.
  if (m_pCmdMgr && FAILED(hr = m_pCmdMgr->StartCommand(command.get(), nullptr, nullptr, 0))) Report(hr);
}

void KalLayersCmd::OnLayersDialog() {
  // Commands are flushed before the dialog opens, and a failed flush keeps it closed.
  HRESULT hr = m_pCmdMgr ? m_pCmdMgr->FlushCommands() : S_OK;
  if (FAILED(hr)) return (void)Report(hr);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  hr = InLayerUndoStep(*this, m_pPersist, [&] {
    InvokeLayersDialog(resources, m_pDocument, m_pView);
    return S_OK;
  });
  if (FAILED(hr)) Report(hr);
}

// ---- The engine's messages ------------------------------------------------------------------

HRESULT KalLayersCmd::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* result) {
  HRESULT hr = VexPermRibbonMsgTrg::WindowProc(document, view, message, wParam, lParam, result);
  if (FAILED(hr)) return Report(hr);
  if (message == WM_SETFOCUS) {
    if (result) *result = 0;
    return OnViewFocus(view);
  }
  // A failed transition takes precedence; otherwise the base class's result is passed on,
  // including a success code other than S_OK.
  HRESULT handled = HandleTransition(message, view, lParam);
  return FAILED(handled) ? handled : hr;
}

HRESULT KalLayersCmd::HandleTransition(UINT message, IUnknown* view, LPARAM lParam) {
  // An lParam of 0 uninstalls the command, and another value lists the layers for view. In the
  // view-set message below, lParam is itself the view.
  if (IsEngineMessage(message, L"VexDocumentTransition")) return lParam == 0 ? Uninstall() : RebuildFor(view);
  if (IsEngineMessage(message, L"VexViewSetTransition")) return RebuildFor(reinterpret_cast<IUnknown*>(lParam));
  if (IsEngineMessage(message, L"VexEnvironmentTransition") ||
      IsEngineMessage(message, L"VexActiveEnvironmentTransition"))
    return Uninstall();
  if (message == WM_DESTROY && !IsViewDestroyKept()) return Uninstall();
  return S_OK;
}

// A view that gets the focus and shows another document side than the last one: the bar
// shows its sheet.
HRESULT KalLayersCmd::OnViewFocus(IUnknown* view) {
  auto shown = COM_QUERY_AS(IVexView, view);
  com::Ref<IUnknown> side;
  if (!shown || FAILED(shown->GetDocumentSide(side.put()))) return S_OK;
  HRESULT hr = S_OK;
  // Focus moving between views of the same document side causes no refill. The side is remembered
  // afterwards even if the refill failed, so the next focus on it does not try again.
  if (side.get() != m_lastViewDocument.get() && m_pRibbon) hr = RebuildFor(view);
  m_lastViewDocument = std::move(side);
  return hr;
}

HRESULT KalLayersCmd::Uninstall() { return RemovePermanentCommand(PermanentCookie()); }

HRESULT KalLayersCmd::Sleep(LONG flags) {
  HRESULT hr = VexPermRibbonMsgTrg::Sleep(flags);
  // The teardown runs even when the base class failed, and that result is returned at the end.
  // Typed text and a pending refill are dropped, so a later wake-up starts fresh.
  DetachFromSheet();
  StopRunning();
  DestroyBar();
  m_bRefreshPending = false;
  m_bTyped = false;
  m_lastViewDocument.reset();
  // With the bar gone, the frame lays out its remaining parts again.
  if (VexMainFrame* frame = EngGetMainFrame()) frame->RecalcLayout(TRUE);
  ReleaseEngineObjects();
  return FAILED(hr) ? Report(hr) : S_OK;
}
