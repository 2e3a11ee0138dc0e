// A session with tierdata registered, and the layer wrappers reached as automation clients
// reach them: the sheet's IVexSheetLayers of the view, IDispatch calls by name, the main
// interfaces.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "shell/dispatchtest.h"
#include "shell/sessiontest.h"
#include "tierface/tierauto.h"

namespace tiertest {

using namespace shell::testing::automation;

template <class I>
com::Ref<I> As(IUnknown* object, REFIID iid) {
  // Stays empty when object is null or does not answer iid, since the HRESULT is dropped; callers
  // must test the result.
  com::Ref<I> main;
  if (object) object->QueryInterface(iid, main.put_void());
  return main;
}

class TierFixture : public shell::testing::SessionTest {
 protected:
  // Each ASSERT leaves SetUp at once, and gtest then skips the test body but still runs TearDown,
  // so the references may be empty there.
  void SetUp() override {
    SessionTest::SetUp();
    com::Ref<IVexSheetView> view = As<IVexSheetView>(session->DocumentView()->Identity(), IID_IVexSheetView);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetSheet(IID_IVexSheetLayers, sheetLayers.put_void()), S_OK);
    ASSERT_EQ(sheetLayers->GetLayers(layers.put()), S_OK);
  }
  // Both references are released before the base class ends the session, so that no wrapper
  // outlives the document it was made for.
  void TearDown() override {
    layers.reset();
    sheetLayers.reset();
    SessionTest::TearDown();
  }

  // A borrowed pointer: no reference is added here, so the caller must not release it.
  IVexPersistManager* Manager() { return static_cast<IVexPersistManager*>(Doc()); }
  // A failed Add is recorded without stopping the test, so the caller still gets whatever object
  // the answer holds.
  com::Ref<IDispatch> AddLayer(const wchar_t* name) {
    Answer made = Method(layers.get(), L"Add", {name});
    EXPECT_EQ(made.hr, S_OK) << "adding " << std::filesystem::path(name).string();
    return made.Object();
  }
  com::Ref<IDispatch> Layer(Arg index) { return Method(layers.get(), L"Item", {index}).Object(); }
  std::vector<std::wstring> Names(IDispatch* collection) {
    std::vector<std::wstring> names;
    LONG count = static_cast<LONG>(Get(collection, L"Count").Number());
    // Item counts from 1: with a Count of 2, the loop asks for items 1 and 2.
    for (int i = 1; i <= count; ++i) names.push_back(Get(Method(collection, L"Item", {i}).Object().get(), L"Name").Text());
    return names;
  }
  // The layer of each element, in the dump's order.
  std::vector<std::string> ElementLayers() {
    std::vector<std::string> names;
    const nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"]) names.push_back(element["layer"]);
    return names;
  }
  size_t Count(const std::string& text, const std::string& what) {
    size_t found = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
  }
  // Goes through sheetLayers, so it needs a completed SetUp.
  com::Ref<IDispatch> ViewOverrides() {
    com::Ref<IDispatch> overrides;
    EXPECT_EQ(sheetLayers->CreateViewOverrides(session->DocumentView()->Identity(), overrides.put()), S_OK);
    return overrides;
  }

  com::Ref<IVexSheetLayers> sheetLayers;
  com::Ref<IDispatch> layers;
};

}  // namespace tiertest
