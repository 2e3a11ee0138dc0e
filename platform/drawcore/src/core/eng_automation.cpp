/*
 * Ties engine objects to the COM wrappers that present them to automation clients. Static
 * registries hold the dispatch tables by class, the attached wrappers by engine object and class,
 * and the face registrations. A request for a wrapper goes to the attached one if there is one;
 * otherwise a new wrapper is created and told to attach, and it must enter itself in the registry
 * through the host functions before the request can be answered. Late-bound calls reach a dispatch
 * helper, which uses its class's table to find the member, convert the arguments and make the
 * call.
 */
#include "drawcore/eng_automation.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <new>
#include <vector>

#include "com/inner_unknown.h"
#include "com/variant.h"
#include "drawcore/document.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "com/runtime.h"
#include "wrapper_query.h"

namespace {

// Byte order has no meaning as a GUID order, but it is total and consistent, which is what a map
// key needs.
struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// The map stores bare pointers, so a table must stay in place for as long as it is registered.
std::map<GUID, const VexDispatchTable*, GuidLess>& Tables() {
  static std::map<GUID, const VexDispatchTable*, GuidLess> tables;
  return tables;
}

// The wrappers attached to engine objects, one per engine object and class. The extension is
// not counted (a wrapper detaches when it goes); held is the engine's own reference to a
// wrapper it made (its non-delegating IUnknown), let go when the wrapper detaches.
struct Attachment {
  IUnknown* extension = nullptr;
  IUnknown* held = nullptr;
};
using AttachmentKey = std::pair<IUnknown*, GUID>;
// Comparing the engine object first puts all wrappers of one object next to each other.
// EngGetAttachedObject depends on this to find one without knowing the class.
struct AttachmentLess {
  bool operator()(const AttachmentKey& a, const AttachmentKey& b) const {
    if (a.first != b.first) return a.first < b.first;
    return GuidLess{}(a.second, b.second);
  }
};

std::map<AttachmentKey, Attachment, AttachmentLess>& Attached() {
  static std::map<AttachmentKey, Attachment, AttachmentLess> attached;
  return attached;
}

// The cast asks no interface, so the pointer passed in must really be the IUnknown base of an
// IVexObjectExtension. Another IUnknown of the same object would not do.
GUID ExtensionClassId(IUnknown* extension) {
  CLSID clsid{};
  static_cast<IVexObjectExtension*>(extension)->GetClassId(&clsid);
  return clsid;
}

// Created on first use, so that registrations built as static objects in other source files can be
// added whatever the order of static initialisation.
std::vector<VexFaceRegistration*>& Faces() {
  static std::vector<VexFaceRegistration*> faces;
  return faces;
}

// Compares without regard to case. The loop stops at the end of the shorter name, and the last
// test then rejects a mere prefix: "Pen" against "Pens" compares the terminator with 's'.
bool SameName(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b)
    if (std::towupper(*a) != std::towupper(*b)) return false;
  return *a == *b;
}

// An IDispatch meant to be aggregated. Its own IUnknown methods pass to the controlling object, so
// clients see one identity and one count; Inner gives the separate IUnknown by which the
// controlling object holds and queries this helper.
class StdDispatch final : public IDispatch {
 public:
  StdDispatch(const VexDispatchTable* table, IUnknown* controlling) : table_(table), controlling_(controlling) {}

  IUnknown* Inner() { return &inner_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return controlling_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return controlling_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return controlling_->Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_POINTER;
    HRESULT hr = S_OK;
    // Each slot gets a defined value even when the call fails. With several names, the member's id
    // is still filled in although the result is DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const VexDispatchMember* member = Find(names[0]);
    if (member) ids[0] = member->id;
    else hr = DISP_E_UNKNOWNNAME;
    if (count > 1) hr = DISP_E_UNKNOWNNAME;  // no named arguments
    return hr;
  }

