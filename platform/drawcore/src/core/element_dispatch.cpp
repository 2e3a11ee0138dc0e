// Automation members of every element.
#include "attribute_dispatch.h"
#include "com/ref.h"
#include "dispatch_table.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/member_list.h"

namespace drawcore {

namespace {

// The order matches kMemberNames, with entry 0 belonging to id 1: L"Id" is entry 6 and kId is 7. A
// new member has to go to the same place in both.
enum Member : DISPID {
  kAttributeSets = 1,
  kGetKeyPoint,
  kKeyPointCount,
  kParent,
  kLayer,
  kVisible,
  kId,
  kColor,
  kLinearStyle,
  kDrawingObjects
};
constexpr std::initializer_list<const wchar_t*> kMemberNames = {
    L"AttributeSets", L"GetKeyPoint", L"KeyPointCount", L"Parent",        L"Layer",
    L"Visible",       L"Id",          L"Color",         L"LinearStyle",  L"DrawingObjects"};

// The colour of an element's line format as automation reads (VT_I4) and writes it.
HRESULT ColorMember(Element* element, const DispatchCall& call) {
  com::Ref<IVexLinearSymbology> symbology;
  // The interface query decides whether the element has a colour at all; a refusal reads as an
  // unknown member.
  if (FAILED(element->QueryInterface(IID_IVexLinearSymbology, symbology.put_void()))) return DISP_E_MEMBERNOTFOUND;
  if (!call.IsPut()) {
    COLORREF color = 0;
    symbology->GetColor(&color);
    return call.ReturnLong(static_cast<LONG>(color));
  }
  VARIANT color;
  VariantInit(&color);
  // A put without a value and one that does not convert to a number get the same error.
  if (!call.GiveValue() || FAILED(VariantChangeType(&color, call.GiveValue(), 0, VT_I4))) return DISP_E_TYPEMISMATCH;
  return symbology->SetColor(static_cast<COLORREF>(color.lVal));
}

// The element's line format as an object of its own: its "Color" is the element's.
HRESULT LinearStyleMember(Element* element, const DispatchCall& call) {
  if (!element->HasLinearSymbology()) return DISP_E_MEMBERNOTFOUND;
  if (call.IsPut()) return DISP_E_MEMBERNOTFOUND;
  // The lambda below keeps this reference, so the element lives at least as long as the style
  // object, even if a script drops the element first.
  com::Ref<IUnknown> held(element->Identity());
  com::Ref<DispatchObject> style = com::Ref<DispatchObject>::Adopt(DispatchObject::Create());
  style->Table().Add(L"Color", [held](const DispatchCall& c) { return ColorMember(Element::From(held.get()), c); });
  return call.ReturnDispatch(style.get());
}

// The members of a composite element as a collection: "Count", "Item" (from 1) and its
// enumerator.
HRESULT DrawingObjectsMember(Element* element, const DispatchCall& call) {
  MemberList* members = element->OwnMembers();
  // Only an element with a member list of its own has this collection, and it is read-only.
  if (!members || call.IsPut()) return DISP_E_MEMBERNOTFOUND;
  com::Ref<IUnknown> held(element->Identity());
  // The list is fetched anew on each call through the held element, so Count and Item follow
  // members added or removed after the collection was made.
  auto list = [held] { return Element::From(held.get())->OwnMembers(); };
  com::Ref<DispatchObject> collection = com::Ref<DispatchObject>::Adopt(DispatchObject::Create());
  collection->Table().Add(L"Count", [list](const DispatchCall& c) { return c.ReturnLong(static_cast<LONG>(list()->Size())); });
  collection->Table().Add(L"Item", [list](const DispatchCall& c) {
    VARIANT index;
    if (FAILED(c.ArgumentAs(0, VT_I4, &index))) return DISP_E_PARAMNOTFOUND;
    // The lower bound is tested first because a negative index cast to size_t would turn huge.
    // With 3 members, 1 to 3 pass and 3 reads slot 2, while 0 and 4 are refused.
    if (index.lVal < 1 || static_cast<size_t>(index.lVal) > list()->Size()) return E_INVALIDARG;
    return c.ReturnUnknown(list()->Members()[index.lVal - 1]->Identity());
  });
  collection->Table().SetEnumerator([list](const DispatchCall& c) {
    // The items are gathered when the enumerator is asked for, so unlike Count and Item it does
    // not follow later changes to the list.
    std::vector<VARIANT> items;
    for (Element* member : list()->Members()) {
      VARIANT item;
      VariantInit(&item);
      item.vt = VT_DISPATCH;
      member->Identity()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&item.pdispVal));
      items.push_back(item);
    }
    return c.ReturnEnumerator(items);
  });
  return call.ReturnDispatch(collection.get());
}

