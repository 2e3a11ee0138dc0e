/*
 * Chooses the element to sense during a drag and keeps the list of elements to pass over. The list
 * is a chain of pooled nodes with a hash index over it, built by the first search that needs it
 * and dropped when the list outgrows it. NWLocate lets Choose gather the hits and consult the
 * list, then holds the result and restricts sensing to it. The nodes store uncounted identity
 * pointers, so the list must be replaced before its elements go away.
 */
#include "kalnwsmhp.h"

#include <algorithm>
#include <limits>

#include "basekit/vallocstore.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/vexlocate2d.h"

#define VEX_SOURCE_PATH "dcx\\selector\\KALNWSMHP"

namespace {

// About one bucket per six listed elements; the index is dropped once the list outgrows it.
constexpr double kBucketsPerElement = 0.1725;
// The product with kBucketsPerElement is about 1.15, so a newly sized index has room for some 15
// percent more elements before it is dropped.
constexpr double kElementsPerBucket = 6.6667;
constexpr double kAllocationGrowth = 1.15;
constexpr int kDefaultZone = 4;

// Two interface pointers of one COM object may differ, so their IUnknown identities are compared;
// null matches nothing, not even null.
bool SameIdentity(IUnknown* a, IUnknown* b) {
  if (!a || !b) return false;
  const com::Ref<IUnknown> first = com::IdentityOf(a);
  return first && first.get() == com::IdentityOf(b).get();
}

}  // namespace

KalNWSMHelper::KalNWSMHelper() = default;

KalNWSMHelper::~KalNWSMHelper() {
  SetSensed(nullptr);
  delete[] m_pBuckets;
  delete m_pAllocator;  // frees every node
}

// ---- The no-locate list -------------------------------------------------------------------------

void KalNWSMHelper::RecycleList() {
  // Nodes go to the free list, not back to the allocator, so the next list reuses them.
  while (Node* node = m_pHead) {
    m_pHead = node->next;
    node->next = m_pFree;
    m_pFree = node;
  }
  // The array keeps its size but must be emptied, or its chains would lead into recycled nodes.
  if (m_pBuckets) std::fill_n(m_pBuckets, m_bucketCount, nullptr);
  m_pTail = m_pLastFound = nullptr;
  m_count = 0;
}

KalNWSMHelper::Node* KalNWSMHelper::NewNode() {
  if (m_pBuckets && m_count > m_rebuildThreshold) {
    delete[] m_pBuckets;  // the next search builds a larger one
    m_pBuckets = nullptr;
  }
  if (!m_pFree) {
    if (!m_pAllocator) m_pAllocator = new VexVAllocStore(m_blockSize);
    auto* nodes = static_cast<Node*>(m_pAllocator->Alloc(sizeof(Node) * m_nodesPerAllocation));
    if (!nodes) return nullptr;
    for (uint32_t i = 0; i < m_nodesPerAllocation; ++i) {
      nodes[i].next = m_pFree;
      m_pFree = &nodes[i];
    }
    // Allocations grow from 1024 nodes to 1177, then 1353.
    m_nodesPerAllocation = static_cast<uint32_t>(m_nodesPerAllocation * kAllocationGrowth);
  }
  Node* node = m_pFree;
  // The link is read before the reset below wipes it.
  m_pFree = node->next;
  *node = Node{};
  return node;
}

// The low four bits are dropped because alignment leaves them little variety: 0x10000 becomes
// 4096, which lands in bucket 84 of 1003. The count must not change while an index exists.
uint32_t KalNWSMHelper::BucketOf(IUnknown* identity) const {
  return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(identity) >> 4) % m_bucketCount);
}

void KalNWSMHelper::PutInBucket(Node* node) {
  Node*& bucket = m_pBuckets[BucketOf(node->identity)];
  node->bucketNext = bucket;
  bucket = node;
}

HRESULT KalNWSMHelper::SetInvalidLocateElements(IEnumUnknown* elements) {
  RecycleList();
  if (!elements) return S_OK;
  HRESULT hr = S_OK;
  for (;;) {
    com::Ref<IUnknown> element;
    // The enumerator is not reset, so the list starts at its current position.
    hr = elements->Next(1, element.put(), nullptr);
    if (FAILED(hr)) return REPORT(hr);
    if (hr != S_OK || !element) break;
    // The list names the element without holding it.
    const com::Ref<IUnknown> identity = com::QueryAs<IUnknown>(element.get(), IID_IUnknown, &hr);
    if (FAILED(hr)) return REPORT(hr);
    Node* node = NewNode();
    if (!node) return REPORT(E_OUTOFMEMORY);
    node->identity = identity.get();
    node->prev = m_pTail;
    (m_pTail ? m_pTail->next : m_pHead) = node;
    m_pTail = node;
    ++m_count;
    // Without an index the node is only chained; BuildIndex picks it up from the chain later.
    if (m_pBuckets) PutInBucket(node);
    m_pLastFound = node;
  }
  return hr;
}

