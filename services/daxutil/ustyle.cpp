/*
 * Finds the style librarian responsible for an object and uses it to read, create and assign
 * element styles. Most operations start with GetStyleLibrarian, which tries the object as a
 * document, then its document or manager, then the process-wide librarian, then the active
 * document. Styles are known to elements by a key, where 0 means that no librarian style is set.
 * Changing an element follows a fixed order: announce the change, set the style, recompute.
 * Pointers handed out carry a reference for the caller, including the process-wide librarian,
 * which HUseStyleLibrarian lends without one.
 */
#include "daxutil/ustyle.h"

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "style/style.h"

#define VEX_SOURCE_PATH "services\\daxutil\\ustyle"

namespace {


// The document's librarian through its service slot.
HRESULT FromService(IVexDocument* document, IVexStyleLibrarian** librarian) {
  HRESULT hr = document->GetService(IID_IVexStyleLibrarian, reinterpret_cast<void**>(librarian));
  // Reported even when the caller goes on to try another source.
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT FromDocumentOf(IUnknown* object, IVexStyleLibrarian** librarian) {
  com::Ref<IVexDocument> document = COM_QUERY_AS(IVexDocument, object);
  // An object that is no document is an ordinary miss while searching, so E_NOINTERFACE is
  // returned without a report.
  return document ? FromService(document.get(), librarian) : E_NOINTERFACE;
}

// The librarian a holder hands out through get (its document's, or the one it serves); a
// holder handing out none is reported as E_NOINTERFACE.
HRESULT HeldLibrarian(IVexLibrarianHolder* holder, HRESULT (IVexLibrarianHolder::*get)(IUnknown**),
                      IVexStyleLibrarian** librarian) {
  com::Ref<IUnknown> held;
  // The getter is a parameter so that GetLibrarian and GetServedLibrarian share the same checks.
  HRESULT hr = (holder->*get)(held.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // A getter may succeed and still hand out nothing, which would otherwise lead to a call through
  // null.
  if (!held) return HRerr(E_NOINTERFACE, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = held->QueryInterface(IID_IVexStyleLibrarian, reinterpret_cast<void**>(librarian));
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// The librarian behind the manager's named object "StyleLibrarian".
HRESULT FromNamedObject(IVexPersistManager* manager, IVexStyleLibrarian** librarian) {
  com::Ref<IUnknown> named;
  HRESULT hr = manager->GetNamedObject(L"StyleLibrarian", named.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexLibrarianHolder> holder = named.As<IVexLibrarianHolder>(IID_IVexLibrarianHolder, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return HeldLibrarian(holder.get(), &IVexLibrarianHolder::GetLibrarian, librarian);
}

// The active document's librarian; only a failing service slot is reported.
HRESULT FromActiveDocument(IVexStyleLibrarian** librarian) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  // Without an application or an active document there is simply no librarian to offer, so these
  // two failures stay silent.
  if (FAILED(hr)) return hr;
  com::Ref<IVexDocument> document;
  if (FAILED(hr = application->GetActiveDocument(IID_IVexDocument, document.put_void()))) return hr;
  return FromService(document.get(), librarian);
}

}  // namespace

HRESULT GetStyleLibrarian(IUnknown* object, IVexStyleLibrarian** librarian) {
  if (!librarian) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  *librarian = nullptr;
  // Any failure here lets the search continue; later sources are asked only if the earlier ones
  // gave no librarian.
  if (SUCCEEDED(FromDocumentOf(object, librarian))) return S_OK;
  com::Ref<IVexPersistManager> manager;
  // Emptied on failure, so that the tests below rely on a manager the engine really gave.
  if (FAILED(EngGetObjectDocument(object, manager.put()))) manager = com::Ref<IVexPersistManager>();
  if (manager && SUCCEEDED(FromDocumentOf(manager.get(), librarian))) return S_OK;
  // The engine may know no document for an object that is a manager itself; it then speaks for
  // itself.
  if (!manager) manager = COM_QUERY_AS(IVexPersistManager, object);
  // From here the manager's answer is final, even a failure. Falling through would pair the object
  // with styles from a librarian that its manager does not use.
  if (manager) return FromNamedObject(manager.get(), librarian);
  IVexStyleLibrarian* global = nullptr;
  HUseStyleLibrarian(0, &global);
  if (global) {
    global->AddRef();
    *librarian = global;
    return S_OK;
  }
  return FromActiveDocument(librarian);
}

HRESULT GetStyleLibrarianFromHolder(IUnknown* object, IVexStyleLibrarian** librarian) {
  // Nothing is asked for, so nothing is looked up and even the object is not examined.
  if (!librarian) return S_OK;
  *librarian = nullptr;
  HRESULT hr = S_OK;
  com::Ref<IVexLibrarianHolder> holder = COM_QUERY_AS(IVexLibrarianHolder, object, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return HeldLibrarian(holder.get(), &IVexLibrarianHolder::GetServedLibrarian, librarian);
}

HRESULT GetElementStyle(IUnknown* element, IUnknown** style) {
  if (!style) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  *style = nullptr;
  HRESULT hr = S_OK;
  com::Ref<IVexStyled> styled = COM_QUERY_AS(IVexStyled, element, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  LONG key = 0;
  if (FAILED(hr = styled->GetStyleKey(&key))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Keys have a meaning only within one librarian, so the one used must be the one responsible for
  // this element.
  if (key != 0) {
    com::Ref<IVexStyleLibrarian> librarian;
    if (FAILED(hr = GetStyleLibrarian(element, librarian.put()))) return hr;
    hr = librarian->GetStyleByKey(key, style);
    return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
  }
  com::Ref<IVexOwnStyle> owner = COM_QUERY_AS(IVexOwnStyle, element, &hr);
  // Having no own style either is a normal state of an element and is therefore not reported.
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> own;
  // If the element hands out no object, this returns the success code with a null style, so
  // callers must check the pointer too.
  if (FAILED(hr = owner->GetOwnStyle(own.put())) || !own) return hr;
  // Asking for IUnknown gives the identity pointer, which can be compared with other styles.
  return own->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(style));
}

// The first parameter is not used.
HRESULT CreateLibrarianStyle(LONG, IVexStyleLibrarian* librarian, REFCLSID styleClass, IUnknown** style,
                             LONG* key) {
  if (!librarian || !style || !key) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  *style = nullptr;
  *key = 0;
  HRESULT hr = VexCoCreateInstance(styleClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(style));
  if (FAILED(hr)) {
    // A class that cannot be created is reported twice, as fatal with its class id and as an
    // ordinary error.
    RCfatalerr(styleClass, 1, hr, VEX_SOURCE_PATH, __LINE__);
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  // The librarian is announced as about to change before AddStyle alters it.
  EngNotifyModifyContainer(librarian);
  tagVexSTYLEREQUEST request{0, 0, *style, &GUID_VexStyleAdd, 0, 0};
  hr = librarian->AddStyle(&request, key);
  // The status is passed on to the caller, who can tell from it that no new style was added; key
  // then names the style already held.
  if (SUCCEEDED(hr) && *key != 0 && hr == VEX_S_STYLEEXISTS) {
    // The librarian holds an equal style: that one stands for the new one.
    com::Ref<IUnknown> existing;
    HRESULT found = librarian->GetStyleByKey(*key, existing.put());
    // The discard needs the object, so it comes before the release.
    EngDiscardNewObject(*style);
    (*style)->Release();
    *style = existing.detach();
    // If the equal style cannot be fetched, style is null by now and the call ends as a failure
    // below.
    if (FAILED(found)) hr = found;
  } else if (FAILED(hr) || *key == 0) {
    // The style exists in the engine although the librarian did not take it, so it is withdrawn
    // there.
    EngDiscardNewObject(*style);
    // Refused: the caller must not take the withdrawn style for an added one.
    if (SUCCEEDED(hr)) hr = E_FAIL;
  }
  if (FAILED(hr)) {
    // The pointer may already be null after a failed fetch of the equal style.
    if (*style) (*style)->Release();
    *style = nullptr;
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return hr;
}

HRESULT ApplyLibrarianStyle(IUnknown* element, const GUID* type, BOOL mark, BOOL recompute) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(element, librarian.put());
  if (FAILED(hr)) return hr;
  LONG id = 0;
  if (FAILED(hr = librarian->GetActiveStyleId(type ? *type : LinearStyleTypeId, &id, 1))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // No style of this type is active: the element is left as it is and the call succeeds.
  if (id == 0) return hr;
  com::Ref<IUnknown> style;
  if (FAILED(hr = librarian->GetStyleByKey(id, style.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return SetElementStyle(element, style.get(), mark, recompute);
}

HRESULT SetElementStyleById(IUnknown* element, LONG id) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(element, librarian.put());
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> style;
  if (FAILED(hr = librarian->GetStyleByKey(id, style.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Neither announced nor recomputed; a caller who wants undo or an up-to-date drawing has to see
  // to both.
  return SetElementStyle(element, style.get(), FALSE, FALSE);
}

HRESULT SetElementStyle(IUnknown* element, IUnknown* style, BOOL mark, BOOL recompute) {
  if (!element) return S_OK;
  HRESULT hr = S_OK;
  com::Ref<IVexStyled> styled = COM_QUERY_AS(IVexStyled, element, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // This must precede SetStyle, so that undo records the old style. If the announcement fails, the
  // element is not changed.
  if (mark && FAILED(hr = MarkGraphicModified(element, IID_IVexStyled))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = styled->SetStyle(style))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Callers that change several elements can pass FALSE and recompute once at the end.
  if (!recompute) return hr;
  hr = EngRecompute();
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT GetGlobalStyleLibrarian(IVexStyleLibrarian** librarian) {
  if (!librarian) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  HRESULT hr = HUseStyleLibrarian(0, librarian);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The slot lends its pointer, so the caller's reference is added here. With no librarian set the
  // pointer is null and the code from HUseStyleLibrarian is passed on.
  if (*librarian) (*librarian)->AddRef();
  return hr;
}

HRESULT SetGlobalStyleLibrarian(IVexStyleLibrarian* librarian) {
  // The first argument 1 stores and 0 reads. A null librarian empties the slot.
  HRESULT hr = HUseStyleLibrarian(1, &librarian);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT GetStyleNameList(IVexStyleLibrarian* librarian, const GUID& type, std::vector<std::wstring>& names) {
  names.clear();
  com::Ref<IVexStyleNameList> list;
  HRESULT hr = librarian->GetStyleNames(type, list.put());
  LONG position = 0;
  if (SUCCEEDED(hr)) hr = list->GetHeadPosition(&position);
  // Position 0 marks the end and GetNext moves the position on, so an empty list gives S_OK and no
  // names. A failure part way leaves the names read so far in the vector.
  while (SUCCEEDED(hr) && position != 0) {
    com::Bstr name;
    if (SUCCEEDED(hr = list->GetNext(&position, name.put()))) names.push_back(name.Text());
  }
  return FAILED(hr) ? hr : S_OK;
}
