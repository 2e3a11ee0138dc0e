/*
 * Builds the Automation objects through which callers read and change an element's attribute sets:
 * a collection, a set and an attribute, each a DispatchObject whose table is filled with lambdas.
 * The lambdas capture names and, where they need it, a counted reference to the element, but no
 * pointers into the sets, so a call looks its set up again and sees the current state. Changes
 * take one path: copy the element's AttributeSets, alter the copy, hand it to SetAttributes. A
 * failure before that last call leaves the element as it was.
 */
#include "attribute_dispatch.h"

#include "com/ref.h"
#include "dispatch_table.h"
#include "drawcore/element.h"
#include "variant_enum.h"

namespace drawcore {

namespace {

using ElementRef = com::Ref<Element>;

// Where several sets share the name, the first is returned. The pointer goes into the container
// passed in and lasts only until that container changes.
AttributeSet* FindSet(AttributeSets& sets, const std::wstring& name) {
  for (AttributeSet& set : sets)
    if (set.name == name) return &set;
  return nullptr;
}

// The name an argument gives (a text), or the name at a 1-based index.
template <class Items, class Named = typename Items::value_type>
bool ResolveName(const DispatchCall& call, const Items& items, std::wstring& name,
                 std::wstring (*nameOf)(const Named&)) {
  // A text is passed on without checking that an item has that name, so callers that need it to
  // exist look it up themselves. Only an index is checked here.
  VARIANT* argument = call.Argument(0);
  if (!argument) return false;
  if (argument->vt == VT_BSTR) {
    name = argument->bstrVal ? argument->bstrVal : L"";
    return true;
  }
  VARIANT index;
  // With three items, 1 to 3 are accepted and 3 reads items[2], while 0 and 4 fail. The test
  // against 1 comes before the cast to size_t, so no negative number gets as far as being cast.
  if (FAILED(call.ArgumentAs(0, VT_I4, &index)) || index.lVal < 1 || static_cast<size_t>(index.lVal) > items.size())
    return false;
  name = nameOf(items[index.lVal - 1]);
  return true;
}

std::wstring SetNameOf(const AttributeSet& set) { return set.name; }
std::wstring ValueNameOf(const AttributeValue& value) { return value.Name(); }

// The caller receives one reference; the callers here take it over with Ref::Adopt, which adds
// none of its own.
IDispatch* NewAttributeObject(ElementRef element, std::wstring setName, std::wstring name) {
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  table.Add(L"Name", [name](const DispatchCall& call) { return call.ReturnString(name); });
  table.Add(L"Value", [element, setName, name](const DispatchCall& call) -> HRESULT {
    const AttributeSet* set = nullptr;
    for (const AttributeSet& s : element->Attributes())
      if (s.name == setName) set = &s;
    const AttributeValue* value = set ? set->Find(name) : nullptr;
    // The object can outlive its attribute: once the attribute or its set is removed, reading and
    // writing the value both end here.
    if (!value) return DISP_E_MEMBERNOTFOUND;
    if (call.IsPut()) {
      VARIANT* given = call.GiveValue();
      if (!given) return DISP_E_PARAMNOTFOUND;
      // The new value is set in a copy, which reaches the element only if Set accepted it. The
      // lookup above has shown that the set exists, so FindSet's result is used without a test.
      AttributeSets sets = element->Attributes();
      HRESULT hr = FindSet(sets, setName)->Set(name, *given);
      return FAILED(hr) ? hr : element->SetAttributes(sets);
    }
    // The caller gets its own copy of the value; a call that wants no result still succeeds.
    return call.result ? VariantCopy(call.result, &value->Value()) : S_OK;
  });
  return object;
}

IDispatch* NewAttributeSetObject(ElementRef element, std::wstring setName) {
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  // Returns a pointer into the element's current sets, or null once the set is gone. It must not
  // be kept across a change of the element.
  auto set = [element, setName]() -> const AttributeSet* {
    for (const AttributeSet& s : element->Attributes())
      if (s.name == setName) return &s;
    return nullptr;
  };
  auto nameGetter = [setName](const DispatchCall& call) { return call.ReturnString(setName); };
  table.Add(L"SetName", nameGetter);
  table.Add(L"Name", nameGetter);
  table.Add(L"Count", [set](const DispatchCall& call) -> HRESULT {
    return set() ? call.ReturnLong(static_cast<LONG>(set()->Values().size())) : E_FAIL;
  });
  table.Add(L"Item", [element, setName, set](const DispatchCall& call) -> HRESULT {
    std::wstring name;
    // The order matters: the set must exist before its values are searched, and the last test
    // catches a text that names no attribute, which ResolveName lets through.
    if (!set() || !ResolveName(call, set()->Values(), name, ValueNameOf) || !set()->Find(name)) return DISP_E_BADINDEX;
    com::Ref<IDispatch> attribute = com::Ref<IDispatch>::Adopt(NewAttributeObject(element, setName, name));
    return call.ReturnDispatch(attribute.get());
  });
  table.Add(L"Add", [element, setName](const DispatchCall& call) -> HRESULT {
    VARIANT name;
    if (FAILED(call.ArgumentAs(0, VT_BSTR, &name))) return DISP_E_PARAMNOTFOUND;
    // The converted BSTR belongs to this call, so it is copied and freed here, ahead of the
    // returns below.
    std::wstring valueName = name.bstrVal ? name.bstrVal : L"";
    VariantClear(&name);
    VARIANT empty;
    VariantInit(&empty);
    // The second argument is optional; without it the attribute is written with an empty value. A
    // name already in the set has its value replaced.
    VARIANT* value = call.Argument(1) ? call.Argument(1) : &empty;
    AttributeSets sets = element->Attributes();
    AttributeSet* target = FindSet(sets, setName);
    if (!target || valueName.empty()) return E_INVALIDARG;
    HRESULT hr = target->Set(valueName, *value);
    if (SUCCEEDED(hr)) hr = element->SetAttributes(sets);
    if (FAILED(hr)) return hr;
    com::Ref<IDispatch> attribute = com::Ref<IDispatch>::Adopt(NewAttributeObject(element, setName, valueName));
    return call.ReturnDispatch(attribute.get());
  });
  table.Add(L"Remove", [element, setName, set](const DispatchCall& call) -> HRESULT {
    std::wstring name;
    if (!set() || !ResolveName(call, set()->Values(), name, ValueNameOf)) return DISP_E_BADINDEX;
    AttributeSets sets = element->Attributes();
    FindSet(sets, setName)->Remove(name);
    return element->SetAttributes(sets);
  });
  table.SetEnumerator([element, setName, set](const DispatchCall& call) -> HRESULT {
    if (!set()) return E_FAIL;
    // Lists the attributes as they stand at this call. The objects go by name, so an attribute
    // removed later is noticed when its Value is read.
    std::vector<VARIANT> items;
    for (const AttributeValue& value : set()->Values()) {
      com::Ref<IDispatch> attribute = com::Ref<IDispatch>::Adopt(NewAttributeObject(element, setName, value.Name()));
      items.push_back(DispatchValue(attribute.get()));
    }
    return call.ReturnEnumerator(items);
  });
  return object;
}

}  // namespace

IDispatch* NewAttributeSetsObject(Element* element) {
  // The lambdas share this reference, which keeps the element alive as long as the collection
  // object exists.
  ElementRef owner(element);
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  table.Add(L"Count", [owner](const DispatchCall& call) {
    return call.ReturnLong(static_cast<LONG>(owner->Attributes().size()));
  });
  table.Add(L"Item", [owner](const DispatchCall& call) -> HRESULT {
    std::wstring name;
    AttributeSets sets = owner->Attributes();
    if (!ResolveName(call, sets, name, SetNameOf) || !FindSet(sets, name)) return DISP_E_BADINDEX;
    com::Ref<IDispatch> set = com::Ref<IDispatch>::Adopt(NewAttributeSetObject(owner, name));
    return call.ReturnDispatch(set.get());
  });
  table.Add(L"Add", [owner](const DispatchCall& call) -> HRESULT {
    VARIANT name;
    if (FAILED(call.ArgumentAs(0, VT_BSTR, &name))) return DISP_E_PARAMNOTFOUND;
    std::wstring setName = name.bstrVal ? name.bstrVal : L"";
    VariantClear(&name);
    if (setName.empty()) return E_INVALIDARG;
    AttributeSets sets = owner->Attributes();
    // Adding a name that exists changes nothing and does not call SetAttributes; the caller gets
    // an object for the set already there.
    if (!FindSet(sets, setName)) {
      sets.push_back(AttributeSet{setName, {}});
      HRESULT hr = owner->SetAttributes(sets);
      if (FAILED(hr)) return hr;
    }
    com::Ref<IDispatch> set = com::Ref<IDispatch>::Adopt(NewAttributeSetObject(owner, setName));
    return call.ReturnDispatch(set.get());
  });
  table.Add(L"Remove", [owner](const DispatchCall& call) -> HRESULT {
    std::wstring name;
    AttributeSets sets = owner->Attributes();
    if (!ResolveName(call, sets, name, SetNameOf) || !FindSet(sets, name)) return DISP_E_BADINDEX;
    // Removal goes by name even when an index chose the set: from A, B, A, removing index 1 leaves
    // only B.
    std::erase_if(sets, [&](const AttributeSet& s) { return s.name == name; });
    return owner->SetAttributes(sets);
  });
  table.SetEnumerator([owner](const DispatchCall& call) -> HRESULT {
    std::vector<VARIANT> items;
    for (const AttributeSet& set : owner->Attributes()) {
      com::Ref<IDispatch> object = com::Ref<IDispatch>::Adopt(NewAttributeSetObject(owner, set.name));
      items.push_back(DispatchValue(object.get()));
    }
    return call.ReturnEnumerator(items);
  });
  return object;
}

}  // namespace drawcore