  // Checks the kind of call and the argument count, converts the arguments into declaration order,
  // then calls the table's function with the controlling object. Failures before the call leave
  // the result untouched.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT* argumentError) override {
    const VexDispatchMember* member = ById(id);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    WORD kind = flags & member->kinds;
    // Clients may ask for a method and a property get together. The table's function should see a
    // single kind, so a member that supports both is called as a method.
    if (kind & DISPATCH_PROPERTYGET && kind & DISPATCH_METHOD) kind = member->kinds & DISPATCH_METHOD ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
    if (!kind) return DISP_E_MEMBERNOTFOUND;
    UINT given = params ? params->cArgs : 0;
    UINT named = params ? params->cNamedArgs : 0;
    // A property put may carry one named argument, its value; other calls may carry none.
    if (named > (kind == DISPATCH_PROPERTYPUT ? 1u : 0u)) return DISP_E_NONAMEDARGS;
    // Only trailing arguments can be left out. With count 3 and optional 1, two or three are
    // accepted: one fails because 1 + 1 < 3, four because 4 > 3.
    if (given > member->count || given + member->optional < member->count) return DISP_E_BADPARAMCOUNT;
    // The loop below fills one slot per declared argument, so a table member may declare at most
    // 8. Initialising all of them lets the cleanup clear the whole array, even after a conversion
    // failed halfway.
    VARIANT arguments[8];
    for (VARIANT& argument : arguments) VariantInit(&argument);
    HRESULT hr = S_OK;
    for (UINT i = 0; i < member->count && SUCCEEDED(hr); ++i) {
      if (i >= given) {
        // This is the standard automation mark for an omitted argument, by which the member's
        // function can tell it from an empty value.
        arguments[i].vt = VT_ERROR;
        arguments[i].scode = DISP_E_PARAMNOTFOUND;
        continue;
      }
      // rgvarg holds the arguments last first; a put's value (the named one) is the last.
      const VARIANT& source = kind == DISPATCH_PROPERTYPUT && i == given - 1 && named ? params->rgvarg[0]
                                                                                      : params->rgvarg[given - 1 - i];
      VARTYPE type = member->arguments[i];
      // A VT_VARIANT parameter takes the value as it comes, with by-reference values resolved.
      // Other types are coerced, so a string "5" is accepted where a VT_I4 is declared.
      hr = type == VT_VARIANT ? VariantCopyInd(&arguments[i], &source)
                              : VariantChangeType(&arguments[i], &source, 0, type);
      // Reports the position in rgvarg, not in the declaration: with three arguments given, a bad
      // first one (i = 0) is reported as 2.
      if (FAILED(hr) && argumentError) *argumentError = given - 1 - i;
    }
    // Stands in when the client passes no result, so the member's function always has somewhere to
    // write; whatever lands here is cleared below.
    VARIANT ignored;
    VariantInit(&ignored);
    if (SUCCEEDED(hr)) {
      // Initialised rather than cleared, because the caller's variant may hold uninitialised
      // memory.
      if (result) VariantInit(result);
      hr = member->call(controlling_, kind, arguments, result ? result : &ignored);
    }
    VariantClear(&ignored);
    for (VARIANT& argument : arguments) VariantClear(&argument);
    return hr;
  }

 private:
  const VexDispatchMember* Find(const wchar_t* name) const {
    if (!name) return nullptr;
    for (UINT i = 0; i < table_->count; ++i)
      if (SameName(table_->members[i].name, name)) return &table_->members[i];
    return nullptr;
  }
  const VexDispatchMember* ById(DISPID id) const {
    for (UINT i = 0; i < table_->count; ++i)
      if (table_->members[i].id == id) return &table_->members[i];
    return nullptr;
  }

  const VexDispatchTable* table_;
  IUnknown* controlling_;  // not counted: it owns this dispatch
  // The initialiser reads table_, so this member must stay declared after it.
  com::InnerUnknown<StdDispatch, IDispatch> inner_{this, {IID_IDispatch, table_->dispatchInterface}};
};

// Moves a wrapper from the object in *host to engineObject, where null means detach only. *host
// carries a counted reference to the engine object, while the registry entry for the wrapper is
// uncounted.
HRESULT SetHost(IUnknown* extension, IUnknown* engineObject, IUnknown** host) {
  if (!extension || !host) return E_POINTER;
  IUnknown* attachedTo = *host;
  if (attachedTo && attachedTo == engineObject) return S_OK;
  GUID clsid = ExtensionClassId(extension);
  IUnknown* held = nullptr;
  if (attachedTo) {  // detach from the object held so far
    auto it = Attached().find({attachedTo, clsid});
    // Another wrapper of the same class may have taken over the entry, so it is removed only if it
    // is still this one's.
    if (it != Attached().end() && it->second.extension == extension) {
      // The engine's reference is taken out of the entry before it is erased. A move from object A
      // to object B stores it in B's entry; a plain detach releases it at the end.
      held = it->second.held;
      Attached().erase(it);
    }
    *host = nullptr;
    // Comes after the entry and *host are cleared, so neither still names the object if this
    // release destroys it.
    attachedTo->Release();
  }
  if (engineObject) {
    Attached()[{engineObject, clsid}] = {extension, held};
    engineObject->AddRef();
    *host = engineObject;
  } else if (held) {
    // Must stay the last step: the wrapper, and with it the storage behind host, may be gone
    // afterwards.
    held->Release();  // the engine's last reference: the wrapper may go now
  }
  return S_OK;
}

}  // namespace

