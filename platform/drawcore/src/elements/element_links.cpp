#include "element_links.h"

#include "../core/document_archive.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"

namespace drawcore {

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
  bool gone = element && element->IsFree();
  out.Bool(gone);
  if (gone) DocumentArchive::WriteGoneElement(out, *element);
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
    if (element && element->Id() != id) element = nullptr;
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
