// Style librarian helpers: find the librarian that serves an object (an element, a
// document, a style manager object, or anything else), read and set an element's style, and
// create a style in a librarian. Failures are reported (HRerr) and returned.
//
//   IVexStyleLibrarian* librarian = nullptr;
//   GetStyleLibrarian(element, &librarian);          // with a reference
//   ApplyLibrarianStyle(element, nullptr, TRUE, TRUE);  // the active linear style
#pragma once

#include <string>
#include <vector>

#include "drawcore/style_interfaces.h"

// The librarian for object, the first that answers: object as a document (its service);
// object's document; the "StyleLibrarian" named object of that document's persistence
// manager (or of object as one); with no manager at all, the process-wide librarian; else
// the active document's.
HRESULT GetStyleLibrarian(IUnknown* object, IVexStyleLibrarian** librarian);
// The librarian that object serves as a librarian holder. S_OK at once for a null
// librarian; E_NOINTERFACE when the holder gives none.
HRESULT GetStyleLibrarianFromHolder(IUnknown* object, IVexStyleLibrarian** librarian);
// The element's style: its librarian's style with the element's key, or with no key its
// own style object (none: the last result and a null style).
HRESULT GetElementStyle(IUnknown* element, IUnknown** style);
// A new style of styleClass added to the librarian, or the equal style the librarian holds
// already (VEX_S_STYLEEXISTS), with its key. When the librarian refuses it the new style is
// withdrawn, a failure returned and *style cleared. The first argument is not used.
HRESULT CreateLibrarianStyle(LONG unused, IVexStyleLibrarian* librarian, REFCLSID styleClass, IUnknown** style,
                             LONG* key);
// Gives the element its librarian's active style of type (LinearStyleTypeId when null).
HRESULT ApplyLibrarianStyle(IUnknown* element, const GUID* type, BOOL mark, BOOL recompute);
// Gives the element its librarian's style with that id.
HRESULT SetElementStyleById(IUnknown* element, LONG id);
// Sets the element's style (IVexStyled); with mark the change is announced first, with
// recompute EngRecompute follows and its result is returned. S_OK for a null element.
HRESULT SetElementStyle(IUnknown* element, IUnknown* style, BOOL mark, BOOL recompute);
// The process-wide librarian with a reference (null and S_FALSE when there is none).
HRESULT GetGlobalStyleLibrarian(IVexStyleLibrarian** librarian);
// Makes librarian (may be null) the process-wide one.
HRESULT SetGlobalStyleLibrarian(IVexStyleLibrarian* librarian);
// The names of the librarian's styles of type, in the order it lists them (a name handed out
// null as an empty one). A failure ends the list, keeping the names read before it, and is
// returned unreported: the caller reports it where its own list is filled.
HRESULT GetStyleNameList(IVexStyleLibrarian* librarian, const GUID& type, std::vector<std::wstring>& names);
