// Attribute sets and their values in a document file (drawcore/document_format.h, "value").
#pragma once

#include "drawcore/attributes.h"
#include "drawcore/content_stream.h"

namespace drawcore {

void WriteVariant(ContentWriter& out, const VARIANT& value);
// An owned copy in *value (VT_EMPTY when the content is damaged; the reader then fails).
void ReadVariant(ContentReader& in, VARIANT* value);
void WriteAttributeSets(ContentWriter& out, const AttributeSets& sets);
AttributeSets ReadAttributeSets(ContentReader& in);

}  // namespace drawcore
