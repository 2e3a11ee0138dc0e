// The results of a locate as a counted collection (IVexLocateInfoArray): a copy of the
// records, each holding a reference to its element.
#pragma once

#include <vector>

#include "com/simple_object.h"
#include "verbframe/vexlocate2d.h"

class VexLocateInfoArray final : public com::SimpleObject<IVexLocateInfoArray> {
 public:
  // One reference for the caller.
  static VexLocateInfoArray* Create(const std::vector<tagVexLOCATERESULT>& results);

  HRESULT GetCount(LONG* count) override;
  HRESULT GetResult(LONG index, tagVexLOCATERESULT* result) override;
  HRESULT GetNext(LONG position, LONG* next, tagVexLOCATERESULT* result) override;

 private:
  explicit VexLocateInfoArray(const std::vector<tagVexLOCATERESULT>& results);
  ~VexLocateInfoArray() override;

  std::vector<tagVexLOCATERESULT> results_;  // elements counted
};
