// Locates the elements of a view at a device point (within a tolerance in pixels) or in a
// device rectangle. Candidates come from the view's spatial index; a curve counts at a
// point only when the curve itself passes within the tolerance, not just its range box.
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

// How a result lies toward the point or rectangle located with.
constexpr LONG kVexLocateInside = 2;   // inside the rectangle
constexpr LONG kVexLocateOverlap = 4;  // under the point, or across the rectangle's border
// Result flags.
constexpr LONG kVexLocateTopLevel = 0x20;  // a member of the container the view shows

// One located element. Records handed out through IVexLocateInfoArray carry a reference
// to the element for the receiver.
struct tagVexLocateResult {
  IUnknown* element = nullptr;
  IUnknown* reference = nullptr;  // the owner the element was reached through (none here)
  LONG relation = kVexLocateOverlap;
  LONG word = 0;                  // bit 0: the element lies under the locate point
  LONG depth = 0;                 // 0: top level
  LONG flags = kVexLocateTopLevel;
};

// The results of a locate, top-most first, to be handed from one locator to another.
VEX_IID(IID_IVexLocateInfoArray, C2496880-5264-11CE-B02F-08003601BE3A);
class IVexLocateInfoArray : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT GetCount(LONG* count) = 0;                                      // 4
  VEX_RESERVED(5)
  // 6: result index (a reference to its element for the caller); E_INVALIDARG out of range.
  virtual HRESULT GetResult(LONG index, tagVexLocateResult* result) = 0;
  VEX_RESERVED(7)
  // 8: the result at *position, which then moves to the next one; S_FALSE past the end.
  virtual HRESULT GetNext(LONG position, LONG* next, tagVexLocateResult* result) = 0;
};

class VexLocate2d {
 public:
  VexLocate2d() = default;
  ~VexLocate2d();
  VexLocate2d(const VexLocate2d&) = delete;
  VexLocate2d& operator=(const VexLocate2d&) = delete;

  // Only elements that answer iid are located (replaces any earlier filter).
  HRESULT SetInterface(REFIID iid);
  // Only elements that answer one of the count interfaces; count 0 removes the filter.
  HRESULT SetInterfaceArray(int count, const IID* iids);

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
  const std::vector<tagVexLocateResult>& Results() const { return results_; }
  // The results as a collection (one reference for the caller).
  HRESULT GetLocateInfo(IVexLocateInfoArray** info) const;
  // Forgets the results.
  void Clear();

 private:
  bool Accepts(IUnknown* element) const;
  void Add(IUnknown* element, LONG relation, LONG word);

  std::vector<IID> filter_;
  std::vector<tagVexLocateResult> results_;  // elements counted
};
