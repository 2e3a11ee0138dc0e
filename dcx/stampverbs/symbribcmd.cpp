/*
 * Keeps one permanent command per main frame that owns the symbol ribbon and its bar. A started
 * instance that finds no permanent one has the command manager install a second instance, whose
 * Init enters itself in a static list and builds the bar. The starter's first wake-up then flips
 * the bar's visibility and stops the starter; later starts only do the flipping. Values entered in
 * the ribbon go to the preferences, while members hold the last known ones for comparison.
 */
#include "symbribcmd.h"

#include <algorithm>
#include <utility>

#include "basekit/cocreate.h"
#include "basekit/units.h"
#include "cmdframe/cmdshownsheet.h"
#include "cmdframe/kalcommandimpl.h"
#include "cmdframe/kalproperties.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "drawcore/sheet_setup.h"
#include "drawcore/view_interfaces.h"
#include "prefkeeper/prefsplacement.h"
#include "stampverbsids.h"
#include "symbribbar.h"
#include "verbframe/messages.h"
#include "verbframe/vexcomboribbon.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(SymbolRibbonBarCMD, VexPermRibbonMsgTrg, CLSID_SymbolRibbonBarCMD, kSymbolRibbonProgId)

BEGIN_MESSAGE_MAP(SymbolRibbonBarCMD, VexPermRibbonMsgTrg)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_CONTROL(CBN_CLOSEUP, IDC_SYMBOL_STYLE, OnStyleChosen)
  ON_CBN_SELCHANGE(IDC_SYMBOL_STYLE, OnStyleChosen)
  ON_BN_CLICKED(IDC_CREATE_SYMBOL, OnCreateSymbol)
END_MESSAGE_MAP()

namespace {

constexpr UINT kSymbolRibbonBarStyle = 0x2800;  // CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM
// The style setting's entries (texts 19115 to 19117).
constexpr UINT IDS_SYMBOL_STYLE_FIRST = 19115;
constexpr int kSymbolStyleCount = 3;

// The install in progress hands its cookie to the instance being installed.
bool g_bInstallPending = false;
LONG g_nPendingCookie = 0;

}  // namespace

SymbolRibbonBarCMD::~SymbolRibbonBarCMD() {
  DestroyRibbon();
}

std::vector<SymbolRibbonBarCMD::Permanent>& SymbolRibbonBarCMD::PermanentList() {
  static std::vector<Permanent> list;
  return list;
}

// The result points into the vector, so it holds only until the next entry is added or erased.
SymbolRibbonBarCMD::Permanent* SymbolRibbonBarCMD::PermanentOf(CWnd* frame) {
  auto& list = PermanentList();
  auto found = std::find_if(list.begin(), list.end(), [&](const Permanent& p) { return p.frame == frame; });
  return found == list.end() ? nullptr : &*found;
}

HRESULT SymbolRibbonBarCMD::GetProperties(LONG* first, LONG* second) {
  return KalTellProperties(first, second, kVexToolCommand, kVexCommandOwnWindow);
}

HRESULT SymbolRibbonBarCMD::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return E_FAIL;
  // The first view is kept, so a repeated Init hands the base that one again, whichever view comes
  // in.
  if (!m_firstView) m_firstView = com::Ref<IUnknown>(view);
  HRESULT hr = VexPermRibbonMsgTrg::Init(document, m_firstView.get(), arguments);
  if (FAILED(hr)) return Report(hr);
  // The entry must be added before the lookup below: the installed instance then finds itself and
  // builds the ribbon, where it would otherwise start another install. Taking the flag with
  // exchange lets just one Init claim the cookie.
  if (std::exchange(g_bInstallPending, false)) {
    PermanentList().push_back({this, frame, std::exchange(g_nPendingCookie, 0)});
  }
  Permanent* permanent = PermanentOf(frame);
  // An instance that finds another command registered for the frame builds nothing here; its first
  // wake-up works on that command's bar.
  if (!permanent) hr = InstallPermanent();
  else if (permanent->command == this && SUCCEEDED(hr = CreateRibbon()))
    hr = LoadValues();
  if (FAILED(hr)) DestroyRibbon();
  return hr;
}

