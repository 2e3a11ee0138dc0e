/*
 * Does the view work around an undo or redo step: it drops the selections in a document's views,
 * and afterwards redraws what the step changed. Both jobs walk the document's view enumerator.
 * After a step, UpdateViewsAfterStep resolves each item to the view that shows the drawing, and
 * RedrawChangedRange turns the model range into a pixel rectangle for that view. The view
 * documents are refreshed last, once the redraws have gone through without an error.
 */
#include "stepviews.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "numerics/numerics.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\copy\\stepviews"

namespace {

// Serves both as the threshold at which a range counts as unbounded and as the limit that device
// boxes are clamped to.
constexpr double kFar = 1.0e30;

// The views of the document as an enumerator.
HRESULT EnumDocumentViews(IUnknown* document, IEnumUnknown** views) {
  com::Ref<IVexViewCollection> collection;
  HRESULT hr = document->QueryInterface(IID_IVexViewCollection, collection.put_void());
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = collection->EnumViews(views))) return REPORT(hr);
  return S_OK;
}

// The view that shows the drawing: the frame's view for a view hosted in place.
HRESULT HostedView(IUnknown* item, com::Ref<IVexView>* shown) {
  HRESULT hr = item->QueryInterface(IID_IVexView, shown->put_void());
  if (FAILED(hr)) return REPORT(hr);
  LONG kind = 0;
  com::Ref<IUnknown> frame;
  if (FAILED(hr = (*shown)->GetHostFrame(&kind, frame.put()))) return REPORT(hr);
  // Both conditions are needed: a view of another kind, or one that names no frame, stays the view
  // that was found on the item itself.
  if (kind == kVexHostedInFrame && frame) {
    if (FAILED(hr = frame->QueryInterface(IID_IVexView, shown->put_void()))) return REPORT(hr);
  }
  return S_OK;
}

// One far coordinate is enough. A range from 0 to 10 on each axis but with high.z at 1.0e30 is
// unbounded, and the caller then redraws the whole view instead of transforming such corners.
bool Unbounded(const tagGBox& range) {
  return range.low.x <= -kFar || range.low.y <= -kFar || range.low.z <= -kFar || range.high.x >= kFar ||
         range.high.y >= kFar || range.high.z >= kFar;
}

// The device box of the eight corners of range through the model-to-device matrix.
tagGBox DeviceBox(const tagGBox& range, const tagGMatrix4& matrix) {
  // The box starts inside out, so the first corner sets both low and high whatever its coordinates
  // are.
  tagGBox box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner pick high or low per axis: corner 5 is binary 101 and gives high.x,
    // low.y, high.z. The matrix may rotate the range, so two opposite corners alone would not
    // bound it.
    const tagGPosition model{corner & 1 ? range.high.x : range.low.x, corner & 2 ? range.high.y : range.low.y,
                             corner & 4 ? range.high.z : range.low.z};
    tagGPosition device{};
    NumPosition3dTransformed(&device, matrix, model);
    box.low = {std::min(box.low.x, device.x), std::min(box.low.y, device.y), std::min(box.low.z, device.z)};
    box.high = {std::max(box.high.x, device.x), std::max(box.high.y, device.y), std::max(box.high.z, device.z)};
  }
  box.low = {std::max(box.low.x, -kFar), std::max(box.low.y, -kFar), std::max(box.low.z, -kFar)};
  box.high = {std::min(box.high.x, kFar), std::min(box.high.y, kFar), std::min(box.high.z, kFar)};
  return box;
}

LONG GrowInPixels(IVexViewport* viewport, const tagVexFUZZDEFN& fuzz) {
  double f1 = 0, f2 = 0, f3 = 0;
  if (FAILED(viewport->GetToleranceFactors(&f1, &f2, &f3))) return 0;
  // The three tolerances are brought to pixels by their own factors and the largest wins. With 2
  // pixels at f3 = 1, a model tolerance of 0.5 at f2 = 10 and no paper tolerance, the growth is
  // max(2, 5, 0) = 5.
  const double grow = std::max({static_cast<double>(static_cast<ULONG>(fuzz.pixels)) * f3, f2 * fuzz.model,
                                f1 * fuzz.paper});
  // The cap of 1.0e9 keeps the value within a 32-bit LONG, and the cast drops the fraction, so 5.7
  // grows by 5. A result that is not finite gives no growth.
  return std::isfinite(grow) ? static_cast<LONG>(std::min(grow, 1.0e9)) : 0;
}

// rect grown by grow on each side and kept within client; an all-zero rect is the client.
RECT GrownWithin(RECT rect, LONG grow, const RECT& client) {
  if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) return client;
  // With left = 5, grow = 10 and client.left = 0, the edge would be at -5 and is held at 0.
  rect.left = std::max(rect.left - grow, client.left);
  rect.top = std::max(rect.top - grow, client.top);
  rect.right = std::min(rect.right + grow, client.right);
  rect.bottom = std::min(rect.bottom + grow, client.bottom);
  return rect;
}

