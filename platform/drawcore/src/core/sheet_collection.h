// The sheets of a document as its IVexSheetCollection (drawcore/sheet_setup.h): a small
// object made when asked, holding the document.
#pragma once

#include "com/unknown.h"

namespace drawcore {

class Document;

// A new collection over document's sheets, with one reference for the caller.
IUnknown* NewSheetCollection(Document* document);

}  // namespace drawcore
