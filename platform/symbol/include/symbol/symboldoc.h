// A symbol document file opened as a document of its own, beside the open drawings: for the
// pages that read and edit what a symbol file carries without opening it in a window.
#pragma once

#include "com/unknown.h"
#include "storage/storage.h"

// Opens the named symbol file for writing when it may be written, else for reading, and loads
// it into a new document. *persistManager gets the document's IVexPersistManager and *storage
// the opened storage (one reference each, for the caller; the document is closed when its last
// reference goes); *readOnly is 0 when the file was opened for writing, 1 when it can only be
// read (the user may not write it, or another opener keeps it from being written). E_POINTER for a null output or name; the storage's or the load's error otherwise, with
// nothing left open.
HRESULT GetPersistMgrInNamedDocument(const wchar_t* fileName, IUnknown** persistManager, IStorage** storage,
                                     BYTE* readOnly);
