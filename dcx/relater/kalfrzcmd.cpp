/*
 * Fixes a clicked key point, or the whole element when no key point is sensed. One click completes
 * the command, so only holder 0 is used, and m_nKeyPoint tells Build which of the two was meant.
 */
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

KalFrzCmd::KalFrzCmd() { StartSensing(kFrzPrompts, true); }

void KalFrzCmd::ResetPicks() {
  ResetSlots();
  m_bPicked = false;
  m_nKeyPoint = -1;
}


int KalFrzCmd::Filter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalFrzCmd*>(command);
  // Elements are locatable only while nothing at all is sensed, which keeps a key point click from
  // also picking an element.
  return self && SensedNothing(self->m_holders[0]) && !Holds(candidate, {self->m_pElement.get()});
}


void KalFrzCmd::TakePick() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  IUnknown* sensed = nullptr;
  LONG keyPoint = -1;
  if (SensedKeyPoint(m_holders[0], &sensed, &keyPoint)) {
    m_pElement.reset();
    m_pElement = com::IdentityOf(sensed);
    m_nKeyPoint = keyPoint;
    m_bPicked = true;
  } else if (m_pPickedGraphic) {
    m_pElement.reset();
    m_pElement = TakePickedElement();
    // -1 stands for the whole element and replaces any index from an earlier pick.
    m_nKeyPoint = -1;
    m_bPicked = true;
  }
}

HRESULT KalFrzCmd::Build(IUnknown* container, IUnknown** relationship) {
  // No relationship is requested, so the caller's pointer stays as it was; a commit that finds it
  // null skips the satisfied test.
  HRESULT hr = RelAddFix(m_pElement.get(), m_nKeyPoint, container, nullptr, 0);
  if (SUCCEEDED(hr)) MarkGraphicModified(m_pElement.get(), IID_IVexGraphic);
  return hr;
}

void KalFrzCmd::OnRButtonUp(UINT flags, CPoint point) {
  RestartOnRightClick(flags, point, [this] {
    ResetPicks();
    ApplyIfReady();
  });
}
