/*
 * Finds the view a navigation command really works in and changes its origin and scale. The shown
 * view names its host frame, HostedView picks the frame's view or the view itself, and
 * InPlaceHookOf looks there for a hook, which EnterViewCommand and LeaveViewCommand notify at the
 * start and end. The remaining routines query the view they are given for the interface they need
 * and keep no state between calls.
 */
#include "viewrtns.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\panzoom\\VIEWRTNS"

namespace {

// The in-place hook of the working view's document side; S_FALSE (and null) when it has
// no in-place object, as every view of this engine.
HRESULT InPlaceHookOf(IVexView* view, IVexInPlaceCommandHook** hook) {
  *hook = nullptr;
  // Three steps lead to the hook: the view's document side, its in-place object, then the hook
  // interface. S_FALSE passes a FAILED test, so callers carry on with a null hook.
  com::Ref<IUnknown> side;
  HRESULT hr = view->GetDocumentSide(side.put());
  if (FAILED(hr)) return REPORT(hr);
  auto document = COM_QUERY_AS(IVexViewDocument, side.get(), &hr);
  if (!document) return REPORT(hr);
  com::Ref<IUnknown> inPlace;
  if (FAILED(hr = document->GetInPlaceObject(0, inPlace.put()))) return REPORT(hr);
  if (!inPlace) return S_FALSE;
  if (FAILED(hr = inPlace->QueryInterface(IID_IVexInPlaceCommandHook, reinterpret_cast<void**>(hook))))
    return REPORT(hr);
  return S_OK;
}

// The view the host kind names: the frame's view for kind 4, else the view itself.
HRESULT HostedView(IVexView* view, LONG kind, IUnknown* frame, IVexView** out) {
  *out = nullptr;
  // Either way the caller receives its own reference: QueryInterface adds one, and the other
  // branch adds it by hand. The frame kind with a null frame falls back to the view.
  if (kind == kVexHostedInFrame && frame) {
    HRESULT hr = frame->QueryInterface(IID_IVexView, reinterpret_cast<void**>(out));
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }
  *out = view;
  view->AddRef();
  return S_OK;
}

// The view a view command works in (HostedView of the view shown) and its in-place hook
// (null without one).
HRESULT WorkingViewAndHook(IUnknown* view, IVexView** working, IVexInPlaceCommandHook** hook) {
  HRESULT hr = S_OK;
  auto shown = COM_QUERY_AS(IVexView, view, &hr);
  if (!shown) return REPORT(hr);
  LONG kind = 0;
  com::Ref<IUnknown> frame;
  if (FAILED(hr = shown->GetHostFrame(&kind, frame.put()))) return REPORT(hr);
  if (FAILED(hr = HostedView(shown.get(), kind, frame.get(), working))) return hr;
  return InPlaceHookOf(*working, hook);
}

}  // namespace

HRESULT EnterViewCommand(IUnknown* view, IVexView** workingView) {
  if (!workingView) return REPORT(E_POINTER);
  *workingView = nullptr;
  com::Ref<IVexInPlaceCommandHook> hook;
  HRESULT hr = WorkingViewAndHook(view, workingView, hook.put());
  if (FAILED(hr)) return hr;
  // A view without a hook skips this step and still gets its document marked.
  if (hook && FAILED(hr = hook->ViewCommandStarts())) return REPORT(hr);
  com::Ref<IVexPersistManager> manager;
  if (FAILED(hr = EngGetObjectDocument(*workingView, manager.put()))) return REPORT(hr);
  auto document = COM_QUERY_AS(IVexDocument, manager.get(), &hr);
  if (!document) return REPORT(hr);
  if (FAILED(hr = EngMarkDocument(document.get(), 1))) return REPORT(hr);
  return S_OK;
}

HRESULT LeaveViewCommand(IUnknown* workingView) {
  com::Ref<IVexView> hosted;
  com::Ref<IVexInPlaceCommandHook> hook;
  // Host and hook are looked up afresh here, and both references last just for this call.
  HRESULT hr = WorkingViewAndHook(workingView, hosted.put(), hook.put());
  if (FAILED(hr)) return hr;
  if (hook && FAILED(hr = hook->ViewCommandEnds())) return REPORT(hr);
  return S_OK;
}

