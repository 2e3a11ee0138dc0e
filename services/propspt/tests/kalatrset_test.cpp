// The attribute set list over an element of a document: which sets it lists, reading a set
// into a buffer that grows, writing by text or by definition, clearing, deleting, the types
// the engine's descriptions give, and failures reported where they happen.
#include "propspt/kalatrset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/attributes.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"
#include "drawcore/testing/freshapplication.h"
#include "win/host.h"

namespace {

// Each test gets a document holding one line, and a list to load with that line's attribute sets.
// Sets are put on the line directly, the list works on them, and writes are checked in the line's
// own dump, so those checks do not rest on the list's view.
class propspt_AttrSetList : public drawcore::testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    G2dLine record{{0, 0}, {1, 0}, 0, 10};
    line = drawcore::Line::Create(record);
    ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
    // The document keeps its own reference, so line stays usable as a borrowed pointer until the
    // document goes in TearDown.
    line->Release();
  }
  void TearDown() override {
    // The list is emptied while the element still exists. Failures set up with FailEngineCall but
    // not used up are dropped after it, so they cannot hit the next test.
    list.FreeAll();
    drawcore::ClearEngineFailures();
    DocumentTest::TearDown();
  }

  // Stores sets on the element as the engine keeps them.
  void GiveSets(const std::vector<drawcore::AttributeSet>& sets) { ASSERT_EQ(line->SetAttributes(sets), S_OK); }
  static drawcore::AttributeValue Text(const wchar_t* name, const wchar_t* text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    drawcore::AttributeValue attribute(name, value);
    VariantClear(&value);
    return attribute;
  }
  static drawcore::AttributeValue Described(const wchar_t* name, USHORT type, BYTE flags, const wchar_t* typeText) {
    VARIANT empty;
    VariantInit(&empty);
    return drawcore::AttributeValue(name, empty, {type, flags, typeText});
  }
  // Needs a live m_pSet in each listed record. DeleteSet sets it to null, so a deleted record has
  // to leave the list before this is called.
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
      char* name = nullptr;
      list.GetAt(i)->m_pSet->GetName(&name);
      names.push_back(name);
    }
    return names;
  }
  nlohmann::json SetsOnElement() {
    nlohmann::json entry;
    line->WriteDump(entry);
    return entry.value("attributeSets", nlohmann::json::array());
  }
  std::vector<win::Event> Errors() { return win::Host::Current().Events().OfType("error"); }

  drawcore::Line* line = nullptr;
  CKalAttrSetList list;
};

