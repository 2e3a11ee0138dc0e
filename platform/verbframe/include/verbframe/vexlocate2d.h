// Locates the top-level elements of a view at a device point (within a tolerance in pixels)
// or in a device rectangle (VexLeafLocate2d and VexBranchLocate2d also reach the members of
// composite elements). Candidates come from the view's spatial index; a curve counts at a
// point only when the curve itself passes within the tolerance, not just its range box, and a
// composite only through a member that does.
// An interface filter keeps only the elements that answer one of the interfaces given.
//
//   VexLocate2d locate;
//   locate.SetInterface(IID_IVexGeometry2d);
//   if (locate.LocateElements(view, 2, point, 4) == S_OK)
//     IUnknown* topMost = locate.GetElement(0);            // no reference
//   IVexLocateInfoArray* info = nullptr; locate.GetLocateInfo(&info);   // for another locator
#pragma once

#include <vector>

#include "com/unknown.h"
#include "drawcore/guid.h"
#include "numerics/numerics.h"
#include "verbframe/vexlocatefilter.h"

// How a result lies toward the point or rectangle located with.
constexpr LONG kVexLocateInside = 2;   // inside the rectangle
constexpr LONG kVexLocateOverlap = 4;  // under the point, or across the rectangle's border
// Result flags.
constexpr LONG kVexLocateMember = 0x20;  // a member reached inside a composite element

// Levels of a result: the container the view shows is level 0, its members (the top-level
// elements) level 1, the members of a top-level composite element level 2, and so on.
constexpr LONG kVexLocateTopLevel = 1;

// One located element. Records handed out by a locator or through IVexLocateInfoArray carry
// a reference to the element (and to the second object, if any) for the receiver, who frees
// them with VexFreeLocateResult.
struct tagVexLOCATERESULT {
  IUnknown* element = nullptr;
  IUnknown* reference = nullptr;  // a second object travelling with the result (none here)
  LONG relation = kVexLocateOverlap;
  LONG word = 0;                  // bit 0: the element lies under the locate point
  LONG depth = kVexLocateTopLevel;  // the result's level
  LONG flags = 0;                 // kVexLocateMember below the top level
};

// Releases what a handed-out result holds and clears it.
inline void VexFreeLocateResult(tagVexLOCATERESULT* result) {
  if (result->element) result->element->Release();
  if (result->reference) result->reference->Release();
  *result = tagVexLOCATERESULT{};
}

// The results of a locate, top-most first, to be handed from one locator to another.
VEX_IID(IID_IVexLocateInfoArray, C2496880-5264-11CE-B02F-08003601BE3A);
class IVexLocateInfoArray : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT GetCount(LONG* count) = 0;                                      // 4
  VEX_RESERVED(5)
  // 6: result index (a reference to its element for the caller); E_INVALIDARG out of range.
  virtual HRESULT GetResult(LONG index, tagVexLOCATERESULT* result) = 0;
  VEX_RESERVED(7)
  // 8: the result at *position, which then moves to the next one; S_FALSE past the end.
  virtual HRESULT GetNext(LONG position, LONG* next, tagVexLOCATERESULT* result) = 0;
};

class VexLocateHit;

class VexLocate2d {
 public:
  VexLocate2d() = default;
  ~VexLocate2d();
  VexLocate2d(const VexLocate2d&) = delete;
  VexLocate2d& operator=(const VexLocate2d&) = delete;

  // Only elements that answer iid are located (replaces any earlier filter).
  HRESULT SetInterface(REFIID iid) { return filter_.SetInterface(iid); }
  // Only elements that answer one of the count interfaces; count 0 removes the filter.
  HRESULT SetInterfaceArray(int count, const IID* iids) { return filter_.SetInterfaceArray(count, iids); }

  // Locates at device point within tolerance pixels (a tolerance below 1 counts as 1).
  // status: which elements may be located; every element of this engine may be written,
  // so every status locates all. S_OK when something was found, S_FALSE when nothing;
  // E_POINTER without a view that has a device transform and a locate index.
  HRESULT LocateElements(IUnknown* view, LONG status, POINT point, LONG tolerance);
  // Locates the elements inside or across the device rectangle.
  HRESULT LocateElements(IUnknown* view, LONG status, const RECT& rectangle);

  LONG GetCount() const { return static_cast<LONG>(results_.size()); }
  // The element of result index; null out of range. No reference.
  IUnknown* GetElement(LONG index) const;
  const std::vector<tagVexLOCATERESULT>& Results() const { return results_; }
  // The results as a collection (one reference for the caller).
  HRESULT GetLocateInfo(IVexLocateInfoArray** info) const;
  // Forgets the results.
  void Clear();

 private:
  HRESULT Collect(const VexLocateHit& hit);
  void Add(IUnknown* element, LONG relation, LONG word);

  VexLocateFilter filter_;
  std::vector<tagVexLOCATERESULT> results_;  // elements counted
};
