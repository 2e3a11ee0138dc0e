// The common part of the leaf and branch locators (VexLeafLocate2d, VexBranchLocate2d):
// a locate at a device point with a pixel zone, or in a device rectangle, through the view's
// spatial index, that reaches into composite elements. Every element hit becomes a result:
// the top-level elements at level 1 (the view's container is level 0), the members of a
// top-level composite at level 2 and so on; a result below the top level carries
// kVexLocateMember. A composite is hit at a point when one of its members is; in a rectangle
// by its own range. Results come in locate order: top-most first, each composite followed by
// its members, top-most first. A rectangle located at a point by a filter that takes its
// sides (VexLocateFilter::TakesRectangleSides) holds the side under the point as its member.
//
// Which results the locator lists (GetCount, GetElement) is the subclass's: the leaf
// locator lists the elements that hold no member hit, the branch locator the top-level
// ones. The interface filter keeps results out of every list, never out of the hierarchy, so
// GetParent climbs through any composite. The read/write status is accepted and ignored:
// every element of this engine may be written.
//
// Results handed out carry a reference for the caller (VexFreeLocateResult). A walk starts at
// position 0; each call gives the next position and answers S_FALSE past the end.
//
//   VexLeafLocate2d leaf;
//   leaf.LocateElements(view, 2, rectangle);
//   tagVexLOCATERESULT result;
//   for (LONG at = 0; leaf.GetElement(at, &at, &result) == S_OK; VexFreeLocateResult(&result)) ...
#pragma once

#include <vector>

#include "verbframe/vexlocate2d.h"
#include "verbframe/vexlocatefilter.h"

namespace drawcore {
class Element;
}
class VexLocateHit;

class VexLevelLocate2d {
 public:
  VexLevelLocate2d(const VexLevelLocate2d&) = delete;
  VexLevelLocate2d& operator=(const VexLevelLocate2d&) = delete;

  HRESULT SetInterface(REFIID iid) { return filter_.SetInterface(iid); }
  HRESULT SetInterfaceArray(int count, const IID* iids) { return filter_.SetInterfaceArray(count, iids); }

  // S_OK when something is listed, S_FALSE when nothing; E_POINTER without a view.
  HRESULT LocateElements(IUnknown* view, LONG status, POINT point, LONG zone);
  HRESULT LocateElements(IUnknown* view, LONG status, const RECT& rectangle);

  HRESULT GetCount(LONG* count) const;
  HRESULT GetElement(LONG position, LONG* next, tagVexLOCATERESULT* result) const;
  // The results of one level that pass the filter, listed or not.
  HRESULT GetElementsAtLevelCount(LONG level, LONG* count) const;
  HRESULT GetElementAtLevel(LONG level, LONG position, LONG* next, tagVexLOCATERESULT* result) const;
  // The result one level up from result: its composite, or the view's container (level 0)
  // for a top-level result. *position: the parent's place among the results (-1 for the
  // container). E_INVALIDARG for a result this locator does not hold.
  HRESULT GetParent(const tagVexLOCATERESULT& result, LONG* position, tagVexLOCATERESULT* parent) const;
  // The members of result that were hit; children takes at least GetChildCount records.
  HRESULT GetChildCount(const tagVexLOCATERESULT& result, LONG* count) const;
  HRESULT GetChildren(const tagVexLOCATERESULT& result, tagVexLOCATERESULT* children) const;
  // Every result of the hierarchy, in locate order, to be handed to another locator.
  HRESULT GetLocateInfo(IVexLocateInfoArray** info) const;
  // Takes another locator's results as this one's (null forgets them).
  HRESULT SetLocateInfo(IVexLocateInfoArray* info);
  void Clear();

 protected:
  VexLevelLocate2d() = default;
  virtual ~VexLevelLocate2d();
  // Whether the result at index goes into GetCount / GetElement.
  virtual bool Listed(size_t index) const = 0;
  bool HasChildren(size_t index) const;

  std::vector<tagVexLOCATERESULT> results_;  // elements counted

 private:
  HRESULT Collect(const VexLocateHit& hit);
  bool CollectHit(const VexLocateHit& hit, drawcore::Element* element, LONG level);
  void CollectSide(const VexLocateHit& hit, drawcore::Element* element, tagVexLOCATERESULT rectangle);
  // Index of the parent of the result at index, -1 for a top-level result.
  long ParentOf(size_t index) const;
  long IndexOf(const tagVexLOCATERESULT& result) const;
  HRESULT Walk(LONG position, LONG* next, tagVexLOCATERESULT* result, bool (VexLevelLocate2d::*take)(size_t, LONG) const,
               LONG level) const;
  bool TakeListed(size_t index, LONG) const;
  bool TakeAtLevel(size_t index, LONG level) const;
  static void HandOut(const tagVexLOCATERESULT& held, tagVexLOCATERESULT* out);

  VexLocateFilter filter_;
  IUnknown* container_ = nullptr;  // the view's container, counted
};
