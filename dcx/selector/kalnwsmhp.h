// The select tool's relationship sensing while it drags: verbframe's sensing helper with a
// list of elements that sensing ignores (the dragged ones) and a locate of its own that
// picks the element to sense at the pointer, skipping the element carrying the dragged
// point and, below the top level, every listed element.
//
//   helper.SetLocateUnknowns(dragged);           // the element carrying the dragged point
//   helper.SetInvalidLocateElements(selection);  // every dragged element
//   helper.NWLocate(view, point, nullptr);       // on each drag step
//   helper.SensedElement();                      // what the step senses (null: nothing)
#pragma once

#include <cstdint>

#include "com/ref.h"
#include "verbframe/kalsmhelper.h"

class IEnumUnknown;
class IVexLocateInfoArray;
class VexVAllocStore;

class VEX_DLLEXPORT KalNWSMHelper : public KalSMHelper {
 public:
  KalNWSMHelper();
  ~KalNWSMHelper() override;

  // Replaces the no-locate list with the enumerated elements (no references kept). The
  // enumeration's last answer, S_OK without one; a failure keeps the elements taken so far.
  virtual HRESULT SetInvalidLocateElements(IEnumUnknown* elements);
  // 1 when the element's identity is in the no-locate list, else 0.
  virtual int SearchNoLocateList(IUnknown* identity);
  // Picks the element to sense at the device point (or among the results of info when
  // given) and restricts sensing to it: 0 when that ended well, 1 when the locate failed.
  virtual int NWLocate(IUnknown* view, POINT point, IVexLocateInfoArray* info);
  // Marks the dragged element's key points as edited and solves under the temporary
  // relationships; *status 1 when everything holds. S_OK without a dragged element.
  virtual HRESULT EvaluateNWSystem(IUnknown* unused, int* status);

  // The element carrying the dragged point (no reference; null: none).
  IUnknown* DraggedElement() const { return m_pUnknowns.get(); }
  // What the last NWLocate chose to sense (no reference; null: nothing).
  IUnknown* SensedElement() const { return m_pSensed.get(); }
  uint32_t NoLocateCount() const { return m_count; }
  uint32_t BucketCount() const { return m_bucketCount; }
  bool IndexBuilt() const { return m_pBuckets != nullptr; }
  // Whether the last search answered from the node found the time before.
  bool LastSearchFromLastFound() const { return m_lastFromLastFound; }

 private:
  struct Node {
    Node* bucketNext;
    Node* next;
    Node* prev;
    IUnknown* identity;  // not counted
  };

  Node* NewNode();
  void RecycleList();
  void BuildIndex();
  void PutInBucket(Node* node);
  uint32_t BucketOf(IUnknown* identity) const;
  HRESULT Choose(IUnknown* view, POINT point, IVexLocateInfoArray* info, com::Ref<IUnknown>* chosen);
  void SetSensed(IUnknown* element);

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  Node* m_pFree = nullptr;
  Node** m_pBuckets = nullptr;
  Node* m_pLastFound = nullptr;
  VexVAllocStore* m_pAllocator = nullptr;
  uint32_t m_nodesPerAllocation = 1024;
  uint32_t m_blockSize = 65536;
  uint32_t m_bucketCount = 1003;
  uint32_t m_rebuildThreshold = 0;
  uint32_t m_count = 0;
  com::Ref<IUnknown> m_pSensed;
  bool m_lastFromLastFound = false;
};
