/*
 * Fits the hover locator to the select tool. Method, fence type and tolerance are stored here, and
 * the pointer locates hand method and tolerance to the base class before they run, so a changed
 * method takes effect at the next locate. Fence selection takes another path: VexFenceLocate2d
 * walks the elements and calls back into PassesFence and FilterOut.
 */
#include "locator.h"

#include <algorithm>
#include <string>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "verbframe/vexfencelocate2d.h"
#include "win/host.h"

#define VEX_SOURCE_PATH "dcx\\selector\\LOCATOR"

namespace {

}  // namespace

HRESULT VexNWLocator2d::InitializeLocator(IUnknown* view, int method, int fenceType, int pixelTolerance,
                                          void* context, LocateCallback filter, LocateCallback preTopDown) {
  // Context and filter are handed on as a pair or not at all, so the base never gets a callback
  // without its context.
  const bool withFilter = context && filter;
  HRESULT hr = SetupHoverLocate(5, (method & 1) ? 0 : 1, pixelTolerance, view, 1, withFilter ? context : nullptr,
                                withFilter ? filter : nullptr);
  if (FAILED(hr)) return REPORT(hr);
  SetNWLocateFilter(1);
  // Stored after the setup succeeded; a failed setup leaves the former settings in place.
  m_pView = view;
  m_method = method;
  m_fenceType = fenceType;
  m_pixelTolerance = pixelTolerance;
  if (context && preTopDown && FAILED(hr = SetPreTopDownLocateFunction(context, preTopDown))) return REPORT(hr);
  return S_OK;
}

HRESULT VexNWLocator2d::BorelineLocate(IUnknown* view, POINT point, int* pickListOpen, IVexGraphic** graphic) {
  if (!pickListOpen || !graphic) return REPORT(E_POINTER);
  *pickListOpen = 0;
  *graphic = nullptr;
  VexHoverLocate2d::SetLocateMethod((m_method & 1) ? 0 : 1);
  SetLocateBorelineRadius(m_pixelTolerance);
  IUnknown** found = nullptr;
  LONG count = 0;
  HRESULT hr = ClickLocate(view, point, pickListOpen, &found, &count);
  // An open pick list means the user has yet to choose, so graphic stays null. Otherwise the first
  // hit is taken.
  if (SUCCEEDED(hr) && !*pickListOpen && count > 0)
    hr = found[0]->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic));
  // Runs on failure too; a returned graphic stays valid through the reference QueryInterface
  // added.
  FreeElements(found, count);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// An overlap fence takes what lies inside it as well as what crosses it.
bool VexNWLocator2d::PassesFence(const tagVexLOCATERESULT& result) const {
  const LONG taken = m_fenceType == kVexLocateOverlap ? (kVexLocateInside | kVexLocateOverlap) : m_fenceType;
  if (result.relation & taken) return true;
  // Type 4 has a second way in: the low bit of word admits a result whose relation shares no bit
  // with the type.
  return m_fenceType == 4 && (result.word & 1);
}

HRESULT VexNWLocator2d::FilterOut(IUnknown* application, IUnknown* element, bool* excluded) const {
  *excluded = false;
  // Without an application nothing is excluded.
  if (!application) return S_OK;
  LONG word = 0;
  // The cast holds because FenceLocate passes an IVexAuxiliaryService pointer; another interface
  // handed in as IUnknown would break it.
  HRESULT hr = static_cast<IVexAuxiliaryService*>(application)->FilterLocate(3, element, &word);
  if (FAILED(hr)) return REPORT(hr);
  *excluded = word != 0;
  return S_OK;
}

// Members of composite elements count through their composite, which a fence takes once
// however many of its members it holds; the top-down walk takes only top-level results.
HRESULT VexNWLocator2d::FenceLocate(IUnknown* view, POINT corner1, POINT corner2,
                                    VexArray<IUnknown*, IUnknown*>& elements) {
  com::Ref<IVexAuxiliaryService> application;
  EngGetApplication(IID_IVexAuxiliaryService, reinterpret_cast<void**>(application.put()));  // none: no filter
  // The callbacks capture this and application by reference, so fence must not outlive this call.
  VexFenceLocate2d fence([this](const tagVexLOCATERESULT& result) { return PassesFence(result); },
                         [this, &application](IUnknown* element, bool* excluded) {
                           return FilterOut(application.get(), element, excluded);
                         });
  HRESULT hr = fence.Locate(view, corner1, corner2, !TopDown(), elements);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// Bit 1 wins over bit 2: method 3 gives base method 0, method 2 gives 1, and method 4 is refused.
// BorelineLocate is more lenient and treats a method without bit 1 as base method 1.
HRESULT VexNWLocator2d::ApplyHoverMethod() {
  if (m_method & 1) VexHoverLocate2d::SetLocateMethod(0);
  else if (m_method & 2) VexHoverLocate2d::SetLocateMethod(1);
  else return REPORT(E_INVALIDARG);
  return SetLocateBorelineRadius(m_pixelTolerance);
}

HRESULT VexNWLocator2d::MoveLocate(IUnknown* view, POINT point) {
  HRESULT hr = ApplyHoverMethod();
  if (SUCCEEDED(hr) && FAILED(hr = VexHoverLocate2d::MoveLocate(view, point))) REPORT(hr);
  // Success codes other than S_OK reach the caller unchanged, unlike in the selection control
  // methods below.
  return hr;
}

HRESULT VexNWLocator2d::PauseLocate(IUnknown* view, POINT point, LONG* count) {
  if (!count) return REPORT(E_POINTER);
  *count = 0;
  HRESULT hr = ApplyHoverMethod();
  if (SUCCEEDED(hr) && FAILED(hr = VexHoverLocate2d::PauseLocate(view, point, count))) REPORT(hr);
  return hr;
}

HRESULT VexNWLocator2d::MoveOverSelectionControl(int entry) {
  HRESULT hr = VexHoverLocate2d::MoveOverSelectionControl(entry);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT VexNWLocator2d::ClickOverSelectionControl(int entry, IVexGraphic** graphic) {
  HRESULT hr = VexHoverLocate2d::ClickOverSelectionControl(entry, graphic);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT VexNWLocator2d::SetView(IUnknown* view) {
  m_pView = view;
  return VexHoverLocate2d::SetView(view);
}

// Hides the base setter and merely stores the value; ApplyHoverMethod or BorelineLocate passes it
// on later.
HRESULT VexNWLocator2d::SetLocateMethod(int method) {
  m_method = method;
  return S_OK;
}

HRESULT VexNWLocator2d::SetFenceType(int fenceType) {
  m_fenceType = fenceType;
  return S_OK;
}

HRESULT VexNWLocator2d::SetPixelTolerance(int pixels) {
  m_pixelTolerance = pixels;
  // Unlike the method, the tolerance reaches the base at once.
  return SetLocateBorelineRadius(pixels);
}

HRESULT VexNWLocator2d::ClearHighlightedElements() { return ClearHighlight(); }

HRESULT VexNWLocator2d::SetLocateInfo(IVexLocateInfoArray* info) {
  // Null is not passed on, so it cannot be used to clear info set before.
  return info ? VexHoverLocate2d::SetLocateInfo(info) : S_OK;
}
