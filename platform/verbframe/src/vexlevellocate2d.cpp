/*
 * Locates elements at a point or in a rectangle and keeps them, with their members, in results_: a
 * tree laid out flat, each parent before its members, with depth alone recording the structure.
 * Parents, children and leaves are found by comparing depths, so the order of the list matters.
 * The Get methods read this list, and results they hand out carry references of their own.
 * SetLocateInfo fills the list with results from elsewhere, which must follow the same order for
 * the comparisons to hold.
 */
#include "verbframe/vexlevellocate2d.h"

#include "com/ref.h"
#include "drawcore/member_list.h"
#include "vexlocatehit.h"
#include "vexlocateinfoarray.h"

VexLevelLocate2d::~VexLevelLocate2d() { Clear(); }

void VexLevelLocate2d::Clear() {
  for (tagVexLOCATERESULT& result : results_) VexFreeLocateResult(&result);
  results_.clear();
}

HRESULT VexLevelLocate2d::LocateElements(IUnknown* view, LONG status, POINT point, LONG zone) {
  // Collect only appends, so the results of the last locate have to go first.
  Clear();
  return VexLocateHit::Run(view, [this](const VexLocateHit& hit) { return Collect(hit); }, point, zone);
}

HRESULT VexLevelLocate2d::LocateElements(IUnknown* view, LONG status, const RECT& rectangle) {
  Clear();
  return VexLocateHit::Run(view, [this](const VexLocateHit& hit) { return Collect(hit); }, rectangle);
}

HRESULT VexLevelLocate2d::Collect(const VexLocateHit& hit) {
  for (drawcore::Element* candidate : hit.Candidates()) CollectHit(hit, candidate, kVexLocateTopLevel);
  LONG count = 0;
  GetCount(&count);
  // Results can be present and still be refused by Listed or the filter, so success depends on
  // GetCount and not on the size of results_.
  return count > 0 ? S_OK : S_FALSE;
}

// A composite at a point counts only through a member under the point.
bool VexLevelLocate2d::CollectHit(const VexLocateHit& hit, drawcore::Element* element, LONG level) {
  tagVexLOCATERESULT result;
  if (!hit.Hits(element, &result.relation, &result.word)) return false;
  result.element = element->Identity();
  result.element->AddRef();
  result.depth = level;
  result.flags = level > kVexLocateTopLevel ? kVexLocateMember : 0;
  // An index is kept because the recursion below appends to results_ and may move its storage,
  // which would break a reference.
  const size_t at = results_.size();
  results_.push_back(result);
  drawcore::MemberList* members = element->OwnMembers();
  if (!members) {
    CollectSide(hit, element, results_[at]);
    return true;
  }
  // The members come backmost first, so walking them in reverse puts the frontmost first in
  // results_.
  const std::vector<drawcore::Element*> backmostFirst = members->Members();
  bool memberHit = false;
  // The recursive call stands before the || so that it runs for each member; the other way round,
  // the first hit would stop the rest from being collected.
  for (auto member = backmostFirst.rbegin(); member != backmostFirst.rend(); ++member)
    memberHit = CollectHit(hit, *member, level + 1) || memberHit;
  if (memberHit || !hit.AtPoint()) return true;
  // A member that returns false leaves nothing behind, so this entry is the last one and erasing
  // it shifts no others.
  VexFreeLocateResult(&results_[at]);
  results_.erase(results_.begin() + at);
  return false;
}

// A rectangle located at a point by a filter that takes its sides holds the side under the
// point as its member.
void VexLevelLocate2d::CollectSide(const VexLocateHit& hit, drawcore::Element* element,
                                   tagVexLOCATERESULT rectangle) {
  com::Ref<IUnknown> side = hit.SideAt(element, filter_);
  if (!side) return;
  tagVexLOCATERESULT result = rectangle;
  result.element = side.detach();
  // The rectangle is the last entry at this point, so a side one level deeper right after it reads
  // as its child.
  result.depth = rectangle.depth + 1;
  result.flags = kVexLocateMember;
  results_.push_back(result);
}

bool VexLevelLocate2d::HasChildren(size_t index) const {
  // A first child comes right after its parent, so the next entry decides. For depths 1, 2, 2, 1,
  // index 0 has children and indexes 1 to 3 have none.
  return index + 1 < results_.size() && results_[index + 1].depth > results_[index].depth;
}

long VexLevelLocate2d::ParentOf(size_t index) const {
  // The nearest earlier entry of smaller depth is the parent. For depths 1, 2, 3, 2, index 3
  // passes over indexes 2 and 1 and stops at 0. Testing before the decrement keeps the unsigned
  // index from wrapping.
  for (size_t before = index; before-- > 0;)
    if (results_[before].depth < results_[index].depth) return static_cast<long>(before);
  return -1;
}

long VexLevelLocate2d::IndexOf(const tagVexLOCATERESULT& result) const {
  // Pointer and depth must both match, so callers have to pass a result as it was handed out. If
  // two entries match, the first is taken.
  for (size_t i = 0; i < results_.size(); ++i)
    if (results_[i].element == result.element && results_[i].depth == result.depth) return static_cast<long>(i);
  return -1;
}

