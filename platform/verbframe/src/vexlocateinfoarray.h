// The results of a locate as a counted collection (IVexLocateInfoArray): a copy of the
// records, each holding a reference to its element.
#pragma once

#include <atomic>
#include <vector>

#include "verbframe/vexlocate2d.h"

class VexLocateInfoArray final : public IVexLocateInfoArray {
 public:
  // One reference for the caller.
  static VexLocateInfoArray* Create(const std::vector<tagVexLOCATERESULT>& results);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetCount(LONG* count) override;
  HRESULT GetResult(LONG index, tagVexLOCATERESULT* result) override;
  HRESULT GetNext(LONG position, LONG* next, tagVexLOCATERESULT* result) override;

 private:
  explicit VexLocateInfoArray(const std::vector<tagVexLOCATERESULT>& results);
  ~VexLocateInfoArray();

  std::atomic<ULONG> refs_{1};
  std::vector<tagVexLOCATERESULT> results_;  // elements counted
};
