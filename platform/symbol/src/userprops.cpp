/*
 * Stores named, typed properties in attribute sets on a drawing element and reads them back. Reads
 * look straight into the element's own sets through FindGroup and FindProperty, while writes and
 * deletions go through a set object that GroupObject obtains from the engine. Callers speak wide
 * text and the engine calls take UTF-8 names and values, so the conversion happens here on the way
 * down. A null set name selects the default group, and one table translates between type codes and
 * type names.
 */
#include "symbol/userprops.h"

#include <algorithm>
#include <array>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "resfile/utf8.h"

namespace {

struct PropertyType {
  USHORT code;
  const wchar_t* name;
};
// The Other row has to stay last, because the lookup by code falls back on back(): code 99 is not
// listed and so gives "Other". The array size has to match the rows too, since a spare row would
// hold a null name.
constexpr std::array<PropertyType, 10> kPropertyTypes{{{2, L"Short Integer"},
                                                        {3, L"Integer"},
                                                        {4, L"Single"},
                                                        {5, L"Double"},
                                                        {6, L"Currency"},
                                                        {7, L"Date"},
                                                        {11, L"Boolean"},
                                                        {16, L"Text"},
                                                        {17, L"Byte"},
                                                        {kVexAttrOtherType, L"Other"}}};

std::wstring GroupName(const wchar_t* set) {
  return set ? std::wstring(set) : resfile::Utf8ToWideLossy(kUserPropertiesSetName);
}

// The group's set of the element; null when the element has none.
const drawcore::AttributeSet* FindGroup(IUnknown* symbol, const wchar_t* set) {
  const drawcore::Element* element = drawcore::Element::From(symbol);
  // Null also covers an object that is no element, so callers that must tell the two cases apart
  // test Element::From themselves first.
  if (!element) return nullptr;
  const std::wstring name = GroupName(set);
  for (const drawcore::AttributeSet& candidate : element->Attributes())
    if (candidate.name == name) return &candidate;
  return nullptr;
}

// On success *value points at the element's own entry and is borrowed, not owned. It is left unset
// when symbol is no element.
HRESULT FindProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name,
                     const drawcore::AttributeValue** value) {
  if (!drawcore::Element::From(symbol)) return E_INVALIDARG;
  const drawcore::AttributeSet* group = FindGroup(symbol, set);
  *value = group ? group->Find(name) : nullptr;
  return *value ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

// The group's set object, made when missing and make is set; S_FALSE and null when missing.
HRESULT GroupObject(IUnknown* symbol, const wchar_t* set, bool make, com::Ref<IVexAttributeSets>* out) {
  if (!drawcore::Element::From(symbol)) return E_INVALIDARG;
  // Looking first keeps a mere lookup from creating the group in the engine call below. S_FALSE
  // passes a FAILED test, so callers passing make as false must also test the returned reference
  // for null.
  if (!make && !FindGroup(symbol, set)) return S_FALSE;
  // Kept in a local because block only points at its characters, which must last until
  // EngAttrCreateSet returns.
  const std::string name = resfile::WideToUtf8Lossy(GroupName(set));
  AttrCreateBlock block{symbol, name.c_str(), 0};
  com::Ref<IUnknown> object;
  HRESULT hr = EngAttrCreateSet(0, &block, object.put());
  if (FAILED(hr)) return hr;
  return object->QueryInterface(IID_IVexAttributeSets, out->put_void());
}

}  // namespace

// A missing group counts as 0 with S_OK, just like an empty one; only an object that is no element
// is refused.
HRESULT GetCountOfAttributesInSet(IUnknown* symbol, const wchar_t* set, LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (!drawcore::Element::From(symbol)) return E_INVALIDARG;
  const drawcore::AttributeSet* group = FindGroup(symbol, set);
  *count = group ? static_cast<LONG>(group->Values().size()) : 0;
  return S_OK;
}

HRESULT GetUserPropertyNameAtIndex(IUnknown* symbol, const wchar_t* set, LONG index, std::wstring* name) {
  if (!name) return E_POINTER;
  if (!drawcore::Element::From(symbol)) return E_INVALIDARG;
  const drawcore::AttributeSet* group = FindGroup(symbol, set);
  // With two values, indexes 0 and 1 pass and 2 is refused. The sign is tested before the cast,
  // which would turn -1 into a huge size_t.
  if (!group || index < 0 || static_cast<size_t>(index) >= group->Values().size()) return E_INVALIDARG;
  *name = group->Values()[static_cast<size_t>(index)].Name();
  return S_OK;
}

HRESULT GetUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name, std::wstring* value) {
  if (!value) return E_POINTER;
  const drawcore::AttributeValue* found = nullptr;
  HRESULT hr = FindProperty(symbol, set, name, &found);
  // found can be dereferenced here because FindProperty succeeds only with a non-null entry.
  return FAILED(hr) ? hr : drawcore::AttributeValueText(*found, value);
}

