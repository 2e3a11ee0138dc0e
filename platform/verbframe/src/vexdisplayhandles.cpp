/*
 * Collects handles between BeginHandles and EndHandles and shows them as point markers through a
 * 2D curve display. Handles gather in m_collected while the earlier ones stay in m_shown, and
 * EndHandles swaps the new batch in. Adding or ending without a begin gives E_UNEXPECTED.
 */
#include "verbframe/vexdisplayhandles.h"

HRESULT VexDisplayHandles::BeginHandles(IUnknown* view, LONG /*mode*/, LONG /*flags*/) {
  if (!view) return E_POINTER;
  m_pView = view;
  m_collected.clear();
  m_bActive = false;
  m_bCollecting = true;
  return S_OK;
}

HRESULT VexDisplayHandles::AddHandles(const tagVexHANDLEDESC* handles, int count, LONG size, COLORREF colour,
                                      int active, LONG /*flags*/) {
  if (!m_bCollecting) return E_UNEXPECTED;
  if (count < 0 || (count > 0 && !handles)) return E_INVALIDARG;
  m_collected.insert(m_collected.end(), handles, handles + count);
  // Size, colour and active state hold for the whole batch, so the last call before EndHandles
  // decides them.
  m_nSize = size;
  m_colour = colour;
  m_bActive = active != 0;
  return S_OK;
}

HRESULT VexDisplayHandles::EndHandles() {
  if (!m_bCollecting) return E_UNEXPECTED;
  m_bCollecting = false;
  m_shown.swap(m_collected);
  m_collected.clear();
  m_bShownActive = m_bActive;
  return ShowMarkers();
}

HRESULT VexDisplayHandles::ClearElements(IUnknown* view, LONG mode) {
  m_shown.clear();
  m_bShownActive = false;
  // An open batch is given up too; further handles need a new BeginHandles.
  m_bCollecting = false;
  if (!view) view = m_pView;
  return view ? m_display.ClearElements(view, mode) : S_FALSE;
}

HRESULT VexDisplayHandles::ShowMarkers() {
  // An empty batch removes the markers of the one before.
  if (m_shown.empty()) return m_display.ClearElements(m_pView, 1);
  std::vector<tagGCurve2d> curves(m_shown.size());
  std::vector<unsigned char> kinds(m_shown.size(), VexDisplayGType2d::kPointMarker);
  std::vector<int> styles(m_shown.size(), 0), weights(m_shown.size(), 2);
  std::vector<COLORREF> colours(m_shown.size(), m_colour);
  for (size_t i = 0; i < m_shown.size(); ++i) curves[i].line.base = m_shown[i].position;
  return m_display.DisplayElements(m_pView, 1, curves.data(), kinds.data(), static_cast<int>(curves.size()),
                                   styles.data(), weights.data(), colours.data());
}
