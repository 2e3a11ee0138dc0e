/*
 * Serves the IVexAttributeSets calls for one set, which is found through its name and its
 * occurrence among sets of that name. ReadContents and GetFirstAttribute lay values out in memory,
 * while the writing methods turn UTF-8 names and texts into wide strings and change the set inside
 * the owner's Edit. Methods that edit first check that the set exists, because their callbacks use
 * the found set without a test.
 */
#include "attribute_set_object.h"

#include <algorithm>

#include "com/query_among.h"
#include "attribute_contents.h"
#include "resfile/utf8.h"

namespace drawcore {

namespace {

// Asked by From: answers the object itself, with no reference.
VEX_IID(IID_DrawcoreAttributeSet, 5B0C2E71-3D84-4F6A-9B1E-7A2C4D9E8F31);

// The occurrence is counted down only where the name matches. For sets A, B, A and occurrence 1,
// the first A lowers it to 0, B is passed over and the second A is returned.
template <class Sets>
auto FindNamedSet(Sets& sets, const std::wstring& name, size_t occurrence) -> decltype(&sets.front()) {
  for (auto& set : sets)
    if (set.name == name && occurrence-- == 0) return &set;
  return nullptr;
}

}  // namespace

// utf8Name_ is made from the member name_, since the parameter has been moved from by then; name_
// must therefore stay declared before it.
AttributeSetObject::AttributeSetObject(AttributeOwner owner, std::wstring name, size_t occurrence)
    : owner_(std::move(owner)), name_(std::move(name)), occurrence_(occurrence), utf8Name_(resfile::WideToUtf8Lossy(name_)) {}

AttributeSetObject* AttributeSetObject::Create(AttributeOwner owner, std::wstring name, size_t occurrence) {
  return new AttributeSetObject(std::move(owner), std::move(name), occurrence);
}

AttributeSetObject* AttributeSetObject::From(IUnknown* object) { return com::FromPrivate<AttributeSetObject>(object, IID_DrawcoreAttributeSet); }

HRESULT AttributeSetObject::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreAttributeSet, out)) return S_OK;
  return com::QueryAmong<IVexAttributeSets>(this, iid, out, {IID_IVexAttributeSets});
}

const AttributeSet* AttributeSetObject::Find() const { return FindNamedSet(owner_.Sets(), name_, occurrence_); }

HRESULT AttributeSetObject::DeleteFromOwner() {
  if (!Find()) return E_UNEXPECTED;
  return owner_.Edit([&](AttributeSets& sets) -> HRESULT {
    // The pointer minus data() is the set's index, from which the iterator for erase is made.
    sets.erase(sets.begin() + (FindNamedSet(sets, name_, occurrence_) - sets.data()));
    return S_OK;
  });
}

// Hands out the object's own buffer, which lives as long as the object and must not be freed by
// the caller.
HRESULT AttributeSetObject::GetName(char** name) {
  if (!name) return E_POINTER;
  *name = utf8Name_.data();
  return S_OK;
}

HRESULT AttributeSetObject::ReadContents(void* buffer, ULONG size, ULONG* needed, void** table) {
  // A null buffer is allowed only with size 0, which is how a caller asks for the size alone.
  if (!needed || !table || (!buffer && size)) return E_POINTER;
  const AttributeSet* set = Find();
  if (!set) return E_UNEXPECTED;
  // The size is reported before it is compared, so a caller told TYPE_E_BUFFERTOOSMALL knows how
  // much to allocate for its second call.
  size_t required = LayOutAttributes(set->Values(), set->Values().size(), nullptr);
  *needed = static_cast<ULONG>(required);
  if (required > size) return TYPE_E_BUFFERTOOSMALL;
  LayOutAttributes(set->Values(), set->Values().size(), static_cast<std::byte*>(buffer));
  *table = buffer;
  return S_OK;
}

HRESULT AttributeSetObject::Write(const char* name, const VARIANT& value, AttributeDescription description) {
  std::wstring valueName = resfile::Utf8ToWideLossy(name);
  if (valueName.empty()) return E_INVALIDARG;
  if (!Find()) return E_UNEXPECTED;
  return owner_.Edit([&](AttributeSets& sets) -> HRESULT {
    return FindNamedSet(sets, name_, occurrence_)->Set(valueName, value, std::move(description));
  });
}

HRESULT AttributeSetObject::WriteDefinition(LONG, AttrDef* definition, const char* name, const LONG*) {
  if (!definition || !name) return E_POINTER;
  AttributeDescription description;
  if (HRESULT hr = DescribeDefinition(*definition, &description); FAILED(hr)) return hr;
  // The attribute is stored with an empty value and the definition's description; one that already
  // has this name loses its former value.
  VARIANT empty;
  VariantInit(&empty);
  return Write(name, empty, std::move(description));
}

HRESULT AttributeSetObject::WriteText(VexAttrSchema*, AttrDef* definition, const char* name, LONG, char*, LONG,
                                      void** out, const char* text) {
  if (!definition || !name || !text) return E_POINTER;
  if (out) *out = nullptr;
  VARIANT value;
  // Initialized before parsing so that the VariantClear below is valid on every path. The set
  // stores its own copy, so the parsed value is freed here even after a successful write.
  VariantInit(&value);
  AttributeDescription description;
  HRESULT hr = ParseAttributeText(*definition, resfile::Utf8ToWideLossy(text), &value, &description);
  if (SUCCEEDED(hr)) hr = Write(name, value, std::move(description));
  VariantClear(&value);
  return hr;
}

HRESULT AttributeSetObject::Remove(LONG, AttrDef*, const char* name) {
  if (!name) return E_POINTER;
  const AttributeSet* set = Find();
  if (!set) return E_UNEXPECTED;
  std::wstring valueName = resfile::Utf8ToWideLossy(name);
  // Tested ahead of Edit, so an unknown name is reported without starting an edit.
  if (!set->Find(valueName)) return TYPE_E_ELEMENTNOTFOUND;
  return owner_.Edit([&](AttributeSets& sets) -> HRESULT {
    FindNamedSet(sets, name_, occurrence_)->Remove(valueName);
    return S_OK;
  });
}

HRESULT AttributeSetObject::GetFirstAttribute(LONG, VexAttrHandle** handle) {
  if (!handle) return E_POINTER;
  *handle = nullptr;
  const AttributeSet* set = Find();
  if (!set) return E_UNEXPECTED;
  if (set->Values().empty()) return S_FALSE;
  // The first call measures and the second fills the buffer. The handle returned points into
  // first_, so it is valid only until the next call that fills first_ again, or until the object
  // goes away. For an empty set the handle stays null and the answer is S_FALSE.
  first_.assign(LayOutAttributes(set->Values(), 1, nullptr), std::byte{0});
  LayOutAttributes(set->Values(), 1, first_.data());
  *handle = reinterpret_cast<VexAttrTable*>(first_.data())->handles[0];
  return S_OK;
}

HRESULT AttributeSetObject::GetCount(ULONG* count) {
  if (!count) return E_POINTER;
  const AttributeSet* set = Find();
  if (!set) return E_UNEXPECTED;
  *count = static_cast<ULONG>(set->Values().size());
  return S_OK;
}

}  // namespace drawcore
