// Late-bound helpers: reach the engine's automation objects by member name through
// IDispatch (a member, or a dotted path of members), get collection enumerators, find a
// user attribute set and read attribute values, read key points, find or add a layer,
// create a view filter set and list the drawing objects of one type. Arguments go in
// IDispatch order (last argument first). Every VARIANT used here is cleared and every
// reference taken released before a call returns.
//
//   VARIANT color; VariantInit(&color);
//   InvokeByName(element, L"Color", DISPATCH_PROPERTYGET, &color, 0, nullptr);
//   VARIANT count; VariantInit(&count);
//   InvokeByName(application, L"ActiveDocument.Layers.Count", kInvokeDottedPath | DISPATCH_PROPERTYGET,
//                &count, 0, nullptr);
#pragma once

#include "com/dispatch.h"
#include "numerics/numerics.h"

// Private invoke flag: InvokeByName treats the name as a dotted path of members.
constexpr WORD kInvokeDottedPath = 0x10;
// The longest member name of a dotted path.
constexpr size_t kMaxPathSegment = 50;

// IDispatch::Invoke of member with flags (a property put declares its one named argument).
// A property put that fails with DISP_E_MEMBERNOTFOUND is tried once more as a put by
// reference. A given result is initialised to empty first.
HRESULT InvokeDispatch(IDispatch* object, DISPID member, WORD flags, VARIANT* result, UINT argumentCount,
                       VARIANT* arguments);

// S_OK with the member's id, E_FAIL for any failure of GetIDsOfNames.
HRESULT GetDispatchId(IDispatch* object, LPCOLESTR name, DISPID* member);

// Invokes the named member. With kInvokeDottedPath and a name holding ".", each name before
// the last is read as a property (or, failing that, called as a method) and must give an
// object, whose next member follows; a name longer than kMaxPathSegment fails with E_FAIL
// before anything is invoked. So A.B.C with the flags get | kInvokeDottedPath reads A, then
// B of it, then gets C of that.
HRESULT InvokeByName(IDispatch* object, LPCOLESTR name, WORD flags, VARIANT* result, UINT argumentCount,
                     VARIANT* arguments);

// The enumerator of object itself (null property: DISPID_NEWENUM) or of the collection
// that the named property of object returns.
HRESULT GetCollectionEnum(IDispatch* object, LPCOLESTR property, IEnumVARIANT** items);

// Walks object's "AttributeSets": the first set whose "SetName" equals name (exactly), or
// the first set when name is null, asked for iid into *set: S_OK. S_FALSE when none is
// there; *set is not cleared first.
HRESULT FindAttributeSet(IDispatch* object, LPCOLESTR name, REFIID iid, void** set);

// The enumerator of the attributes of the named set (the first set for a null name);
// S_FALSE when the set is not there.
HRESULT GetAttributeSetEnum(IDispatch* object, LPCOLESTR name, IEnumVARIANT** attributes);

// The "Value" of the first attribute named name (exactly) that has a value: S_OK, or E_FAIL
// when there is none; the enumerator is reset first. Without a name the walk goes on from
// where the enumerator stands, so successive calls give successive attributes' values, and
// S_FALSE means no value came. *value is cleared first.
HRESULT GetAttributeValue(IEnumVARIANT* attributes, LPCOLESTR name, VARIANT* value);

// The element's "GetKeyPoint" method for key point index: x and y go to *point (may be
// null); the two long pointers go through by reference (a null one is given a local).
HRESULT GetKeyPointAt(IDispatch* element, LONG index, tagGPosition2d* point, LONG* first, LONG* second);

// The key point of element nearest to (x, y), the lowest index among equals; with no key
// points (0, 0) and index 0. point and index may be null.
HRESULT FindNearestKeyPoint(IDispatch* element, double x, double y, tagGPosition2d* point, LONG* index);

// The document's layer of that name (exactly; the first layer for a null name) with a
// reference: S_OK; S_FALSE and null when no layer has it.
HRESULT FindLayerByName(IDispatch* document, LPCOLESTR name, IDispatch** layer);

// Adds a layer to the document and hands it out with a reference; the active layer stays.
HRESULT AddLayer(IDispatch* document, LPCOLESTR name, IDispatch** layer);

// Creates a view filter set on object's parent and sets its criteria from object's name
// and the two flags; the set lives on in the document.
HRESULT CreateNamedViewFilter(IDispatch* object, BOOL first, BOOL second);

// The enumerator of the document's drawing objects of one type.
HRESULT GetDrawingObjectsByType(IDispatch* document, LONG type, IEnumVARIANT** items);
