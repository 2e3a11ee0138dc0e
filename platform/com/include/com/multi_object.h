// The IUnknown of a small object that answers several interfaces and lives as long as it is
// referenced: derive from MultiObject<First, Others...>, name each interface's id at
// construction (First's also answers IID_IUnknown), and implement the interfaces' own
// members. Created with one reference (Counted).
#pragma once

#include <algorithm>
#include <array>

#include "com/counted.h"
#include "com/query_among.h"
#include "com/unknown.h"

namespace com {

template <class First, class... Others>
class MultiObject : public Counted<First, Others...> {
 public:
  MultiObject(REFIID first, std::array<IID, sizeof...(Others)> others) : ids_(AllIds(first, others)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    return QueryAmong<First, Others...>(this, iid, out, ids_);
  }

 private:
  using Ids = std::array<IID, 1 + sizeof...(Others)>;
  static Ids AllIds(REFIID first, const std::array<IID, sizeof...(Others)>& others) {
    Ids ids{first};
    std::copy(others.begin(), others.end(), ids.begin() + 1);
    return ids;
  }

  const Ids ids_;
};

}  // namespace com
