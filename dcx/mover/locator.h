// The locator with which the manipulation commands gather elements: the hover highlight,
// the count of elements under a resting pointer, a click with a pick list over overlapping
// elements, and the fence. It keeps the module's locate settings (view, locate flags,
// boreline radius, fence type) and applies them to the hover-and-pick locator before every
// locate; every failing call is reported.
//
// Locate flags: bit 0 = bottom-up locate and a fence of leaves (members of composites climb
// to their composite); bit 1 (bit 0 clear) = top-down locate and a fence of top-level
// elements. Fence type: the relation a fenced element must have, 2 inside, 4 overlapping.
#pragma once

#include "basekit/vexarray.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "verbframe/vexhoverlocate2d.h"

class ManipLocator2d : public VexHoverLocate2d {
 public:
  ManipLocator2d() = default;
  ~ManipLocator2d() = default;

  HRESULT InitializeLocator(IVexView* view, unsigned long flags, unsigned long fenceType, unsigned long radius,
                            void* context, int (*filter)(void* context, IUnknown* element));
  // The element clicked (one reference for the caller), or the pick list shown
  // (*pickListShown 1, no element) when several lie under the point.
  HRESULT BorelineLocate(IVexView* view, const POINT& point, int* pickListShown, IVexGraphic** element);
  // The elements the fence from a to b takes (corners in any order), each with one reference
  // for the caller.
  HRESULT FenceLocate(IVexView* view, const POINT& a, const POINT& b, VexArray<IUnknown*, IUnknown*>& result);
  HRESULT MoveLocate(IVexView* view, const POINT& point);
  HRESULT PauseLocate(IVexView* view, const POINT& point, unsigned long* count);
  HRESULT MoveOverSelectionControl(unsigned entry);
  HRESULT ClickOverSelectionControl(unsigned entry, IVexGraphic** element);
  HRESULT SetView(IVexView* view);
  HRESULT SetLocateMethod(unsigned long flags);
  HRESULT SetFenceType(unsigned long type);
  HRESULT SetPixelTolerance(unsigned long radius);
  HRESULT ClearHighlightedElements();
  HRESULT SetInterface(const GUID* iid);

 private:
  static constexpr char kSource[] = "dcx/mover/locator";
  bool Leaves() const { return (m_flags & 1) != 0; }
  // Hover and pause: the locate method from the flags (E_INVALIDARG for neither bit), then
  // the boreline radius.
  HRESULT ApplyHoverMethod();

  IVexView* m_pView = nullptr;  // not counted: the command holds its view
  unsigned long m_flags = 0;
  unsigned long m_radius = 0;
  unsigned long m_fenceType = 2;
};
