// The enumerator of a fixed list of objects, and the two things callers do with any
// enumerator: take everything it gives, and release such a list.
//
// Counts are exact: the enumerator holds one reference to each object for as long as it
// lives; each object handed out by Next carries a reference for the caller; a clone holds
// references of its own and starts where the original stands.
#pragma once

#include <vector>

#include "com/list_enum.h"
#include "com/unknown.h"

namespace com {

struct UnknownItems : ListOfReferences<IUnknown> {
  static const IID& Iid() { return IID_IEnumUnknown; }
};
// UnknownEnum::Create(items): a new enumerator over items, with one reference for the caller.
using UnknownEnum = ListEnum<IEnumUnknown, UnknownItems>;

// Every object the enumerator gives from where it stands, each with a reference for the
// caller (none for a null enumerator).
std::vector<IUnknown*> Drain(IEnumUnknown* items);
// Releases every object of the list and empties it.
void ReleaseAll(std::vector<IUnknown*>& items);

}  // namespace com
