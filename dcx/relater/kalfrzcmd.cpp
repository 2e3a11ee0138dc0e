#include "kalfrzcmd.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/geometry_interfaces.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalFrzCmd, ConstraintTarget, CLSID_KalFrzCmd, kFrzProgId)

BEGIN_MESSAGE_MAP(KalFrzCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr UINT kFrzPrompts[] = {IDS_PROMPT_FIX, IDS_CANNOT_ADD};

}  // namespace

KalFrzCmd::KalFrzCmd() {
  LoadCommandPrompts(kFrzPrompts, 2);
  ResetPicks();
  InitializeSensing(m_sensing);
}

KalFrzCmd::~KalFrzCmd() {
  m_pElement.reset();
}

void KalFrzCmd::ResetPicks() {
  m_pause.TakeDeferredHover();  // a hover waiting for idle is dropped
  m_bPicked = false;
  m_pPickedGraphic.reset();
  m_pElement.reset();
  m_nKeyPoint = -1;
  m_sensing.Clear();
  m_holder.Release();
}

HRESULT KalFrzCmd::WakeUp(LONG flags) {
  HRESULT hr = ConstraintTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = ResetSensingClasses(m_sensing, true, true))) return hr;
  if (FAILED(hr = SetupLocate(Filter))) return hr;
  if (FAILED(hr = m_locator.SetInterface(IID_IVexGeometry2d))) return REPORT(hr);
  ShowPrompt(0);
  if (FAILED(hr = OpenUndoGroup())) return REPORT(hr);
  return S_OK;
}

HRESULT KalFrzCmd::Sleep(LONG flags) {
  m_sensing.RestoreBitmap();
  HRESULT hr = ConstraintTarget::Sleep(flags);
  CloseUndoGroup();
  return hr;
}

HRESULT KalFrzCmd::ClearPicks() {
  m_sensing.Clear();
  m_holder.Release();
  m_pElement.reset();
  return ConstraintTarget::ClearPicks();
}

int KalFrzCmd::Filter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalFrzCmd*>(command);
  return self && SensedNothing(self->m_holder) && !Holds(candidate, {self->m_pElement.get()});
}

void KalFrzCmd::OnMouseMove(UINT flags, CPoint point) {
  if (PassesOverMove(point)) return;
  SenseAt(m_sensing, m_holder, &m_point, 0, point);
  ConstraintTarget::OnMouseMove(flags, point);
  ShowSensed(m_sensing, m_holder);
  ApplyIfReady();
}

HRESULT KalFrzCmd::OnIdle(LONG count) {
  if (PassesOverIdle()) return 1;
  SenseAtIdle(m_sensing, m_holder, &m_point, 0);
  ConstraintTarget::OnIdle(count);
  ShowSensed(m_sensing, m_holder);
  return 1;
}

void KalFrzCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (m_pause.PickListOpen()) return;
  m_sensing.RestoreBitmap();
  ConstraintTarget::OnLButtonDown(flags, point);
}

HRESULT KalFrzCmd::ElementPicked() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  IUnknown* sensed = nullptr;
  LONG keyPoint = -1;
  if (SensedKeyPoint(m_holder, &sensed, &keyPoint)) {
    m_pElement.reset();
    m_pElement = com::IdentityOf(sensed);
    m_nKeyPoint = keyPoint;
    m_bPicked = true;
  } else if (m_pPickedGraphic) {
    m_pElement.reset();
    m_pElement = TakePickedElement();
    m_nKeyPoint = -1;
    m_bPicked = true;
  }
  DrawDynamicLists();
  ApplyIfReady();
  m_pPickedGraphic.reset();
  return S_OK;
}

HRESULT KalFrzCmd::Build(IUnknown* container, IUnknown** relationship) {
  HRESULT hr = RelAddFix(m_pElement.get(), m_nKeyPoint, container, nullptr, 0);
  if (SUCCEEDED(hr)) MarkGraphicModified(m_pElement.get(), IID_IVexGraphic);
  return hr;
}

void KalFrzCmd::ApplyIfReady() {
  if (m_bPicked)
    CommitRelationship(
        IDS_UNDO_FIX, [this](IUnknown* container, IUnknown** made) { return Build(container, made); },
        [this] { ResetPicks(); });
  ShowPrompt(0);
}

void KalFrzCmd::OnRButtonUp(UINT flags, CPoint point) {
  RestartOnRightClick(flags, point, [this] {
    ResetPicks();
    ApplyIfReady();
  });
}
