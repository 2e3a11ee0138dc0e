/*
 * Drives automation objects through IDispatch by member name: properties, methods, dotted paths
 * and collections, and on top of these attribute sets, key points, layers and view filters. A name
 * is turned into a DISPID by GetDispatchId and invoked by InvokeDispatch, and the higher helpers
 * reach both through InvokeByName. Values travel in VARIANTs held by VariantHold, and objects are
 * taken out of them into counted references. Argument arrays are filled in reverse, the last
 * argument in slot 0. Searches return S_FALSE when they run to the end without a match, so callers
 * have to compare with S_OK and not just test for failure.
 */
#include "daxutil/udisp.h"

#include <cwchar>
#include <limits>

#include "basekit/errors.h"
#include "com/ref.h"
#include "com/variant.h"
#include "daxutil/uvarhold.h"

// Goes with the line number into every HRerr report made here.
#define VEX_SOURCE_PATH "services\\daxutil\\udisp"

namespace {


// The automation object a value holds (an IDispatch, or an IUnknown that answers it).
com::Ref<IDispatch> DispatchIn(const VARIANT& value) {
  // The type must match exactly: a value that holds its object by reference (VT_BYREF) gives an
  // empty result, like any other type.
  if (value.vt == VT_DISPATCH) return com::Ref<IDispatch>(value.pdispVal);
  if (value.vt == VT_UNKNOWN) return COM_QUERY_AS(IDispatch, value.punkVal);
  return {};
}

// A text value equal to name, character for character.
bool NameIs(const VARIANT& value, LPCOLESTR name) {
  if (value.vt != VT_BSTR) return false;
  // A null BSTR is a valid empty text, so it is compared as one instead of being passed to wcscmp.
  return std::wcscmp(value.bstrVal ? value.bstrVal : L"", name) == 0;
}

HRESULT GetProperty(IDispatch* object, LPCOLESTR name, VARIANT* value) {
  // A failure is returned without a report; the caller decides whether it is an error or an
  // expected miss.
  return InvokeByName(object, name, DISPATCH_PROPERTYGET, value, 0, nullptr);
}

HRESULT CallMethod(IDispatch* object, LPCOLESTR name, VARIANT* result, UINT argumentCount = 0,
                   VARIANT* arguments = nullptr) {
  return InvokeByName(object, name, DISPATCH_METHOD, result, argumentCount, arguments);
}

// The object that the named property of object gives: reported E_FAIL when it gives none.
HRESULT GetObjectProperty(IDispatch* object, LPCOLESTR name, com::Ref<IDispatch>& value) {
  VariantHold<> property;
  HRESULT hr = GetProperty(object, name, property.get());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  value = DispatchIn(property[0]);
  return value ? S_OK : HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
}

void FreeException(EXCEPINFO& exception) {
  // Invoke leaves these strings to its caller. SysFreeString ignores null, so a zeroed EXCEPINFO
  // can be passed after a successful call too.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

// The enumerator that collection gives for DISPID_NEWENUM.
HRESULT EnumeratorOf(IDispatch* collection, IEnumVARIANT** items) {
  VariantHold<> value;
  HRESULT hr = InvokeDispatch(collection, DISPID_NEWENUM, DISPATCH_METHOD, value.get(), 0, nullptr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // This pointer is borrowed from value, which keeps the object alive until the return; the
  // QueryInterface below takes the reference that the caller gets.
  IUnknown* object = value->vt == VT_UNKNOWN ? value->punkVal : value->vt == VT_DISPATCH ? value->pdispVal : nullptr;
  if (!object) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items));
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// The first object of items whose property nameProperty equals name exactly (the first
// object when name is null): S_OK with it in found, S_FALSE at the end.
HRESULT FindNamed(IEnumVARIANT* items, LPCOLESTR nameProperty, LPCOLESTR name, com::Ref<IDispatch>& found) {
  for (;;) {
    // A new holder for each round lets go of the previous item before the next one is fetched.
    VariantHold<> item;
    HRESULT hr = items->Next(1, item.get(), nullptr);
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // Next answers S_FALSE when fewer items are left than asked for, which for one item means the
    // end.
    if (hr != S_OK) return S_FALSE;
    com::Ref<IDispatch> candidate = DispatchIn(item[0]);
    // Items that are not objects are passed over rather than ending the search.
    if (!candidate) continue;
    VariantHold<> candidateName;
    // The name is read even when any object will do, so an object without that property ends the
    // search with an error in both cases.
    if (FAILED(hr = GetProperty(candidate.get(), nameProperty, candidateName.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (!name || NameIs(candidateName[0], name)) {
      found = candidate;
      return S_OK;
    }
  }
}

}  // namespace

HRESULT InvokeDispatch(IDispatch* object, DISPID member, WORD flags, VARIANT* result, UINT argumentCount,
                       VARIANT* arguments) {
  // VariantInit does not free what was there, so the caller must hand in an empty variant or clear
  // it first.
  if (result) VariantInit(result);
  if (!object) return E_POINTER;
  // IDispatch wants the new value of a property put to be passed as a named argument with this
  // DISPID; it belongs in slot 0 of arguments.
  DISPID putName = DISPID_PROPERTYPUT;
  bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  // A put with one value passes one argument of which one is named; a get or a method call names
  // none.
  DISPPARAMS params{arguments, put ? &putName : nullptr, argumentCount, put ? 1u : 0u};
  EXCEPINFO exception{};
  UINT argumentError = std::numeric_limits<UINT>::max();
  HRESULT hr = object->Invoke(member, IID_NULL, 0, flags, &params, result, &exception, &argumentError);
  FreeException(exception);
  // Some objects take a property only by reference. The second attempt carries the PUTREF flag,
  // which makes this condition false, so there is at most one retry.
  if (hr == DISP_E_MEMBERNOTFOUND && (flags & DISPATCH_PROPERTYPUT) && !(flags & DISPATCH_PROPERTYPUTREF))
    return InvokeDispatch(object, member, DISPATCH_PROPERTYPUTREF, result, argumentCount, arguments);
  return hr;
}

HRESULT GetDispatchId(IDispatch* object, LPCOLESTR name, DISPID* member) {
  if (!object || !name || !member) return E_FAIL;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  // Any failure becomes E_FAIL, so a caller cannot tell an unknown name from another fault of the
  // object.
  return FAILED(object->GetIDsOfNames(IID_NULL, names, 1, 0, member)) ? E_FAIL : S_OK;
}

HRESULT InvokeByName(IDispatch* object, LPCOLESTR name, WORD flags, VARIANT* result, UINT argumentCount,
                     VARIANT* arguments) {
  // Dots have a meaning only when the flag is set; otherwise the name is looked up whole. The path
  // is walked one segment per call: "A.B.C" fetches A, goes on with "B.C" on that object, and
  // applies flags and arguments to C alone. Until C is invoked, result is left untouched.
  const wchar_t* dot = (flags & kInvokeDottedPath) && name ? std::wcschr(name, L'.') : nullptr;
  if (!dot) {
    DISPID member = DISPID_UNKNOWN;
    HRESULT hr = GetDispatchId(object, name, &member);
    if (FAILED(hr)) return hr;
    // The path flag is private to this function and is removed, because the object must see
    // IDispatch flags alone.
    return InvokeDispatch(object, member, flags & ~kInvokeDottedPath, result, argumentCount, arguments);
  }
  size_t length = static_cast<size_t>(dot - name);
  // A segment of exactly kMaxPathSegment characters still fits, its terminator landing at that
  // index in the larger buffer below.
  if (length > kMaxPathSegment) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  wchar_t segment[kMaxPathSegment + 2];
  std::wmemcpy(segment, name, length);
  segment[length] = 0;
  // The segment is a property, or else a method without arguments.
  VariantHold<> step;
  HRESULT hr = InvokeByName(object, segment, DISPATCH_PROPERTYGET, step.get(), 0, nullptr);
  if (FAILED(hr)) {
    // The first attempt may have left something in step, and the next one would overwrite it
    // without freeing it.
    step.Clear();
    hr = InvokeByName(object, segment, DISPATCH_METHOD, step.get(), 0, nullptr);
    if (FAILED(hr)) return hr;
  }
  com::Ref<IDispatch> next = DispatchIn(step[0]);
  // A segment in the middle of a path must give an object, as a number or a text has no members to
  // go on with.
  if (!next) return HRerr(DISP_E_TYPEMISMATCH, nullptr, VEX_SOURCE_PATH, __LINE__);
  return InvokeByName(next.get(), dot + 1, flags, result, argumentCount, arguments);
}

HRESULT GetCollectionEnum(IDispatch* object, LPCOLESTR property, IEnumVARIANT** items) {
  if (!items) return E_POINTER;
  *items = nullptr;
  // Without a property name the object is itself the collection.
  if (!property) return EnumeratorOf(object, items);
  VariantHold<> value;
  HRESULT hr = GetProperty(object, property, value.get());
  // A property that cannot be read is returned unreported, while the later failures are reported.
  if (FAILED(hr)) return hr;
  com::Ref<IDispatch> collection = DispatchIn(value[0]);
  if (!collection) return HRerr(DISP_E_TYPEMISMATCH, nullptr, VEX_SOURCE_PATH, __LINE__);
  return EnumeratorOf(collection.get(), items);
}

HRESULT FindAttributeSet(IDispatch* object, LPCOLESTR name, REFIID iid, void** set) {
  if (!set) return E_POINTER;
  com::Ref<IEnumVARIANT> sets;
  HRESULT hr = GetCollectionEnum(object, L"AttributeSets", sets.put());
  if (FAILED(hr)) return hr;
  com::Ref<IDispatch> found;
  // Returns on S_FALSE as well, so set is filled just when the result is S_OK. A null name takes
  // the first set.
  if ((hr = FindNamed(sets.get(), L"SetName", name, found)) != S_OK) return hr;
  hr = found->QueryInterface(iid, set);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : S_OK;
}

HRESULT GetAttributeSetEnum(IDispatch* object, LPCOLESTR name, IEnumVARIANT** attributes) {
  if (!attributes) return E_POINTER;
  *attributes = nullptr;
  com::Ref<IDispatch> set;
  HRESULT hr = FindAttributeSet(object, name, IID_IDispatch, set.put_void());
  // S_FALSE for a set not found must stop here too, because the reference is empty then.
  if (hr != S_OK) return hr;
  return GetCollectionEnum(set.get(), nullptr, attributes);
}

HRESULT GetAttributeValue(IEnumVARIANT* attributes, LPCOLESTR name, VARIANT* value) {
  if (!attributes || !value) return E_POINTER;
  // The old content is freed, so value must be an initialised variant on entry.
  VariantClear(value);
  // A search by name starts from the beginning. Without a name the enumerator goes on from where
  // it stands, so repeated calls step through the attributes that have a value.
  if (name) attributes->Reset();
  for (;;) {
    VariantHold<> item;
    HRESULT hr = attributes->Next(1, item.get(), nullptr);
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // Running out is a failure for a name that was asked for, but the normal end of a walk.
    if (hr != S_OK) return name ? E_FAIL : S_FALSE;
    com::Ref<IDispatch> attribute = DispatchIn(item[0]);
    if (!attribute) continue;
    if (name) {
      VariantHold<> attributeName;
      if (FAILED(hr = GetProperty(attribute.get(), L"Name", attributeName.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
      if (!NameIs(attributeName[0], name)) continue;
    }
    if (FAILED(hr = GetProperty(attribute.get(), L"Value", value))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // An empty value does not count as a find. The loop goes on, and for a name that means to a
    // later attribute of the same name or to E_FAIL.
    if (value->vt != VT_EMPTY) return S_OK;
  }
}

HRESULT GetKeyPointAt(IDispatch* element, LONG index, tagGPosition2d* point, LONG* first, LONG* second) {
  double x = 0.0, y = 0.0, z = 0.0;
  LONG firstLocal = 0, secondLocal = 0;
  // IDispatch order: index, x, y, z, first, second from the last slot down.
  VariantHold<6> arguments;
  arguments[5] = com::LongValue(index);
  double* coordinates[] = {&x, &y, &z};
  for (int i = 0; i < 3; ++i) {
    // With i = 0, 1, 2 the x, y and z go into slots 4, 3 and 2, between the index in slot 5 and
    // the two numbers in slots 1 and 0.
    arguments[4 - i].vt = VT_R8 | VT_BYREF;
    arguments[4 - i].pdblVal = coordinates[i];
  }
  arguments[1].vt = VT_I4 | VT_BYREF;
  // The method writes through every by-reference slot, so a result the caller does not want still
  // needs a place to go.
  arguments[1].plVal = first ? first : &firstLocal;
  arguments[0].vt = VT_I4 | VT_BYREF;
  arguments[0].plVal = second ? second : &secondLocal;
  HRESULT hr = CallMethod(element, L"GetKeyPoint", nullptr, 6, arguments.get());
  // The z coordinate is fetched because the method demands it, and then dropped.
  if (SUCCEEDED(hr) && point) *point = {x, y};
  return hr;
}

HRESULT FindNearestKeyPoint(IDispatch* element, double x, double y, tagGPosition2d* point, LONG* index) {
  VariantHold<2> count;
  HRESULT hr = GetProperty(element, L"KeyPointCount", &count[0]);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The count may come in any numeric type; slot 1 receives it as VT_I4, so that lVal can be read.
  if (FAILED(hr = VariantChangeType(&count[1], &count[0], 0, VT_I4))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // These values are what the caller gets, along with S_OK, when the element has no key points.
  tagGPosition2d nearest{0.0, 0.0};
  LONG nearestIndex = 0;
  double best = std::numeric_limits<double>::infinity();
  for (LONG i = 0; i < count[1].lVal; ++i) {
    tagGPosition2d candidate;
    if (FAILED(hr = GetKeyPointAt(element, i, &candidate, nullptr, nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    double dx = candidate.x - x, dy = candidate.y - y;
    // Squared distances order the points just as well and save the root. The strict comparison
    // keeps the first of equal ones: from (0, 0) the points (3, 4), (0, 5) and (1, 1) give 25, 25
    // and 2, so index 0 is kept over 1 and then replaced by 2.
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = candidate;
      nearestIndex = i;
    }
  }
  if (point) *point = nearest;
  if (index) *index = nearestIndex;
  return S_OK;
}

namespace {

// The document's layers collection, for a call that hands a layer out in *layer (checked and
// emptied first).
HRESULT DocumentLayersFor(IDispatch* document, IDispatch** layer, com::Ref<IDispatch>& layers) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  return GetObjectProperty(document, L"Layers", layers);
}

}  // namespace

HRESULT FindLayerByName(IDispatch* document, LPCOLESTR name, IDispatch** layer) {
  com::Ref<IDispatch> layers;
  HRESULT hr = DocumentLayersFor(document, layer, layers);
  if (FAILED(hr)) return hr;
  com::Ref<IEnumVARIANT> items;
  // Whatever went wrong in getting the enumerator, the caller sees E_FAIL.
  if (FAILED(GetCollectionEnum(layers.get(), nullptr, items.put())) || !items) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IDispatch> found;
  // S_FALSE means that no layer has this name; the out pointer is null then. A null name gives the
  // first layer.
  if ((hr = FindNamed(items.get(), L"Name", name, found)) != S_OK) return hr;
  *layer = found.detach();
  return S_OK;
}

HRESULT AddLayer(IDispatch* document, LPCOLESTR name, IDispatch** layer) {
  com::Ref<IDispatch> layers;
  HRESULT hr = DocumentLayersFor(document, layer, layers);
  if (FAILED(hr)) return hr;
  VariantHold<> active;
  // The active layer has to be fetched before Add is called, since it could not be told afterwards
  // which one it was.
  if (FAILED(hr = CallMethod(layers.get(), L"ActiveLayer", active.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  VariantHold<> layerName;
  layerName[0] = com::TextValue(name);
  // A text value without a string is taken as a failed allocation.
  if (!layerName->bstrVal) return HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
  VariantHold<> added;
  if (FAILED(hr = CallMethod(layers.get(), L"Add", added.get(), 1, layerName.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The new layer stays in this reference until the previous one is active again, so a failure on
  // the way gives the caller null and leaves no reference behind.
  com::Ref<IDispatch> newLayer = DispatchIn(added[0]);
  if (!newLayer) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Adding may have made the new layer the active one: the one before stays active.
  if (com::Ref<IDispatch> previous = DispatchIn(active[0]))
    if (FAILED(hr = CallMethod(previous.get(), L"Activate", nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *layer = newLayer.detach();
  return S_OK;
}

HRESULT CreateNamedViewFilter(IDispatch* object, BOOL first, BOOL second) {
  com::Ref<IDispatch> parent;
  HRESULT hr = GetObjectProperty(object, L"Parent", parent);
  if (FAILED(hr)) return hr;
  // The new set comes back through the second argument, by reference.
  IDispatch* created = nullptr;
  VariantHold<2> creation;
  creation[1].vt = VT_DISPATCH;
  creation[1].pdispVal = nullptr;
  creation[0].vt = VT_DISPATCH | VT_BYREF;
  creation[0].ppdispVal = &created;
  hr = CallMethod(parent.get(), L"CreateViewFilterSet", nullptr, 2, creation.get());
  // Adopted before the result is checked, so that a set handed out by a failing call is released
  // as well.
  com::Ref<IDispatch> set = com::Ref<IDispatch>::Adopt(created);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (!set) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  VariantHold<> objectName;
  if (FAILED(hr = GetProperty(object, L"Name", objectName.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // IDispatch order: name, 3, 0x80000000, 0.1, "dummy", second flag, first flag, 24 from the last slot down.
  VariantHold<8> criteria;
  if (FAILED(hr = VariantChangeType(&criteria[7], objectName.get(), 0, VT_BSTR))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  criteria[6] = com::LongValue(3);
  // As a LONG this bit pattern is -2147483648; the cast keeps the bits in a VT_I4 value.
  criteria[5] = com::LongValue(static_cast<LONG>(0x80000000u));
  criteria[4].vt = VT_R8;
  criteria[4].dblVal = 0.1;
  criteria[3] = com::TextValue(L"dummy");
  criteria[2].vt = VT_BOOL;
  criteria[2].boolVal = static_cast<VARIANT_BOOL>(second & 0xFFFF);
  criteria[1].vt = VT_BOOL;
  criteria[1].boolVal = static_cast<VARIANT_BOOL>(first & 0xFFFF);
  criteria[0] = com::LongValue(24);
  if (FAILED(hr = CallMethod(set.get(), L"SetCriteria", nullptr, 8, criteria.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

HRESULT GetDrawingObjectsByType(IDispatch* document, LONG type, IEnumVARIANT** items) {
  if (!items) return E_POINTER;
  *items = nullptr;
  VariantHold<> typeArgument;
  typeArgument[0] = com::LongValue(type);
  VariantHold<> objects;
  HRESULT hr = CallMethod(document, L"DrawingObjectsByType", objects.get(), 1, typeArgument.get());
  if (FAILED(hr)) return hr;
  com::Ref<IDispatch> collection = DispatchIn(objects[0]);
  // A result that holds no object means there is nothing to enumerate; it is reported by S_FALSE
  // and a null out pointer, not as an error.
  if (!collection) return S_FALSE;
  return GetCollectionEnum(collection.get(), nullptr, items);
}