// A second registration for a class replaces the first.
HRESULT EngRegisterDispatchTable(REFCLSID clsid, const VexDispatchTable* table) {
  if (!table) return E_POINTER;
  Tables()[clsid] = table;
  return S_OK;
}

HRESULT EngUnregisterDispatchTable(REFCLSID clsid, const VexDispatchTable* table) {
  auto it = Tables().find(clsid);
  // Removes the entry only if it still holds this table, so a late call for a replaced table does
  // not take away its successor. The result is S_OK either way.
  if (it != Tables().end() && it->second == table) Tables().erase(it);
  return S_OK;
}

// The class must have a registered table. The helper returned is the inner IUnknown, since
// querying the dispatch itself would lead straight back to the controlling object.
HRESULT EngCreateStdDispatch(CLSID clsid, IUnknown* controlling, IUnknown** helper) {
  if (!controlling || !helper) return E_POINTER;
  *helper = nullptr;
  auto it = Tables().find(clsid);
  if (it == Tables().end()) return REGDB_E_CLASSNOTREG;
  auto* dispatch = new (std::nothrow) StdDispatch(it->second, controlling);
  if (!dispatch) return E_OUTOFMEMORY;
  *helper = dispatch->Inner();
  return S_OK;
}

// Returns the host if one is set and otherwise the object itself, with a reference the caller must
// release.
HRESULT EngGetObjectHost(IUnknown** host, IUnknown* object, IUnknown** out) {
  if (!host || !out) return E_POINTER;
  *out = *host ? *host : object;
  if (!*out) return E_POINTER;
  (*out)->AddRef();
  return S_OK;
}

HRESULT EngSetObjectHost(IUnknown* extension, IUnknown* engineObject, IUnknown** host) {
  return SetHost(extension, engineObject, host);
}

HRESULT EngSetCollectionHost(IUnknown* extension, IUnknown* engineObject, IUnknown** host) {
  return SetHost(extension, engineObject, host);
}

HRESULT EngGetAttachedObject(IUnknown* engineObject, IUnknown** extension) {
  if (!engineObject || !extension) return E_POINTER;
  *extension = nullptr;
  // GUID{} sorts no later than any other GUID, so this lands on the object's first entry of
  // whatever class. If several classes are attached, the one lowest in byte order is returned;
  // with none, the search lands on another object or the end.
  auto it = Attached().lower_bound({engineObject, GUID{}});
  if (it == Attached().end() || it->first.first != engineObject) return S_FALSE;
  *extension = it->second.extension;
  (*extension)->AddRef();
  return S_OK;
}

// Counts on the object only while a host is set; if either pointer is null, nothing is counted and
// 0 is returned.
ULONG EngObjAddRef(IUnknown* object, IUnknown* host) { return object && host ? object->AddRef() : 0; }

ULONG EngObjRelease(IUnknown* object, IUnknown* host) { return object && host ? object->Release() : 0; }

HRESULT EngGetWrapper(REFCLSID clsid, IUnknown* engineObject, IUnknown* collection, REFIID iid, void** out) {
  return drawcore::QueryThroughWrapper(clsid, engineObject, collection, iid, out, true);
}

