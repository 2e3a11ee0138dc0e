// Attribute sets through the engine's set interface and functions: listing, reading into a
// growing buffer, writing by text and by definition, removing, undo and the dump.
#include <string>
#include <vector>

#include "com/locale.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "core_fixture.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/eng.h"

namespace drawcore::testing {
namespace {

// Gives each test one line element to carry sets, with helpers that call the engine as a module
// does and copy the results into standard types.
class DrawcoreAttributeSets : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    line = Place(0, 0, 10, 0);
  }
  // The locale and the injected failures are not part of the fixture object, so they are put back
  // here or they would reach the next test. 1033 is US English.
  void TearDown() override {
    com::SetUserDefaultLCID(1033);
    ClearEngineFailures();
    CoreFixture::TearDown();
  }

  com::Ref<IVexAttributeSets> CreateSet(const char* name) {
    AttrCreateBlock block{nullptr, name, 0};
    block.container = line->Identity();
    com::Ref<IUnknown> set;
    // SUCCEEDED also lets S_FALSE pass, the answer for a name the element already has.
    EXPECT_TRUE(SUCCEEDED(EngAttrCreateSet(0, &block, set.put())));
    com::Ref<IVexAttributeSets> sets;
    set->QueryInterface(IID_IVexAttributeSets, reinterpret_cast<void**>(sets.put()));
    return sets;
  }
  // Gives the names in the order in which the engine lists the sets.
  std::vector<std::string> SetNames() {
    IEnumUnknown* sets = nullptr;
    EXPECT_EQ(EngAttrEnumSets(line->Identity(), &sets, 1), S_OK);
    std::vector<std::string> names;
    // Drain gives bare pointers that each own a reference, so the loop has to release every
    // object.
    for (IUnknown* object : com::Drain(sets)) {
      com::Ref<IVexAttributeSets> set;
      object->QueryInterface(IID_IVexAttributeSets, reinterpret_cast<void**>(set.put()));
      char* name = nullptr;
      set->GetName(&name);
      // Copied into a string at once, while the set that gave the name is still held.
      names.push_back(name);
      object->Release();
    }
    sets->Release();
    return names;
  }
  // Returns the engine's result unchecked, so that tests can use it for refusals too. In the type,
  // 0x2000 is VT_ARRAY, joined to the type of the elements.
  static HRESULT WriteText(IVexAttributeSets* set, USHORT type, BYTE flags, const char* name, const char* text) {
    AttrDef definition{type, flags, 0, 0, 0};
    char scratch[1024];
    void* out = nullptr;
    return set->WriteText(nullptr, &definition, name, 1024, scratch, 1024, &out, text);
  }
  // The set's contents read as a module does: the buffer grows as often as the engine asks.
  struct Contents {
    // The table is used together with this buffer, so the two travel in one object. Returning it
    // by value moves the vector, which leaves its storage where it is.
    std::vector<char> buffer;
    VexAttrTable* table = nullptr;
    int reads = 0;
  };
  // Asks again with the size the engine reports for as long as it answers TYPE_E_BUFFERTOOSMALL.
  // The member reads counts these refusals, not the read that succeeds; a small first size forces
  // one.
  static Contents Read(IVexAttributeSets* set, ULONG first = 64) {
    Contents contents;
    contents.buffer.resize(first);
    ULONG needed = 0;
    void* table = nullptr;
    HRESULT hr;
    while ((hr = set->ReadContents(contents.buffer.data(), static_cast<ULONG>(contents.buffer.size()), &needed,
                                   &table)) == TYPE_E_BUFFERTOOSMALL) {
      ++contents.reads;
      contents.buffer.resize(needed);
    }
    EXPECT_EQ(hr, S_OK);
    contents.table = static_cast<VexAttrTable*>(table);
    return contents;
  }
  static std::string Text(const VexAttrHandle* handle) {
    char buffer[1024];
    // Receives a block of its own when the text does not fit the buffer. The result is copied
    // before the block is freed, and CoTaskMemFree takes null when there was none.
    void* spill = nullptr;
    char* text = nullptr;
    EXPECT_EQ(EngAttrValueToText(handle, nullptr, 1024, buffer, 1024, &spill, &text), S_OK);
    std::string result = text ? text : "";
    CoTaskMemFree(spill);
    return result;
  }