// Writes value into a VT_R8 or VT_I4 by-reference argument (or a VARIANT reference).
// A by-reference argument whose reference is null: the caller gave nowhere to write.
bool NullReference(const VARIANT* argument) {
  return argument && (argument->vt & VT_BYREF) && !argument->byref;
}

// An argument passed by value, or by reference to another type, matches no branch and is left as
// it is. Conversion to LONG cuts off the fraction: 2.9 is written as 2.
void WriteBack(VARIANT* argument, double value) {
  if (!argument || NullReference(argument)) return;
  if (argument->vt == (VT_BYREF | VT_R8)) *argument->pdblVal = value;
  else if (argument->vt == (VT_BYREF | VT_I4)) *argument->plVal = static_cast<LONG>(value);
  else if (argument->vt == (VT_BYREF | VT_VARIANT)) {
    // Cleared before the new type is set, or a string or object held by the caller's variant would
    // leak.
    VariantClear(argument->pvarVal);
    argument->pvarVal->vt = VT_R8;
    argument->pvarVal->dblVal = value;
  }
}

// The raw positional argument i in call order (a by-reference argument is not followed).
VARIANT* RawArgument(const DispatchCall& call, UINT i) {
  // Automation stores arguments last first, with the named ones at the front. With 4 arguments of
  // which 1 is named, i = 0 reads rgvarg[3], i = 2 reads rgvarg[1], and i = 3 is refused because
  // that slot is the named one.
  if (!call.params || i >= call.params->cArgs - call.params->cNamedArgs) return nullptr;
  return &call.params->rgvarg[call.params->cArgs - 1 - i];
}

}  // namespace

std::initializer_list<const wchar_t*> Element::MemberNames() const { return kMemberNames; }

HRESULT Element::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) {
  DispatchCall call{flags, params, result};
  // Initialised rather than cleared: the content of an out variant is undefined on entry, and
  // clearing it could free a stray pointer.
  if (result) VariantInit(result);
  switch (member) {
    case kAttributeSets: {
      com::Ref<IDispatch> sets = com::Ref<IDispatch>::Adopt(NewAttributeSetsObject(this));
      return call.ReturnDispatch(sets.get());
    }
    case kGetKeyPoint: {
      VARIANT index;
      if (FAILED(call.ArgumentAs(0, VT_I4, &index))) return DISP_E_PARAMNOTFOUND;
      KeyPoint point;
      if (!KeyPointAt(index.lVal, point)) return E_INVALIDARG;
      // All four are checked before the first write, so a null reference leaves none of the
      // caller's variables changed. An omitted argument is no null reference and is passed over,
      // so a caller may ask for x alone.
      for (UINT i = 1; i <= 4; ++i)
        if (NullReference(RawArgument(call, i))) return E_POINTER;
      WriteBack(RawArgument(call, 1), point.x);
      WriteBack(RawArgument(call, 2), point.y);
      WriteBack(RawArgument(call, 3), point.z);
      WriteBack(RawArgument(call, 4), point.type);
      return S_OK;
    }
    case kKeyPointCount:
      return call.ReturnLong(KeyPointCount());
    case kParent:
      // The owner comes before the document; an element with neither has a null parent.
      if (owner_) return call.ReturnUnknown(owner_->Self());
      return document_ ? call.ReturnUnknown(document_->Identity()) : call.ReturnUnknown(nullptr);
    case kLayer: {
      if (!call.IsPut()) return call.ReturnString(LayerName());
      VARIANT name;
      VariantInit(&name);
      if (!call.GiveValue() || FAILED(VariantChangeType(&name, call.GiveValue(), 0, VT_BSTR)))
        return DISP_E_TYPEMISMATCH;
      // A null BSTR counts as an empty string in COM, and SetLayerName refuses an empty name, so
      // both give E_INVALIDARG.
      HRESULT hr = SetLayerName(name.bstrVal ? name.bstrVal : L"");
      VariantClear(&name);
      return hr;
    }
    case kVisible: {
      if (!call.IsPut()) return call.ReturnBool(!IsHidden());
      VARIANT visible;
      VariantInit(&visible);
      if (!call.GiveValue() || FAILED(VariantChangeType(&visible, call.GiveValue(), 0, VT_BOOL)))
        return DISP_E_TYPEMISMATCH;
      // Visibility is stored inverted, as a hidden bit: False passes 1 and sets it, True passes 0
      // and clears it.
      return SetDisplayFlags(kVexDisplayHidden, visible.boolVal == VARIANT_FALSE ? 1 : 0);
    }
    case kId:
      return call.ReturnLong(id_);
    case kColor:
      return ColorMember(this, call);
    case kLinearStyle:
      return LinearStyleMember(this, call);
    case kDrawingObjects:
      return DrawingObjectsMember(this, call);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace drawcore
