/*
 * Tests the property functions against a symbol placed in a fresh document: the type table, value
 * checking, both property groups with undo, and finding or making the symbol's own set. Type and
 * Value wrap the lookups so that a failure is reported at the helper while the test goes on. The
 * last test turns to a neighbouring function, which gets the layer manager from a sheet.
 */
#include "symbol/userprops.h"

#include <gtest/gtest.h>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/eng.h"
#include "drawcore/layer_interfaces.h"
#include "resfile/utf8.h"
#include "symbol/symbol.h"
#include "drawcore/testing/freshapplication.h"
#include "win/host.h"

namespace {

class SymbolUserProps : public drawcore::testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    symbol = drawcore::Symbol::Create({0, 0}, {}, 1.0);
    ASSERT_EQ(document->AddMember(document->Root(), symbol), S_OK);
    // The document now holds the symbol, so the reference from Create is given up and the member
    // stays a borrowed pointer.
    symbol->Release();
  }
  void TearDown() override {
    // Takes back injected failures so that a later test's writes are not refused.
    drawcore::ClearEngineFailures();
    DocumentTest::TearDown();
  }
  IUnknown* Symbol() const { return symbol->Identity(); }
  AttrDef Type(const wchar_t* name) {
    // Zeroed first, so an unknown name gives back an empty definition beside the reported failure.
    AttrDef definition{};
    EXPECT_EQ(GetPropertyType(name, &definition), S_OK) << resfile::WideToUtf8Lossy(name);
    return definition;
  }
  std::wstring Value(const wchar_t* set, const wchar_t* name) {
    std::wstring value;
    EXPECT_EQ(GetUserProperty(Symbol(), set, name, &value), S_OK);
    return value;
  }

  drawcore::Symbol* symbol = nullptr;
};

TEST_F(SymbolUserProps, TypeNamesGoBothWaysThroughOneTable) {
  // The codes that translate both ways; the code for Other is left out because its name is refused
  // on the way back.
  for (USHORT code : {2, 3, 4, 5, 6, 7, 11, 16, 17}) {
    std::wstring name;
    ASSERT_EQ(GetPropertyType(code, &name), S_OK);
    AttrDef back{};
    ASSERT_EQ(GetPropertyType(name, &back), S_OK);
    EXPECT_EQ(back.type, code);
  }
  std::wstring other;
  GetPropertyType(99, &other);
  EXPECT_EQ(other, L"Other");
  AttrDef none{};
  EXPECT_EQ(GetPropertyType(L"Other", &none), E_INVALIDARG);
  EXPECT_EQ(GetPropertyType(L"integer", &none), E_INVALIDARG) << "names are exact";
}