  Element* line = nullptr;
};

// A set keeps its values in the order written and finds each by name after values are
// removed from its front, middle and end, copied or written again.
TEST(DrawcoreAttributeSet, ValuesKeepTheirOrderAndAreFoundByNameThroughRemovals) {
  // Works on an AttributeSet alone, without the fixture or the engine.
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  AttributeSet set{L"Sizes", {}};
  for (int i = 0; i < 8; ++i) {
    number.lVal = i;
    set.Put(AttributeValue(L"v" + std::to_wstring(i), number));
  }
  const auto names = [](const AttributeSet& s) {
    std::wstring all;
    for (const AttributeValue& value : s.Values()) all += value.Name() + L" ";
    return all;
  };
  // Of v0 to v7, two go from the front, one from the middle and one from the end, which leaves v2,
  // v3, v5 and v6. A second removal of v4 finds nothing.
  EXPECT_TRUE(set.Remove(L"v0"));
  EXPECT_TRUE(set.Remove(L"v1"));
  EXPECT_TRUE(set.Remove(L"v4"));
  EXPECT_TRUE(set.Remove(L"v7"));
  EXPECT_FALSE(set.Remove(L"v4"));
  number.lVal = 40;
  // Writing an existing name replaces the value in its place, so v5 stays third; the new name v8
  // goes to the end.
  EXPECT_EQ(set.Set(L"v5", number), S_OK);
  EXPECT_EQ(set.Set(L"v8", number), S_OK);
  const AttributeSet copy = set;
  for (const AttributeSet* s : std::vector<const AttributeSet*>{&set, &copy}) {
    EXPECT_EQ(names(*s), L"v2 v3 v5 v6 v8 ");
    // Compares addresses, so Find must lead to the element in this very set; a copy that still led
    // to the original's values would fail.
    for (const AttributeValue& value : s->Values()) EXPECT_EQ(s->Find(value.Name()), &value);
    EXPECT_EQ(s->Find(L"v5")->Value().lVal, 40);
    EXPECT_EQ(s->Find(L"v0"), nullptr);
  }
  EXPECT_EQ(copy, set);
  while (!set.Values().empty()) EXPECT_TRUE(set.Remove(set.Values().front().Name()));
  EXPECT_EQ(set.Find(L"v2"), nullptr);
}

TEST_F(DrawcoreAttributeSets, SetsAreListedCreatedAndDeletedAsUndoableChanges) {
  EXPECT_TRUE(SetNames().empty());
  // The state to which the undo at the end must lead back.
  nlohmann::json before = Drawing();
  ASSERT_EQ(Undo().BeginGroup(1, L"Sets"), S_OK);
  CreateSet("_Hidden");
  com::Ref<IVexAttributeSets> doors = CreateSet("Doors");
  EXPECT_EQ(SetNames(), (std::vector<std::string>{"_Hidden", "Doors"}));
  AttrCreateBlock again{line->Identity(), "Doors", 0};
  com::Ref<IUnknown> same;
  // Creating a set under a name already in use is no error, but S_FALSE tells the caller that
  // nothing new was made.
  EXPECT_EQ(EngAttrCreateSet(0, &again, same.put()), S_FALSE);
  EXPECT_EQ(EngAttrDeleteSet(line->Identity(), doors.get()), S_OK);
  EXPECT_EQ(SetNames(), (std::vector<std::string>{"_Hidden"}));
  ULONG count = 0;
  // The interface outlives the deleted set: calls on it must fail cleanly, not reach into what is
  // gone.
  EXPECT_EQ(doors->GetCount(&count), E_UNEXPECTED);
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  // One step takes back the whole group, both creations and the deletion.
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(Drawing(), before);
  AttrCreateBlock unnamed{line->Identity(), "", 0};
  EXPECT_EQ(EngAttrCreateSet(0, &unnamed, same.put()), E_INVALIDARG);
}

