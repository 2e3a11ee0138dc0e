#include "element_links.h"

#include <set>

#include "../core/document_archive.h"
#include "drawcore/member_list.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"

namespace drawcore {

namespace {

// The free element that holds element (or is it) when element is out of any document: a
// deleted element, or a member of a deleted group; null for one in a document.
const Element* GoneHolder(const Element* element) {
  const Element* at = element;
  while (const MemberList* owner = at->Owner()) {
    at = Element::From(owner->Self());
    if (!at) return nullptr;  // the document's own list
  }
  return at;
}

// The element of that id among element and its members, depth first.
Element* HeldWithId(Element* element, LONG id) {
  if (element->Id() == id) return element;
  if (MemberList* members = element->OwnMembers())
    for (Element* member : members->Members())
      if (Element* found = HeldWithId(member, id)) return found;
  return nullptr;
}

}  // namespace

void WriteObjectLink(ContentWriter& out, IUnknown* object) {
  Element* element = nullptr;
  LONG side = -1;
  if (RectangleSide* rectangleSide = object ? RectangleSide::From(object) : nullptr) {
    element = rectangleSide->Owner();
    side = rectangleSide->Index();
  } else if (object) {
    element = Element::From(object);
  }
  out.I32(element ? element->Id() : 0);
  out.I32(side);
  // A link inside a gone element's own record to that element names it by id alone.
  thread_local std::set<const Element*> writing;
  const Element* holder = element ? GoneHolder(element) : nullptr;
  bool gone = holder && !writing.count(holder);
  out.Bool(gone);
  if (!gone) return;
  writing.insert(holder);
  DocumentArchive::WriteGoneElement(out, *holder);
  writing.erase(holder);
}

IUnknown* ReadObjectLink(ContentReader& in, const ElementLookup& lookup, bool allowNone) {
  LONG id = in.I32();
  LONG side = in.I32();
  bool gone = in.Bool();
  if (in.Failed()) return nullptr;
  if (id == 0 && side == -1 && !gone && allowNone) return nullptr;
  Element* element = nullptr;
  if (gone) {
    element = lookup.readGone(in);
    if (element) element = HeldWithId(element, id);
  } else if (id > 0) {
    element = lookup.find(id);
  }
  IUnknown* object = nullptr;
  if (element && side == -1) {
    object = element->Identity();
  } else if (auto* rectangle = dynamic_cast<Rectangle*>(element); rectangle && side >= 0 && side <= 3) {
    object = rectangle->Side(static_cast<int>(side))->Identity();
  }
  if (!object) in.Fail();
  return object;
}

}  // namespace drawcore
