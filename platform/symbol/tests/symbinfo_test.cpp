/*
 * Tests the symbol information object of a document: making and finding it, writing typed
 * properties, undoing the writes and carrying them through a saved file. Each test gets a fresh
 * application with one document, and Information makes the object on it. Write resolves a type
 * name to a definition before setting the value, and Listed flattens the properties into one
 * string so that a single comparison covers names, values and order.
 */
#include "symbol/symbinfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_information.h"
#include "drawcore/testing/freshapplication.h"
#include "win/host.h"

namespace {

class SymbolInformationLibrary : public drawcore::testing::FreshApplicationTest {
 protected:
  void SetUp() override {
    FreshApplicationTest::SetUp();
    document = drawcore::Application::Get().NewDocument(L"Part");
  }
  void TearDown() override {
    // Injected failures are set outside the fixture's own state, so they are cleared here to keep
    // them from reaching the next test.
    drawcore::ClearEngineFailures();
    FreshApplicationTest::TearDown();
  }
  IUnknown* Manager() { return document->Identity(); }
  com::Ref<IUnknown> Information() {
    com::Ref<IUnknown> information;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(CreateSymbolInformation(Manager(), information.put()), S_OK);
    return information;
  }
  static HRESULT Write(IUnknown* information, const wchar_t* name, const wchar_t* type, const wchar_t* value) {
    AttrDef definition{};
    HRESULT hr = GetPropertyType(type, &definition);
    return FAILED(hr) ? hr : SetSymbolInformationPropertyFF(information, name, definition, value);
  }
  // Gives "name=value;" for each property in index order, so an empty value shows as "Empty=;".
  // Return codes are not checked here; a failed read shows up as a wrong string in the caller's
  // comparison.
  static std::wstring Listed(IUnknown* information) {
    LONG count = 0;
    GetCountOfSymbolInformationPropertiesFF(information, &count);
    std::wstring listed;
    for (LONG i = 0; i < count; ++i) {
      std::wstring name, value;
      GetSymbolInformationPropertyNameAtIndexFF(information, i, &name);
      GetSymbolInformationPropertyFF(information, name, &value);
      listed += name + L"=" + value + L";";
    }
    return listed;
  }
  drawcore::Document* document = nullptr;
};

TEST_F(SymbolInformationLibrary, ADocumentHasNoneUntilItIsMadeThenOne) {
  com::Ref<IUnknown> none;
  // S_FALSE counts as success in COM, so the pointer is checked as well.
  EXPECT_EQ(GetSymbolInformation(Manager(), IID_IUnknown, none.put_void()), S_FALSE);
  EXPECT_EQ(none.get(), nullptr);
  com::Ref<IUnknown> made = Information();
  com::Ref<IUnknown> found, set;
  EXPECT_EQ(GetSymbolInformation(Manager(), IID_IUnknown, found.put_void()), S_OK);
  // COM gives one object the same IUnknown pointer on every query, so equal pointers mean the same
  // object was found.
  EXPECT_EQ(found.get(), made.get());
  EXPECT_EQ(GetOrCreateSymbolInformationPropertySetFF(made.get(), IID_IUnknown, set.put_void()), S_OK);
  EXPECT_EQ(GetSymbolInformation(nullptr, IID_IUnknown, none.put_void()), E_INVALIDARG);
  // A document is the wrong object here too, so E_POINTER shows that the null output is tested
  // before the object.
  EXPECT_EQ(GetCountOfSymbolInformationPropertiesFF(Manager(), nullptr), E_POINTER);
  LONG count = 0;
  EXPECT_EQ(GetCountOfSymbolInformationPropertiesFF(Manager(), &count), E_INVALIDARG) << "a document is no information";
}

TEST_F(SymbolInformationLibrary, PropertiesAreTypedWrittenInOrderAndRefusedWhenTheyDoNotConvert) {
  com::Ref<IUnknown> information = Information();
  ASSERT_EQ(Write(information.get(), L"Maker", L"Text", L"Acme"), S_OK);
  ASSERT_EQ(Write(information.get(), L"Count", L"Integer", L"4"), S_OK);
  // The refused write must leave the earlier 4 in place, which the listing below confirms.
  EXPECT_NE(Write(information.get(), L"Count", L"Integer", L"four"), S_OK);
  // An empty value is accepted for a type such as Date, although there is no text to convert.
  ASSERT_EQ(Write(information.get(), L"Empty", L"Date", L""), S_OK);
  EXPECT_EQ(Listed(information.get()), L"Maker=Acme;Count=4;Empty=;");
  VexAttrInfo info;
  ASSERT_EQ(GetSymbolInformationPropertyFF(information.get(), L"Count", &info), S_OK);
  // 3 is the code paired with "Integer" in the type table.
  EXPECT_EQ(info.type, 3);
  EXPECT_EQ(DeleteSymbolInformationPropertyFF(information.get(), L"Maker"), S_OK);
  EXPECT_EQ(DeleteSymbolInformationPropertyFF(information.get(), L"Maker"), TYPE_E_ELEMENTNOTFOUND);
  std::wstring name;
  // Two properties remain after the deletion, so index 2 is one past the end.
  EXPECT_EQ(GetSymbolInformationPropertyNameAtIndexFF(information.get(), 2, &name), E_INVALIDARG);
  EXPECT_EQ(Listed(information.get()), L"Count=4;Empty=;");
}

TEST_F(SymbolInformationLibrary, WritesAreUndoneAndInjectedFailuresWriteNothing) {
  com::Ref<IUnknown> information = Information();
  // The two writes sit in separate undo groups so that undoing one step has an earlier value,
  // "Acme", to return to.
  ASSERT_EQ(document->Undo().BeginGroup(1, L"first"), S_OK);
  ASSERT_EQ(Write(information.get(), L"Maker", L"Text", L"Acme"), S_OK);
  ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  ASSERT_EQ(document->Undo().BeginGroup(2, L"second"), S_OK);
  ASSERT_EQ(Write(information.get(), L"Maker", L"Text", L"Other"), S_OK);
  com::Ref<IVexSymbolInfoOption> option;
  ASSERT_EQ(information->QueryInterface(IID_IVexSymbolInfoOption, option.put_void()), S_OK);
  // Set inside the second group, so the single undo must take back the option along with the
  // property.
  ASSERT_EQ(option->SetReadOnlyCopies(VARIANT_TRUE), S_OK);
  ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(Listed(information.get()), L"Maker=Acme;");
  // Starts at the opposite of the expected value, so the check passes only if the call writes it.
  VARIANT_BOOL readOnly = VARIANT_TRUE;
  EXPECT_EQ(option->GetReadOnlyCopies(&readOnly), S_OK);
  EXPECT_EQ(readOnly, VARIANT_FALSE);

  drawcore::FailEngineCall("SetSymbolInformationPropertyFF", E_FAIL);
  drawcore::FailEngineCall("DeleteSymbolInformationPropertyFF", E_FAIL);
  // Write resolves the type before it reaches the setter, so E_FAIL here comes from the injected
  // failure and not from the type name.
  EXPECT_EQ(Write(information.get(), L"Maker", L"Text", L"Lost"), E_FAIL);
  EXPECT_EQ(DeleteSymbolInformationPropertyFF(information.get(), L"Maker"), E_FAIL);
  EXPECT_EQ(Listed(information.get()), L"Maker=Acme;");
}

TEST_F(SymbolInformationLibrary, TheInformationTravelsWithTheDocumentFile) {
  com::Ref<IUnknown> information = Information();
  ASSERT_EQ(Write(information.get(), L"Maker", L"Text", L"Acme"), S_OK);
  ASSERT_EQ(Write(information.get(), L"_kept", L"Integer", L"7"), S_OK);
  com::Ref<IVexSymbolInfoOption> option;
  ASSERT_EQ(information->QueryInterface(IID_IVexSymbolInfoOption, option.put_void()), S_OK);
  ASSERT_EQ(option->SetReadOnlyCopies(VARIANT_TRUE), S_OK);
  com::Ref<IStorage> storage;
  // A null name makes StgCreateDocfile create a temporary file under a name of its own.
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()), S_OK);
  ASSERT_EQ(static_cast<IPersistStorage*>(document)->Save(storage.get(), FALSE), S_OK);

  // Loading into a second document shows that the properties come from the storage and not from
  // the first document's memory.
  drawcore::Document* reopened = drawcore::Application::Get().NewDocument(L"Again");
  ASSERT_EQ(static_cast<IPersistStorage*>(reopened)->Load(storage.get()), S_OK);
  com::Ref<IUnknown> read;
  ASSERT_EQ(GetSymbolInformation(reopened->Identity(), IID_IUnknown, read.put_void()), S_OK);
  EXPECT_EQ(Listed(read.get()), L"Maker=Acme;_kept=7;");
  com::Ref<IVexSymbolInfoOption> readOption;
  ASSERT_EQ(read->QueryInterface(IID_IVexSymbolInfoOption, readOption.put_void()), S_OK);
  VARIANT_BOOL readOnly = VARIANT_FALSE;
  EXPECT_EQ(readOption->GetReadOnlyCopies(&readOnly), S_OK);
  EXPECT_EQ(readOnly, VARIANT_TRUE);
}

}  // namespace
