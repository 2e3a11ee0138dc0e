/*
 * Moves the selected elements to a layer picked in a modal dialog, within one wake-up. WakeUp
 * gathers the names of the sheet's layers and of the layers the selection is on, shows both, and
 * on OK runs MoveSelected as one undo step and then calls Calculate. Elements without a layer take
 * no part in the listing or the move.
 */
#include "chglaycmd.h"

#include <algorithm>

#include "chglaydlg.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/bstr.h"
#include "layerids.h"
#include "layerundo.h"
#include "picturex/picturex.h"
#include "sheetlayers.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/types.h"

IMPLEMENT_KAL_COMMAND(ChangeLayerCmd, KalMsgTarget, CLSID_ChangeLayerCmd, kChangeLayerProgId)

namespace {

// The element's layer name; S_FALSE (and an empty name) for an element without a layer.
HRESULT LayerOfElement(IUnknown* element, std::wstring& name) {
  com::Bstr layer;
  HRESULT hr = PixGetElementLayer(element, layer.put());
  if (hr == E_NOTIMPL || hr == S_FALSE) return S_FALSE;
  if (SUCCEEDED(hr)) name = layer.Text();
  return hr;
}

}  // namespace

ChangeLayerCmd::~ChangeLayerCmd() = default;

HRESULT ChangeLayerCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  std::vector<std::wstring> all, current;
  if (FAILED(hr = ListAllLayers(all)) || FAILED(hr = ListCurrentLayers(current))) return hr;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  ChangeLayerDlg dialog(resources, std::move(all), std::move(current));
  const INT_PTR result = dialog.DoModal();
  // A result of -1 means that the dialog could not be shown; unlike Cancel, it counts as a
  // failure.
  if (result == IDABORT || result == -1) return Report(E_FAIL);
  // Cancel, OK without a pick and an empty selection end normally, with the elements unchanged.
  if (result != IDOK || dialog.Chosen().empty() || SelectedCount() == 0) return S_OK;
  hr = InLayerUndoStep(*this, m_pPersist, [&] { return MoveSelected(dialog.Chosen()); });
  if (FAILED(hr)) return hr;
  return Calculate();
}

HRESULT ChangeLayerCmd::ListAllLayers(std::vector<std::wstring>& names) {
  com::Ref<IVexSheetLayers> sheetLayers;
  HRESULT hr = SheetLayersOfView(m_pView, sheetLayers);
  if (FAILED(hr)) return Report(hr);
  // A view without sheet layers leaves the list empty, and the dialog still opens.
  if (!sheetLayers) return S_OK;
  com::Ref<IDispatch> layers;
  if (FAILED(hr = sheetLayers->GetLayers(layers.put()))) return Report(hr);
  auto collection = COM_QUERY_AS(ILayersCollection, layers.get(), &hr);
  if (!collection) return Report(hr);
  if (FAILED(hr = LayerNames(collection.get(), names))) return Report(hr);
  return S_OK;
}

// The distinct layers of the selected elements, in ascending order.
HRESULT ChangeLayerCmd::ListCurrentLayers(std::vector<std::wstring>& names) {
  if (SelectedCount() == 0) return S_OK;
  HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    std::wstring name;
    HRESULT hr = LayerOfElement(element.get(), name);
    if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
    // The vector stays sorted, so one binary search finds both a duplicate and the place for a new
    // name: B, A, B gives A, B.
    auto at = std::lower_bound(names.begin(), names.end(), name);
    if (at == names.end() || *at != name) names.insert(at, name);
    return S_OK;
  });
  return FAILED(hr) ? Report(hr) : S_OK;
}

HRESULT ChangeLayerCmd::MoveSelected(const std::wstring& layer) {
  com::Bstr name(layer);
  HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    std::wstring now;
    HRESULT hr = LayerOfElement(element.get(), now);
    // S_FALSE from LayerOfElement skips the element and counts as success for the walk.
    if (hr == S_OK) hr = PixSetElementLayer(element.get(), name.get());
    return FAILED(hr) ? hr : S_OK;
  });
  return FAILED(hr) ? Report(hr) : S_OK;
}

LONG ChangeLayerCmd::SelectedCount() {
  LONG count = 0;
  // A missing select set or a failed count reads as nothing selected.
  if (!m_pSelectSet || FAILED(m_pSelectSet->GetCount(&count))) return 0;
  return count;
}
