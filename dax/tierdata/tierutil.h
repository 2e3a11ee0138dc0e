// What the layer wrappers share: the internal id text of a layer or group, the index of a
// collection or group read into a look-up, an engine object handed out as its IDispatch, the
// enumerator that hands out an engine enumerator's objects as dispatches, and a collection's
// application and parent.
#pragma once

#include <functional>

#include "com/dispatch.h"
#include "com/ref.h"
#include "com/unknown.h"

// "__INT" followed by the decimal digits of the low 16 bits of engineId.
HRESULT InternalIdText(LONG engineId, BSTR* out);

// The look-ups an index can go to; each answers S_FALSE (no such entry) or S_OK with a
// reference in *found.
struct IndexLookups {
  std::function<HRESULT(LPCOLESTR name, IUnknown** found)> byName;
  std::function<HRESULT(LONG id, IUnknown** found)> byId;
  std::function<HRESULT(LONG position, IUnknown** found)> byPosition;
};

// The entry an index names: VT_I2/VT_I4 a position, VT_BSTR an internal id text or a name
// (by reference too). DISP_E_TYPEMISMATCH for another type, DISP_E_BADINDEX when nothing
// matches; other failures reported where they happen. source names the caller in reports.
HRESULT LookUpIndex(const VARIANT& index, const IndexLookups& lookups, IUnknown** found, const char* source);

// The IDispatch of an engine object (its wrapper's), reported on failure.
HRESULT DispatchOf(IUnknown* object, IDispatch** out, const char* source);

// An IEnumVARIANT over what engine hands out, each as VT_DISPATCH; engine is reset at the
// first fetch after a reset.
HRESULT NewDispatchEnum(IEnumUnknown* engine, IUnknown** out, const char* source);

// A collection's Application and Parent (the parent of the engine collection it was handed).
HRESULT CollectionApplication(IDispatch** out, const char* source);
HRESULT CollectionParent(IUnknown* collection, IDispatch** out, const char* source);

// The layer manager that holds an engine layer or group (host): S_FALSE once it holds it no
// longer.
HRESULT RelatedLayerManager(IUnknown* host, com::Ref<IUnknown>& manager, const char* source);
// The parent of a layer or group object: its document's dispatch; S_FALSE (out untouched)
// once the object is no longer held by a manager.
HRESULT LayerParent(IUnknown* host, IDispatch** out, const char* source);