// A sheet carries sets as an element does: created, written and deleted through the same
// functions, recorded for undo; sets that share a name are each their own.
TEST_F(DrawcoreAttributeSets, ASheetCarriesSetsAsAnElementDoes) {
  Sheet* sheet = document->RootSheet();
  ASSERT_EQ(Undo().BeginGroup(1, L"Sheet sets"), S_OK);
  AttrCreateBlock block{sheet->Identity(), "MSTN_GLOBALS", 0};
  com::Ref<IUnknown> created;
  ASSERT_EQ(EngAttrCreateSet(0, &block, created.put()), S_OK);
  com::Ref<IVexAttributeSets> first = COM_QUERY_AS(IVexAttributeSets, created.get());
  ASSERT_EQ(WriteText(first.get(), VT_I4, 0, "MuVal", "1000"), S_OK);
  // Adds the second set of the same name directly, as EngAttrCreateSet answers S_FALSE for a name
  // already there.
  ASSERT_EQ(sheet->EditAttributes([](AttributeSets& sets) {
    sets.push_back({L"MSTN_GLOBALS", {}});
    return S_OK;
  }), S_OK);
  IEnumUnknown* sets = nullptr;
  ASSERT_EQ(EngAttrEnumSets(sheet->Identity(), &sets, 1), S_OK);
  std::vector<com::Ref<IVexAttributeSets>> listed;
  for (IUnknown* object : com::Drain(sets)) {
    listed.push_back(COM_QUERY_AS(IVexAttributeSets, object));
    object->Release();
  }
  sets->Release();
  ASSERT_EQ(listed.size(), 2u);
  // Writes 25 to the second set only; the first must keep its 1000, which a lookup by name alone
  // would get wrong.
  ASSERT_EQ(WriteText(listed[1].get(), VT_I4, 0, "MuVal", "25"), S_OK);
  ULONG count = 0;
  EXPECT_EQ(listed[0]->GetCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(Text(Read(listed[0].get()).table->handles[0]), "1000");
  EXPECT_EQ(Text(Read(listed[1].get()).table->handles[0]), "25") << "the second set is its own";
  nlohmann::json dump;
  document->WriteDump(dump);
  ASSERT_EQ(dump["sheets"][0]["attributeSets"].size(), 2u);
  EXPECT_EQ(dump["sheets"][0]["attributeSets"][1]["values"]["MuVal"], 25);
  // The set must belong to the object named: this one is the sheet's, so asking through the line
  // is refused.
  EXPECT_EQ(EngAttrDeleteSet(line->Identity(), first.get()), E_INVALIDARG) << "not the line's set";
  EXPECT_EQ(EngAttrDeleteSet(sheet->Identity(), listed[1].get()), S_OK);
  EXPECT_EQ(sheet->Attributes().size(), 1u);
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  // The undo also takes back the set added through EditAttributes, so that path is recorded as
  // well.
  EXPECT_TRUE(sheet->Attributes().empty());
}

TEST_F(DrawcoreAttributeSets, ValuesWrittenByTextReadBackWithTheirTypesFlagsAndTexts) {
  com::Ref<IVexAttributeSets> set = CreateSet("Door");
  // The first four fields are written, the other four expected on reading. An array is stored
  // under its element type, 0x2003 as 3, with the array part told in the type text. Texts come
  // back in the engine's own form: true as True, and {1,2, 3} without the space.
  struct {
    USHORT type;
    BYTE flags;
    const char* name;
    const char* text;
    USHORT storedType;
    BYTE storedFlags;
    const wchar_t* typeText;
    const char* shown;
  } rows[] = {
      {16, 1, "Maker", "Acme, Inc.", 16, 1, L"", "Acme, Inc."},
      {3, 0, "Width", "900", 3, 0, L"", "900"},
      {5, 2, "Height", "2.125", 5, 2, L"", "2.125"},
      {11, 0, "Fire", "true", 11, 0, L"", "True"},
      {7, 0, "Fitted", "12/31/2026", 7, 0, L"", "12/31/2026"},
      {6, 0, "Price", "12.5", 6, 0, L"", "12.5"},
      {0x2003, 1, "Hinges", "{1,2, 3}", 3, 1, L"VT_ARRAY | VT_I4", "{1,2,3}"},
      {0x2005, 3, "Sizes", "{0.5,1.25}", 5, 3, L"VT_ARRAY | VT_R8", "{0.5,1.25}"},
  };
  for (const auto& row : rows) ASSERT_EQ(WriteText(set.get(), row.type, row.flags, row.name, row.text), S_OK) << row.name;
  Contents contents = Read(set.get());
  // Handles come in the order written, so row i is compared with handle i.
  ASSERT_EQ(contents.table->count, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const VexAttrHandle* handle = contents.table->handles[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_STREQ(EngAttrGetName(handle), rows[i].name);
    EXPECT_EQ(EngAttrGetType(handle), rows[i].storedType);
    EXPECT_EQ(EngAttrGetFlags(handle), rows[i].storedFlags);
    EXPECT_STREQ(EngAttrGetTypeText(handle), rows[i].typeText);
    EXPECT_EQ(Text(handle), rows[i].shown);
  }
  // Index 7 is the last row, Sizes; the dump holds its values as numbers, not as the text written.
  nlohmann::json entry = Drawing()["elements"][0]["attributeSets"][0]["attributes"][7];
  EXPECT_EQ(entry, (nlohmann::json{{"flags", 3}, {"name", "Sizes"}, {"type", 5}, {"typeText", "VT_ARRAY | VT_R8"},
                                   {"value", {0.5, 1.25}}}));
}

TEST_F(DrawcoreAttributeSets, RefusedTextsAndDefinitionsChangeNothing) {
  com::Ref<IVexAttributeSets> set = CreateSet("Door");
  ASSERT_EQ(WriteText(set.get(), 3, 0, "Width", "900"), S_OK);
  // Taken with Width at 900, so the comparison at the end also shows that no refused write touched
  // the old value.
  nlohmann::json before = Drawing();
  EXPECT_EQ(WriteText(set.get(), 3, 0, "Width", "wide"), DISP_E_TYPEMISMATCH);
  // One bad element refuses the whole array, and so do empty braces in the next call.
  EXPECT_EQ(WriteText(set.get(), 0x2003, 1, "Width", "{1,x,3}"), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(WriteText(set.get(), 0x2005, 1, "Width", "{}"), DISP_E_TYPEMISMATCH);
  // The text 1 would do for type 3, so it is the flag that is refused here, and the type in the
  // next call.
  EXPECT_EQ(WriteText(set.get(), 3, 0x10, "Width", "1"), E_INVALIDARG);
  EXPECT_EQ(WriteText(set.get(), 29, 0, "Width", "1"), E_INVALIDARG);
  AttrDef definition{3, 0, 0, 0, 0};
  EXPECT_EQ(set->Remove(0, &definition, "Depth"), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(Drawing(), before);
}

TEST_F(DrawcoreAttributeSets, ABufferTooSmallIsAnsweredWithTheSizeUntilItFits) {
  com::Ref<IVexAttributeSets> set = CreateSet("Many");
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(WriteText(set.get(), 16, 1, ("Name" + std::to_string(i)).c_str(), "a text of some length"), S_OK);
  // Sixteen bytes cannot hold 200 values. One refusal is expected, which shows that the size
  // reported the first time is enough.
  Contents contents = Read(set.get(), 16);
  EXPECT_EQ(contents.reads, 1);
  ASSERT_EQ(contents.table->count, 200u);
  EXPECT_STREQ(EngAttrGetName(contents.table->handles[199]), "Name199");
  EXPECT_EQ(Text(contents.table->handles[199]), "a text of some length");
  // A text longer than the caller's buffer comes in a block of its own.
  std::string longText(3000, 'x');
  // Longer than the 1024 characters Text offers, so the result has to come through its spill
  // block.
  ASSERT_EQ(WriteText(set.get(), 16, 1, "Long", longText.c_str()), S_OK);
  Contents again = Read(set.get());
  // The new value follows the 200 earlier ones, at index 200.
  EXPECT_EQ(Text(again.table->handles[200]), longText);
}

TEST_F(DrawcoreAttributeSets, WritesByDefinitionRemovalsAndTheFirstAttributeAreRecordedForUndo) {
  com::Ref<IVexAttributeSets> set = CreateSet("Door");
  ASSERT_EQ(WriteText(set.get(), 3, 0, "A", "1"), S_OK);
  nlohmann::json before = Drawing();
  ASSERT_EQ(Undo().BeginGroup(1, L"Edit"), S_OK);
  // An array of VT_R8, written by definition rather than by text. It must read back as type 5 with
  // an empty text.
  AttrDef array{0x2005, 1, 0, 0, 0};
  LONG zero = 0;
  ASSERT_EQ(set->WriteDefinition(0, &array, "B", &zero), S_OK);
  ASSERT_EQ(WriteText(set.get(), 16, 1, "C", ""), S_OK);
  ULONG count = 0;
  ASSERT_EQ(set->GetCount(&count), S_OK);
  EXPECT_EQ(count, 3u);
  std::vector<std::string> removed;
  // The count was read before the loop and stays at 3 while the set shrinks. Taking the first
  // attribute each time gives A, B and C in the order written.
  for (ULONG i = 0; i < count; ++i) {
    VexAttrHandle* first = nullptr;
    ASSERT_EQ(set->GetFirstAttribute(0, &first), S_OK);
    removed.push_back(EngAttrGetName(first));
    // The second one taken is B, the value written by definition.
    if (removed.size() == 2) {
      EXPECT_EQ(EngAttrGetType(first), 5);
      EXPECT_EQ(EngAttrGetFlags(first), 1);
      EXPECT_EQ(Text(first), "");
    }
    ASSERT_EQ(EngNotifyModify(set.get(), IID_IVexAttributeSets), S_OK);
    // Uses the type as read: for B that is 5 without the array part, and the removal by name still
    // succeeds.
    AttrDef definition{EngAttrGetType(first), 0, 0, 0, 0};
    ASSERT_EQ(set->Remove(0, &definition, removed.back().c_str()), S_OK);
  }
  EXPECT_EQ(removed, (std::vector<std::string>{"A", "B", "C"}));
  VexAttrHandle* none = nullptr;
  // An empty set answers S_FALSE, not an error.
  EXPECT_EQ(set->GetFirstAttribute(0, &none), S_FALSE);
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  // Brings back A and leaves B and C out, as the drawing was before the group.
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(Drawing(), before);
}

TEST_F(DrawcoreAttributeSets, InADecimalCommaLocaleArraysUseTheListSeparatorAndRoundTripExactly) {
  // 1031 is German: the comma is the decimal sign, so the list separator is a semicolon and
  // {0,5;1,25;3} means 0.5, 1.25 and 3. TearDown sets the locale back.
  ASSERT_EQ(com::SetUserDefaultLCID(1031), S_OK);
  com::Ref<IVexAttributeSets> set = CreateSet("Door");
  ASSERT_EQ(WriteText(set.get(), 0x2005, 1, "Sizes", "{0,5;1,25;3}"), S_OK);
  ASSERT_EQ(WriteText(set.get(), 5, 0, "Depth", "0,75"), S_OK);
  Contents contents = Read(set.get());
  std::string shown = Text(contents.table->handles[0]);
  EXPECT_EQ(shown, "{0,5;1,25;3}");
  EXPECT_EQ(Text(contents.table->handles[1]), "0,75");
  // Writes the text just shown to a second attribute; equal stored numbers prove that nothing is
  // lost on the way out and in.
  ASSERT_EQ(WriteText(set.get(), 0x2005, 1, "Again", shown.c_str()), S_OK);
  nlohmann::json values = Drawing()["elements"][0]["attributeSets"][0]["values"];
  EXPECT_EQ(values["Again"], (nlohmann::json{0.5, 1.25, 3.0}));
  EXPECT_EQ(values["Sizes"], values["Again"]);
}

TEST_F(DrawcoreAttributeSets, EngineFunctionsRefuseBadArgumentsAndInjectedFailures) {
  IEnumUnknown* sets = nullptr;
  EXPECT_EQ(EngAttrEnumSets(nullptr, &sets, 1), E_POINTER);
  // The next call has valid arguments, so its E_FAIL can only come from the injected failure.
  FailEngineCall("EngAttrEnumSets", E_FAIL);
  EXPECT_EQ(EngAttrEnumSets(line->Identity(), &sets, 1), E_FAIL);
  VexAttrSchema* context = nullptr;
  EXPECT_EQ(EngAttrGetSchema(document, &context), S_OK);
  // Gives back the schema obtained just above.
  EXPECT_EQ(EngAttrFreeSchema(context), S_OK);
  EXPECT_EQ(EngAttrGetName(nullptr), nullptr);
  EXPECT_EQ(EngEnableModeless(FALSE), S_OK);
  // The log's last entry must be the call just made, with FALSE recorded as the text 0.
  EXPECT_EQ(EngineCallLog().back().name, "EngEnableModeless");
  EXPECT_EQ(EngineCallLog().back().arguments, "0");
}

}  // namespace
}  // namespace drawcore::testing
