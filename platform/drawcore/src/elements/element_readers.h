// The element kinds as a document file names them: a free element of a kind read from its
// content block (Element::WriteContent's bytes).
#pragma once

#include <string_view>

#include "drawcore/content_stream.h"

namespace drawcore {

class Document;
class Element;

// A new element of the kind (one reference for the caller), or null for an unknown kind or
// content that does not read as one.
Element* ReadElementContent(std::string_view kind, ContentReader& in, Document& document);

}  // namespace drawcore
