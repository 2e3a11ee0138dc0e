/*
 * Finds the elements under a point, highlights one of them while the pointer moves, counts them on
 * a pause and hands them over on a click. ElementsAt does the search and returns counted pointers,
 * which the callers release or pass on; a move can use results set through SetLocateInfo instead.
 * Method, radius, view and callbacks are settings made beforehand. A click that finds more than
 * wanted_ elements opens a selection control, and ClickOverSelectionControl then takes the chosen
 * entry and closes it. Changes of the highlighted element go through Highlight.
 */
#include "verbframe/vexhoverlocate2d.h"

#include <algorithm>

#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/relation_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "verbframe/vexrectangleside.h"
#include "vexviewmetrics.h"

namespace {

constexpr LONG kHoverHighlightStyle = 5;
// The same highlight with the filter deciding clicks and pauses as well (SetNWLocateFilter(1)).
constexpr LONG kHoverFilterEverywhereStyle = 1;
// The style of the commands that measure along one element: as 1.
constexpr LONG kHoverSingleElementStyle = 6;

HWND WindowOfView(IUnknown* view) {
  com::Ref<IVexView> shown = COM_QUERY_AS(IVexView, view);
  HWND window = nullptr;
  if (shown) shown->GetWindow(&window);
  return window;
}

}  // namespace

VexHoverLocate2d::VexHoverLocate2d() = default;

VexHoverLocate2d::~VexHoverLocate2d() {
  CloseSelectionControl();
  ClearHighlight();
  SetLocateInfo(nullptr);
}

void VexHoverLocate2d::ReleaseAll(std::vector<IUnknown*>& elements) {
  for (IUnknown* element : elements) element->Release();
  elements.clear();
}

HRESULT VexHoverLocate2d::SetupHoverLocate(LONG kind, LONG method, LONG radius, IUnknown* view, LONG show,
                                           void* context, LocateCallback filter) {
  if (kind != kHoverHighlightStyle && kind != kHoverFilterEverywhereStyle && kind != kHoverSingleElementStyle)
    return E_INVALIDARG;
  // The kind and method are checked before anything is stored, so a refused call leaves the
  // settings as they were.
  HRESULT hr = SetLocateMethod(method);
  if (FAILED(hr)) return hr;
  // Style 5 leaves filterEverywhere_ alone, so an earlier SetNWLocateFilter(1) stays in force.
  if (kind == kHoverFilterEverywhereStyle || kind == kHoverSingleElementStyle) filterEverywhere_ = true;
  radius_ = radius;
  show_ = show != 0;
  // Context and filter are kept as a pair; if either is missing, both are cleared.
  context_ = context && filter ? context : nullptr;
  filterCallback_ = context && filter ? filter : nullptr;
  return SetView(view);
}

HRESULT VexHoverLocate2d::SetNWLocateFilter(LONG everywhere) {
  filterEverywhere_ = everywhere != 0;
  return S_OK;
}

HRESULT VexHoverLocate2d::SetPreTopDownLocateFunction(void* context, LocateCallback preferred) {
  // The filter and the preferred callback share context_, so while one is set another is refused,
  // null included. Replacing it would call the filter with a context that is not its own.
  if (context_ && context != context_) return E_INVALIDARG;
  context_ = context;
  preferred_ = context ? preferred : nullptr;
  return S_OK;
}

HRESULT VexHoverLocate2d::SetLocateMethod(LONG method) {
  if (method != 0 && method != 1) return E_INVALIDARG;
  method_ = method;
  return S_OK;
}

HRESULT VexHoverLocate2d::SetLocateBorelineRadius(LONG pixels) {
  radius_ = pixels;
  return S_OK;
}

HRESULT VexHoverLocate2d::SetLocateSize(LONG wanted) {
  if (wanted < 1) return E_INVALIDARG;
  wanted_ = wanted;
  return S_OK;
}

HRESULT VexHoverLocate2d::SetView(IUnknown* view) {
  if (view == view_) return S_OK;
  // This must come before view_ changes, because Highlight leaves the display alone when view_ is
  // null.
  ClearHighlight();
  view_ = view;
  return view && show_ ? highlight_.AttachView(view, 1) : S_OK;
}

HRESULT VexHoverLocate2d::SetLocateInfo(IVexLocateInfoArray* info) {
  locateInfo_ = com::Ref<IVexLocateInfoArray>(info);
  return S_OK;
}

bool VexHoverLocate2d::Passes(IUnknown* element, bool hovering) const {
  if (!filter_.Accepts(element)) return false;
  // While hovering, the command's callback is always asked. For a click or pause it is asked only
  // with filterEverywhere_ set, so without it a click can return an element that the hover passed
  // over.
  if (!filterCallback_ || (!hovering && !filterEverywhere_)) return true;
  return filterCallback_(context_, element) != 0;
}

