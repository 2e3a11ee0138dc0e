// The hover-and-pick locator of the commands that locate elements under the pointer: it
// highlights the element a click would take while the pointer moves, counts the elements
// under a resting pointer, and at a click either answers the elements found or, when more
// lie there than the command still wants, opens the pick list of them (VexSelectionControl)
// and answers the user's choice later (MoveOverSelectionControl, ClickOverSelectionControl).
//
// Candidates come from the view's spatial index (VexLocate2d: top-level elements whose curve
// passes within the boreline radius), keep only those answering the interfaces set, and are
// put in locate order: top-down (method 1) the top-most first, bottom-up (method 0) the
// bottom-most first. When the interfaces include IVexRelationship, the relationships of
// the elements found whose place (a connect's shared point, a point-on's key point) lies
// within the radius are candidates too, above the elements they relate: the top-most in
// top-down order, the last bottom-up. The command's filter refuses candidates: while hovering always, in the
// click and pause locates too once SetNWLocateFilter(1) is given. With a top-down preference
// installed, a click over several elements takes the first one the preference names.
//
//   VexHoverLocate2d locator;
//   locator.SetupHoverLocate(5, 1, 4, view, 1, command, Filter);
//   int shown = 0; IUnknown** found = nullptr; LONG count = 0;
//   locator.ClickLocate(view, point, &shown, &found, &count);
//   ... VexHoverLocate2d::FreeElements(found, count);
//
// The highlight is a VexHiliteElement of the view: it shows in the view's dynamics and the
// dump's display section.
#pragma once

#include <memory>
#include <vector>

#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexlocate2d.h"
#include "verbframe/vexlocatefilter.h"
#include "verbframe/vexselectioncontrol.h"

class VexHoverLocate2d {
 public:
  // int (context, element): a locate filter (0 refuses the element) or the top-down
  // preference (nonzero takes that element at once).
  using LocateCallback = int (*)(void* context, IUnknown* element);

  VexHoverLocate2d();
  ~VexHoverLocate2d();
  VexHoverLocate2d(const VexHoverLocate2d&) = delete;
  VexHoverLocate2d& operator=(const VexHoverLocate2d&) = delete;

  // kind: the engine's hover style: 5 highlights the element under the pointer, 1 (and 6, the
  // style of the commands that measure along one element) does the same with the filter
  // deciding clicks and pauses too (as SetNWLocateFilter(1)); method: 0 bottom-up, 1 top-down; radius: the boreline radius in pixels; show: 1
  // shows the highlight in the view, 0 keeps it unseen. The filter is kept only with its
  // context. E_INVALIDARG for another kind or method.
  HRESULT SetupHoverLocate(LONG kind, LONG method, LONG radius, IUnknown* view, LONG show, void* context,
                           LocateCallback filter);
  // 1: the filter decides the click and pause locates too; 0: only hovering.
  HRESULT SetNWLocateFilter(LONG everywhere);
  HRESULT SetPreTopDownLocateFunction(void* context, LocateCallback preferred);
  HRESULT SetLocateMethod(LONG method);  // 0 bottom-up, 1 top-down; E_INVALIDARG otherwise
  HRESULT SetLocateBorelineRadius(LONG pixels);
  // How many elements a click may still take together (from 1): more under the pointer opens
  // the pick list.
  HRESULT SetLocateSize(LONG wanted);
  HRESULT SetInterface(REFIID iid) { return filter_.SetInterface(iid); }
  HRESULT SetInterfaceArray(int count, const IID* iids) { return filter_.SetInterfaceArray(count, iids); }
  HRESULT SetView(IUnknown* view);
  // Results of a locate made elsewhere at the hover point: the next MoveLocate takes its
  // candidates from them instead of locating again. Null: S_OK, nothing.
  HRESULT SetLocateInfo(IVexLocateInfoArray* info);

  // Highlights the element a click at point would take (none: the highlight goes).
  HRESULT MoveLocate(IUnknown* view, POINT point);
  // *count: how many elements lie under the resting pointer.
  HRESULT PauseLocate(IUnknown* view, POINT point, LONG* count);
  // The elements at point (*elements: an array of *count, each with one reference, freed with
  // FreeElements), or the pick list opened (*pickListShown 1, no elements).
  HRESULT ClickLocate(IUnknown* view, POINT point, int* pickListShown, IUnknown*** elements, LONG* count);
  static void FreeElements(IUnknown** elements, LONG count);

  // Highlights the element of a pick-list entry (from 0).
  HRESULT MoveOverSelectionControl(LONG entry);
  // The element of entry (one reference for the caller); the pick list closes.
  HRESULT ClickOverSelectionControl(LONG entry, IVexGraphic** element);
  // The same for a caller that takes any candidate: a relationship answers no IVexGraphic.
  HRESULT ClickOverSelectionControl(LONG entry, IUnknown** element);
  void CloseSelectionControl();
  bool IsSelectionControlOpen() const { return pickList_ != nullptr; }
  HRESULT ClearHighlight();
  IUnknown* Highlighted() const { return highlighted_.get(); }  // no reference

 private:
  bool Passes(IUnknown* element, bool hovering) const;
  // The candidates at point in locate order (each counted).
  HRESULT ElementsAt(IUnknown* view, POINT point, bool hovering, std::vector<IUnknown*>* elements) const;
  HRESULT TakenLocateInfo(std::vector<IUnknown*>* elements);
  // The relationships placed within the radius of point of the located elements, those the
  // filters pass (each counted, each once).
  HRESULT RelationshipsAt(IUnknown* view, POINT point, bool hovering, const std::vector<tagVexLOCATERESULT>& located,
                          std::vector<IUnknown*>* relationships) const;
  IUnknown* PreferredOf(const std::vector<IUnknown*>& found) const;
  void Highlight(IUnknown* element);
  static void ReleaseAll(std::vector<IUnknown*>& elements);

  IUnknown* view_ = nullptr;  // not counted: the command holds its view
  LONG method_ = 1;
  LONG radius_ = 4;
  LONG wanted_ = 1;
  bool show_ = true;
  bool filterEverywhere_ = false;
  void* context_ = nullptr;
  LocateCallback filterCallback_ = nullptr;
  LocateCallback preferred_ = nullptr;
  VexLocateFilter filter_;
  com::Ref<IVexLocateInfoArray> locateInfo_;
  std::unique_ptr<VexSelectionControl> pickList_;
  com::Ref<IUnknown> highlighted_;
  VexHiliteElement highlight_;
};
