/*
 * Turns pointer, key and ribbon events into either a changed selection or a new offset copy. While
 * selecting, a hover previews and a click toggles one element or a whole chain. While placing,
 * each accepted move gathers the selection's curves, settles the distance and draws the offset,
 * and a click commits that result and restarts. A typed distance takes precedence over the pointer
 * until it is unlocked. The chain holds raw counted pointers, so it must be emptied through
 * ReleaseChain.
 */
#include "offset.h"

#include <algorithm>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/relation_interfaces.h"
#include "offsetmsg.h"
#include "offsetrib.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefsoffset.h"
#include "verbframe/enginemessages.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

// Shift and Ctrl held: shared by every offset command of the module.
int g_offsetShiftHeld = 0;
int g_offsetCtrlHeld = 0;

// The flags belong to the file and not to an object, so all PlaceOffset objects see the same key
// state; either key is enough.
bool OffsetModifierHeld() { return g_offsetShiftHeld || g_offsetCtrlHeld; }

}  // namespace

IMPLEMENT_VEX_COMMAND(PlaceOffset, KalMsgTarget, CLSID_PlaceOffset, kOffsetProgId)

BEGIN_MESSAGE_MAP(PlaceOffset, KalMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_COMMAND(IDC_OFFSET_CHAIN, OnChainButton)
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
END_MESSAGE_MAP()

PlaceOffset::PlaceOffset() {
  EnableAutomation();
  InitCommandFields();
}

PlaceOffset::~PlaceOffset() {
  m_pPicked.reset();
  m_ui.Finish();
  // The vector would not release its raw pointers itself, so the references are given back by
  // hand.
  ReleaseChain();
}

HRESULT PlaceOffset::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT* result) {
  static const UINT selectSetChange = VexEngineMessages()[kVexSelectSetChange];
  if (message == selectSetChange) m_ui.m_geometry.SelectionChanged();
  return OffsetPlaceCommand::WindowProc(document, view, message, wParam, lParam, result);
}

HRESULT PlaceOffset::InitCommandFields() {
  const UINT prompts[3] = {IDS_OFFSET_SELECT, IDS_OFFSET_PLACE, IDS_OFFSET_IMPOSSIBLE};
  ResetDistance(prompts);
  m_dStep = 0.001;
  m_bChainSetting = true;
  m_bRemember = true;
  return S_OK;
}

// ---- Life cycle -------------------------------------------------------------------------------

HRESULT PlaceOffset::CreateRibbon(IUnknown* document) {
  KalOffsetRibbon* ribbon = nullptr;
  if (HRESULT hr = CreateOffsetRibbon(document, IDD_OFFSET_RIBBON, &ribbon); FAILED(hr)) return hr;
  ShowChainButton(ribbon, m_bChainSetting);
  ribbon->AddEditField(IDC_OFFSET_STEP);
  ribbon->AddEditField(IDC_OFFSET_DISTANCE);
  ribbon->SetDoubleValue(IDC_OFFSET_STEP, m_dStep, 0);
  ribbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
  return S_OK;
}

HRESULT PlaceOffset::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  // Must come before CreateRibbon, which shows m_bChainSetting and m_dStep. RestartCommand comes
  // last because it writes to the ribbon's fields.
  ReadOffsetPreferences();
  if (FAILED(hr = CreateRibbon(document))) return REPORT(hr);
  m_ui.NoteSelectionAtStart();
  int remember = m_bRemember ? 1 : 0;
  m_ui.m_tessel.GetRememberRelationship(KalPrefsTessel::TslTangent, &remember);
  m_bRemember = remember != 0;
  return RestartCommand();
}

HRESULT PlaceOffset::FirstWake() {
  HRESULT hr = m_ui.FirstWake(0, kOffsetInterfaceCount, kOffsetInterfaces, this, OffsetLocateFilter);
  if (SUCCEEDED(hr)) m_sensing.Initialize();
  return hr;
}

void PlaceOffset::ReadOffsetPreferences() {
  KalPrefsOffset prefs;
  int chain = m_bChainSetting ? 1 : 0;
  prefs.GetChainSetting(&chain);
  m_bChainSetting = chain != 0;
  prefs.GetStepDistance(&m_dStep);
}

void PlaceOffset::WriteOffsetPreferences() {
  KalPrefsOffset prefs;
  prefs.SetStepDistance(m_dStep);
  prefs.SetChainSetting(m_bChainSetting ? 1 : 0);
  prefs.SetFromPrevious(0);
  prefs.SetDistance(m_dDistance);
}

HRESULT PlaceOffset::RestartCommand() {
  if (m_pValueRibbon) {
    m_pValueRibbon->CheckDlgButton(IDC_OFFSET_CHAIN, m_bChainSetting ? BST_CHECKED : BST_UNCHECKED);
    m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_DISTANCE, m_dDistance, 0, 0);
    m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_STEP, m_dStep, 1, 1);
  }
  return m_ui.Restart(false);
}

