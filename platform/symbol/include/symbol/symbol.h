// The symbol library's services to placement commands and the symbol dialogs. An action tied to what was inserted
// would run outside the drawing: the call is recorded in the session's event log as an event
// "actionAtInsertion" (textId the element's id, 0 for an object that is no element) and
// nothing runs.
#pragma once

#include "com/unknown.h"

// S_OK; E_POINTER for a null element.
HRESULT RunActionAtInsertion(IUnknown* element);

// The layer manager of the document a sheet (any interface of a drawing sheet) belongs to,
// asked for iid. E_INVALIDARG for a sheet of no document.
HRESULT GetLayerManagerOfSheet(IUnknown* sheet, REFIID iid, void** manager);
