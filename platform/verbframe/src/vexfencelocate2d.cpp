/*
 * Collects the elements that a rectangle in a view locates, either as top-level elements or by way
 * of their leaves. Locate chooses the walk; both walks test passes_ on a located result and hand
 * what remains to Take, which applies the optional filter and adds the element's IUnknown. In the
 * leaf walk a member climbs to its composite, which is taken once. A failure stops the walk, and
 * elements already added stay in the array.
 */
#include "verbframe/vexfencelocate2d.h"

#include <algorithm>
#include <vector>

#include "com/ref.h"
#include "verbframe/vexbranchlocate2d.h"
#include "verbframe/vexleaflocate2d.h"

namespace {

// A result that frees what it holds when it goes.
struct HeldLocateResult {
  tagVexLOCATERESULT result;
  ~HeldLocateResult() { VexFreeLocateResult(&result); }
};

}  // namespace

HRESULT VexFenceLocate2d::Locate(IUnknown* view, POINT corner1, POINT corner2, bool leaf,
                                 VexArray<IUnknown*, IUnknown*>& elements) {
  elements.RemoveAll();
  // The corners may come in either order: (50, 80) and (10, 20) give left 10, top 20, right 50,
  // bottom 80.
  const RECT fence{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), std::max(corner1.x, corner2.x),
                   std::max(corner1.y, corner2.y)};
  return leaf ? LocateLeaves(view, fence, elements) : LocateTopLevel(view, fence, elements);
}

HRESULT VexFenceLocate2d::LocateTopLevel(IUnknown* view, const RECT& fence, VexArray<IUnknown*, IUnknown*>& elements) {
  VexBranchLocate2d branch;
  HRESULT hr = branch.LocateElements(view, 2, fence);
  LONG at = 0;
  while (SUCCEEDED(hr)) {
    HeldLocateResult held;
    // The variable at goes in as the position to search from and comes back as the one after the
    // result, which moves the loop on.
    if ((hr = branch.GetElementAtLevel(kVexLocateTopLevel, at, &at, &held.result)) != S_OK) break;
    if (passes_(held.result) && !(held.result.flags & kVexLocateMember)) hr = Take(held.result.element, elements);
  }
  // The walk normally ends on S_FALSE, which is reported as S_OK.
  return FAILED(hr) ? hr : S_OK;
}

HRESULT VexFenceLocate2d::LocateLeaves(IUnknown* view, const RECT& fence, VexArray<IUnknown*, IUnknown*>& elements) {
  VexLeafLocate2d leaves;
  HRESULT hr = leaves.LocateElements(view, 2, fence);
  VexBranchLocate2d climber;  // takes the leaf results the first time a member climbs
  bool climberReady = false;
  std::vector<IUnknown*> composites;  // taken in this locate, not counted
  LONG at = 0;
  while (SUCCEEDED(hr)) {
    HeldLocateResult held;
    if ((hr = leaves.GetElement(at, &at, &held.result)) != S_OK) break;
    if (!passes_(held.result)) continue;
    if (!(held.result.flags & kVexLocateMember)) {
      hr = Take(held.result.element, elements);
      continue;
    }
    if (held.result.depth <= kVexLocateTopLevel) continue;
    if (!climberReady) {
      com::Ref<IVexLocateInfoArray> info;
      // The climber needs the same results to find parents in. If handing them over fails, this
      // member is skipped and the next one tries again.
      climberReady = SUCCEEDED(leaves.GetLocateInfo(info.put())) && SUCCEEDED(climber.SetLocateInfo(info.get()));
      if (!climberReady) continue;
    }
    HeldLocateResult parent;
    LONG position = 0;
    if (FAILED(climber.GetParent(held.result, &position, &parent.result))) continue;
    // A leaf two levels below the top reaches a composite that is itself a member first, and needs
    // one more step to the top one.
    while (parent.result.depth >= kVexLocateTopLevel && passes_(parent.result) &&
           (parent.result.flags & kVexLocateMember)) {
      HeldLocateResult up;
      if (FAILED(climber.GetParent(parent.result, &position, &up.result))) break;
      // The swap leaves the old parent in up, whose destructor frees it at the end of this pass.
      std::swap(parent.result, up.result);
    }
    const tagVexLOCATERESULT& group = parent.result;
    if (group.depth < kVexLocateTopLevel || !passes_(group) || (group.flags & kVexLocateMember)) continue;
    // Leaves of one composite climb to the same group. It is recorded before Take, so a group the
    // filter excludes is not asked about again either.
    if (std::find(composites.begin(), composites.end(), group.element) != composites.end()) continue;
    composites.push_back(group.element);
    hr = Take(group.element, elements);
  }
  return FAILED(hr) ? hr : S_OK;
}

HRESULT VexFenceLocate2d::Take(IUnknown* element, VexArray<IUnknown*, IUnknown*>& elements) {
  bool excluded = false;
  HRESULT hr = filter_ ? filter_(element, &excluded) : S_OK;
  // An excluded element returns the filter's success code, so the walk goes on without it.
  if (FAILED(hr) || excluded) return hr;
  IUnknown* identity = nullptr;
  if (FAILED(hr = element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return hr;
  // The reference from QueryInterface is not released here; it goes with the pointer into the
  // array.
  elements.Add(identity);
  return S_OK;
}
