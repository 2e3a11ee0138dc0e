/*
 * Searches in passes over a growing device window. Each pass turns the window into a model box,
 * adds the elements located there to one graph that lasts through all passes, and asks it for a
 * loop around the pick; the answer ends the search or decides how the window grows. Islands, loops
 * and member records are fetched only once a loop is accepted. Region and element references pass
 * to the caller, who gives them back through the release function.
 */
#include "findbound.h"

#include <algorithm>

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "planar/regions.h"
#include "verbframe/vexleaflocate2d.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\surveyor\\findbound"

namespace {

// Counted from the point to each side. With the unit added at the start of a pass, a click at x =
// 200 first searches from 149 to 251.
constexpr LONG kFirstHalfWidth = 50;
constexpr LONG kGrowth = 50;

HRESULT Report(HRESULT hr, int line) { return HRerr(hr, nullptr, VEX_SOURCE_PATH, line); }

// The model box of a device rectangle (z dropped).
HRESULT ModelBox(IVexGraphicView* view, const RECT& window, tagGBox2d* box) {
  POINT corners[2] = {{window.left, window.bottom}, {window.right, window.top}};
  tagGPosition model[2];
  for (int i = 0; i < 2; ++i)
    if (HRESULT hr = view->DCToModel(&corners[i], &model[i]); FAILED(hr)) return Report(hr, __LINE__);
  *box = NumBox2dMake(model[0].x, model[0].y, model[1].x, model[1].y);
  return S_OK;
}

// The device rectangle of a model box.
HRESULT DeviceRect(IVexGraphicView* view, const tagGBox2d& box, RECT* window) {
  // The view may turn the y axis over, so the mapped corners can come back in either order; min
  // and max below restore left <= right and top <= bottom.
  tagGPosition corners[2] = {{box.x1, box.y1, 0.0}, {box.x2, box.y2, 0.0}};
  POINT device[2];
  for (int i = 0; i < 2; ++i)
    if (HRESULT hr = view->ModelToDC(&corners[i], &device[i]); FAILED(hr)) return Report(hr, __LINE__);
  *window = {std::min(device[0].x, device[1].x), std::min(device[0].y, device[1].y),
             std::max(device[0].x, device[1].x), std::max(device[0].y, device[1].y)};
  return S_OK;
}

// The view's client rectangle (the view has no scroll bars of its own to leave out).
HRESULT ViewRect(IUnknown* view, RECT* rect) {
  com::Ref<IVexView> windowed = COM_QUERY_AS(IVexView, view);
  HWND window = nullptr;
  if (!windowed) return Report(E_NOINTERFACE, __LINE__);
  if (HRESULT hr = windowed->GetWindow(&window); FAILED(hr)) return Report(hr, __LINE__);
  if (!GetClientRect(window, rect)) return Report(E_FAIL, __LINE__);
  return S_OK;
}

bool Covers(const RECT& window, const RECT& view) {
  return window.left <= view.left && window.top <= view.top && window.right >= view.right &&
         window.bottom >= view.bottom;
}

// Moves only the sides still inside the view and stops them at its edge. With the view's left at
// 0, a left side of 120 becomes 70; the next pass widens it to 69, then it goes to 19, 18 and 0.
void GrowToward(RECT* window, const RECT& view) {
  if (window->left > view.left) window->left = std::max(window->left - kGrowth, view.left);
  if (window->top > view.top) window->top = std::max(window->top - kGrowth, view.top);
  if (window->right < view.right) window->right = std::min(window->right + kGrowth, view.right);
  if (window->bottom < view.bottom) window->bottom = std::min(window->bottom + kGrowth, view.bottom);
}

HRESULT AddLocated(IUnknown* view, const RECT& window, BoundaryGraph* graph) {
  VexLeafLocate2d locate;
  if (HRESULT hr = locate.SetInterface(IID_IVexGeometry2d); FAILED(hr)) return Report(hr, __LINE__);
  if (HRESULT hr = locate.LocateElements(view, 2, window); FAILED(hr)) return Report(hr, __LINE__);
  tagVexLOCATERESULT found;
  // GetElement gets the position by value and by address and moves it on itself. The loop's step
  // frees each result, also after continue; the return inside the loop skips that step and must
  // free its own.
  for (LONG at = 0; locate.GetElement(at, &at, &found) == S_OK; VexFreeLocateResult(&found)) {
    if (!found.element) continue;
    if (HRESULT hr = graph->AddElement(found.element); FAILED(hr)) {
      VexFreeLocateResult(&found);
      return Report(hr, __LINE__);
    }
  }
  return S_OK;
}

// The range of the first loop found, as its chain's pieces give it.
tagGBox2d LoopRange(const GraphLoop& loop) {
  tagGBox2d box = NumBox2dNull();
  for (const BoundSpan& piece : loop.run) NumBox2dExtend(&box, BoundBox(piece));
  return box;
}

}  // namespace

