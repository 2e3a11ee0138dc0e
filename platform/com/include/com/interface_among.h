// The interface of a list an object implements that an id names, with no reference: for the
// interfaces a part of a larger answer adds (an element kind's beside those its element
// answers), named once instead of a comparison and a cast each.
//
//   return com::InterfaceAmong<IVexLineGeometry, IVexLine2d>(this, iid, {IID_IVexLineGeometry, IID_IVexLine2d});
//
// The n-th id reaches the n-th interface; an interface that answers two ids is listed twice.
// Null when no id of the list is iid.
#pragma once

#include <array>
#include <cstddef>

#include "com/unknown.h"

namespace com {

template <class... Interfaces, class Object>
void* InterfaceAmong(Object* object, REFIID iid, const std::array<IID, sizeof...(Interfaces)>& ids) {
  void* found = nullptr;
  size_t at = 0;
  ((found = !found && ids[at] == iid ? static_cast<Interfaces*>(object) : found, ++at), ...);
  return found;
}

}  // namespace com