HRESULT GetHostView(IUnknown* view, IVexView** host) {
  if (!host) return REPORT(E_POINTER);
  *host = nullptr;
  HRESULT hr = S_OK;
  auto shown = COM_QUERY_AS(IVexView, view, &hr);
  if (!shown) return REPORT(hr);
  LONG kind = 0;
  if (FAILED(hr = shown->GetHostFrame(&kind, nullptr))) return REPORT(hr);
  com::Ref<IUnknown> frame;
  // The frame is fetched just for the framed kind; otherwise it stays null and HostedView returns
  // the view itself.
  if (kind == kVexHostedInFrame && FAILED(hr = shown->GetHostFrame(nullptr, frame.put()))) return REPORT(hr);
  return HostedView(shown.get(), kind, frame.get(), host);
}

HRESULT GetViewCentre(IUnknown* view, POINT* centre) {
  HRESULT hr = S_OK;
  auto shown = COM_QUERY_AS(IVexView, view, &hr);
  if (!shown) return REPORT(hr);
  HWND window = nullptr;
  if (FAILED(hr = shown->GetWindow(&window))) return REPORT(hr);
  RECT client{};
  if (!GetClientRect(window, &client)) return REPORT(E_FAIL);
  // Integer division drops a half pixel: a client area 801 pixels wide gives 400.
  centre->x = (client.left + client.right) / 2;
  centre->y = (client.top + client.bottom) / 2;
  return S_OK;
}

HRESULT ShiftViewOrigin(IUnknown* view, LONG clickX, LONG clickY, LONG centreX, LONG centreY) {
  HRESULT hr = S_OK;
  auto transform = COM_QUERY_AS(IVexViewTransform, view, &hr);
  if (!transform) return REPORT(hr);
  double x = 0, y = 0, z = 0, sx = 1, sy = 1;
  if (FAILED(hr = transform->GetOrigin(&x, &y, &z))) return REPORT(hr);
  if (FAILED(hr = transform->GetPixelScale(&sx, &sy))) return REPORT(hr);
  // Dividing by the pixel scale turns a pixel distance into the origin's units: with centre 400,
  // click 500 and sx 10, x changes by -10. z is passed back unchanged.
  if (FAILED(hr = transform->SetOrigin(x + (centreX - clickX) / sx, y + (centreY - clickY) / sy, z))) return REPORT(hr);
  return S_OK;
}

HRESULT GetViewMagnification(IUnknown* view, double* magnification) {
  if (!magnification) return REPORT(E_POINTER);
  HRESULT hr = S_OK;
  auto manip = COM_QUERY_AS(IVexViewManip2, view, &hr);
  if (!manip) return REPORT(hr);
  double modelPerPixel = 0;
  if (FAILED(hr = manip->GetScale(&modelPerPixel))) return REPORT(hr);
  // The negated test refuses NaN along with zero and negative scales, so the division below has a
  // positive divisor; a scale of 0.05 gives magnification 20.
  if (!(modelPerPixel > 0)) return REPORT(E_UNEXPECTED);
  *magnification = 1.0 / modelPerPixel;
  return S_OK;
}

HRESULT ZoomViewAbout(IUnknown* view, IVexGraphicView* graphicView, double magnification, LONG x, LONG y) {
  if (!(magnification > 0)) return REPORT(E_INVALIDARG);
  HRESULT hr = S_OK;
  auto manip = COM_QUERY_AS(IVexViewManip2, view, &hr);
  if (!manip) return REPORT(hr);
  // The view takes the inverse: magnification 20 is set as 0.05 model units per pixel.
  if (FAILED(hr = manip->SetScaleAbout(1.0 / magnification, x, y))) return REPORT(hr);
  if (!graphicView) return REPORT(E_POINTER);
  if (FAILED(hr = graphicView->Redraw(nullptr, 0))) return REPORT(hr);
  return S_OK;
}
