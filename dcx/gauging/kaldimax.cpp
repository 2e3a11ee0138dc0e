#include "kaldimax.h"

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalpausepick.h"
#include "drawcore/geometry_interfaces.h"
#include "gaugingids.h"
#include "kalgauging.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefsdimension.h"
#include "verbframe/messages.h"
#include "verbframe/vexpausetimer.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND_CMDINIT(KalDimAxis, KalMsgTarget, CLSID_KalDimAxis, kDimAxisProgId)

BEGIN_MESSAGE_MAP(KalDimAxis, KalMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_KEYUP()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
END_MESSAGE_MAP()

namespace {

constexpr UINT kAxisPromptIds[] = {IDS_PROMPT_AXIS_LINE};
constexpr LONG kAxisHoverStyle = 5;

}  // namespace

void KalDimAxis::CmdInit() {
  EnableAutomation();
  HRESULT hr = LoadPrompts(1, kAxisPromptIds, &m_prompt);
  if (FAILED(hr)) REPORT(hr);
}

KalDimAxis::~KalDimAxis() {
  if (m_pause.PickListOpen()) m_hoverLocate.CloseSelectionControl();
  HRESULT hr = ClearAxisDisplays();
  if (FAILED(hr)) REPORT(hr);
}

HRESULT KalDimAxis::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  m_locateHilite.AttachView(m_pView, 1);
  m_axisDisplay.AttachView(m_pView, 1);
  return ShowCurrentAxis();
}

HRESULT KalDimAxis::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  m_locateHilite.AttachView(m_pView, 1);
  m_axisDisplay.AttachView(m_pView, 1);
  m_prefsTessel.GetToleranceZone(&m_toleranceZone);
  int hoverAtIdle = 0;
  m_prefsTessel.GetShowRelationshipOnPause(&hoverAtIdle);
  m_pause.SetHoverAtIdle(hoverAtIdle != 0);
  COLORREF background = 0;
  KalPrefsColor().GetColor(0, &background);
  m_pause.SetCursors(KalGauging::LocateCursor(m_toleranceZone, background),
                     KalGauging::PickListCursor(m_toleranceZone));
  m_pause.ShowNormalCursor();
  if (FAILED(hr = m_hoverLocate.SetupHoverLocate(kAxisHoverStyle, 0, m_toleranceZone, m_pView, 1, this,
                                                 AxisLocateFilter)))
    return REPORT(hr);
  // The filter decides clicks too: the stored axis cannot be picked again.
  m_hoverLocate.SetNWLocateFilter(1);
  m_hoverLocate.SetInterface(IID_IVexLine2d);
  SetPrompt(m_prompt);
  return OpenUndoGroup();
}

HRESULT KalDimAxis::Sleep(LONG flags) {
  HRESULT hr = KalMsgTarget::Sleep(flags);
  if (FAILED(hr)) REPORT(hr);
  return CloseUndoGroup();
}

HRESULT KalDimAxis::Draw(IUnknown* view, HDC dc, LONG flags) {
  HRESULT hr = KalMsgTarget::Draw(view, dc, flags);
  DrawDynamicLists();
  return hr;
}

HRESULT KalDimAxis::OnIdle(LONG count) {
  KalMsgTarget::OnIdle(count);
  const POINT pointer = m_pause.Pointer();
  if (pointer.x == m_lastIdlePoint.x && pointer.y == m_lastIdlePoint.y) return 1;
  m_lastIdlePoint = pointer;
  if (m_pause.TakeDeferredHover()) {
    m_hoverLocate.MoveLocate(m_pView, pointer);
    m_pause.Restart();
    DrawDynamicLists();
  }
  return 1;
}

// The stored axis element, read back from the preferences, shown as selected.
HRESULT KalDimAxis::ShowCurrentAxis() {
  m_axisPicked = false;
  m_currentAxis.reset();
  m_pickedLine.reset();
  IUnknown* stored = nullptr;
  if (FAILED(KalPrefsDimension().GetAxisElement(&stored)) || !stored) return S_OK;
  m_currentAxis = com::IdentityOf(stored);
  stored->Release();
  m_axisDisplay.AddElement(m_currentAxis.get(), 1);
  DrawDynamicLists();
  return S_OK;
}

HRESULT KalDimAxis::ClearAxisDisplays() {
  m_locateHilite.Clear(1);
  m_axisDisplay.Clear(1);
  m_hoverLocate.ClearHighlight();
  DrawDynamicLists();
  m_currentAxis.reset();
  m_pickedLine.reset();
  m_locatedGraphic.reset();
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

void KalDimAxis::TakeLocatedLine() {
  m_locateHilite.Clear(1);
  m_hoverLocate.ClearHighlight();
  if (!m_axisPicked && m_locatedGraphic) {
    m_pickedLine = com::IdentityOf(m_locatedGraphic.get());
    m_axisDisplay.Clear(1);
  }
  DrawDynamicLists();
  if (m_pickedLine) m_axisPicked = true;
  CommitOrPrompt();
  m_locatedGraphic.reset();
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
  ClearAxisDisplays();
  return ShowCurrentAxis();
}

void KalDimAxis::OnLButtonDown(UINT, CPoint point) {
  if (m_pause.PickListOpen()) return;
  const HRESULT hr = KalPauseClickFirst(m_pause, m_hoverLocate, m_pView, point, &m_locatedGraphic);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (hr == S_FALSE) return;  // the pick list opened
  TakeLocatedLine();
}

LRESULT KalDimAxis::OnSelectionControlClick(WPARAM entry, LPARAM) {
  m_pause.SetPickListOpen(false);
  IVexGraphic* graphic = nullptr;
  HRESULT hr = m_hoverLocate.ClickOverSelectionControl(static_cast<LONG>(entry), &graphic);
  if (FAILED(hr)) REPORT(hr);
  m_locatedGraphic = com::IdentityOf(graphic);
  if (graphic) graphic->Release();
  SetCustomCursor(m_pause.NormalCursor());
  TakeLocatedLine();
  return 0;
}

LRESULT KalDimAxis::OnSelectionControlMove(WPARAM entry, LPARAM) {
  if (HRESULT hr = KalPickListMove(*this, m_hoverLocate, entry); FAILED(hr)) REPORT(hr);
  return 0;
}

void KalDimAxis::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  m_pause.CloseOnEscape(key, m_hoverLocate);
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}

void KalDimAxis::OnMouseMove(UINT, CPoint point) {
  if (m_pause.PickListOpen() || !m_pause.Moved(point)) return;
  if (!m_pause.DeferHover()) {
    m_hoverLocate.MoveLocate(m_pView, point);
    m_pause.Restart();
    DrawDynamicLists();
  }
  CommitOrPrompt();
}

void KalDimAxis::OnTimer(UINT_PTR id) {
  if (!m_pause.IsPause(id)) return;
  if (HRESULT hr = KalPauseShowCursor(m_pause, m_hoverLocate); FAILED(hr)) REPORT(hr);
}

void KalDimAxis::OnRButtonUp(UINT, CPoint) {
  if (m_pause.PickListOpen()) return;
  m_pause.Restart();
  ClearAxisDisplays();
  ShowCurrentAxis();
  CommitOrPrompt();
  RestartUndoGroup();
}
