// Every element of a member list, however deep it sits in groups, in drawing order: each
// element backmost first, a container's own members right after the container itself.
//
//   WalkMembers(document->Root(), [&](Element* element) { ...; return true; });
//
// visit answers true to go on, false to stop the walk (which then answers false). A visit
// must not add, remove or reorder members.
#pragma once

#include "drawcore/element.h"
#include "drawcore/member_list.h"

namespace drawcore {

template <class Visit>
bool WalkMembers(const MemberList& list, Visit&& visit) {
  for (Element* element : list.Members()) {
    if (!visit(element)) return false;
    if (const MemberList* inner = element->OwnMembers(); inner && !WalkMembers(*inner, visit)) return false;
  }
  return true;
}

}  // namespace drawcore
