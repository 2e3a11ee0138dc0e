// The engine's services to the automation wrappers that data access modules attach to its
// objects: the dispatch made from a class id's member table, the shared reference count of a
// wrapper and its engine object, and the hosts of objects and collections.
//
// A wrapper module registers one member table per class id (EngRegisterDispatchTable, when
// its class factory is first asked); EngCreateStdDispatch then makes the IDispatch of an
// object of that class: GetIDsOfNames finds names ignoring case, Invoke checks the kind of
// call and the argument count, converts each argument to the member's type (VT_VARIANT takes
// it as it comes; a missing optional argument is VT_ERROR DISP_E_PARAMNOTFOUND) and calls
// the member's function with the controlling object. The dispatch is an aggregated part of
// its wrapper: its IUnknown methods go to the controlling object.
//
// Attaching: EngSetObjectHost(extension, engine object, &host) records the wrapper as the
// engine object's automation object and sets host, with a reference on the engine object
// that the wrapper keeps while attached; with a null engine object it detaches: that
// reference goes, the record too, and host is cleared. A wrapper thus keeps its engine object
// alive while a client holds the wrapper, and the engine hands out the same wrapper while it
// lives (EngGetAttachedObject); a wrapper detaches when it is destroyed.
#pragma once

#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

struct VexDispatchMember {
  const wchar_t* name;
  DISPID id;
  WORD kinds;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, or several
  // Argument types in order (VT_VARIANT: as given); the last `optional` ones may be left out.
  VARTYPE arguments[4];
  UINT count;
  UINT optional;
  // Called with the controlling object, the converted arguments in order and the result
  // (VT_EMPTY on entry; may be null when the caller wants none). kind is the call's kind.
  HRESULT (*call)(IUnknown* object, WORD kind, VARIANT* arguments, VARIANT* result);
};

struct VexDispatchTable {
  IID dispatchInterface;  // answered by the dispatch besides IDispatch
  const VexDispatchMember* members;
  UINT count;
};

// Registers (or replaces) the table of clsid; the table must outlive its dispatches' calls.
HRESULT EngRegisterDispatchTable(REFCLSID clsid, const VexDispatchTable* table);
// Withdraws the table of clsid if it is this one (a module that unloads).
HRESULT EngUnregisterDispatchTable(REFCLSID clsid, const VexDispatchTable* table);
// A new dispatch for an object of clsid in *helper (its non-delegating IUnknown, one
// reference); REGDB_E_CLASSNOTREG when no table is registered for clsid.
HRESULT EngCreateStdDispatch(CLSID clsid, IUnknown* controlling, IUnknown** helper);

// *out: the host when there is one, else object (a reference for the caller).
HRESULT EngGetObjectHost(IUnknown** host, IUnknown* object, IUnknown** out);
HRESULT EngSetObjectHost(IUnknown* extension, IUnknown* engineObject, IUnknown** host);
HRESULT EngSetCollectionHost(IUnknown* extension, IUnknown* engineObject, IUnknown** host);
// The automation object attached to engineObject (a reference), or S_FALSE and null.
HRESULT EngGetAttachedObject(IUnknown* engineObject, IUnknown** extension);
// The parent of a collection for automation: the IDispatch of the document it belongs to.
HRESULT EngGetCollectionParent(IUnknown* collection, IDispatch** out);
// An extension's operation the engine handles for its host; this engine has none (S_OK).
HRESULT EngForwardExtension(IUnknown* host, LONG argument);