HRESULT SymbolRibbonBarCMD::InstallPermanent() {
  com::Ref<IVexCommand> command;
  HRESULT hr = VexCoCreateInstance(CLSID_SymbolRibbonBarCMD, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                   command.put_void(), 1);
  if (FAILED(hr)) return Report(hr);
  if (!m_pCmdMgr) return Report(E_POINTER);
  g_bInstallPending = true;
  // The nested Init reads the pending cookie while this call is still running, which is why the
  // cookie is a global and not a local.
  hr = m_pCmdMgr->InstallPermanentCommand(command.get(), &CLSID_SymbolRibbonBarCMD, nullptr, &g_nPendingCookie);
  // Cleared on failure as well, so that a later ordinary Init does not take itself for the
  // installed instance.
  g_bInstallPending = false;
  g_nPendingCookie = 0;
  return FAILED(hr) ? Report(hr) : S_OK;
}

HRESULT SymbolRibbonBarCMD::WakeUp(LONG flags) {
  HRESULT hr = VexPermRibbonMsgTrg::WakeUp(flags);
  // The work below is done once per instance; later wake-ups end with the base's answer.
  if (!std::exchange(m_bFirstWake, false)) return hr;
  VexMainFrame* frame = EngGetMainFrame();
  Permanent* permanent = frame ? PermanentOf(frame) : nullptr;
  // The permanent instance stays running and only wakes its ribbon; without a ribbon the wake-up
  // fails.
  if (permanent && permanent->command == this) return m_pRibbon ? m_pRibbon->WakeUp(kVexWakeAgain) : E_FAIL;
  // The bar id is -1 once the bar is gone, so nothing is flipped then.
  if (permanent && permanent->command->m_nBarId > 0) frame->OnBarCheck(static_cast<UINT>(permanent->command->m_nBarId));
  if (frame) frame->RecalcLayout(TRUE);
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return hr;
}

HRESULT SymbolRibbonBarCMD::Sleep(LONG flags) {
  HRESULT hr = VexPermRibbonMsgTrg::Sleep(flags);
  VexMainFrame* frame = EngGetMainFrame();
  Permanent* permanent = frame ? PermanentOf(frame) : nullptr;
  // Only the final sleep of the permanent instance drops the frame's entry; the next start then
  // finds none and installs afresh. The permanent pointer is dead after the erase.
  if ((flags & kVexFinalSleep) && permanent && permanent->command == this) {
    auto& list = PermanentList();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Permanent& p) { return p.frame == frame; }),
               list.end());
    DestroyRibbon();
  }
  return hr;
}

HRESULT SymbolRibbonBarCMD::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                       LPARAM lParam, LRESULT* result) {
  HRESULT hr = VexPermRibbonMsgTrg::WindowProc(document, view, message, wParam, lParam, result);
  // The base sees the message first, and its result is returned whatever Uninstall answers.
  if (message == WM_DESTROY && !IsViewDestroyKept()) Uninstall();
  return hr;
}

// ---- The bar --------------------------------------------------------------------------------

