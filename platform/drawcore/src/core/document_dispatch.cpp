// Automation members of a document: "Name", "Layers" (with "Count", "Item", "Add",
// "ActiveLayer" and the layers' "Name", "Activate"), "DrawingObjectsByType", "SelectSet".
#include "com/ref.h"
#include "dispatch_table.h"
#include "drawcore/document.h"
#include "variant_enum.h"

namespace drawcore {

namespace {

using DocumentRef = com::Ref<IVexPersistManager>;

enum Member : DISPID { kName = 1, kLayers, kDrawingObjectsByType };
constexpr std::initializer_list<const wchar_t*> kMemberNames = {L"Name", L"Layers", L"DrawingObjectsByType"};

Document* Of(const DocumentRef& ref) { return static_cast<Document*>(ref.get()); }

IDispatch* NewLayerObject(DocumentRef document, std::wstring name) {
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  table.Add(L"Name", [name](const DispatchCall& call) { return call.ReturnString(name); });
  table.Add(L"Activate", [document, name](const DispatchCall&) { return Of(document)->SetActiveLayer(name); });
  table.Add(L"IsActive", [document, name](const DispatchCall& call) {
    return call.ReturnBool(Of(document)->ActiveLayer() == name);
  });
  return object;
}

HRESULT ReturnLayer(const DispatchCall& call, const DocumentRef& document, const std::wstring& name) {
  com::Ref<IDispatch> layer = com::Ref<IDispatch>::Adopt(NewLayerObject(document, name));
  return call.ReturnDispatch(layer.get());
}

IDispatch* NewLayersObject(DocumentRef document) {
  DispatchObject* object = DispatchObject::Create();
  DispatchTable& table = object->Table();
  table.Add(L"Count", [document](const DispatchCall& call) {
    return call.ReturnLong(static_cast<LONG>(Of(document)->Layers().size()));
  });
  table.Add(L"Item", [document](const DispatchCall& call) -> HRESULT {
    const auto& layers = Of(document)->Layers();
    VARIANT* argument = call.Argument(0);
    if (argument && argument->vt == VT_BSTR) {
      std::wstring name = argument->bstrVal ? argument->bstrVal : L"";
      if (std::find(layers.begin(), layers.end(), name) == layers.end()) return DISP_E_BADINDEX;
      return ReturnLayer(call, document, name);
    }
    VARIANT index;
    if (FAILED(call.ArgumentAs(0, VT_I4, &index)) || index.lVal < 1 || static_cast<size_t>(index.lVal) > layers.size())
      return DISP_E_BADINDEX;
    return ReturnLayer(call, document, layers[index.lVal - 1]);
  });
  table.Add(L"Add", [document](const DispatchCall& call) -> HRESULT {
    VARIANT name;
    if (FAILED(call.ArgumentAs(0, VT_BSTR, &name))) return DISP_E_PARAMNOTFOUND;
    std::wstring layer = name.bstrVal ? name.bstrVal : L"";
    VariantClear(&name);
    HRESULT hr = Of(document)->AddLayer(layer);
    return FAILED(hr) ? hr : ReturnLayer(call, document, layer);
  });
  table.Add(L"ActiveLayer", [document](const DispatchCall& call) {
    return ReturnLayer(call, document, Of(document)->ActiveLayer());
  });
  table.SetEnumerator([document](const DispatchCall& call) {
    std::vector<VARIANT> items;
    for (const std::wstring& name : Of(document)->Layers()) {
      com::Ref<IDispatch> layer = com::Ref<IDispatch>::Adopt(NewLayerObject(document, name));
      items.push_back(DispatchValue(layer.get()));
    }
    return call.ReturnEnumerator(items);
  });
  return object;
}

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
      DispatchCall{DISPATCH_PROPERTYGET, nullptr, &value}.ReturnUnknown(member.get());
      items.push_back(value);
    }
    return call.ReturnEnumerator(items);
  });
  return object;
}

}  // namespace

HRESULT Document::GetLayers(IDispatch** layers) {
  if (!layers) return E_POINTER;
  *layers = NewLayersObject(DocumentRef(this));
  return S_OK;
}

HRESULT Document::GetTypeInfoCount(UINT* count) { return NoTypeInfo(count); }

HRESULT Document::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT Document::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return IdsOfNames(kMemberNames, names, count, ids);
}

HRESULT Document::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                         UINT*) {
  DispatchCall call{flags, params, result};
  if (result) VariantInit(result);
  switch (member) {
    case kName:
      return call.ReturnString(title_);
    case kLayers: {
      com::Ref<IDispatch> layers = com::Ref<IDispatch>::Adopt(NewLayersObject(DocumentRef(this)));
      return call.ReturnDispatch(layers.get());
    }
    case kDrawingObjectsByType: {
      VARIANT type;
      if (FAILED(call.ArgumentAs(0, VT_I4, &type))) return DISP_E_PARAMNOTFOUND;
      std::vector<Element*> matching;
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