// Reports how the property is stored, its type and flags, without converting the value to text.
HRESULT GetUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name, VexAttrInfo* info) {
  if (!info) return E_POINTER;
  const drawcore::AttributeValue* found = nullptr;
  HRESULT hr = FindProperty(symbol, set, name, &found);
  if (FAILED(hr)) return hr;
  info->type = found->Description().type;
  info->flags = found->Description().flags;
  return S_OK;
}

HRESULT GetPropertyType(USHORT type, std::wstring* name) {
  if (!name) return E_POINTER;
  auto at = std::ranges::find(kPropertyTypes, type, &PropertyType::code);
  *name = at == kPropertyTypes.end() ? kPropertyTypes.back().name : at->name;
  return S_OK;
}

HRESULT GetPropertyType(const std::wstring& name, AttrDef* definition) {
  if (!definition) return E_POINTER;
  auto at = std::ranges::find(kPropertyTypes, name, [](const PropertyType& t) { return std::wstring(t.name); });
  // Names match exactly, so "integer" is refused. "Other" is refused as well: it stands for
  // whatever code is not listed and so names no single type to write.
  if (at == kPropertyTypes.end() || at->code == kVexAttrOtherType) return E_INVALIDARG;
  *definition = AttrDef{at->code, static_cast<BYTE>(at->code == 16 ? kAttrDefVariableLength : 0), 0, 0, 0};
  return S_OK;
}

// Returns 0 for an acceptable value, -1 for an unknown type name and -2 for text that does not
// convert. The type is checked first, so an unknown one gives -1 even with an empty value.
LONG CheckPropertyValue(const std::wstring& typeName, const wchar_t* value) {
  AttrDef definition{};
  if (FAILED(GetPropertyType(typeName, &definition))) return -1;
  if (!value || !*value) return 0;
  return SUCCEEDED(EngAttrCheckText(&definition, value)) ? 0 : -2;
}

HRESULT SetUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name, const AttrDef& definition,
                        const std::wstring& value) {
  if (HRESULT injected = drawcore::InjectedEngineFailure("SetUserProperty"); FAILED(injected)) return injected;
  if (name.empty()) return E_INVALIDARG;
  // The engine calls take a pointer they may write through, so they get a copy of the caller's
  // const definition.
  AttrDef written = definition;
  const std::string utf8Value = resfile::WideToUtf8Lossy(value);
  // This check comes before GroupObject, which creates a missing group, so that refusing "four" as
  // an Integer leaves the element untouched.
  if (!value.empty() && FAILED(EngAttrCheckText(&written, value.c_str()))) return DISP_E_TYPEMISMATCH;
  com::Ref<IVexAttributeSets> group;
  HRESULT hr = GroupObject(symbol, set, true, &group);
  if (FAILED(hr)) return hr;
  const std::string utf8Name = resfile::WideToUtf8Lossy(name);
  // An empty value has no text to convert, so only the definition is written; the property then
  // exists and is still listed by name.
  if (value.empty()) return group->WriteDefinition(0, &written, utf8Name.c_str(), nullptr);
  return group->WriteText(nullptr, &written, utf8Name.c_str(), 0, nullptr, 0, nullptr, utf8Value.c_str());
}

HRESULT DeleteUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name) {
  if (HRESULT injected = drawcore::InjectedEngineFailure("DeleteUserProperty"); FAILED(injected)) return injected;
  com::Ref<IVexAttributeSets> group;
  HRESULT hr = GroupObject(symbol, set, false, &group);
  if (FAILED(hr)) return hr;
  // GroupObject reports a missing group as S_FALSE, which the test above lets through.
  if (!group) return TYPE_E_ELEMENTNOTFOUND;
  AttrDef unused{};
  return group->Remove(0, &unused, resfile::WideToUtf8Lossy(name).c_str());
}

HRESULT GetSymbolPropertySetFF(IUnknown* symbol, REFIID iid, void** set) {
  if (!set) return E_POINTER;
  *set = nullptr;
  com::Ref<IVexAttributeSets> group;
  HRESULT hr = GroupObject(symbol, kSymbolAttrSet, false, &group);
  // When the group is missing, hr is S_FALSE here and *set stays null.
  if (FAILED(hr) || !group) return hr;
  return group->QueryInterface(iid, set);
}

HRESULT GetOrCreateSymbolPropertySetFF(IUnknown* symbol, REFIID iid, void** set) {
  if (!set) return E_POINTER;
  *set = nullptr;
  com::Ref<IVexAttributeSets> group;
  HRESULT hr = GroupObject(symbol, kSymbolAttrSet, true, &group);
  return FAILED(hr) ? hr : group->QueryInterface(iid, set);
}