HRESULT VexHoverLocate2d::ElementsAt(IUnknown* view, POINT point, bool hovering,
                                     std::vector<IUnknown*>* elements) const {
  VexLocate2d locate;
  HRESULT hr = locate.LocateElements(view, 2, point, radius_);
  if (FAILED(hr)) return hr;
  // Relationships are looked for only when the filter names them. They enter the list ahead of the
  // elements, so the reversal for method 0 puts them last.
  if (filter_.Names(IID_IVexRelationship) &&
      FAILED(hr = RelationshipsAt(view, point, hovering, locate.Results(), elements)))
    return hr;
  tagGPosition2d model{};
  const bool sides = filter_.TakesRectangleSides() && SUCCEEDED(VexViewMetrics::ToModel(view, point, &model));
  for (const tagVexLOCATERESULT& result : locate.Results()) {
    // A rectangle the filters refuse is offered as its side under the point.
    // (A command's filter is asked once about each.)
    com::Ref<IUnknown> side;
    IUnknown* taken = result.element;
    bool passes = Passes(taken, hovering);
    // The test is for S_OK itself, so another success code such as S_FALSE leaves the rectangle
    // refused. The variable side keeps the side alive until its identity is taken below.
    if (!passes && sides && VexRectangleSideAt(taken, model, side.put()) == S_OK) passes = Passes(taken = side.get(), hovering);
    if (!passes) continue;
    // The detached reference moves into the list, and whoever receives the list must release it.
    if (com::Ref<IUnknown> identity = com::IdentityOf(taken)) elements->push_back(identity.detach());
  }
  // Method 0 turns the order round: A, B, C becomes C, B, A, and a hover then highlights C. Method
  // 1 keeps the order found.
  if (method_ == 0) std::reverse(elements->begin(), elements->end());
  return S_OK;
}

HRESULT VexHoverLocate2d::RelationshipsAt(IUnknown* view, POINT point, bool hovering,
                                          const std::vector<tagVexLOCATERESULT>& located,
                                          std::vector<IUnknown*>* relationships) const {
  tagGPosition2d model{};
  double reach = 0.0;
  HRESULT hr = VexViewMetrics::ToModel(view, point, &model);
  // A radius below 1 is treated as one pixel, so that the reach does not shrink to nothing.
  if (SUCCEEDED(hr)) hr = VexViewMetrics::PixelsToModel(view, std::max<LONG>(radius_, 1), &reach);
  if (FAILED(hr)) return hr;
  for (const tagVexLOCATERESULT& result : located) {
    for (IUnknown* relationship : drawcore::LocateRelationships(result.element, model, reach)) {
      // Two located elements can lead to the same relationship. A repeated or refused one is
      // released at once, while a kept one passes its reference to the list.
      const bool known = std::find(relationships->begin(), relationships->end(), relationship) != relationships->end();
      if (!known && Passes(relationship, hovering)) relationships->push_back(relationship);
      else relationship->Release();
    }
  }
  return S_OK;
}

// The candidates of a locate made elsewhere, once.
HRESULT VexHoverLocate2d::TakenLocateInfo(std::vector<IUnknown*>* elements) {
  LONG count = 0;
  HRESULT hr = locateInfo_->GetCount(&count);
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    tagVexLOCATERESULT result;
    // A result that cannot be read is passed over and the rest are still taken.
    if (FAILED(locateInfo_->GetResult(i, &result))) continue;
    if (Passes(result.element, true)) elements->push_back(result.element);
    else result.element->Release();
  }
  if (method_ == 0) std::reverse(elements->begin(), elements->end());
  // Dropping the results here sends the next MoveLocate back to searching at its point.
  SetLocateInfo(nullptr);
  return hr;
}

HRESULT VexHoverLocate2d::MoveLocate(IUnknown* view, POINT point) {
  std::vector<IUnknown*> found;
  // When results were supplied, the point is not looked at.
  HRESULT hr = locateInfo_ ? TakenLocateInfo(&found) : ElementsAt(view, point, true, &found);
  IUnknown* preferred = found.size() > 1 ? PreferredOf(found) : nullptr;
  // The preferred callback has a say only among two or more candidates; otherwise the first is
  // shown, and an empty list clears the highlight. This runs before ReleaseAll, while the pointers
  // in found are still held.
  Highlight(preferred ? preferred : found.empty() ? nullptr : found.front());
  ReleaseAll(found);
  return hr;
}

HRESULT VexHoverLocate2d::PauseLocate(IUnknown* view, POINT point, LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  std::vector<IUnknown*> found;
  // This counts what a click at the point would find, before PreferredOf or wanted_ comes into
  // play.
  HRESULT hr = ElementsAt(view, point, false, &found);
  *count = static_cast<LONG>(found.size());
  ReleaseAll(found);
  return hr;
}