bool PlaceOffset::ModifierHeld() const { return OffsetModifierHeld(); }

int PlaceOffset::OffsetLocateFilter(void* command, IUnknown* element) {
  auto* self = static_cast<PlaceOffset*>(command);
  if (!self) return 1;
  // The answer is 0 in one case only: the element is already selected and neither key is held.
  // Without a select set, or when Contains returns anything but S_OK, the element is let through.
  if (!self->m_pSelectSet || self->m_pSelectSet->Contains(element) != S_OK) return 1;
  return OffsetModifierHeld() ? 1 : 0;
}

// ---- Selecting --------------------------------------------------------------------------------

void PlaceOffset::HoverSelecting(CPoint point) {
  if (!m_ui.BeginHover(point)) return;
  m_ui.m_tessel.GetToleranceZone(&m_ui.m_nToleranceZone);
  if (m_bChainSetting) {
    VexLocate2d locate;
    locate.SetInterfaceArray(kOffsetInterfaceCount, kOffsetInterfaces);
    HRESULT hr = locate.LocateElements(m_pView, 2, point, m_ui.m_nToleranceZone);
    if (FAILED(hr)) REPORT(hr);
    m_ui.m_locator.MoveLocate(m_pView, point);
    if (hr == S_OK && locate.GetCount() > 0) {
      // The hover borrows m_pPicked and m_chain: PreviewChain starts from the first element
      // located, fills the chain and highlights what it added. Both are emptied again straight
      // away, so the preview leaves nothing behind for a later click to toggle.
      m_pPicked = com::IdentityOf(locate.GetElement(0));
      PreviewChain(1);
      ReleaseChain();
      m_pPicked.reset();
    }
  } else {
    m_ui.m_locator.MoveLocate(m_pView, point);
  }
  m_ui.EndHover(point);
}

void PlaceOffset::ClickSelecting(CPoint point) {
  ReleaseChain();
  if (!ClickedElement(point, &m_pPicked)) return;
  if (m_pPicked) {
    m_chain.push_back(com::Ref<IUnknown>(m_pPicked).detach());  // the chain's own reference
    m_chainIds.insert(m_pPicked.get());
    if (m_bChainSetting) PreviewChain(0);
  }
  // The picked element is m_chain[0], and the walk appends its neighbours. With the chain setting
  // on and two neighbours found, the size is 3 and all three are toggled in one call; with it off
  // the size is 1 and only the picked element is. With nothing picked it is 0 and the selection
  // stays as it is.
  const size_t toggled = m_bChainSetting ? m_chain.size() : std::min<size_t>(m_chain.size(), 1);
  if (toggled == 1) ToggleSelected(m_chain[0]);
  else if (toggled > 1)
    OffsetToggleSelected(m_pSelectSet, m_ui.m_selectedDisplay, {m_chain.begin(), m_chain.begin() + toggled});
  m_pPicked.reset();
  UpdateOffsetState();
  DrawDynamicLists();
}

void PlaceOffset::TakePicked(IUnknown* element) {
  OffsetElementCurve curve;
  if (HRESULT hr = curve.Load(element, true, false); FAILED(hr)) REPORT(hr);
  AddSelected(element);
}

void PlaceOffset::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  int* held = key == VK_SHIFT ? &g_offsetShiftHeld : key == VK_CONTROL ? &g_offsetCtrlHeld : nullptr;
  // Windows repeats the key-down message while a key is held; testing the flag first clears and
  // redraws the dynamics once per press.
  if (held && !*held) {
    *held = 1;
    m_ui.m_dynamics.ClearElements(m_pView, 0);
    DrawDynamicLists();
  }
  UpdateOffsetState();
  UpdateOffsetPrompt();
}

void PlaceOffset::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_ESCAPE) {
    if (!m_ui.m_pause.CloseOnEscape(key, m_ui.m_locator)) VexMsgTarget::OnKeyUp(key, repeat, flags);
  }
  int* held = key == VK_SHIFT ? &g_offsetShiftHeld : key == VK_CONTROL ? &g_offsetCtrlHeld : nullptr;
  // Releasing one of two held keys also resets the cursor and the impossible mark, but
  // OffsetModifierHeld stays true until both are up.
  if (held && *held) {
    m_ui.m_bOffsetImpossible = false;
    *held = 0;
    m_ui.ShowNormalCursor();
  }
  UpdateOffsetState();
  UpdateOffsetPrompt();
}

void PlaceOffset::OnChainButton() {
  // Affects later hovers and clicks only; what is already selected stays selected.
  m_bChainSetting = !m_bChainSetting;
  if (m_pValueRibbon) m_pValueRibbon->CheckDlgButton(IDC_OFFSET_CHAIN, m_bChainSetting ? BST_CHECKED : BST_UNCHECKED);
}

