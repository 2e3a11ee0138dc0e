/*
 * Runs a locate in a view and keeps what it takes as records, each holding a reference to its
 * element. Both LocateElements overloads empty the list first, then let VexLocateHit::Run make the
 * hit and call Collect, which tests each candidate against the hit and then against filter_. The
 * records last until Clear, which a new locate and the destructor also call.
 */
#include "verbframe/vexlocate2d.h"

#include "com/ref.h"
#include "verbframe/vexrectangleside.h"
#include "vexlocatehit.h"
#include "vexlocateinfoarray.h"

VexLocate2d::~VexLocate2d() { Clear(); }

void VexLocate2d::Add(IUnknown* element, LONG relation, LONG word) {
  element->AddRef();
  tagVexLOCATERESULT result;
  result.element = element;
  result.relation = relation;
  result.word = word;
  results_.push_back(result);
}

HRESULT VexLocate2d::LocateElements(IUnknown* view, LONG status, POINT point, LONG tolerance) {
  Clear();
  return VexLocateHit::Run(view, [this](const VexLocateHit& hit) { return Collect(hit); }, point, tolerance);
}

HRESULT VexLocate2d::LocateElements(IUnknown* view, LONG status, const RECT& rectangle) {
  Clear();
  return VexLocateHit::Run(view, [this](const VexLocateHit& hit) { return Collect(hit); }, rectangle);
}

// S_OK means at least one record was taken and S_FALSE none; both pass FAILED as success.
HRESULT VexLocate2d::Collect(const VexLocateHit& hit) {
  for (drawcore::Element* candidate : hit.Candidates()) {
    LONG relation = 0, word = 0;
    if (!hit.Hits(candidate, &relation, &word)) continue;
    // A rectangle the filter refuses is taken as its side under the point, where the filter takes sides.
    if (filter_.Accepts(candidate->Identity())) Add(candidate->Identity(), relation, word);
    else if (const com::Ref<IUnknown> side = hit.SideAt(candidate, filter_)) Add(side.get(), relation, word);
  }
  return results_.empty() ? S_FALSE : S_OK;
}

// The pointer is lent without a new reference, so it holds only while its record stays in
// results_.
IUnknown* VexLocate2d::GetElement(LONG index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return results_[index].element;
}

HRESULT VexLocate2d::GetLocateInfo(IVexLocateInfoArray** info) const {
  if (!info) return E_POINTER;
  *info = VexLocateInfoArray::Create(results_);
  return S_OK;
}

void VexLocate2d::Clear() {
  for (auto& result : results_) result.element->Release();
  results_.clear();
}