namespace drawcore {

HRESULT QueryThroughWrapper(REFCLSID clsid, IUnknown* engineObject, IUnknown* collection, REFIID iid, void** out,
                            bool create) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!engineObject) return E_POINTER;
  // A wrapper's delegating interfaces ask the engine object, which asks the wrapper: a
  // question already on its way through this object is not asked again.
  static std::vector<AttachmentKey> asking;
  AttachmentKey key{engineObject, clsid};
  // The key includes the class, so a question under way for one wrapper class does not block
  // another class on the same object.
  if (std::find(asking.begin(), asking.end(), key) != asking.end()) return E_NOINTERFACE;
  asking.push_back(key);
  // Pops the key on each way out, including the early returns. Nested questions finish in reverse
  // order, so the last entry is this call's own.
  struct Done {
    ~Done() { asking.pop_back(); }
  } done;
  auto it = Attached().find(key);
  if (it != Attached().end()) {
    // The held IUnknown is preferred because it answers from the wrapper itself, whereas the
    // extension's may pass the question back to the engine object.
    IUnknown* answering = it->second.held ? it->second.held : it->second.extension;
    return answering->QueryInterface(iid, out);
  }
  // Without create, only a wrapper that is already attached can answer.
  if (!create) return E_NOINTERFACE;
  com::Ref<IUnknown> own;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(own.put()));
  if (FAILED(hr)) return hr;
  com::Ref<IVexObjectExtension> extension;
  hr = own->QueryInterface(IID_IVexObjectExtension, reinterpret_cast<void**>(extension.put()));
  if (FAILED(hr)) return hr;
  // The container is set before Attach, so the wrapper already has its collection when it enters
  // itself in the registry.
  if (collection && FAILED(hr = extension->SetContainer(collection))) return hr;
  if (FAILED(hr = extension->Attach(engineObject))) return hr;
  // Attach is expected to have come back through EngSetObjectHost, which adds the entry; the
  // earlier search found none, so it is repeated.
  it = Attached().find(key);
  if (it == Attached().end()) return E_UNEXPECTED;  // the wrapper attached itself as another class
  // The engine keeps the creation's reference; a wrapper that no client takes falls back to
  // it when the references of this call go, and then detaches and goes.
  it->second.held = own.get();
  own->AddRef();
  extension.reset();
  return own->QueryInterface(iid, out);
}

}  // namespace drawcore

// Registering is part of construction, and the destructor undoes it. A duplicate is not added to
// the list, and its later unregistration then finds nothing to remove.
VexFaceRegistration::VexFaceRegistration(REFCLSID face, REFCLSID engine, REFIID dispatch, REFIID faceIid)
    : faceClass(face), engineClass(engine), dispatchInterface(dispatch), faceInterface(faceIid) {
  EngFaceRegistration(this, engine, dispatch, faceIid);
}

VexFaceRegistration::~VexFaceRegistration() { EngFaceUnregistration(this); }

HRESULT EngFaceRegistration(VexFaceRegistration* registration, REFCLSID engineClass, REFIID dispatchInterface,
                            REFIID faceInterface) {
  if (!registration) return E_POINTER;
  // Engine class and face interface together form the key that EngCreateFace searches by, so a
  // second registration of the same pair is refused.
  for (VexFaceRegistration* face : Faces())
    if (face->engineClass == engineClass && face->faceInterface == faceInterface) return E_INVALIDARG;
  registration->engineClass = engineClass;
  registration->dispatchInterface = dispatchInterface;
  registration->faceInterface = faceInterface;
  // The list keeps the address, so the registration must not move or die before it is
  // unregistered.
  Faces().push_back(registration);
  return S_OK;
}

HRESULT EngFaceUnregistration(VexFaceRegistration* registration) {
  auto& faces = Faces();
  auto it = std::find(faces.begin(), faces.end(), registration);
  if (it == faces.end()) return S_FALSE;
  faces.erase(it);
  return S_OK;
}

// The face is created as part of outer. COM requires IID_IUnknown in that case, and what comes
// back is the face's non-delegating IUnknown, which outer must hold.
HRESULT EngCreateFace(REFCLSID engineClass, REFIID faceInterface, IUnknown* outer, IUnknown** inner) {
  if (!outer || !inner) return E_POINTER;
  *inner = nullptr;
  for (VexFaceRegistration* face : Faces())
    if (face->engineClass == engineClass && face->faceInterface == faceInterface)
      return CoCreateInstance(face->faceClass, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(inner));
  return E_NOINTERFACE;
}

HRESULT EngGetCollectionParent(IUnknown* collection, IDispatch** out) {
  if (!collection || !out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexPersistManager> manager;
  // The collection may itself be the document; if it is not, the document it belongs to is looked
  // up. A lookup that succeeds without S_OK found no document and becomes E_INVALIDARG.
  if (FAILED(collection->QueryInterface(IID_IVexPersistManager, reinterpret_cast<void**>(manager.put())))) {
    HRESULT hr = EngGetObjectDocument(collection, manager.put());
    if (hr != S_OK) return FAILED(hr) ? hr : E_INVALIDARG;
  }
  return manager->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
}

HRESULT EngForwardExtension(IUnknown* host, LONG) { return host ? S_OK : E_POINTER; }
