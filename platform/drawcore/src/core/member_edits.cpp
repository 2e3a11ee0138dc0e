/*
 * Adds, removes and reorders the members of a list for the container calls, leaving each actual
 * change to the list's Document. A block is resolved and checked as a whole before the first edit,
 * so a bad element changes nothing. The edits then run while a MemberEdits object is alive. If the
 * document fails partway, the error is returned at once and the edits already made are not undone
 * here.
 */
#include "drawcore/member_edits.h"

#include <set>
#include <vector>

#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"

namespace drawcore {
namespace {

// Whether element is the list's owner or holds it somewhere below itself.
bool HoldsList(const Element* element, const MemberList& members) {
  // Climbs from the list to its holder, then to the list that holder is in, until there is no
  // owner. AddMembersInFront uses this to keep a group from being put inside itself: with B inside
  // A, adding A to B's list meets A on the second step.
  for (const MemberList* list = &members; list;) {
    const Element* holder = Element::From(list->Self());
    if (!holder) return false;
    if (holder == element) return true;
    list = holder->Owner();
  }
  return false;
}

// The elements behind the pointers, each once; empty when one is missing or not wanted.
template <class Wanted>
std::vector<Element*> ElementsOf(LONG count, IUnknown** elements, Wanted wanted) {
  std::vector<Element*> found;
  std::set<Element*> seen;
  for (LONG i = 0; i < count; ++i) {
    Element* element = elements[i] ? Element::From(elements[i]) : nullptr;
    // One bad or repeated pointer empties the whole result, so the block a, b, a gives size 0
    // against a count of 3 and the caller refuses it.
    if (!element || !wanted(element) || !seen.insert(element).second) return {};
    found.push_back(element);
  }
  return found;
}

// What every block change checks first: its call's injected failure, the count and the
// array, and the list's document (given in document).
HRESULT StartBlock(const char* call, MemberList& members, LONG count, IUnknown** elements, Document*& document) {
  // A count of 0 passes even with a null array, and the block then succeeds without edits.
  if (HRESULT injected = InjectedEngineFailure(call); FAILED(injected)) return injected;
  if (count < 0) return E_INVALIDARG;
  if (count > 0 && !elements) return E_POINTER;
  document = members.OwnerDocument();
  return document ? S_OK : E_FAIL;
}

}  // namespace

HRESULT AddMembersInFront(MemberList& members, LONG count, IUnknown** elements) {
  Document* document = nullptr;
  if (HRESULT hr = StartBlock("IVexGraphicContainer::AddMembers", members, count, elements, document); FAILED(hr))
    return hr;
  std::vector<Element*> adding = ElementsOf(count, elements, [&](Element* element) {
    return element->IsFree() && !HoldsList(element, members);
  });
  if (adding.size() != static_cast<size_t>(count)) return E_INVALIDARG;
  Document::MemberEdits edits(*document);
  // The last of the block first, each at the front: the first given ends frontmost.
  for (auto it = adding.rbegin(); it != adding.rend(); ++it) {
    HRESULT hr = document->AddMember(members, *it);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT RemoveMembersOf(MemberList& members, LONG count, IUnknown** elements) {
  Document* document = nullptr;
  if (HRESULT hr = StartBlock("IVexGraphicContainer::RemoveMembers", members, count, elements, document); FAILED(hr))
    return hr;
  // Only direct members qualify; an element deeper down has another owner and fails the block.
  std::vector<Element*> removing =
      ElementsOf(count, elements, [&](Element* element) { return element->Owner() == &members; });
  if (removing.size() != static_cast<size_t>(count)) return E_INVALIDARG;
  Document::MemberEdits edits(*document);
  for (Element* element : removing) {
    HRESULT hr = document->RemoveMember(element);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT RemoveAllMembersOf(MemberList& members) {
  if (HRESULT injected = InjectedEngineFailure("IVexGraphicContainer::RemoveAllMembers"); FAILED(injected))
    return injected;
  Document* document = members.OwnerDocument();
  if (!document) return E_FAIL;
  Document::MemberEdits edits(*document);
  while (members.Size()) {
    // Takes the last member each time, so the positions of the rest do not shift. Returning on
    // failure also keeps the loop from repeating on a member that will not leave.
    HRESULT hr = document->RemoveMember(members.At(members.Size() - 1));
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT MoveMemberInOrder(MemberList& members, LONG front, IUnknown* member, IUnknown* reference) {
  if (HRESULT injected = InjectedEngineFailure("IVexGraphicContainer::MoveInDrawingOrder"); FAILED(injected))
    return injected;
  if (!member) return E_POINTER;
  Document* document = members.OwnerDocument();
  Element* element = Element::From(member);
  Element* anchor = reference ? Element::From(reference) : nullptr;
  if (!element || element->Owner() != &members || !document) return E_INVALIDARG;
  // A member cannot be placed relative to itself, and the reference must be in the same list.
  if (reference && (!anchor || anchor->Owner() != &members || anchor == element)) return E_INVALIDARG;
  long from = members.IndexOf(element);
  long to;
  if (!anchor) {
    // The end of the list is the front of the drawing order, and index 0 is the back.
    to = front ? static_cast<long>(members.Size()) - 1 : 0;
  } else {
    // With the member at 1 and the anchor at 3, the anchor counts as 2 once the member is out, so
    // the target is 3 in front of it or 2 behind it. With the member at 3 and the anchor at 1
    // nothing shifts, giving 2 or 1.
    long at = members.IndexOf(anchor);
    // Positions after taking the member out of the list.
    if (at > from) --at;
    to = front ? at + 1 : at;
  }
  HRESULT hr = document->MoveMember(element, static_cast<size_t>(to));
  // The caller sees S_FALSE from the document as plain success.
  return hr == S_FALSE ? S_OK : hr;
}

}  // namespace drawcore
