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
// lives (EngGetAttachedObject); a wrapper detaches when it is destroyed. An engine object may
// carry one wrapper per class (a layer manager carries its layers and its groups collection).
//
// Counting: every interface of a wrapper counts on the wrapper's own IUnknown.
// EngObjAddRef(object, host) and EngObjRelease(object, host), with object the wrapper's own
// IUnknown and host its engine object (or the wrapper itself while detached), add and release
// one reference of it and answer the new count as the wrapper's own AddRef and Release do.
//
// Engine-made wrappers: EngGetWrapper(clsid, engineObject, collection, iid, out) answers iid
// of the wrapper of class clsid attached to engineObject; when there is none it creates one
// by class id through the registry (REGDB_E_CLASSNOTREG when no module serves the class),
// hands it the engine collection (extension slot 5) when collection is given, and attaches it
// (extension slot 3). The engine keeps the last reference to such a wrapper: when its
// clients release it down to that one, the wrapper detaches (EngSetObjectHost with a null
// engine object), and the engine lets go of it then, so it is destroyed; the next request
// makes a new one. While attached, the engine object answers the interfaces it does not know
// itself through its wrapper, so a client's QueryInterface reaches either side.
//
// Faces: a module states at load, with a VexFaceRegistration, that its class faceClass
// implements faceInterface for the engine objects of class engineClass. When that interface
// is asked of such an object, the engine creates the face aggregated into the object
// (EngCreateFace) and keeps it while the object lives; the face reaches the engine's own
// implementation through the object's IVexFaceManager.
#pragma once

#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

struct VexDispatchMember {
  const wchar_t* name;
  DISPID id;
  WORD kinds;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, or several
  // Argument types in order (VT_VARIANT: as given); the last `optional` ones may be left out.
  VARTYPE arguments[8];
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
// The shared count of a wrapper (see above); 0 for a null object.
ULONG EngObjAddRef(IUnknown* object, IUnknown* host);
ULONG EngObjRelease(IUnknown* object, IUnknown* host);
// The wrapper of clsid attached to engineObject, made and attached when there is none.
HRESULT EngGetWrapper(REFCLSID clsid, IUnknown* engineObject, IUnknown* collection, REFIID iid, void** out);

// A face stated by a module for as long as it is loaded (a static of the module).
class VexFaceRegistration {
 public:
  VexFaceRegistration(REFCLSID faceClass, REFCLSID engineClass, REFIID dispatchInterface, REFIID faceInterface);
  ~VexFaceRegistration();
  VexFaceRegistration(const VexFaceRegistration&) = delete;
  VexFaceRegistration& operator=(const VexFaceRegistration&) = delete;

  CLSID faceClass;
  CLSID engineClass;
  IID dispatchInterface;
  IID faceInterface;
};
// Adds the registration (the constructor calls it); E_INVALIDARG when that engine class
// already has a face for that interface.
HRESULT EngFaceRegistration(VexFaceRegistration* registration, REFCLSID engineClass, REFIID dispatchInterface,
                            REFIID faceInterface);
// Withdraws it (the destructor calls it).
HRESULT EngFaceUnregistration(VexFaceRegistration* registration);
// The face of faceInterface registered for engineClass, created aggregated into outer: its
// non-delegating IUnknown in *inner (one reference). E_NOINTERFACE when no module registered
// one; the creation's failure otherwise.
HRESULT EngCreateFace(REFCLSID engineClass, REFIID faceInterface, IUnknown* outer, IUnknown** inner);

// An extension's operation the engine handles for its host; this engine has none (S_OK).
HRESULT EngForwardExtension(IUnknown* host, LONG argument);
