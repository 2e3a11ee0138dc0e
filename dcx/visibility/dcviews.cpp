/*
 * Walks a document's view collection and asks the display behind each view to redraw whole. A view
 * hosted in a frame is redrawn through that frame, another through the view object itself. The
 * walk ends at the first failure, so later views keep their old picture.
 */
#include "dcviews.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"

#define VEX_SOURCE_PATH "dcx\\visibility\\DCVIEWS"

namespace {

// The display of a view: its frame's for a view hosted in place.
HRESULT DisplayOfView(IUnknown* item, com::Ref<IVexViewDisplay>* display) {
  HRESULT hr = S_OK;
  auto view = COM_QUERY_AS(IVexView, item, &hr);
  if (!view) return REPORT(hr);
  LONG kind = 0;
  com::Ref<IUnknown> frame;
  if (FAILED(hr = view->GetHostFrame(&kind, frame.put()))) return REPORT(hr);
  IUnknown* shown = kind == kVexHostedInFrame && frame ? frame.get() : item;
  if (FAILED(hr = shown->QueryInterface(IID_IVexViewDisplay, display->put_void()))) return REPORT(hr);
  return S_OK;
}
}  // namespace

HRESULT RedrawDocumentViews(IUnknown* document) {
  HRESULT hr = S_OK;
  auto collection = COM_QUERY_AS(IVexViewCollection, document, &hr);
  if (!collection) return REPORT(hr);
  com::Ref<IEnumUnknown> views;
  if (FAILED(hr = collection->EnumViews(views.put()))) return REPORT(hr);
  com::Ref<IUnknown> item;
  while ((hr = views->Next(1, item.put(), nullptr)) == S_OK) {
    com::Ref<IVexViewDisplay> display;
    // DisplayOfView has already reported its failure, so it is passed on without a second report.
    if (FAILED(hr = DisplayOfView(item.get(), &display))) return hr;
    if (FAILED(hr = display->Redraw(nullptr, 0))) return REPORT(hr);
  }
  // The loop ends with S_FALSE when the views run out, which is a success code and becomes S_OK.
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
