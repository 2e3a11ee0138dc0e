// The layers of the view's sheet as a script reaches them: members of the layers collection,
// of one layer and of the view's display filter set called by name, through the automation
// wrappers the engine attaches.
#include "com/ref.h"
#include "drawcore/layer_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "dispatchcall.h"
#include "resfile/utf8.h"
#include "scriptstep.h"
#include "shell/session.h"

namespace shell {
namespace {

// Calls a member by name on the layers collection, on one layer or on the view's display filter
// set. CallLayers gets the sheet from the document's view, then within one script step lets Target
// choose the wrapper and passes it to CallByName. Inside the step failures travel as text, with an
// empty string for success.
std::string Unserved(const std::string& what, HRESULT hr) {
  return what + " cannot be reached (" + ScriptResultHex(hr) + ")";
}

// The wrapper a layers call goes to, or an error.
std::string Target(IVexSheetLayers* sheet, IUnknown* view, const std::string& target, const std::string& layer,
                   com::Ref<IDispatch>& object) {
  HRESULT hr = target == "viewlayers" ? sheet->CreateViewOverrides(view, object.put()) : sheet->GetLayers(object.put());
  if (FAILED(hr)) return Unserved(target == "viewlayers" ? "the view's display filter set" : "the layers", hr);
  if (target != "layer") return {};
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocString(resfile::Utf8ToWideLossy(layer).c_str());
  // A single layer is fetched through the collection's default member, with the layer's name as
  // the only argument.
  DISPID item = DISPID_VALUE;
  DISPPARAMS params{&name, nullptr, 1, 0};
  VARIANT found;
  VariantInit(&found);
  hr = object->Invoke(item, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, &found, nullptr, nullptr);
  VariantClear(&name);
  // object held the collection until now and is reused for the layer, so the collection is let go
  // first.
  object.reset();
  if (FAILED(hr) || found.vt != VT_DISPATCH) {
    VariantClear(&found);
    return "no layer is named " + layer;
  }
  // Adopt takes over the reference held in found, which is why found is not cleared on this path,
  // unlike on the failing one.
  object = com::Ref<IDispatch>::Adopt(found.pdispVal);
  return {};
}

}  // namespace

bool Session::CallLayers(const std::string& target, const std::string& layer, const std::string& member,
                         const std::vector<CallArgument>& arguments, std::string* error) {
  StopActiveCommand();
  com::Ref<IVexSheetView> view;
  if (documentView_) view = COM_QUERY_AS(IVexSheetView, documentView_->Identity());
  com::Ref<IVexSheetLayers> sheet;
  // Without a view hr becomes E_NOINTERFACE and the call ends before a step is opened. The lambda
  // below relies on this, as it uses documentView_ without a test.
  HRESULT hr = view ? view->GetSheet(IID_IVexSheetLayers, sheet.put_void()) : E_NOINTERFACE;
  if (FAILED(hr)) {
    *error = Unserved("the layers of the view's sheet", hr);
    return false;
  }
  return AsOneScriptStep(document_, L"Layers", [&] {
    com::Ref<IDispatch> object;
    std::string failure = Target(sheet.get(), documentView_->Identity(), target, layer, object);
    if (!failure.empty()) return failure;
    std::string what = target == "layer"    ? "the layer " + layer
                       : target == "layers" ? "the layers collection"
                                            : "the view's display filter set";
    std::string refused;
    CallByName(object.get(), what, member, arguments, "layersCall", &refused);
    return refused;
  }, error);
}

}  // namespace shell
