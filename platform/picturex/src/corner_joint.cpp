/*
 * Deletes the connect relationships that hold two given elements together. Both elements are
 * reduced to their COM identity, the relationships of the first are listed, and those whose two
 * members are exactly that pair are collected and then deleted. The list is freed last.
 */
#include "corner_joint.h"

#include <vector>

#include "solvekit/solvekit.h"

namespace picturex {

namespace {

// COM gives an object one IUnknown pointer, so identities can be compared with == where other
// interface pointers might differ.
IUnknown* CornerIdentity(IUnknown* object) {
  IUnknown* identity = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return nullptr;
  identity->Release();  // the caller holds the object
  return identity;
}

bool JoinsCorner(IUnknown* relationship, IUnknown* first, IUnknown* second) {
  solvekit::RelationshipSpec spec;
  if (!solvekit::DescribeRelationship(relationship, &spec) || spec.kind != solvekit::RelKind::Connect ||
      spec.members.size() != 2)
    return false;
  IUnknown* a = CornerIdentity(spec.members[0].element);
  IUnknown* b = CornerIdentity(spec.members[1].element);
  // Either member order counts as the same joint.
  return (a == first && b == second) || (a == second && b == first);
}

}  // namespace

HRESULT DropCornerConnections(IUnknown* first, IUnknown* second) {
  first = CornerIdentity(first);
  second = CornerIdentity(second);
  LONG count = 0;
  IUnknown** relationships = nullptr;
  HRESULT hr = RelGetElementRelationships(first, &count, &relationships, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  std::vector<IUnknown*> joints;
  for (LONG i = 0; i < count; ++i)
    if (JoinsCorner(relationships[i], first, second)) joints.push_back(relationships[i]);
  // The first failed delete stops the rest, and its code is returned after the list is freed.
  for (IUnknown* joint : joints)
    if (SUCCEEDED(hr)) hr = RelDelete(joint);
  RelFreeRelationshipLists(count, relationships, nullptr, 0, nullptr, nullptr);
  return hr;
}

}  // namespace picturex