// ---- Typed values -----------------------------------------------------------------------------

void PlaceOffset::TypedValue(UINT fieldId, double value) {
  if (fieldId == IDC_OFFSET_DISTANCE) TypedDistance(value);
  else TypedStep(value);
}

// Zero cannot be locked. Typing 0.02 sets m_dDistance to 0.02 and locks it, so MovePlacing stops
// taking the distance from the pointer. Typing 0 unlocks, shows a message and puts
// m_dPreviousDistance back in the field, leaving m_dDistance alone.
void PlaceOffset::TypedDistance(double value) {
  if (RefuseNegativeDistance(value)) return;
  m_bDistanceLocked = value != 0.0;
  if (m_bDistanceLocked) {
    m_dDistance = value;
    return;
  }
  ShowOffsetMessage(this, IDS_OFFSET_BAD_DISTANCE);
  m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_DISTANCE, m_dPreviousDistance, 0, 0);
}

// Leaves a positive step in every branch for an ordinary number: -0.005 brings a message and
// becomes 0.005, and 0 becomes 0.001. The distance then restarts at one step and is unlocked, so
// the pointer drives it again.
void PlaceOffset::TypedStep(double value) {
  if (value < 0.0) {
    ShowOffsetMessage(this, IDS_OFFSET_BAD_STEP);
    m_dStep = -value;
  } else if (value == 0.0) {
    m_dStep = 0.001;
  } else {
    m_dStep = value;
  }
  m_pValueRibbon->SetDoubleValue(IDC_OFFSET_STEP, m_dStep, 0);
  m_dDistance = m_dStep;
  m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_DISTANCE, m_dDistance, 0, 0);
  m_bDistanceLocked = false;
}

void PlaceOffset::UnlockField(UINT fieldId) {
  if (fieldId == IDC_OFFSET_STEP) m_pValueRibbon->SetDoubleValue(IDC_OFFSET_STEP, kOffsetUnlockedShown, 0);
}

// ---- Placing ----------------------------------------------------------------------------------

void PlaceOffset::MovePlacing(CPoint point) {
  UpdateOffsetPrompt();
  if (m_ui.m_bSelectionRefused) {
    UpdateOffsetState();
    UpdateOffsetPrompt();
    return;
  }
  // The old drawing and result go before the exits below, so when the curves cannot be gathered a
  // click does not commit an outdated offset.
  m_ui.m_dynamics.ClearElements(m_pView, 0);
  m_ui.m_geometry.FreeResult();
  tagGPosition2d snapped{};
  const bool grid = m_sensing.IsGridOn();
  if (grid) {
    DCToModel(point, &snapped);
    m_sensing.Evaluate(m_pView, m_pDocument, &snapped, &m_holder, 0);
    POINT device{};
    // The pointer is moved to the snapped point's pixel, so what follows uses the grid position;
    // if the conversion fails, the real pointer position stays.
    if (SUCCEEDED(ModelToDC(snapped, &device))) point = CPoint(device.x, device.y);
    m_currentPointer = point;
    m_sensing.ShowConstraintBitmaps(m_pView);
  }
  // The source list stays while the selection's curves are the ones it was built from.
  int refused = 0;
  HRESULT hr = GatherSelectionCurves(&refused);
  if (FAILED(hr) || refused) return;
  if (!m_bDistanceLocked) {
    // With the grid on, the model point is used directly, because the device point is rounded to
    // whole pixels.
    if (grid) DistanceFromSnappedPoint(snapped);
    else DistanceFromPointer(point);
  }
  RecomputeOffset();
  ShowOffsetDynamics();
  DrawDynamicLists();
  m_ui.m_pause.SetPointer(point);
}

void PlaceOffset::ClickPlacing() {
  if (!m_ui.m_geometry.HasResult()) return;
  HRESULT hr = CommitOffset();
  // A failed commit is reported, but the clean-up and restart below still run, so the command does
  // not stay on the failed placement.
  if (FAILED(hr)) REPORT(hr);
  m_ui.m_dynamics.ClearElements(m_pView, 0);
  ReleaseChain();
  DrawDynamicLists();
  RestartCommand();
}

// ---- Selection helpers ------------------------------------------------------------------------

void PlaceOffset::ToggleSelected(IUnknown* element) {
  OffsetToggleSelected(m_pSelectSet, m_ui.m_selectedDisplay, element);
}

void PlaceOffset::ReleaseChain() {
  // Each entry owns one reference. m_chainIds holds the same addresses uncounted, so it must be
  // cleared along with the chain: a stale address could match a later element and keep it out of a
  // walk.
  for (IUnknown* element : m_chain) element->Release();
  m_chain.clear();
  m_chainIds.clear();
}
