/*
 * Keeps the elements found at a device point, each with a reference held until the next Locate or
 * destruction. Idle time sets up feedback for the view and then shows the constraint bitmaps.
 */
#include "verbframe/kalsmhelper.h"

#include "vexviewmetrics.h"
#include "verbframe/vexlocate2d.h"

KalSMHelper::~KalSMHelper() { ForgetLocated(); }

void KalSMHelper::ForgetLocated() {
  for (IUnknown* element : m_located) element->Release();
  m_located.clear();
}

HRESULT KalSMHelper::Locate(IUnknown* view, POINT device, LONG move) {
  ForgetLocated();
  m_bClick = !move;
  VexLocate2d locate;
  HRESULT hr = locate.LocateElements(view, 2, device, m_nZonePixels ? m_nZonePixels
                                                                     : VexViewMetrics::ToleranceZonePixels());
  if (FAILED(hr)) return hr;
  // Ignored elements are left out before counting, so S_FALSE can also mean that every hit was
  // ignored.
  for (const tagVexLOCATERESULT& result : locate.Results()) {
    if (Ignored(result.element)) continue;
    result.element->AddRef();
    m_located.push_back(result.element);
  }
  return m_located.empty() ? S_FALSE : S_OK;
}

HRESULT KalSMHelper::OnIdle(IUnknown* view) {
  if (!view) return E_POINTER;
  HRESULT hr = SetupFeedBack(view);
  return SUCCEEDED(hr) ? ShowConstraintBitmaps(view) : hr;
}