TEST_F(propspt_AttrSetList, OnlyTheUsersSetsAreListedInTheElementsOrder) {
  struct {
    std::vector<std::wstring> sets;
    std::vector<std::string> listed;
  } cases[] = {
      {{}, {}},
      {{L"_System", L"_Other"}, {}},
      {{L"Doors", L"_System", L"Fire_Rating"}, {"Doors", "Fire_Rating"}},
  };
  for (const auto& c : cases) {
    std::vector<drawcore::AttributeSet> sets;
    // A leading underscore keeps a set off the list; one inside the name, as in Fire_Rating, does
    // not.
    for (const std::wstring& name : c.sets) sets.push_back({name, {}});
    GiveSets(sets);
    list.LoadUserSets(line->Identity());
    EXPECT_EQ(ListedNames(), c.listed);
    list.FreeAll();
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(propspt_AttrSetList, ASetLargerThanTheFirstBufferIsReadWhole) {
  drawcore::AttributeSet big{L"Big", {}};
  for (int i = 0; i < 300; ++i) big.Put(Text((L"Name" + std::to_wstring(i)).c_str(), L"some text"));
  GiveSets({big});
  list.LoadUserSets(line->Identity());
  ASSERT_EQ(list.GetCount(), 1);
  KalAttrSetRecord* record = list.GetAt(0);
  void* table = nullptr;
  ASSERT_EQ(list.ReadSetData(record, &table), S_OK);
  record->m_pTable = static_cast<VexAttrTable*>(table);
  ASSERT_EQ(record->m_pTable->count, 300u);
  GUserText name, text;
  // Index 299 is the last entry, the first one a cut-off read would lose.
  list.GetAttributeName(record->m_pTable, 299, &name);
  EXPECT_STREQ(name.c_str(), L"Name299");
  ASSERT_EQ(list.GetAttributeText(nullptr, record->m_pTable, 299, &text), S_OK);
  EXPECT_STREQ(text.c_str(), L"some text");
  EXPECT_EQ(list.GetAt(1), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST_F(propspt_AttrSetList, ClearingRemovesTheThenFirstAttributeOnceForEachAndKeepsTheSet) {
  GiveSets({{L"Door", {Text(L"A", L"1"), Text(L"B", L"2"), Text(L"C", L"3")}}});
  list.LoadUserSets(line->Identity());
  // Drops the calls made while the sets were stored and loaded, so the count covers clearing
  // alone: three attributes, three EngNotifyModify calls.
  drawcore::EngineCallLog().clear();
  ASSERT_EQ(list.ClearAttributes(list.GetAt(0)), S_OK);
  int announced = 0;
  for (const drawcore::EngineCall& call : drawcore::EngineCallLog()) announced += call.name == "EngNotifyModify";
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(SetsOnElement()[0]["name"], "Door");
  EXPECT_TRUE(SetsOnElement()[0]["values"].empty());
}

TEST_F(propspt_AttrSetList, EmptyNumbersAreWrittenByDefinitionAndEmptyTextsByText) {
  GiveSets({{L"Door", {}}});
  list.LoadUserSets(line->Identity());
  KalAttrSetRecord* record = list.GetAt(0);
  AttrDef number{VT_R8, 0, 0, 0, 0};
  AttrDef array{VT_ARRAY | VT_I4, 1, 0, 0, 0};
  AttrDef text{16, 1, 0, 0, 0};
  AttrDef unusable{VT_R8, kAttrDefNoType, 0, 0, 0};
  // Empty text cannot be converted to a number, so the attribute is made from its definition: type
  // 5, which is VT_R8, with a null value. The text type 16 below accepts an empty string and
  // stores it as such, not as null.
  EXPECT_EQ(list.WriteAttribute(nullptr, record, L"Width", L"", &number), S_OK);
  EXPECT_EQ(list.WriteAttribute(nullptr, record, L"Hinges", L"", &array), S_OK);
  EXPECT_EQ(list.WriteAttribute(nullptr, record, L"Maker", L"", &text), S_OK);
  EXPECT_EQ(list.WriteAttribute(nullptr, record, L"Depth", L"2.5", &number), S_OK);
  EXPECT_EQ(list.WriteAttribute(nullptr, record, L"Bad", L"", &unusable), E_INVALIDARG);
  EXPECT_TRUE(Errors().empty());  // refused without a report
  nlohmann::json attributes = SetsOnElement()[0]["attributes"];
  // Five writes but four attributes: the refused one left nothing on the element.
  ASSERT_EQ(attributes.size(), 4u);
  EXPECT_EQ(attributes[0], (nlohmann::json{{"flags", 0}, {"name", "Width"}, {"type", 5}, {"value", nullptr}}));
  EXPECT_EQ(attributes[1]["flags"], 1);
  EXPECT_EQ(attributes[1]["typeText"], "VT_ARRAY | VT_I4");
  EXPECT_EQ(attributes[2], (nlohmann::json{{"flags", 1}, {"name", "Maker"}, {"type", 16}, {"value", ""}}));
  EXPECT_EQ(attributes[3]["value"], 2.5);
  // A text that does not convert is refused by the engine and reported.
  EXPECT_EQ(list.WriteAttribute(nullptr, record, L"Depth", L"deep", &number), DISP_E_TYPEMISMATCH);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].source, "services/propspt/kalatrset");
  EXPECT_EQ(SetsOnElement()[0]["values"]["Depth"], 2.5);
}

TEST_F(propspt_AttrSetList, TypeTextsAndFlagBytesGiveTheVariantTypes) {
  // The first three fields go onto the element; type and result are what GetAttributeType must
  // make of them. A trailing space or small letters in the type text give E_INVALIDARG and type 0.
  // VT_ARRAY | VT_R8 is 0x2000 + 5 = 0x2005, but without spaces around the bar the stored 5
  // stands. With no text, flags 3 turns the stored 5 into an array type and flags 2 does not.
  struct {
    USHORT stored;
    BYTE flags;
    const wchar_t* typeText;
    USHORT type;
    HRESULT result;
  } cases[] = {
      {18, 1, L"VT_DATE", VT_DATE, S_OK},
      {18, 1, L"VT_UI4", 19, S_OK},
      {18, 1, L"VT_DATE ", 0, E_INVALIDARG},
      {18, 1, L"vt_date", 0, E_INVALIDARG},
      {5, 1, L"VT_ARRAY | VT_R8", 0x2005, S_OK},
      {17, 1, L"VT_ARRAY | VT_UI1", 0x2011, S_OK},
      {5, 1, L"VT_ARRAY|VT_R8", 5, S_OK},
      {5, 3, L"", 0x2005, S_OK},
      {5, 2, L"", 5, S_OK},
      {16, 1, L"", 16, S_OK},
      {3, 0, L"", 3, S_OK},
  };
  drawcore::AttributeSet set{L"Kinds", {}};
  for (size_t i = 0; i < std::size(cases); ++i)
    set.Put(Described((L"A" + std::to_wstring(i)).c_str(), cases[i].stored, cases[i].flags, cases[i].typeText));
  GiveSets({set});
  list.LoadUserSets(line->Identity());
  void* table = nullptr;
  ASSERT_EQ(list.ReadSetData(list.GetAt(0), &table), S_OK);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // 99 is none of the expected types, so the rows expecting 0 prove that a failing call also
    // sets the type.
    USHORT type = 99;
    EXPECT_EQ(list.GetAttributeType(static_cast<VexAttrTable*>(table), static_cast<int>(i), &type), cases[i].result);
    EXPECT_EQ(type, cases[i].type);
  }
  // Index 7 is the row with flags 3. Index 100 lies past the eleven rows and must answer false.
  EXPECT_TRUE(list.IsReadOnlyAttribute(static_cast<VexAttrTable*>(table), 7));
  EXPECT_FALSE(list.IsReadOnlyAttribute(static_cast<VexAttrTable*>(table), 100));
  USHORT type = 0;
  EXPECT_EQ(list.GetAttributeType(nullptr, 0, &type), E_INVALIDARG);
}

TEST_F(propspt_AttrSetList, CreatedAndDeletedSetsReachTheElementAndFailuresAreReported) {
  list.LoadUserSets(line->Identity());
  AttrCreateBlock block{nullptr, "Fresh", 0};
  KalAttrSetRecord* record = nullptr;
  ASSERT_EQ(list.CreateSet(&block, &record), S_OK);
  // CreateSet makes the set on the element but leaves putting the record in the list to its
  // caller.
  list.Append(record);
  EXPECT_EQ(block.container, line->Identity());
  EXPECT_EQ(SetsOnElement()[0]["name"], "Fresh");
  EXPECT_EQ(list.CreateSet(nullptr, &record), E_FAIL);

  // The failure set up here holds for one call: the first DeleteSet returns it and leaves the set
  // in place, the second succeeds.
  drawcore::FailEngineCall("EngAttrDeleteSet", E_ACCESSDENIED);
  EXPECT_EQ(list.DeleteSet(record), E_ACCESSDENIED);
  EXPECT_EQ(SetsOnElement().size(), 1u);
  ASSERT_EQ(list.DeleteSet(record), S_OK);
  // Deleting ends the set, not the record, which stays in the list with a null m_pSet until
  // RemoveSet takes it out.
  EXPECT_EQ(record->m_pSet, nullptr);
  EXPECT_TRUE(SetsOnElement().empty());
  list.RemoveSet(record);
  EXPECT_EQ(list.GetCount(), 0);

  drawcore::FailEngineCall("EngAttrEnumSets", E_OUTOFMEMORY);
  list.LoadUserSets(line->Identity());
  EXPECT_EQ(list.GetCount(), 0);
  // One error comes from the failed delete and one from the failed listing; CreateSet with a null
  // block returned E_FAIL without reporting.
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[1].hr, E_OUTOFMEMORY);
}

}  // namespace