// Works on local copies and writes to result and members only at the end, so an early return
// leaves both as the caller had them.
HRESULT FindBoundaryFromPoint(IUnknown* view, int x, int y, BoundaryResult* result,
                              VexArray<BoundaryMember>* members) {
  if (!view || !result) return Report(E_POINTER, __LINE__);
  com::Ref<IVexGraphicView> graphic = COM_QUERY_AS(IVexGraphicView, view);
  if (!graphic) return Report(E_NOINTERFACE, __LINE__);
  RECT viewRect;
  if (HRESULT hr = ViewRect(view, &viewRect); FAILED(hr)) return hr;
  POINT device{x, y};
  tagGPosition model;
  if (HRESULT hr = graphic->DCToModel(&device, &model); FAILED(hr)) return Report(hr, __LINE__);
  const tagGPosition2d pick{model.x, model.y};

  BoundaryGraph graph;
  RECT window{x - kFirstHalfWidth, y - kFirstHalfWidth, x + kFirstHalfWidth, y + kFirstHalfWidth};
  for (;;) {
    // Device corners are whole units, so a window made from a loop's range can fall a fraction
    // short of it. The extra unit makes up for this; without it the same loop could be rejected
    // again and again.
    window = {window.left - 1, window.top - 1, window.right + 1, window.bottom + 1};
    tagGBox2d box;
    if (HRESULT hr = ModelBox(graphic.get(), window, &box); FAILED(hr)) return hr;
    int before = 0, after = 0;
    graph.GetCurveCount(&before);
    if (HRESULT hr = AddLocated(view, window, &graph); FAILED(hr)) return hr;
    graph.GetCurveCount(&after);
    graph.SetWindow(&box);
    graph.PruneDanglingEdges();
    if (graph.FindEnclosingLoop(&pick) == S_OK) {
      tagGBox2d range = LoopRange(graph.Loops().front());
      if (NumBox2dContains(range, box)) break;
      // The union with the current box keeps the area already searched inside the next window.
      if (HRESULT hr = DeviceRect(graphic.get(), NumBox2dUnion(box, range), &window); FAILED(hr)) return hr;
    } else if (after > before) {
      tagGBox2d range;
      graph.GetRange(&range);
      if (HRESULT hr = DeviceRect(graphic.get(), NumBox2dUnion(box, range), &window); FAILED(hr)) return hr;
    } else if (Covers(window, viewRect)) {
      // Reached only when the pass gave neither a loop nor new curves. Ranges can carry the window
      // past the view before that; the view limits only the step growth below.
      return S_FALSE;
    } else {
      GrowToward(&window, viewRect);
    }
  }
  graph.FindIslands(&pick);
  BoundaryResult found{nullptr, 0, pick};
  if (HRESULT hr = graph.GetLoops(&found); FAILED(hr)) return Report(hr, __LINE__);
  if (members) {
    VexArray<BoundaryMember> records;
    if (HRESULT hr = graph.GetMembers(&records); FAILED(hr)) {
      // The region is already held at this point and would leak on a plain return.
      ReleaseBoundaryResult(&found, &records);
      return Report(hr, __LINE__);
    }
    // Records left in the caller's array from an earlier search hold references, which must be
    // released before the array is overwritten.
    ReleaseBoundaryResult(nullptr, members);
    *members = std::move(records);
  }
  *result = found;
  return S_OK;
}

// Either argument may be null, and a second call on the same data finds nothing left to free.
HRESULT ReleaseBoundaryResult(BoundaryResult* result, VexArray<BoundaryMember>* members) {
  if (result && result->region) {
    G2dRegionFree(result->region, result->count, nullptr);
    result->region = nullptr;
    result->count = 0;
  }
  if (members) {
    for (int i = 0; i < members->GetSize(); ++i)
      if (IUnknown* element = (*members)[i].element) element->Release();
    members->RemoveAll();
  }
  return S_OK;
}
