/*
 * Shows the selected elements in a view window placed inside a given box. Create makes the view
 * object, opens its window, fetches the interfaces for fitting and redrawing, and then adds the
 * elements through ShowElements, which ends in a Refresh. Refresh can be repeated after each
 * change to the elements, and Release gives the interface pointers back.
 */
#include "propspt/kalprview.h"

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "verbframe/vexselectsetwalk.h"

KalPropertiesPreview::KalPropertiesPreview() = default;

// Stops at the first failure and keeps the pointers obtained so far; Release copes with such a
// half-built view because it tests each one.
HRESULT KalPropertiesPreview::Create(HWND box, const RECT& rect, IVexSelectSet* selectSet) {
  m_pSelectSet = selectSet;
  HRESULT hr = VexCoCreateInstance(CLSID_PreView, nullptr, CLSCTX_INPROC_SERVER, IID_IVexViewWindow,
                                   reinterpret_cast<void**>(&m_pViewWindow), 1);
  if (FAILED(hr)) {
    RCfatalerr(CLSID_PreView, 1, hr, kSource, __LINE__);
    return HRerr(hr, nullptr, kSource, __LINE__);
  }
  HWND parent = box;
  if (FAILED(hr = m_pViewWindow->Create(&parent, &rect, nullptr, 16))) return HRerr(hr, nullptr, kSource, __LINE__);
  if (FAILED(hr = m_pViewWindow->QueryInterface(IID_IVexViewManip, reinterpret_cast<void**>(&m_pViewManip))))
    return HRerr(hr, nullptr, kSource, __LINE__);
  if (FAILED(hr = m_pViewWindow->QueryInterface(IID_IVexViewDisplay, reinterpret_cast<void**>(&m_pViewDisplay))))
    return HRerr(hr, nullptr, kSource, __LINE__);
  return ShowElements(selectSet);
}

// A null select set gives E_POINTER without a report through HRerr, unlike the other failures
// here.
HRESULT KalPropertiesPreview::ShowElements(IVexSelectSet* selectSet) {
  com::Ref<IVexViewElements> elements;
  HRESULT hr = m_pViewWindow->QueryInterface(IID_IVexViewElements, reinterpret_cast<void**>(elements.put()));
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  if (!selectSet) return E_POINTER;
  hr = VexForEachSelected(selectSet, [&](const com::Ref<IUnknown>& element) {
    const HRESULT added = elements->AddElement(element.get());
    // Other success codes are turned into S_OK, so the walk sees either a failure or plain
    // success.
    return FAILED(added) ? added : S_OK;
  });
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  return Refresh();
}

HRESULT KalPropertiesPreview::Refresh() {
  // A view that was not fully created counts as nothing to draw, not as an error.
  if (!m_pViewManip || !m_pViewDisplay) return S_OK;
  HRESULT hr = m_pViewManip->Fit();
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  if (FAILED(hr = m_pViewDisplay->Redraw(0, 0))) return HRerr(hr, nullptr, kSource, __LINE__);
  return S_OK;
}

void KalPropertiesPreview::Release() {
  for (IUnknown** held : {reinterpret_cast<IUnknown**>(&m_pViewManip), reinterpret_cast<IUnknown**>(&m_pViewWindow),
                          reinterpret_cast<IUnknown**>(&m_pViewDisplay)}) {
    // Each pointer is cleared after its release, so a second call does nothing.
    if (*held) (*held)->Release();
    *held = nullptr;
  }
}
