/*
 * Wraps the hover-and-pick locator with settings of its own: flags, radius and fence type are
 * stored here and put into the base again before a hover, pause or click locate, so an earlier
 * call cannot leave the wrong method active. Hover and pause share ApplyHoverMethod, a click sets
 * its method itself, and a fence builds a separate locator from the stored type. Failures are
 * passed to REPORT and returned as they came.
 */
#include "locator.h"

#include "cmdframe/cmdreport.h"
#include "verbframe/vexfencelocate2d.h"

HRESULT ManipLocator2d::InitializeLocator(IVexView* view, unsigned long flags, unsigned long fenceType,
                                          unsigned long radius, void* context,
                                          int (*filter)(void* context, IUnknown* element)) {
  HRESULT hr = SetupHoverLocate(5, (flags & 1) ? 0 : 1, radius, view, 1, context, filter);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = SetNWLocateFilter(1))) return REPORT(hr);
  // The settings are stored only after both base calls succeed, so a failed start leaves the
  // former ones in place.
  m_flags = flags;
  m_fenceType = fenceType;
  m_radius = radius;
  return S_OK;
}

HRESULT ManipLocator2d::ApplyHoverMethod() {
  HRESULT hr = E_INVALIDARG;
  // Bit 0 wins when both bits are set: flags 3 select method 0.
  if (m_flags & 1) hr = VexHoverLocate2d::SetLocateMethod(0);
  else if (m_flags & 2) hr = VexHoverLocate2d::SetLocateMethod(1);
  if (SUCCEEDED(hr)) hr = SetLocateBorelineRadius(m_radius);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipLocator2d::BorelineLocate(IVexView* view, const POINT& point, int* pickListShown,
                                       IVexGraphic** element) {
  if (!pickListShown || !element) return REPORT(E_POINTER);
  *pickListShown = 0;
  *element = nullptr;
  // Unlike hovering, a click accepts flags with neither bit set and then locates top-down.
  HRESULT hr = VexHoverLocate2d::SetLocateMethod(Leaves() ? 0 : 1);
  if (SUCCEEDED(hr)) hr = SetLocateBorelineRadius(m_radius);
  IUnknown** found = nullptr;
  LONG count = 0;
  if (SUCCEEDED(hr)) hr = ClickLocate(view, point, pickListShown, &found, &count);
  // An element is returned only for a single hit. With no hit, or with the pick list up, the call
  // succeeds and the element stays null.
  if (SUCCEEDED(hr) && !*pickListShown && count == 1)
    hr = found[0]->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(element));
  // Reached after failures too, when the array may still be null with a count of 0. The caller's
  // element has its own reference from QueryInterface.
  FreeElements(found, count);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipLocator2d::FenceLocate(IVexView* view, const POINT& a, const POINT& b,
                                    VexArray<IUnknown*, IUnknown*>& result) {
  const LONG fenceType = static_cast<LONG>(m_fenceType);
  // The type is a bit mask: with type 2 a hit of relation 4 gives 4 & 2 = 0 and is left out, while
  // type 6 takes both relations.
  VexFenceLocate2d fence([fenceType](const tagVexLOCATERESULT& hit) { return (hit.relation & fenceType) != 0; },
                         nullptr);
  HRESULT hr = fence.Locate(view, a, b, Leaves(), result);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipLocator2d::MoveLocate(IVexView* view, const POINT& point) {
  HRESULT hr = ApplyHoverMethod();
  // ApplyHoverMethod has already reported its own failure, so only the locate's failure is
  // reported here.
  if (SUCCEEDED(hr) && FAILED(hr = VexHoverLocate2d::MoveLocate(view, point))) REPORT(hr);
  return hr;
}

HRESULT ManipLocator2d::PauseLocate(IVexView* view, const POINT& point, unsigned long* count) {
  if (!count) return REPORT(E_POINTER);
  *count = 0;
  HRESULT hr = ApplyHoverMethod();
  // The base counts in a LONG, so a local takes the result. It stays 0 if the method could not be
  // set.
  LONG found = 0;
  if (SUCCEEDED(hr) && FAILED(hr = VexHoverLocate2d::PauseLocate(view, point, &found))) REPORT(hr);
  *count = static_cast<unsigned long>(found);
  return hr;
}

HRESULT ManipLocator2d::MoveOverSelectionControl(unsigned entry) {
  // The class name is required: this method hides the base's, and an unqualified call would call
  // itself again.
  HRESULT hr = VexHoverLocate2d::MoveOverSelectionControl(static_cast<LONG>(entry));
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipLocator2d::ClickOverSelectionControl(unsigned entry, IVexGraphic** element) {
  HRESULT hr = VexHoverLocate2d::ClickOverSelectionControl(static_cast<LONG>(entry), element);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipLocator2d::SetView(IVexView* view) {
  m_pView = view;
  HRESULT hr = VexHoverLocate2d::SetView(view);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The hover-and-pick locator takes 0 (bottom-up) or 1 (top-down): the flags are turned into
// that before they are handed on.
HRESULT ManipLocator2d::SetLocateMethod(unsigned long flags) {
  // Stored unconverted, since Leaves and ApplyHoverMethod test the bits; only the base gets the 0
  // or 1.
  m_flags = flags;
  HRESULT hr = VexHoverLocate2d::SetLocateMethod((flags & 1) ? 0 : 1);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipLocator2d::SetFenceType(unsigned long type) {
  // Nothing to pass on: FenceLocate reads the type when the next fence is located.
  m_fenceType = type;
  return S_OK;
}

HRESULT ManipLocator2d::SetPixelTolerance(unsigned long radius) {
  m_radius = radius;
  HRESULT hr = SetLocateBorelineRadius(radius);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT ManipLocator2d::ClearHighlightedElements() { return ClearHighlight(); }

HRESULT ManipLocator2d::SetInterface(const GUID* iid) {
  // The base takes a reference, so a null pointer has to be turned away before it is dereferenced.
  HRESULT hr = iid ? VexHoverLocate2d::SetInterface(*iid) : E_POINTER;
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
