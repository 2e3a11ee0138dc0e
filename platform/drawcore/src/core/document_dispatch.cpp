// Automation members of a document: "Name", "Layers" (with "Count", "Item", "Add",
// "ActiveLayer" and the layers' "Name", "Activate"), "DrawingObjectsByType", "SelectSet",
// "CharacterFormats" (with "Count", "Item", "Remove" and each format's "Name").
#include <string>
#include <vector>

#include "com/ref.h"
#include "dispatch_table.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "drawcore/text_style_interfaces.h"
#include "text_style_table.h"
#include "variant_enum.h"
#include "wrapper_query.h"

namespace drawcore {

namespace {

using DocumentRef = com::Ref<IVexPersistManager>;

// Serves late-bound calls on a document by building small automation objects on demand.
// Document::Invoke switches on the DISPID, and the collections it returns hold lambdas that build
// one object per layer or format when asked. Those lambdas capture a counted DocumentRef, so a
// script's object keeps the document alive, and they look the layer or style table up again at
// each call, so changes show at once. The list from DrawingObjectsByType is instead fixed when it
// is made. The ids start at 1 and stand in the order of kMemberNames, so a new member goes at the
// same place in both.
enum Member : DISPID { kName = 1, kLayers, kDrawingObjectsByType, kCharacterFormats };
constexpr std::initializer_list<const wchar_t*> kMemberNames = {L"Name", L"Layers", L"DrawingObjectsByType",
                                                                  L"CharacterFormats"};

// The downcast holds because each DocumentRef in this code is made from a Document; one made from
// another implementation of the interface would break it.
Document* Of(const DocumentRef& ref) { return static_cast<Document*>(ref.get()); }

// A layer of the document's layer manager, named by its id: it follows a rename.
IDispatch* NewLayerObject(DocumentRef document, uint16_t id) {
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  table.Add(L"Name", [document, id](const DispatchCall& call) -> HRESULT {
    LayerManager& layers = Of(document)->LayerTable();
    if (!call.IsPut()) return call.ReturnString(layers.NameOf(id));
    VARIANT name;
    // VariantChangeType clears its destination before writing to it, so name has to be a valid
    // empty variant first.
    VariantInit(&name);
    if (!call.GiveValue() || FAILED(VariantChangeType(&name, call.GiveValue(), 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
    // A null BSTR is automation's empty string, so it is passed as L"". The clearing waits until
    // after the rename, which reads the converted text in place.
    HRESULT hr = layers.RenameLayer(id, name.bstrVal ? name.bstrVal : L"");
    VariantClear(&name);
    return hr;
  });
  table.Add(L"Activate", [document, id](const DispatchCall&) { return Of(document)->LayerTable().Activate(id); });
  table.Add(L"IsActive", [document, id](const DispatchCall& call) {
    return call.ReturnBool(Of(document)->LayerTable().ActiveId() == id);
  });
  return object;
}

// Takes the result of a lookup as it comes: a null entry means no such layer and turns into
// DISP_E_BADINDEX here. Only the id is kept, not the pointer to the entry, which a change to the
// table could move.
HRESULT ReturnLayer(const DispatchCall& call, const DocumentRef& document, const LayerEntry* layer) {
  if (!layer) return DISP_E_BADINDEX;
  com::Ref<IDispatch> object = com::Ref<IDispatch>::Adopt(NewLayerObject(document, layer->id));
  return call.ReturnDispatch(object.get());
}

IDispatch* NewLayersObject(DocumentRef document) {
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  table.Add(L"Count", [document](const DispatchCall& call) {
    return call.ReturnLong(static_cast<LONG>(Of(document)->Layers().size()));
  });
  table.Add(L"Item", [document](const DispatchCall& call) -> HRESULT {
    const LayerManager& manager = Of(document)->LayerTable();
    const auto& layers = manager.Layers();
    VARIANT* argument = call.Argument(0);
    // A string is taken as a name even when it spells a number: Item("2") looks for a layer called
    // 2, while Item(2) gives the second layer.
    if (argument && argument->vt == VT_BSTR)
      return ReturnLayer(call, document, manager.FindLayer(std::wstring(argument->bstrVal ? argument->bstrVal : L"")));
    VARIANT index;
    // Positions count from 1. With three layers, 1 to 3 pass and 3 reads layers[2]; 0 and 4 are
    // refused. Testing for less than 1 first keeps a negative number from becoming a huge size_t.
    if (FAILED(call.ArgumentAs(0, VT_I4, &index)) || index.lVal < 1 || static_cast<size_t>(index.lVal) > layers.size())
      return DISP_E_BADINDEX;
    return ReturnLayer(call, document, &layers[index.lVal - 1]);
  });
  table.Add(L"Add", [document](const DispatchCall& call) -> HRESULT {
    VARIANT name;
    if (FAILED(call.ArgumentAs(0, VT_BSTR, &name))) return DISP_E_PARAMNOTFOUND;
    // The text is copied out because clearing the variant frees the BSTR, and the name is needed
    // twice more.
    std::wstring layer = name.bstrVal ? name.bstrVal : L"";
    VariantClear(&name);
    HRESULT hr = Of(document)->AddLayer(layer);
    // AddLayer gives back only a status, so the new layer is found again by its name.
    return FAILED(hr) ? hr : ReturnLayer(call, document, Of(document)->LayerTable().FindLayer(layer));
  });
  table.Add(L"ActiveLayer", [document](const DispatchCall& call) {
    const LayerManager& manager = Of(document)->LayerTable();
    return ReturnLayer(call, document, manager.FindLayer(manager.ActiveId()));
  });
  // The enumeration lists the layers present when it starts, but each item works by layer id and
  // so shows the layer's current name.
  table.SetEnumerator([document](const DispatchCall& call) {
    std::vector<VARIANT> items;
    for (const LayerEntry& entry : Of(document)->LayerTable().Layers()) {
      com::Ref<IDispatch> layer = com::Ref<IDispatch>::Adopt(NewLayerObject(document, entry.id));
      items.push_back(DispatchValue(layer.get()));
    }
    return call.ReturnEnumerator(items);
  });
  return object;
}

// A fixed list of elements: each lambda captures its own copy of the vector of counted references.
// The elements stay alive as long as this object does, and adding or removing elements in the
// document later does not change Count or the positions.
IDispatch* NewElementsObject(const std::vector<Element*>& elements) {
  DispatchObject* object = DispatchObject::Create();
  std::vector<com::Ref<IUnknown>> members;
  for (Element* element : elements) members.emplace_back(element->Identity());
  object->Table().Add(L"Count", [members](const DispatchCall& call) {
    return call.ReturnLong(static_cast<LONG>(members.size()));
  });
  object->Table().Add(L"Item", [members](const DispatchCall& call) -> HRESULT {
    VARIANT index;
    if (FAILED(call.ArgumentAs(0, VT_I4, &index)) || index.lVal < 1 || static_cast<size_t>(index.lVal) > members.size())
      return DISP_E_BADINDEX;
    return call.ReturnUnknown(members[index.lVal - 1].get());
  });
  object->Table().SetEnumerator([members](const DispatchCall& call) {
    std::vector<VARIANT> items;
    for (const auto& member : members) {
      VARIANT value;
      VariantInit(&value);
      // A call made up by hand, with value as its result, puts the member through the same
      // conversion as Item, so both ways of reaching it give the same kind of variant.
      DispatchCall{DISPATCH_PROPERTYGET, nullptr, &value}.ReturnUnknown(member.get());
      items.push_back(value);
    }
    return call.ReturnEnumerator(items);
  });
  return object;
}

// The document's character formats (its librarian's character styles) in the librarian's order.
std::vector<com::Ref<IUnknown>> CharFormatsOf(Document* document) {
  std::vector<com::Ref<IUnknown>> formats;
  com::Ref<IVexStyleTable> table;
  com::Ref<IUnknown> all;
  // A table that can't be made or enumerated gives an empty list, so Count answers 0 and Item
  // DISP_E_BADINDEX instead of the underlying error.
  if (FAILED(TextStyleTable::Create(document->Identity(), ParaStyleTableClassId, table.put())) ||
      FAILED(table->EnumStyles(all.put())))
    return formats;
  com::Ref<IEnumVARIANT> styles = COM_QUERY_AS(IEnumVARIANT, all.get());
  VARIANT item;
  VariantInit(&item);
  // The fetched count may be null only because one item is asked for at a time.
  while (styles && styles->Next(1, &item, nullptr) == S_OK) {
    // The list takes a reference of its own before VariantClear releases the one in item. Items
    // that aren't objects are skipped and take up no position.
    if (item.vt == VT_UNKNOWN || item.vt == VT_DISPATCH) formats.emplace_back(item.punkVal);
    VariantClear(&item);
  }
  return formats;
}

// A format that doesn't offer IVexParaStyle, or gives no name, has the empty name.
std::wstring CharFormatName(IUnknown* format) {
  com::Ref<IVexParaStyle> named = COM_QUERY_AS(IVexParaStyle, format);
  BSTR name = nullptr;
  if (named) named->GetName(&name);
  std::wstring text = name ? name : L"";
  SysFreeString(name);
  return text;
}

IDispatch* NewCharFormatObject(com::Ref<IUnknown> format) {
  DispatchObject* object = DispatchObject::Create();
  object->Table().Add(L"Name", [format](const DispatchCall& call) { return call.ReturnString(CharFormatName(format.get())); });
  return object;
}

HRESULT ReturnCharFormat(const DispatchCall& call, const com::Ref<IUnknown>& format) {
  com::Ref<IDispatch> object = com::Ref<IDispatch>::Adopt(NewCharFormatObject(format));
  return call.ReturnDispatch(object.get());
}

// Item: a format by name, or by position from 1; DISP_E_BADINDEX when there is none such.
HRESULT CharFormatItem(const DispatchCall& call, Document* document) {
  // The style table is walked anew for each Item, so a loop by position over 20 formats makes 20
  // walks, while an enumeration makes one. A position is valid only until the formats change.
  const std::vector<com::Ref<IUnknown>> formats = CharFormatsOf(document);
  VARIANT* argument = call.Argument(0);
  if (argument && argument->vt == VT_BSTR) {
    const std::wstring name = argument->bstrVal ? argument->bstrVal : L"";
    // The comparison is exact, case included, and the first match in the librarian's order wins.
    for (const com::Ref<IUnknown>& format : formats)
      if (CharFormatName(format.get()) == name) return ReturnCharFormat(call, format);
    return DISP_E_BADINDEX;
  }
  VARIANT index;
  if (FAILED(call.ArgumentAs(0, VT_I4, &index)) || index.lVal < 1 || static_cast<size_t>(index.lVal) > formats.size())
    return DISP_E_BADINDEX;
  return ReturnCharFormat(call, formats[index.lVal - 1]);
}

// Remove: the format of a name leaves the document's librarian (S_FALSE when it has none).
HRESULT RemoveCharFormat(const DispatchCall& call, Document* document) {
  VARIANT name;
  if (FAILED(call.ArgumentAs(0, VT_BSTR, &name))) return DISP_E_PARAMNOTFOUND;
  com::Ref<IVexStyleTable> table;
  HRESULT hr = TextStyleTable::Create(document->Identity(), ParaStyleTableClassId, table.put());
  // A failure to make the table skips the deletion but still reaches VariantClear, which frees the
  // name.
  if (SUCCEEDED(hr)) hr = table->DeleteStyle(name.bstrVal ? name.bstrVal : L"");
  VariantClear(&name);
  return hr;
}

IDispatch* NewCharFormatsObject(DocumentRef document) {
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  table.Add(L"Count", [document](const DispatchCall& call) {
    return call.ReturnLong(static_cast<LONG>(CharFormatsOf(Of(document)).size()));
  });
  table.Add(L"Item", [document](const DispatchCall& call) { return CharFormatItem(call, Of(document)); });
  table.Add(L"Remove", [document](const DispatchCall& call) { return RemoveCharFormat(call, Of(document)); });
  table.SetEnumerator([document](const DispatchCall& call) {
    std::vector<VARIANT> items;
    for (const com::Ref<IUnknown>& format : CharFormatsOf(Of(document))) {
      com::Ref<IDispatch> shown = com::Ref<IDispatch>::Adopt(NewCharFormatObject(format));
      items.push_back(DispatchValue(shown.get()));
    }
    return call.ReturnEnumerator(items);
  });
  return object;
}

// The layers collection's automation wrapper when a module serves it, else the engine's own.
HRESULT LayersDispatch(Document* document, IDispatch** layers) {
  IUnknown* manager = static_cast<IVexLayerManager*>(&document->LayerTable());
  HRESULT hr = QueryThroughWrapper(CLSID_LayersCollection, manager, manager, IID_IDispatch,
                                   reinterpret_cast<void**>(layers), true);
  // Only an unregistered class leads to the engine's own collection. Another failure goes back to
  // the caller, so a wrapper that is installed but broken is not silently replaced.
  if (hr != REGDB_E_CLASSNOTREG) return hr;
  *layers = NewLayersObject(DocumentRef(document));
  return S_OK;
}

}  // namespace

HRESULT Document::GetLayers(IDispatch** layers) {
  if (!layers) return E_POINTER;
  *layers = nullptr;
  return LayersDispatch(this, layers);
}

std::initializer_list<const wchar_t*> Document::MemberNames() const { return kMemberNames; }

HRESULT Document::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                         UINT*) {
  DispatchCall call{flags, params, result};
  // The result is emptied before the switch, so a member that returns early with an error leaves
  // no stale value in it.
  if (result) VariantInit(result);
  switch (member) {
    case kName:
      return call.ReturnString(title_);
    case kLayers: {
      com::Ref<IDispatch> layers;
      HRESULT hr = LayersDispatch(this, layers.put());
      return FAILED(hr) ? hr : call.ReturnDispatch(layers.get());
    }
    case kCharacterFormats: {
      com::Ref<IDispatch> formats = com::Ref<IDispatch>::Adopt(NewCharFormatsObject(DocumentRef(this)));
      return call.ReturnDispatch(formats.get());
    }
    case kDrawingObjectsByType: {
      VARIANT type;
      if (FAILED(call.ArgumentAs(0, VT_I4, &type))) return DISP_E_PARAMNOTFOUND;
      std::vector<Element*> matching;
      // The raw pointers in matching last only until NewElementsObject takes its references. When
      // no element has the kind, the caller gets a collection with Count 0, not an error.
      for (Element* element : Elements())
        if (element->KindCode() == type.lVal) matching.push_back(element);
      com::Ref<IDispatch> objects = com::Ref<IDispatch>::Adopt(NewElementsObject(matching));
      return call.ReturnDispatch(objects.get());
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace drawcore