HRESULT SymbolRibbonBarCMD::CreateRibbon() {
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return Report(E_FAIL);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  auto* bar = new SymbolRibbonBar(this);
  // Until this succeeds the bar belongs to this function and must be deleted here. Once m_pBar
  // holds it, a later failure just returns, and Init's DestroyRibbon clears up.
  if (!CreateOwnBar(*bar, frame, IDD_SYMBOL_RIBBON_BAR, kSymbolRibbonBarStyle, kSymbolRibbonBarId,
                    IDS_SYMBOL_RIBBON_TITLE, resources, nullptr, false)) {
    delete bar;
    return Report(E_FAIL);
  }
  m_pBar = bar;
  m_nBarId = kSymbolRibbonBarId;
  m_pRibbon = afx::TargetRef<VexComboRibbon>::Adopt(
      new VexComboRibbon(m_pDocument, this, IDD_SYMBOL_RIBBON, IDC_SYMBOL_STYLE, resources, bar));
  if (!m_pRibbon->IsBuilt()) return Report(E_FAIL);
  for (auto [field, unitType] : {std::pair{IDC_SYMBOL_ROTATION, int{UOM_TYPE_ANGLE}},
                                 std::pair{IDC_SYMBOL_SCALE, VexRibbon::kNumber}}) {
    HRESULT hr = m_pRibbon->AddEditField(field, unitType);
    if (FAILED(hr)) return Report(hr);
  }
  if (CWnd* styles = m_pRibbon->GetDlgItem(IDC_SYMBOL_STYLE)) {
    for (int i = 0; i < kSymbolStyleCount; ++i) {
      wchar_t text[64] = {};
      // A text that does not load still adds an empty entry, keeping three in the list; the
      // entry's index is what is stored as the style setting.
      LoadString(resources, IDS_SYMBOL_STYLE_FIRST + i, text, 64);
      styles->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  frame->RecalcLayout(TRUE);
  return S_OK;
}

// Can be called repeatedly, as by the final sleep and then the destructor: the members are empty
// the second time. The bar is disowned before it is deleted, and the ribbon built on it is
// released while the bar still exists.
void SymbolRibbonBarCMD::DestroyRibbon() {
  BarTeardown teardown(*this);
  SymbolRibbonBar* bar = std::exchange(m_pBar, nullptr);
  if (bar) bar->Disown();
  m_pRibbon.reset();
  delete bar;
  m_nBarId = -1;
}

// Unlike DestroyRibbon this leaves the bar undeleted; it only drops what the command holds of it.
void SymbolRibbonBarCMD::ForgetBar() {
  m_pBar = nullptr;
  m_nBarId = -1;
  m_pRibbon.reset();
}

HRESULT SymbolRibbonBarCMD::Uninstall() {
  VexMainFrame* frame = EngGetMainFrame();
  Permanent* permanent = frame ? PermanentOf(frame) : nullptr;
  // A starter instance also gets here; it has no cookie of its own, so there is nothing to remove
  // and that counts as success.
  if (!permanent || permanent->command != this) return S_OK;
  return RemovePermanentCommand(permanent->cookie);
}

// ---- Values ---------------------------------------------------------------------------------

HRESULT SymbolRibbonBarCMD::LoadValues() {
  CWnd* styles = m_pRibbon ? m_pRibbon->GetDlgItem(IDC_SYMBOL_STYLE) : nullptr;
  if (!styles) return Report(E_FAIL);
  const KalPrefsSymbolUsr preferences;
  preferences.GetStyleSetting(&m_nStyle);
  preferences.GetRotation(&m_dRotation);
  preferences.GetScaleFactor(&m_dScale);
  styles->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_nStyle));
  HRESULT hr = m_pRibbon->SetDoubleValue(IDC_SYMBOL_ROTATION, m_dRotation, 0);
  if (SUCCEEDED(hr)) hr = m_pRibbon->SetDoubleValue(IDC_SYMBOL_SCALE, m_dScale, 0);
  return FAILED(hr) ? Report(hr) : S_OK;
}

LRESULT SymbolRibbonBarCMD::OnValueEntered(WPARAM fieldId, LPARAM) {
  if (fieldId == IDC_SYMBOL_ROTATION) TakeRotation();
  else if (fieldId == IDC_SYMBOL_SCALE) TakeScaleFactor();
  else if (fieldId == IDC_SYMBOL_STYLE) TakeStyle();
  return 1;
}

HRESULT SymbolRibbonBarCMD::TakeRotation() {
  double rotation = 0.0;
  if (!m_pRibbon || FAILED(m_pRibbon->GetDoubleValue(IDC_SYMBOL_ROTATION, &rotation))) return E_FAIL;
  return StoreChanged(&KalPrefsSymbolUsr::SetRotation, rotation, m_dRotation);
}

