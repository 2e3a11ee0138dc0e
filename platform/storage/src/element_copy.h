// Copies of elements into any storage, through its interface only.
#pragma once

#include "node.h"

namespace storage::detail {

// How a copy meets an element of the same name in the target.
enum class SameName {
  Merge,   // streams are replaced, storages merged (CopyTo)
  Refuse,  // STG_E_FILEALREADYEXISTS (MoveElementTo)
};

// Copies element into target under name, with its class id, state bits and contents.
HRESULT CopyElement(const Node& element, IStorage* target, LPCOLESTR name, SameName same);
// Copies the children of from (except those excluded by interface or by name) and its
// class id into target.
HRESULT CopyContents(const Node& from, DWORD excludeCount, const IID* excludeIids, SNB exclude, IStorage* target);

}  // namespace storage::detail