HRESULT RefreshViewDocuments(IUnknown* document) {
  com::Ref<IEnumUnknown> views;
  HRESULT hr = EnumDocumentViews(document, views.put());
  if (FAILED(hr)) return hr;
  // Views can share a document side, so those already handled are kept here and compared by
  // pointer. Two views on one side lead to a single Refresh and Update.
  std::vector<com::Ref<IUnknown>> done;
  // Any answer but S_OK ends the walk, so an enumerator that fails midway looks the same as one
  // that has run out.
  for (com::Ref<IUnknown> item; views->Next(1, item.put(), nullptr) == S_OK;) {
    com::Ref<IVexView> shown;
    if (FAILED(hr = HostedView(item.get(), &shown))) return hr;
    com::Ref<IUnknown> side;
    hr = shown->GetDocumentSide(side.put());
    // A view that answers E_POINTER is passed over without a report; other failures stop the walk.
    if (hr == E_POINTER) continue;
    if (FAILED(hr)) return REPORT(hr);
    com::Ref<IVexViewDocument> viewDocument;
    if (FAILED(hr = side->QueryInterface(IID_IVexViewDocument, viewDocument.put_void()))) return REPORT(hr);
    if (std::any_of(done.begin(), done.end(), [&](const auto& seen) { return seen.get() == viewDocument.get(); }))
      continue;
    done.emplace_back(viewDocument.get());
    if (FAILED(hr = viewDocument->Refresh(0, 0, 0, 0))) return REPORT(hr);
    if (FAILED(hr = viewDocument->Update(0))) return REPORT(hr);
  }
  return S_OK;
}

}  // namespace

HRESULT ClearViewSelectSets(IUnknown* view) {
  com::Ref<IVexDocument> document;
  HRESULT hr = EngGetViewDocument(view, IID_IVexDocument, document.put_void());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IEnumUnknown> views;
  // EnumDocumentViews has already reported its failure, so hr is returned as it is to avoid a
  // second report.
  if (FAILED(hr = EnumDocumentViews(document.get(), views.put()))) return hr;
  for (com::Ref<IUnknown> item; views->Next(1, item.put(), nullptr) == S_OK;) {
    com::Ref<IVexSelectSetHost> host;
    if (FAILED(hr = item->QueryInterface(IID_IVexSelectSetHost, host.put_void()))) return REPORT(hr);
    com::Ref<IVexSelectSet> selection;
    // A view without a select set has nothing to clear and is skipped. Failing to answer
    // IVexSelectSetHost above is treated as an error instead.
    if (FAILED(host->GetSelectSet(IID_IVexSelectSet, selection.put_void())) || !selection) continue;
    if (FAILED(hr = selection->Clear())) return REPORT(hr);
  }
  return S_OK;
}

// Picks between three outcomes: a redraw of the whole view when the range is unbounded or no
// viewport can map it, no redraw when there is nothing to show, and otherwise a redraw of the
// pixel rectangle around the range.
HRESULT RedrawChangedRange(IUnknown* view, IUnknown* displayObject, const tagGBox& range, const tagVexFUZZDEFN& fuzz) {
  com::Ref<IVexViewDisplay> display;
  HRESULT hr = displayObject->QueryInterface(IID_IVexViewDisplay, display.put_void());
  if (FAILED(hr)) return REPORT(hr);
  if (Unbounded(range)) return display->Redraw(nullptr, 0);
  com::Ref<IUnknown> context;
  hr = display->GetContext(kVexContextViewport, context.put());
  // An aborted context request counts as success, and this view is left without a redraw.
  if (hr == E_ABORT) return S_OK;
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexViewport> viewport;
  if (!context || FAILED(context->QueryInterface(IID_IVexViewport, viewport.put_void())))
    return display->Redraw(nullptr, 0);
  const tagGBox zero{};
  // A zero range with zero tolerances means no change. The test has to come before the mapping,
  // because GrownWithin takes an all-zero rectangle for the whole client area and would cause a
  // full redraw.
  if (NumBoxEqual(range, zero) && fuzz.pixels == 0 && fuzz.model == 0.0 && fuzz.paper == 0.0) return S_OK;
  tagGMatrix4 matrix{};
  if (FAILED(hr = viewport->GetMatrix(kVexModelToDevice, 0, matrix.m))) return REPORT(hr);
  const tagGBox device = DeviceBox(range, matrix);
  RECT rect{};
  if (FAILED(hr = EngBoxToRect(&device, &rect))) return REPORT(hr);
  com::Ref<IVexView> shown;
  HWND window = nullptr;
  RECT client{};
  if (FAILED(hr = view->QueryInterface(IID_IVexView, shown.put_void()))) return REPORT(hr);
  if (FAILED(hr = shown->GetWindow(&window))) return REPORT(hr);
  if (!GetClientRect(window, &client)) return REPORT(E_FAIL);
  rect = GrownWithin(rect, GrowInPixels(viewport.get(), fuzz), client);
  if (FAILED(hr = display->Redraw(&rect, 0))) return REPORT(hr);
  return S_OK;
}

HRESULT UpdateViewsAfterStep(IVexPersistManager* persist, const tagGBox& range, const tagVexFUZZDEFN& fuzz) {
  com::Ref<IVexDocument> document;
  HRESULT hr = persist->QueryInterface(IID_IVexDocument, document.put_void());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IEnumUnknown> views;
  if (FAILED(hr = EnumDocumentViews(document.get(), views.put()))) return hr;
  for (com::Ref<IUnknown> item; views->Next(1, item.put(), nullptr) == S_OK;) {
    com::Ref<IVexView> shown;
    if (FAILED(hr = HostedView(item.get(), &shown))) return hr;
    // A document embedded in a container would have the container's related objects follow
    // here; the engine's documents are never embedded (they answer no IOleObject).
    if (FAILED(hr = RedrawChangedRange(shown.get(), shown.get(), range, fuzz))) return hr;
  }
  return RefreshViewDocuments(document.get());
}
