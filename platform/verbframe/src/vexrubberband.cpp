/*
 * Shows a dynamics display from StartDynamics until EndDynamics or destruction; the stored view
 * marks it as running, so a second end returns S_FALSE.
 */
#include "verbframe/vexrubberband.h"

#include "render/timer.h"

VexRubberBand::VexRubberBand() : m_displayId(render::NewDisplayId()) {}

VexRubberBand::~VexRubberBand() { EndDynamics(); }

HRESULT VexRubberBand::StartDynamics(IUnknown* view, LONG) {
  if (!view) return E_POINTER;
  m_pView = view;
  render::ShowDynamicsDisplay(m_displayId);
  return S_OK;
}

HRESULT VexRubberBand::EndDynamics() {
  if (!m_pView) return S_FALSE;
  m_pView = nullptr;
  render::HideDynamicsDisplay(m_displayId);
  return S_OK;
}
