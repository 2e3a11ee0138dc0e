// The enumerator of a storage's elements as they stood when it was asked for.
#pragma once

#include <memory>

#include "com/list_enum.h"
#include "com/runtime.h"
#include "node.h"

namespace storage::detail {

// Elements: each handed out as its description, the name in task memory.
struct StatItems : com::ListCopy<std::shared_ptr<const Node>, STATSTG> {
  static const IID& Iid() { return IID_IEnumSTATSTG; }
  static constexpr HRESULT kNoItems = STG_E_INVALIDPOINTER;
  static constexpr HRESULT kNoCounter = STG_E_INVALIDPARAMETER;
  static constexpr HRESULT kNoOut = STG_E_INVALIDPOINTER;
  static constexpr HRESULT kNoMemory = STG_E_INSUFFICIENTMEMORY;
  static HRESULT Give(const std::shared_ptr<const Node>& element, STATSTG* to) {
    return element->FillStat(to, STATFLAG_DEFAULT, 0);
  }
  static void TakeBack(STATSTG& given) { CoTaskMemFree(given.pwcsName); }
};
// StatEnum::Create(elements): one reference for the caller, null when memory ran out.
using StatEnum = com::ListEnum<IEnumSTATSTG, StatItems>;

}  // namespace storage::detail