void VexLevelLocate2d::HandOut(const tagVexLOCATERESULT& held, tagVexLOCATERESULT* out) {
  *out = held;
  // The struct copy shares its pointers with results_, so each gets a reference that the receiver
  // gives up through VexFreeLocateResult.
  if (out->element) out->element->AddRef();
  if (out->reference) out->reference->AddRef();
}

// The level is ignored; the parameter gives this the same signature as TakeAtLevel, so that Walk
// can call either.
bool VexLevelLocate2d::TakeListed(size_t index, LONG) const {
  return Listed(index) && filter_.Accepts(results_[index].element);
}

bool VexLevelLocate2d::TakeAtLevel(size_t index, LONG level) const {
  // Listed is not asked here, so a composite can be fetched by level even where Listed leaves it
  // out.
  return results_[index].depth == level && filter_.Accepts(results_[index].element);
}

HRESULT VexLevelLocate2d::Walk(LONG position, LONG* next, tagVexLOCATERESULT* result,
                               bool (VexLevelLocate2d::*take)(size_t, LONG) const, LONG level) const {
  if (!next || !result) return E_POINTER;
  // A negative position starts at the end and so finds nothing. After a match at index 1, next
  // becomes 2, ready to be passed back in as the position.
  for (size_t i = position < 0 ? results_.size() : static_cast<size_t>(position); i < results_.size(); ++i) {
    if (!(this->*take)(i, level)) continue;
    HandOut(results_[i], result);
    *next = static_cast<LONG>(i + 1);
    return S_OK;
  }
  *next = static_cast<LONG>(results_.size());
  return S_FALSE;
}

HRESULT VexLevelLocate2d::GetCount(LONG* count) const {
  if (!count) return E_POINTER;
  *count = 0;
  for (size_t i = 0; i < results_.size(); ++i) *count += TakeListed(i, 0) ? 1 : 0;
  return S_OK;
}

HRESULT VexLevelLocate2d::GetElement(LONG position, LONG* next, tagVexLOCATERESULT* result) const {
  return Walk(position, next, result, &VexLevelLocate2d::TakeListed, 0);
}

HRESULT VexLevelLocate2d::GetElementsAtLevelCount(LONG level, LONG* count) const {
  if (!count) return E_POINTER;
  *count = 0;
  for (size_t i = 0; i < results_.size(); ++i) *count += TakeAtLevel(i, level) ? 1 : 0;
  return S_OK;
}

HRESULT VexLevelLocate2d::GetElementAtLevel(LONG level, LONG position, LONG* next,
                                            tagVexLOCATERESULT* result) const {
  return Walk(position, next, result, &VexLevelLocate2d::TakeAtLevel, level);
}

HRESULT VexLevelLocate2d::GetParent(const tagVexLOCATERESULT& result, LONG* position,
                                    tagVexLOCATERESULT* parent) const {
  if (!position || !parent) return E_POINTER;
  const long index = IndexOf(result);
  if (index < 0) return E_INVALIDARG;
  const long up = ParentOf(index);
  *position = up;
  if (up >= 0) {
    HandOut(results_[up], parent);
    return S_OK;
  }
  // No parent is in the list, so position is -1 and the element's owner in the drawing is returned
  // with depth 0. Without an owner the call fails.
  drawcore::Element* element = drawcore::Element::From(result.element);
  if (!element || !element->Owner()) return E_FAIL;
  *parent = tagVexLOCATERESULT{};
  parent->element = element->Owner()->Self();
  parent->element->AddRef();
  parent->relation = 0;
  parent->depth = 0;
  return S_OK;
}

HRESULT VexLevelLocate2d::GetChildCount(const tagVexLOCATERESULT& result, LONG* count) const {
  if (!count) return E_POINTER;
  const long index = IndexOf(result);
  if (index < 0) return E_INVALIDARG;
  *count = 0;
  // The run of deeper entries after a result is its subtree, and only those exactly one level down
  // count. For depths 1, 2, 3, 2, 1 the first entry has 2 children.
  for (size_t i = index + 1; i < results_.size() && results_[i].depth > result.depth; ++i)
    *count += results_[i].depth == result.depth + 1 ? 1 : 0;
  return S_OK;
}

HRESULT VexLevelLocate2d::GetChildren(const tagVexLOCATERESULT& result, tagVexLOCATERESULT* children) const {
  if (!children) return E_POINTER;
  const long index = IndexOf(result);
  if (index < 0) return E_INVALIDARG;
  // No array size is passed, so children must have room for as many entries as GetChildCount
  // reports.
  for (size_t i = index + 1; i < results_.size() && results_[i].depth > result.depth; ++i)
    if (results_[i].depth == result.depth + 1) HandOut(results_[i], children++);
  return S_OK;
}

HRESULT VexLevelLocate2d::GetLocateInfo(IVexLocateInfoArray** info) const {
  if (!info) return E_POINTER;
  *info = VexLocateInfoArray::Create(results_);
  return S_OK;
}

HRESULT VexLevelLocate2d::SetLocateInfo(IVexLocateInfoArray* info) {
  // The old results go even when info is null, so passing null simply empties the list.
  Clear();
  if (!info) return S_OK;
  LONG count = 0;
  HRESULT hr = info->GetCount(&count);
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    tagVexLOCATERESULT result;
    // The first result that cannot be read ends the loop; those before it stay in the list and the
    // failure is returned.
    if (SUCCEEDED(hr = info->GetResult(i, &result))) results_.push_back(result);
  }
  return hr;
}
