// References between elements in a document file: an element by its id, or a side of a
// rectangle by the rectangle's id and the side's index, then a flag (u8) set for an element
// that is no longer in the document (deleted, and still measured by a dimension): the element
// record of the free element that holds it follows (the element itself, or the deleted group
// it is a member of, with its members), in which the id is found (drawcore/document_format.h,
// "links").
#pragma once

#include "com/unknown.h"
#include "drawcore/content_stream.h"
#include "win/types.h"

namespace drawcore {

// object: an element, a rectangle's side, or null (written as id 0).
void WriteObjectLink(ContentWriter& out, IUnknown* object);
// The object a link names (no reference), null for id 0 when allowed; a link that does not
// resolve fails the reader.
IUnknown* ReadObjectLink(ContentReader& in, const ElementLookup& find, bool allowNone);

}  // namespace drawcore
