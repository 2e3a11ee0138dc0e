// The engine's functions over attribute sets (drawcore/attribute_set_interfaces.h).
#include <algorithm>
#include <cstring>
#include <string>

#include "attribute_contents.h"
#include "attribute_set_object.h"
#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "engine_state.h"
#include "resfile/utf8.h"

using drawcore::AttributeSetObject;
using drawcore::Describe;
using drawcore::Element;

// The document an attribute context was made for.
struct VexAttrSchema {
  // The counted reference keeps the document alive until EngAttrFreeSchema deletes the context.
  com::Ref<IVexPersistManager> document;
};

namespace {

// Callers run this before they check their arguments, so calls that are then refused still appear
// in the log. A failed result means the caller returns at once, before it writes to its outputs.
HRESULT LogAttributeCall(const char* name, std::string arguments = {}) {
  drawcore::EngineState::Get().Log(name, std::move(arguments));
  return drawcore::InjectedEngineFailure(name);
}

}  // namespace

// The result is a snapshot: one object is made per set as the list stands now, and the enumerator
// is filled from those. A container without sets still yields an enumerator, made from an empty
// list.
HRESULT EngAttrEnumSets(IUnknown* container, IEnumUnknown** sets, LONG flags) {
  HRESULT injected = LogAttributeCall("EngAttrEnumSets", Describe(container) + ", " + std::to_string(flags));
  if (FAILED(injected)) return injected;
  if (!container || !sets) return E_POINTER;
  *sets = nullptr;
  const drawcore::AttributeOwner owner = drawcore::AttributeOwner::From(container);
  if (!owner) return E_INVALIDARG;
  std::vector<IUnknown*> objects;
  const drawcore::AttributeSets& all = owner.Sets();
  for (size_t i = 0; i < all.size(); ++i) {
    // Sets may share a name, so each object is also told how many sets of that name come before
    // it. Names A, B, A give 0, 0, 1, which keeps the two A sets apart.
    const size_t earlier = static_cast<size_t>(
        std::count_if(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i), [&](const drawcore::AttributeSet& set) {
          return set.name == all[i].name;
        }));
    objects.push_back(static_cast<IVexAttributeSets*>(AttributeSetObject::Create(owner, all[i].name, earlier)));
  }
  *sets = com::UnknownEnum::Create(objects);
  // Gives back the references obtained from Create, so from here on the objects live by what the
  // enumerator holds.
  for (IUnknown* object : objects) object->Release();
  return S_OK;
}

// Opens the named set, adding it first if the container has none. Both outcomes hand out an
// object; S_FALSE tells the caller that the set was already there.
HRESULT EngAttrCreateSet(LONG, AttrCreateBlock* block, IUnknown** set) {
  HRESULT injected = LogAttributeCall("EngAttrCreateSet", block && block->name ? block->name : "");
  if (FAILED(injected)) return injected;
  if (!block || !set || !block->name) return E_POINTER;
  *set = nullptr;
  const drawcore::AttributeOwner owner = drawcore::AttributeOwner::From(block->container);
  std::wstring name = resfile::Utf8ToWideLossy(block->name);
  if (!owner || name.empty()) return E_INVALIDARG;
  bool exists = false;
  for (const drawcore::AttributeSet& existing : owner.Sets()) exists = exists || existing.name == name;
  if (!exists) {
    // The list is changed only through the owner's Edit. If that fails, *set stays null and its
    // error is passed on.
    HRESULT hr = owner.Edit([&](drawcore::AttributeSets& sets) {
      sets.push_back({name, {}});
      return S_OK;
    });
    if (FAILED(hr)) return hr;
  }
  *set = static_cast<IVexAttributeSets*>(AttributeSetObject::Create(owner, name));
  return exists ? S_FALSE : S_OK;
}

HRESULT EngAttrDeleteSet(IUnknown* container, IUnknown* set) {
  HRESULT injected = LogAttributeCall("EngAttrDeleteSet", Describe(container) + ", " + Describe(set));
  if (FAILED(injected)) return injected;
  if (!container || !set) return E_POINTER;
  AttributeSetObject* object = AttributeSetObject::From(set);
  const drawcore::AttributeOwner owner = drawcore::AttributeOwner::From(container);
  // The set must belong to the container named in the call. Identities are compared because the
  // two arguments lead to the owner by different routes: one through the set object, one through
  // the container.
  if (!object || !owner || object->OwnerIdentity() != owner.Identity()) return E_INVALIDARG;
  return object->DeleteFromOwner();
}

