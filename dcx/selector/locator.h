// The select tool's locator: finds the element under a click, the elements inside or
// across a fence and the element under the hovering pointer, with the select tool's
// locate method (top-down: the top-most element first; bottom-up: the bottom-most first),
// fence type (inside or overlap) and pick radius in pixels, set on the hover-and-pick
// locator before every locate.
//
// When a click finds several elements on top of each other it opens the pick list
// ("selection control") of them instead of choosing: the select tool then hears
// VexSelectionControlMove / VexSelectionControlClick with the entry index (from 0, in
// locate order) and answers with MoveOverSelectionControl / ClickOverSelectionControl.
//
//   VexNWLocator2d locator;
//   locator.InitializeLocator(view, kNWLocateTopDown, kNWFenceInside, 4, tool, Filter, PreTopDown);
//   int pickListOpen = 0; IVexGraphic* hit = nullptr;
//   locator.BorelineLocate(view, point, &pickListOpen, &hit);   // hit: one reference
#pragma once

#include "basekit/vexarray.h"
#include "drawcore/element_interfaces.h"
#include "verbframe/vexhoverlocate2d.h"
#include "win/types.h"

class VEX_DLLEXPORT VexNWLocator2d : public VexHoverLocate2d {
 public:
  // method: 1 bottom-up, 2 top-down; fence type: 2 inside, 4 overlap. The filter is kept
  // only with its context; so is the top-down preference.
  HRESULT InitializeLocator(IUnknown* view, int method, int fenceType, int pixelTolerance, void* context,
                            LocateCallback filter, LocateCallback preTopDown);
  // The element under point (one reference for the caller), or the pick list opened
  // (*pickListOpen 1, no element) when several lie there.
  HRESULT BorelineLocate(IUnknown* view, POINT point, int* pickListOpen, IVexGraphic** graphic);
  // The top-level elements that the fence from corner1 to corner2 takes, each with one
  // reference for the caller; corners in any order.
  HRESULT FenceLocate(IUnknown* view, POINT corner1, POINT corner2, VexArray<IUnknown*, IUnknown*>& elements);
  // Highlights the element under the hovering pointer (none: the highlight goes).
  HRESULT MoveLocate(IUnknown* view, POINT point);
  // How many elements lie under the resting pointer.
  HRESULT PauseLocate(IUnknown* view, POINT point, LONG* count);

  HRESULT MoveOverSelectionControl(int entry);
  // The element of entry (one reference for the caller); the pick list closes.
  HRESULT ClickOverSelectionControl(int entry, IVexGraphic** graphic);

  HRESULT SetView(IUnknown* view);
  HRESULT SetLocateMethod(int method);
  HRESULT SetFenceType(int fenceType);
  HRESULT SetPixelTolerance(int pixels);
  HRESULT ClearHighlightedElements();
  // Results of a locate made elsewhere at the hover point; the next MoveLocate uses them
  // instead of locating again. Null: nothing.
  HRESULT SetLocateInfo(IVexLocateInfoArray* info);

  int LocateMethod() const { return m_method; }
  int FenceType() const { return m_fenceType; }

 private:
  bool TopDown() const { return (m_method & 1) == 0; }
  // The base's method for hovering and pausing (E_INVALIDARG when neither bit is set) and
  // the pick radius.
  HRESULT ApplyHoverMethod();
  HRESULT FilterOut(IUnknown* application, IUnknown* element, bool* excluded) const;
  bool PassesFence(const tagVexLOCATERESULT& result) const;

  IUnknown* m_pView = nullptr;  // not counted: the select tool holds its view
  int m_method = 2;
  int m_pixelTolerance = 4;
  int m_fenceType = 2;
};
