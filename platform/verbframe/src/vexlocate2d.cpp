#include "verbframe/vexlocate2d.h"

#include <algorithm>

#include "drawcore/views/locateindex.h"
#include "vexelementcurve.h"
#include "vexlocateinfoarray.h"
#include "vexviewmetrics.h"

VexLocate2d::~VexLocate2d() { Clear(); }

HRESULT VexLocate2d::SetInterface(REFIID iid) {
  filter_.assign(1, iid);
  return S_OK;
}

HRESULT VexLocate2d::SetInterfaceArray(int count, const IID* iids) {
  if (count < 0) return E_INVALIDARG;
  if (count > 0 && !iids) return E_POINTER;
  filter_.assign(iids, iids + count);
  return S_OK;
}

bool VexLocate2d::Accepts(IUnknown* element) const {
  if (filter_.empty()) return true;
  return std::any_of(filter_.begin(), filter_.end(), [element](const IID& iid) {
    IUnknown* answer = nullptr;
    if (FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&answer))) || !answer) return false;
    answer->Release();
    return true;
  });
}

void VexLocate2d::Add(IUnknown* element, LONG relation, LONG word) {
  element->AddRef();
  tagVexLocateResult result;
  result.element = element;
  result.relation = relation;
  result.word = word;
  results_.push_back(result);
}

HRESULT VexLocate2d::LocateElements(IUnknown* view, LONG status, POINT point, LONG tolerance) {
  Clear();
  drawcore::View* shown = VexViewMetrics::ViewOf(view);
  if (!shown) return E_POINTER;
  tagGPosition2d at{};
  double reach = 0.0;
  HRESULT hr = VexViewMetrics::ToModel(view, point, &at);
  if (SUCCEEDED(hr)) hr = VexViewMetrics::PixelsToModel(view, std::max<LONG>(tolerance, 1), &reach);
  if (FAILED(hr)) return hr;
  for (drawcore::Element* candidate : shown->Locator().AtPoint(at.x, at.y, reach)) {
    IUnknown* element = candidate->Identity();
    if (!Accepts(element)) continue;
    VexElementCurve curve(element);
    tagGPosition2d nearest{};
    double distance = 0.0;
    if (curve.IsCurve() && (!curve.Nearest(at, &nearest, &distance) || distance > reach)) continue;
    Add(element, kVexLocateOverlap, 1);
  }
  return results_.empty() ? S_FALSE : S_OK;
}

HRESULT VexLocate2d::LocateElements(IUnknown* view, LONG status, const RECT& rectangle) {
  Clear();
  drawcore::View* shown = VexViewMetrics::ViewOf(view);
  if (!shown) return E_POINTER;
  tagGPosition2d a{}, b{};
  HRESULT hr = VexViewMetrics::ToModel(view, POINT{rectangle.left, rectangle.top}, &a);
  if (SUCCEEDED(hr)) hr = VexViewMetrics::ToModel(view, POINT{rectangle.right, rectangle.bottom}, &b);
  if (FAILED(hr)) return hr;
  drawcore::Extent2d fence;
  fence.Add(a.x, a.y);
  fence.Add(b.x, b.y);
  for (drawcore::Element* candidate : shown->Locator().InFence(fence, drawcore::SpatialIndex::Fence::Overlap)) {
    IUnknown* element = candidate->Identity();
    if (!Accepts(element)) continue;
    drawcore::Extent2d range = candidate->Range();
    bool inside = fence.Contains(range.minX, range.minY) && fence.Contains(range.maxX, range.maxY);
    Add(element, inside ? kVexLocateInside : kVexLocateOverlap, 0);
  }
  return results_.empty() ? S_FALSE : S_OK;
}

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
