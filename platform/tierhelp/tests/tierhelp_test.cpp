/*
 * Checks the layer listing from a sheet's identity through the manager and its enumerator to plain
 * strings, and the error codes for bad arguments. TierLayerNames does that walk for the listing
 * test; the refusal test calls the entry point directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/sheet.h"
#include "tierhelp/tierhelp.h"

namespace {

std::vector<std::wstring> TierLayerNames(IUnknown* sheet) {
  com::Ref<IVexLayerManager> manager;
  EXPECT_EQ(TierGetLayerCollection(sheet, IID_IVexLayerManager, manager.put_void()), S_OK);
  // EXPECT_EQ records a failure without stopping, so a null manager has to be caught here before
  // it is used.
  if (!manager) return {};
  com::Ref<IEnumUnknown> layers;
  EXPECT_EQ(manager->EnumLayers(layers.put()), S_OK);
  std::vector<std::wstring> names;
  for (IUnknown* item : com::Drain(layers.get())) {
    auto layer = COM_QUERY_AS(IVexLayer, item);
    // layer holds its own reference from the query, so the item can go before the check and the
    // continue leaks nothing.
    item->Release();
    if (!layer) continue;
    BSTR name = nullptr;
    EXPECT_EQ(layer->GetName(&name), S_OK);
    names.emplace_back(name, SysStringLen(name));
    SysFreeString(name);
  }
  return names;
}

TEST(tierhelp_Layers, TheSheetListsItsDocumentsLayersWholeAndInOrder) {
  drawcore::Document* document = drawcore::Document::Create(L"layers");
  const std::wstring longName(300, L'x');
  document->AddLayer(L"Layer10");
  document->AddLayer(longName);
  IUnknown* sheet = document->RootSheet()->Identity();
  EXPECT_EQ(TierLayerNames(sheet), (std::vector<std::wstring>{L"Default", L"Layer10", longName}));
  document->RestoreLayers({}, L"");
  EXPECT_TRUE(TierLayerNames(sheet).empty()) << "a document without layers lists none";
  document->Release();
}

TEST(tierhelp_Layers, RefusesWhatIsNoSheetAndOtherInterfaces) {
  drawcore::Document* document = drawcore::Document::Create(L"layers");
  // A non-null start value lets the check below prove that a refused call clears the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(TierGetLayerCollection(nullptr, IID_IVexLayerManager, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(TierGetLayerCollection(document->RootSheet()->Identity(), IID_IVexLayer, &out), E_NOINTERFACE);
  EXPECT_EQ(TierGetLayerCollection(document->RootSheet()->Identity(), IID_IVexLayerManager, nullptr), E_POINTER);
  document->Release();
}

}  // namespace
