// Every view of a document redraws whole: after the display control changed what its views
// show (Apply, and the rollback after Cancel).
#pragma once

#include "com/unknown.h"

// document: the document or any object that answers for it. The first failure is reported
// and answered; the others views are then not redrawn.
HRESULT RedrawDocumentViews(IUnknown* document);