void KalNWSMHelper::BuildIndex() {
  const auto wanted = static_cast<uint32_t>(m_count * kBucketsPerElement) | 1u;
  // The count never shrinks. For 10000 elements 1725 buckets are wanted, giving a threshold of
  // 11500; up to about 5800 elements the initial 1003 suffice, with a threshold of 6686.
  m_bucketCount = std::max(m_bucketCount, wanted);
  const double threshold = m_bucketCount * kElementsPerBucket;
  // A threshold already below the count would drop the index at the next insertion, so the largest
  // value stands in for it.
  m_rebuildThreshold = threshold < m_count ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(threshold);
  m_pBuckets = new Node*[m_bucketCount]();
  for (Node* node = m_pHead; node; node = node->next) PutInBucket(node);
  m_pLastFound = nullptr;
}

// Compares addresses, so the caller must pass the IUnknown identity, not another interface of the
// element.
int KalNWSMHelper::SearchNoLocateList(IUnknown* identity) {
  m_lastFromLastFound = false;
  if (!identity || !m_pHead) return 0;
  // Repeated questions about one element are answered here, without building or reading the index.
  if (m_pLastFound && m_pLastFound->identity == identity) {
    m_lastFromLastFound = true;
    return 1;
  }
  if (!m_pBuckets) BuildIndex();
  for (Node* node = m_pBuckets[BucketOf(identity)]; node; node = node->bucketNext) {
    if (node->identity == identity) {
      m_pLastFound = node;
      return 1;
    }
  }
  return 0;
}

// ---- Sensing at the pointer ---------------------------------------------------------------------

void KalNWSMHelper::SetSensed(IUnknown* element) {
  m_pSensed = com::Ref<IUnknown>(element);
}

int KalNWSMHelper::NWLocate(IUnknown* view, POINT point, IVexLocateInfoArray* info) {
  if (!view && !info) return 0;
  com::Ref<IUnknown> chosen;
  HRESULT hr = Choose(view, point, info, &chosen);
  // A failed locate leaves chosen null, so the element of the previous step is let go as well.
  SetSensed(chosen.get());
  // What sensing evaluates next: the chosen element alone.
  SetPlacementMode(0);
  SenseOnlyElement(chosen.get());
  SetPlacementMode(1);
  return hr == S_OK ? 0 : 1;
}

// The element to sense: the top-most hit, or the one below it when the top-most carries the
// dragged point; nothing while the element being edited is under the pointer, or when the
// choice lies inside a listed element.
HRESULT KalNWSMHelper::Choose(IUnknown* view, POINT point, IVexLocateInfoArray* info, com::Ref<IUnknown>* chosen) {
  chosen->reset();
  // Every element the view locates is 2D geometry: no interface filter is needed (the
  // elements do not answer the geometry marker interface).
  VexLocate2d locate;
  std::vector<tagVexLOCATERESULT> hits;
  // The hits carry raw pointers; these references keep the elements alive until the choice is
  // made.
  std::vector<com::Ref<IUnknown>> held;  // the elements of the hits the locate info gave
  if (info) {
    LONG count = 0;
    HRESULT hr = info->GetCount(&count);
    if (FAILED(hr)) return REPORT(hr);
    for (LONG i = 0; i < count; ++i) {
      tagVexLOCATERESULT result{};
      if (FAILED(hr = info->GetResult(i, &result))) return REPORT(hr);
      hits.push_back(result);
      held.push_back(com::Ref<IUnknown>::Adopt(result.element));
    }
  } else {
    int zone = m_nZonePixels;
    // A zone set on the helper wins over the preference, and kDefaultZone serves when neither
    // gives one.
    if (!zone && KalPrefsTessel().GetToleranceZone(&zone) != S_OK) zone = kDefaultZone;
    HRESULT hr = locate.LocateElements(view, 2, point, zone);
    if (FAILED(hr)) return REPORT(hr);
    hits = locate.Results();
  }
  if (hits.empty()) return S_OK;
  if (Target() && std::any_of(hits.begin(), hits.end(),
                              [&](const tagVexLOCATERESULT& hit) { return SameIdentity(hit.element, Target()); }))
    return S_OK;
  const bool firstIsDragged = SameIdentity(hits[0].element, DraggedElement());
  size_t pick = 0;
  if (firstIsDragged) {
    if (hits.size() == 1) return S_OK;
    pick = 1;
  }
  if (hits[0].depth > kVexLocateTopLevel && hits[pick].depth > kVexLocateTopLevel) {
    // Searches from the pick down to the first top-level hit. With the dragged element first, two
    // more nested hits and then a top-level one, entries 1 and 2 are searched and entry 3 ends the
    // walk.
    for (size_t i = pick; i < hits.size() && hits[i].depth > kVexLocateTopLevel; ++i) {
      const com::Ref<IUnknown> identity = com::IdentityOf(hits[i].element);
      if (identity && SearchNoLocateList(identity.get())) return S_OK;
    }
  }
  *chosen = com::Ref<IUnknown>(hits[pick].element);
  return S_OK;
}

HRESULT KalNWSMHelper::EvaluateNWSystem(IUnknown*, int* status) {
  if (!DraggedElement()) return S_OK;
  if (!status) return REPORT(E_POINTER);
  // The edit must be announced before the solve, which works on the notified state.
  HRESULT hr = EngNotifyModify(DraggedElement(), IID_IVexKeypointEdit);
  if (FAILED(hr)) return REPORT(hr);
  LONG solved = 0;
  hr = EvaluateSystem(nullptr, nullptr, &solved);
  *status = solved;
  return FAILED(hr) ? REPORT(hr) : hr;
}
