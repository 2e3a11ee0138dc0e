// style: the style library. A document's styles live in its style librarian, which the
// document keeps as its named object "StyleLibrarian" (IVexStyleLibrarian and
// IVexLibrarianHolder, drawcore/style_interfaces.h); a process-wide librarian serves
// objects of no document. Styles are objects of class CLSID_VexLinearStyle (IVexStyle,
// IVexLinearSymbology), created by class id, equal when their type, name and symbology are.
//
//   style::AttachLibrarian(document);                 // the document gets its librarian
//   IVexStyleLibrarian* global = nullptr;
//   HUseStyleLibrarian(0, &global);                    // no reference: the library keeps it
//   HUseStyleLibrarian(1, &librarian);                 // the library holds a reference
#pragma once

#include "drawcore/document_interfaces.h"
#include "drawcore/style_interfaces.h"

// A linear style (private to this library): blank when made, "Solid" lines of width 0.
VEX_IID(CLSID_VexLinearStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D20);

// The process-wide librarian. Mode 0: *librarian receives it without a reference (null and
// S_FALSE when there is none). Mode 1: *librarian (may be null) becomes it; the library
// holds a reference and lets go of the one before. Other modes: E_INVALIDARG.
HRESULT HUseStyleLibrarian(LONG mode, IVexStyleLibrarian** librarian);

namespace style {

// A new librarian with one reference for the caller, holding the linear style "Normal"
// (key 1), its active linear style.
HRESULT CreateLibrarian(IVexStyleLibrarian** librarian);
// Gives the document a new librarian as its named object "StyleLibrarian".
HRESULT AttachLibrarian(IVexPersistManager* document);

}  // namespace style
