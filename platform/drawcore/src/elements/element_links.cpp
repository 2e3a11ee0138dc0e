#include "element_links.h"

#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"

namespace drawcore {

void WriteObjectLink(ContentWriter& out, IUnknown* object) {
  LONG id = 0, side = -1;
  if (RectangleSide* rectangleSide = object ? RectangleSide::From(object) : nullptr) {
    id = rectangleSide->Owner() ? rectangleSide->Owner()->Id() : 0;
    side = rectangleSide->Index();
  } else if (Element* element = object ? Element::From(object) : nullptr) {
    id = element->Id();
  }
  out.I32(id);
  out.I32(side);
}

IUnknown* ReadObjectLink(ContentReader& in, const ElementLookup& find, bool allowNone) {
  LONG id = in.I32();
  LONG side = in.I32();
  if (in.Failed()) return nullptr;
  if (id == 0 && side == -1 && allowNone) return nullptr;
  Element* element = id > 0 ? find(id) : nullptr;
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