IUnknown* VexHoverLocate2d::PreferredOf(const std::vector<IUnknown*>& found) const {
  // Preference works with method 1 only, and the first element the callback accepts wins. The
  // pointer returned is borrowed from found.
  if (method_ != 1 || !preferred_) return nullptr;
  auto preferred = std::find_if(found.begin(), found.end(),
                                [this](IUnknown* element) { return preferred_(context_, element) != 0; });
  return preferred == found.end() ? nullptr : *preferred;
}

HRESULT VexHoverLocate2d::ClickLocate(IUnknown* view, POINT point, int* pickListShown, IUnknown*** elements,
                                      LONG* count) {
  if (!pickListShown || !elements || !count) return E_POINTER;
  *pickListShown = 0;
  *elements = nullptr;
  *count = 0;
  // A control still open from an earlier click is discarded, even if this click finds nothing.
  CloseSelectionControl();
  std::vector<IUnknown*> found;
  HRESULT hr = ElementsAt(view, point, false, &found);
  // ElementsAt fails only before it has added anything, so found is empty here.
  if (FAILED(hr)) return hr;
  if (IUnknown* preferred = found.size() > 1 ? PreferredOf(found) : nullptr) {
    // This extra reference keeps the chosen element alive while ReleaseAll drops the ones held by
    // the list.
    preferred->AddRef();
    ReleaseAll(found);
    found.push_back(preferred);
  }
  // With wanted_ at 1, two candidates open the control and one is returned directly. When the
  // control opens the call still returns S_OK with no elements, so callers must look at
  // pickListShown. The list moves into the control with its references.
  if (static_cast<LONG>(found.size()) > wanted_) {
    pickList_ = VexSelectionControl::Open(WindowOfView(view), std::move(found));
    *pickListShown = 1;
    return S_OK;
  }
  *count = static_cast<LONG>(found.size());
  // With nothing found the array stays null and the count 0. Otherwise the array and its
  // references pass to the caller, and FreeElements gives both back.
  if (!found.empty()) {
    *elements = new IUnknown*[found.size()];
    std::copy(found.begin(), found.end(), *elements);
  }
  return S_OK;
}

void VexHoverLocate2d::FreeElements(IUnknown** elements, LONG count) {
  // A null array skips the loop, and delete[] of null does nothing.
  for (LONG i = 0; elements && i < count; ++i) elements[i]->Release();
  delete[] elements;
}

HRESULT VexHoverLocate2d::MoveOverSelectionControl(LONG entry) {
  // Without an open control there is no candidate, so the call ends in E_INVALIDARG.
  IUnknown* candidate = pickList_ ? pickList_->Candidate(entry) : nullptr;
  if (!candidate) return E_INVALIDARG;
  Highlight(candidate);
  return S_OK;
}

HRESULT VexHoverLocate2d::ClickOverSelectionControl(LONG entry, IVexGraphic** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  IUnknown* candidate = pickList_ ? pickList_->Candidate(entry) : nullptr;
  if (!candidate) return E_INVALIDARG;
  // The interface is asked for before the control closes, since the candidate comes from the
  // control. The control closes even if the element has no IVexGraphic.
  HRESULT hr = candidate->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(element));
  CloseSelectionControl();
  return hr;
}

HRESULT VexHoverLocate2d::ClickOverSelectionControl(LONG entry, IUnknown** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  IUnknown* candidate = pickList_ ? pickList_->Candidate(entry) : nullptr;
  if (!candidate) return E_INVALIDARG;
  // The caller's reference is taken while the control is still open, for closing it may drop the
  // last other one.
  candidate->AddRef();
  *element = candidate;
  CloseSelectionControl();
  return S_OK;
}

void VexHoverLocate2d::CloseSelectionControl() {
  if (!pickList_) return;
  pickList_.reset();
  // This also takes down the highlight that MoveOverSelectionControl put on a candidate.
  Highlight(nullptr);
}

HRESULT VexHoverLocate2d::ClearHighlight() {
  Highlight(nullptr);
  return S_OK;
}

void VexHoverLocate2d::Highlight(IUnknown* element) {
  // Moving about over the same element ends here, which avoids a redraw on each move.
  if (element == highlighted_.get()) return;
  // The element is recorded even when nothing is to be shown, so the comparison above works in
  // either case.
  highlighted_ = com::Ref<IUnknown>(element);
  if (!show_ || !view_) return;
  // The old element goes first without a redraw of its own, so that the new one is drawn alone.
  highlight_.Clear(0);
  if (element) highlight_.AddElement(element, 1);
  else highlight_.Clear(1);
}