// A factor of 0 or below is refused: the field shows the kept one again, selected whole.
HRESULT SymbolRibbonBarCMD::TakeScaleFactor() {
  double scale = 0.0;
  if (!m_pRibbon || FAILED(m_pRibbon->GetDoubleValue(IDC_SYMBOL_SCALE, &scale))) return E_FAIL;
  if (scale <= 0.0) {
    m_pRibbon->SetDoubleValue(IDC_SYMBOL_SCALE, m_dScale, 0);
    if (CWnd* field = m_pRibbon->GetDlgItem(IDC_SYMBOL_SCALE)) {
      field->SendMessage(EM_SETSEL, 0, -1);
      field->SendMessage(EM_SCROLLCARET);
    }
    MessageBeep(static_cast<UINT>(-1));
    // S_FALSE tells a refused entry from a failure. With 2.0 kept and 0 typed, the field returns
    // to 2.0 and the preference is not written.
    return S_FALSE;
  }
  return StoreChanged(&KalPrefsSymbolUsr::SetScaleFactor, scale, m_dScale);
}

// One pick can raise both the selection change and the close-up; the second finds the index
// already kept and stores nothing.
void SymbolRibbonBarCMD::OnStyleChosen() { TakeStyle(); }

HRESULT SymbolRibbonBarCMD::TakeStyle() {
  CWnd* styles = m_pRibbon ? m_pRibbon->GetDlgItem(IDC_SYMBOL_STYLE) : nullptr;
  if (!styles) return E_FAIL;
  const int index = static_cast<int>(styles->SendMessage(CB_GETCURSEL));
  // CB_GETCURSEL answers -1 when no entry is selected; the kept style then stands.
  if (index < 0) return S_OK;
  return StoreChanged(&KalPrefsSymbolUsr::SetStyleSetting, index, m_nStyle);
}

template <class T>
HRESULT SymbolRibbonBarCMD::StoreChanged(HRESULT (KalPrefsSymbolUsr::*store)(T), T value, T& kept) {
  if (value == kept) return S_OK;
  KalPrefsSymbolUsr preferences;
  HRESULT hr = (preferences.*store)(value);
  if (FAILED(hr)) return Report(hr);
  // Updated only after the store succeeded, so entering the same value again after a failure tries
  // the write again.
  kept = value;
  return S_OK;
}

// ---- The create symbol button -----------------------------------------------------------------

void SymbolRibbonBarCMD::OnCreateSymbol() {
  com::Ref<IVexCommand> command;
  HRESULT hr = VexCoCreateInstance(CLSID_CreateSymbolCMD, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                   command.put_void(), 1);
  if (FAILED(hr)) {
    Report(hr);
    return;
  }
  // Without a command manager the new command is dropped unstarted.
  if (m_pCmdMgr && FAILED(hr = m_pCmdMgr->StartCommand(command.get(), nullptr, nullptr, 0))) Report(hr);
}

// A missing document or select set, or a count that fails, reads as no selection.
bool SymbolRibbonBarCMD::HasSelection() const {
  LONG count = 0;
  return m_pDocument && m_pSelectSet && SUCCEEDED(m_pSelectSet->GetCount(&count)) && count > 0;
}

// A symbol is made from what a working sheet shows: while the view shows a background sheet
// the button stays disabled. A failing step disables it too; without an application or an
// active view it is left as it was.
void SymbolRibbonBarCMD::UpdateControls() {
  CWnd* button = m_pRibbon ? m_pRibbon->GetDlgItem(IDC_CREATE_SYMBOL) : nullptr;
  if (!button) return;
  if (!HasSelection()) {
    button->EnableWindow(FALSE);
    return;
  }
  bool background = false;
  const HRESULT hr = CmdShownSheetIsBackground(m_pDocument, &background);
  if (FAILED(hr)) Report(hr);
  // E_POINTER stands for the missing application or view and leaves the button alone. Otherwise a
  // working sheet enables it, while a background sheet or another failure disables it.
  if (hr != E_POINTER) button->EnableWindow(SUCCEEDED(hr) && !background ? TRUE : FALSE);
}
