/*
 * Lets the user replace the axis element of the dimension preferences with a picked line. Init
 * shows the stored element and WakeUp installs the locate filter and opens the undo group. A pick
 * then runs from ElementPicked through CommitOrPrompt to StoreAxis, which writes the preferences,
 * records the undo step and reads the stored element back for display. m_pickedLine and
 * m_axisPicked carry the pick between these calls, and ShowCurrentAxis resets both.
 */
#include "kaldimax.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/geometry_interfaces.h"
#include "gaugingids.h"
#include "kalgauging.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefsdimension.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND_CMDINIT(KalDimAxis, KalPickTarget, CLSID_KalDimAxis, kDimAxisProgId)

namespace {

constexpr UINT kAxisPromptIds[] = {IDS_PROMPT_AXIS_LINE};

}  // namespace

void KalDimAxis::CmdInit() {
  EnableAutomation();
  HRESULT hr = LoadPrompts(1, kAxisPromptIds, &m_prompt);
  if (FAILED(hr)) REPORT(hr);
}

KalDimAxis::~KalDimAxis() {
  HRESULT hr = ClearAxisDisplays();
  if (FAILED(hr)) REPORT(hr);
}

HRESULT KalDimAxis::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalPickTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  m_hoverHighlight.AttachView(m_pView, 1);
  m_selectedDisplay.AttachView(m_pView, 1);
  return ShowCurrentAxis();
}

HRESULT KalDimAxis::WakeUp(LONG flags) {
  HRESULT hr = KalPickTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = WakeUpPicking())) return hr;
  COLORREF background = 0;
  KalPrefsColor().GetColor(0, &background);
  m_pause.SetCursors(KalGauging::LocateCursor(m_nToleranceZone, background),
                     KalGauging::PickListCursor(m_nToleranceZone));
  m_pause.ShowNormalCursor();
  // The filter decides clicks too: the stored axis cannot be picked again.
  if (FAILED(hr = SetupLocate(AxisLocateFilter))) return hr;
  m_locator.SetInterface(IID_IVexLine2d);
  SetPrompt(m_prompt);
  return OpenUndoGroup();
}

HRESULT KalDimAxis::Sleep(LONG flags) {
  HRESULT hr = KalPickTarget::Sleep(flags);
  // A failing base Sleep is reported but does not end the method, because the undo group opened in
  // WakeUp still has to be closed.
  if (FAILED(hr)) REPORT(hr);
  return CloseUndoGroup();
}

// The stored axis element, read back from the preferences, shown as selected.
HRESULT KalDimAxis::ShowCurrentAxis() {
  m_axisPicked = false;
  m_currentAxis.reset();
  m_pickedLine.reset();
  IUnknown* stored = nullptr;
  if (FAILED(KalPrefsDimension().GetAxisElement(&stored)) || !stored) return S_OK;
  // The filter compares raw pointers, so the COM identity is kept, not the pointer the preferences
  // gave out.
  m_currentAxis = com::IdentityOf(stored);
  stored->Release();
  m_selectedDisplay.AddElement(m_currentAxis.get(), 1);
  DrawDynamicLists();
  return S_OK;
}

HRESULT KalDimAxis::ClearAxisDisplays() {
  m_hoverHighlight.Clear(1);
  m_selectedDisplay.Clear(1);
  m_locator.ClearHighlight();
  DrawDynamicLists();
  m_currentAxis.reset();
  m_pickedLine.reset();
  m_pPickedGraphic.reset();
  return S_OK;
}

int AxisLocateFilter(void* command, IUnknown* element) {
  auto* self = static_cast<KalDimAxis*>(command);
  if (!self) return 0;
  IUnknown* identity = IdentityOf(element);
  if (!identity) {
    HRerr(E_NOINTERFACE, nullptr, KalDimAxis::kSource, __LINE__);
    return 0;
  }
  const bool taken = identity == self->m_currentAxis.get() || identity == self->m_pickedLine.get();
  identity->Release();
  return taken ? 0 : 1;
}

HRESULT KalDimAxis::ElementPicked() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  // A new pick is taken only while none waits to be stored: m_axisPicked stays set when StoreAxis
  // fails.
  if (!m_axisPicked && m_pPickedGraphic) {
    m_pickedLine = com::IdentityOf(m_pPickedGraphic.get());
    m_selectedDisplay.Clear(1);
  }
  DrawDynamicLists();
  if (m_pickedLine) m_axisPicked = true;
  CommitOrPrompt();
  m_pPickedGraphic.reset();
  return S_OK;
}

void KalDimAxis::CommitOrPrompt() {
  if (m_axisPicked) {
    HRESULT hr = StoreAxis();
    if (FAILED(hr)) {
      REPORT(hr);
      return;
    }
  }
  SetPrompt(m_prompt);
}

// The picked line becomes the preferences' axis element, in a step of its own.
HRESULT KalDimAxis::StoreAxis() {
  KalPrefsDimension preferences;
  HRESULT hr = preferences.SetAxisElement(m_pickedLine.get());
  if (FAILED(hr)) return hr;
  if (FAILED(hr = preferences.SetAxis(kAxisElement))) return hr;
  if (FAILED(hr = RecordUndoStep())) return hr;
  // This drops m_pickedLine, so it must follow the writes above. A failure up there returns early
  // and leaves the pick in place.
  ClearAxisDisplays();
  return ShowCurrentAxis();
}

void KalDimAxis::PointerMoved() { CommitOrPrompt(); }

void KalDimAxis::RestartPicks() {
  ClearAxisDisplays();
  // ShowCurrentAxis clears m_axisPicked, so the CommitOrPrompt after it stores nothing and just
  // sets the prompt again.
  ShowCurrentAxis();
  CommitOrPrompt();
  RestartUndoGroup();
}