TEST_F(SymbolUserProps, ValuesAreCheckedAgainstTheirType) {
  // expected is 0 for accepted, -2 for text that does not fit the type and -1 for an unknown type
  // name. The empty Integer is accepted because an empty value is allowed for a known type.
  struct Case {
    const wchar_t* type;
    const wchar_t* value;
    LONG expected;
  } cases[] = {{L"Integer", L"12", 0},  {L"Integer", L"twelve", -2}, {L"Double", L"2.5", 0},
               {L"Boolean", L"maybe", -2}, {L"Text", L"anything", 0}, {L"Integer", L"", 0},
               {L"Nothing", L"1", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(CheckPropertyValue(c.type, c.value), c.expected) << resfile::WideToUtf8Lossy(c.type) << " "
                                                                 << resfile::WideToUtf8Lossy(c.value);
}

TEST_F(SymbolUserProps, BothGroupsAreWrittenReadInOrderAndDeletedUndoably) {
  // Starts at -1 so that a count of 0 must have been written by the call.
  LONG count = -1;
  ASSERT_EQ(GetCountOfAttributesInSet(Symbol(), nullptr, &count), S_OK);
  EXPECT_EQ(count, 0) << "no plain properties yet";
  // The writes to both groups share one undo group, so they are later taken back as a single step.
  document->Undo().BeginGroup(1, L"Write");
  ASSERT_EQ(SetUserProperty(Symbol(), kSymbolAttrSet, L"Maker", Type(L"Text"), L"Acme"), S_OK);
  ASSERT_EQ(SetUserProperty(Symbol(), nullptr, L"Count", Type(L"Integer"), L"4"), S_OK);
  ASSERT_EQ(SetUserProperty(Symbol(), nullptr, L"Note", Type(L"Text"), L""), S_OK);
  // The value is refused before anything is written, so the count below is 2, for "Count" and
  // "Note" alone.
  EXPECT_EQ(SetUserProperty(Symbol(), nullptr, L"Bad", Type(L"Integer"), L"four"), DISP_E_TYPEMISMATCH);
  document->Undo().EndGroup(false);
  ASSERT_EQ(GetCountOfAttributesInSet(Symbol(), nullptr, &count), S_OK);
  EXPECT_EQ(count, 2);
  std::wstring name;
  ASSERT_EQ(GetUserPropertyNameAtIndex(Symbol(), nullptr, 1, &name), S_OK);
  EXPECT_EQ(name, L"Note");
  // Two properties give the valid indexes 0 and 1.
  EXPECT_EQ(GetUserPropertyNameAtIndex(Symbol(), nullptr, 2, &name), E_INVALIDARG);
  EXPECT_EQ(Value(nullptr, L"Count"), L"4");
  EXPECT_EQ(Value(nullptr, L"Note"), L"");
  EXPECT_EQ(Value(kSymbolAttrSet, L"Maker"), L"Acme");
  VexAttrInfo info;
  ASSERT_EQ(GetUserProperty(Symbol(), nullptr, L"Count", &info), S_OK);
  EXPECT_EQ(info.type, 3);
  EXPECT_EQ(DeleteUserProperty(Symbol(), nullptr, L"Count"), S_OK);
  // The group still exists with "Note" in it, so this result comes from the missing property and
  // not from a missing group.
  EXPECT_EQ(DeleteUserProperty(Symbol(), nullptr, L"Count"), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(GetUserProperty(Symbol(), nullptr, L"Count", &info), TYPE_E_ELEMENTNOTFOUND);
  // Two steps: the successful deletion, made outside the group, is one and the "Write" group is
  // the other. The second deletion failed and adds none.
  ASSERT_EQ(document->Undo().Undo(2), S_OK);
  EXPECT_EQ(GetCountOfAttributesInSet(Symbol(), kSymbolAttrSet, &count), S_OK);
  EXPECT_EQ(count, 0) << "undo takes the writes back";
}

TEST_F(SymbolUserProps, TheSymbolAttrSetIsFoundOrMadeAndAnInjectedWriteFailureWritesNothing) {
  com::Ref<IVexAttributeSets> set;
  EXPECT_EQ(GetSymbolPropertySetFF(Symbol(), IID_IVexAttributeSets, set.put_void()), S_FALSE);
  // S_FALSE is a success code, so a null pointer is what shows that no set was found.
  EXPECT_FALSE(set);
  ASSERT_EQ(GetOrCreateSymbolPropertySetFF(Symbol(), IID_IVexAttributeSets, set.put_void()), S_OK);
  ASSERT_TRUE(set);
  // Set after the empty set has been made, so the count of 0 below shows that the write added
  // nothing to it.
  drawcore::FailEngineCall("SetUserProperty", E_FAIL);
  EXPECT_EQ(SetUserProperty(Symbol(), kSymbolAttrSet, L"Maker", Type(L"Text"), L"Acme"), E_FAIL);
  LONG count = -1;
  GetCountOfAttributesInSet(Symbol(), kSymbolAttrSet, &count);
  EXPECT_EQ(count, 0);
}

TEST_F(SymbolUserProps, ASheetGivesItsDocumentsLayerManager) {
  com::Ref<IVexSheet> sheet;
  ASSERT_EQ(static_cast<IVexDocument*>(document)->GetActiveSheet(IID_IVexSheet, sheet.put_void()), S_OK);
  com::Ref<IVexLayerManager> manager;
  ASSERT_EQ(GetLayerManagerOfSheet(sheet.get(), IID_IVexLayerManager, manager.put_void()), S_OK);
  LONG layers = 0;
  ASSERT_EQ(manager->GetCount(&layers), S_OK);
  // A new document starts with one layer.
  EXPECT_EQ(layers, 1);
  // A symbol is a valid object but no sheet, so it is refused as an argument.
  EXPECT_EQ(GetLayerManagerOfSheet(Symbol(), IID_IVexLayerManager, manager.put_void()), E_INVALIDARG);
}

}  // namespace