HRESULT EngAttrGetSchema(IVexPersistManager* document, VexAttrSchema** context) {
  HRESULT injected = LogAttributeCall("EngAttrGetSchema", Describe(document));
  if (FAILED(injected)) return injected;
  if (!document || !context) return E_POINTER;
  *context = nullptr;
  if (!drawcore::Document::From(document)) return E_INVALIDARG;
  *context = new VexAttrSchema{com::Ref<IVexPersistManager>(document)};
  return S_OK;
}

HRESULT EngAttrFreeSchema(VexAttrSchema* context) {
  HRESULT injected = LogAttributeCall("EngAttrFreeSchema", Describe(context));
  // An injected failure leaves the context undeleted, so it still belongs to the caller.
  if (FAILED(injected)) return injected;
  delete context;
  return S_OK;
}

// These four readers neither log nor fail: a null handle gives null or 0. The pointers returned
// are the handle's own fields, not copies, so they are good only as long as what the handle points
// to.
const char* EngAttrGetName(const VexAttrHandle* handle) { return handle ? handle->name : nullptr; }
USHORT EngAttrGetType(const VexAttrHandle* handle) { return handle ? handle->type : 0; }
BYTE EngAttrGetFlags(const VexAttrHandle* handle) { return handle ? handle->flags : 0; }
const wchar_t* EngAttrGetTypeText(const VexAttrHandle* handle) { return handle ? handle->typeText : nullptr; }

// On success *text points either into the caller's buffer or at a block from CoTaskMemAlloc. In
// the second case *spill holds the same block, which the caller must free with CoTaskMemFree;
// otherwise *spill is null.
HRESULT EngAttrValueToText(const VexAttrHandle* handle, VexAttrSchema*, LONG size, char* buffer, LONG,
                           void** spill, char** text) {
  HRESULT injected = LogAttributeCall("EngAttrValueToText", handle && handle->name ? handle->name : "");
  if (FAILED(injected)) return injected;
  // A null buffer is accepted when size is zero or less; the text then has to go to the spill
  // block.
  if (!handle || !text || (!buffer && size > 0)) return E_POINTER;
  if (spill) *spill = nullptr;
  std::wstring wide;
  if (HRESULT hr = drawcore::AttributeHandleText(*handle, &wide); FAILED(hr)) return hr;
  std::string utf8 = resfile::WideToUtf8Lossy(wide);
  char* target = buffer;
  // The terminator counts: "ABC" needs 4 bytes, so size 4 fits and size 3 spills. A negative size
  // is taken as 0 before the cast, which would otherwise turn it into a huge capacity.
  if (utf8.size() + 1 > static_cast<size_t>(size < 0 ? 0 : size)) {
    if (!spill) return TYPE_E_BUFFERTOOSMALL;
    target = static_cast<char*>(CoTaskMemAlloc(utf8.size() + 1));
    if (!target) return E_OUTOFMEMORY;
    *spill = target;
  }
  std::memcpy(target, utf8.c_str(), utf8.size() + 1);
  *text = target;
  return S_OK;
}

// Runs the parser for its verdict only: the parsed value and description are thrown away, and the
// parser's result is returned unchanged.
HRESULT EngAttrCheckText(const AttrDef* definition, const wchar_t* text) {
  if (!definition || !text) return E_POINTER;
  VARIANT value;
  VariantInit(&value);
  drawcore::AttributeDescription description;
  HRESULT hr = drawcore::ParseAttributeText(*definition, text, &value, &description);
  VariantClear(&value);
  return hr;
}

// Looks without creating: an element lacking the set gives S_FALSE and a null container. The flags
// are logged but do not affect the search.
HRESULT EngGetUserAttributeContainer(IUnknown* object, IUnknown** container, LONG flags) {
  HRESULT injected = LogAttributeCall("EngGetUserAttributeContainer", Describe(object) + ", " + std::to_string(flags));
  if (FAILED(injected)) return injected;
  if (!object || !container) return E_POINTER;
  *container = nullptr;
  Element* element = Element::From(object);
  if (!element) return E_INVALIDARG;
  const std::wstring name = resfile::Utf8ToWideLossy(kUserPropertiesSetName);
  for (const drawcore::AttributeSet& set : element->Attributes())
    if (set.name == name) {
      *container = static_cast<IVexAttributeSets*>(AttributeSetObject::Create(drawcore::AttributeOwner(element), name));
      return S_OK;
    }
  return S_FALSE;
}

HRESULT EngCreateUserAttributeContainer(IUnknown* object, IUnknown** container) {
  AttrCreateBlock block{object, kUserPropertiesSetName, 0};
  HRESULT hr = EngAttrCreateSet(0, &block, container);
  // Callers only want the container to exist, so "already there" is folded into S_OK.
  return hr == S_FALSE ? S_OK : hr;
}
