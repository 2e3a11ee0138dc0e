// The expression automation objects as automation clients reach them: the module loaded by
// class id through the registry, the document's variables collection, variables and variable
// lists driven through IDispatch by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basekit/cocreate.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/variant.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"
#include "shell/dispatchtest.h"
#include "shell/dispenumnames.h"
#include "shell/serverexports.h"
#include "shell/sessiontest.h"

namespace {

using namespace shell::testing::automation;
using shell::testing::ServerModuleExports;

// Opens a session with a document and takes the document's variables collection. The tests then
// work through IDispatch by member name, the way a script does.
class FormuladataFixture : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(FmlGetVariablesCollection(Manager(), variables.put()), S_OK);
  }
  void TearDown() override {
    // The collection belongs to the document, so it is let go before the session closes that
    // document.
    variables.reset();
    SessionTest::TearDown();
  }
  IVexPersistManager* Manager() { return static_cast<IVexPersistManager*>(Doc()); }
  LONG UndoCount() {
    LONG count = 0;
    Manager()->GetUndoCount(&count);
    return count;
  }
  com::Ref<IDispatch> Add(const wchar_t* name, const wchar_t* text) {
    Answer made = Method(variables.get(), L"Add", {name, text});
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_EQ(made.hr, S_OK);
    return made.Object();
  }
  double ValueOf(const wchar_t* name) { return Get(Method(variables.get(), L"Item", {name}).Object().get(), L"Value").Number(); }
  // Reads members by position, from 1 to Count, so the result also shows their order. It serves
  // the collection and the variable lists alike, as both have Count and Item.
  std::vector<std::wstring> Names(IDispatch* collection) {
    std::vector<std::wstring> names;
    LONG count = static_cast<LONG>(Get(collection, L"Count").Number());
    for (int i = 1; i <= count; ++i)
      names.push_back(Get(Method(collection, L"Item", {i}).Object().get(), L"Name").Text());
    return names;
  }

  com::Ref<IDispatch> variables;
};

using formuladata_Variables = FormuladataFixture;
using formuladata_Variable = FormuladataFixture;
using formuladata_VariableList = FormuladataFixture;
using formuladata_Module = FormuladataFixture;

TEST_F(formuladata_Variables, AddItemAndFormulasEachOneUndoStepReachingTheDependents) {
  EXPECT_EQ(Get(variables.get(), L"Count").Number(), 0);
  Add(L"Width", L"2");
  // The formula spells the name in lower case and still finds Width: 2 * 3 gives 6.
  Add(L"Area", L"width*3");
  EXPECT_EQ(UndoCount(), 2) << "each addition is one undo step";
  EXPECT_EQ(Get(variables.get(), L"count").Number(), 2) << "names ignore case";
  EXPECT_EQ(Names(variables.get()), (std::vector<std::wstring>{L"Width", L"Area"}));
  EXPECT_EQ(ValueOf(L"Area"), 6);

  // Sets Width to 5 without touching Area, which must follow to 5 * 3 = 15.
  ASSERT_EQ(Method(variables.get(), L"SetFormula", {L"Width", L"5"}).hr, S_OK);
  EXPECT_EQ(ValueOf(L"Area"), 15) << "the change reached the dependent";
  EXPECT_EQ(Method(variables.get(), L"FormulaOf", {L"Area"}).Text(), L"width*3");
  EXPECT_EQ(Method(variables.get(), L"SetFormula", {L"Nobody", L"1"}).hr, FML_E_UNKNOWNNAME);
  // Area already depends on Width, so letting Width depend on Area would close a circle.
  EXPECT_EQ(Method(variables.get(), L"SetFormula", {L"Width", L"Area+1"}).hr, FML_E_CYCLE);
  // Two additions and one accepted formula make 3.
  EXPECT_EQ(UndoCount(), 3) << "refused changes leave no step";

  // Differs from "Area" in case alone and still counts as taken.
  Answer taken = Method(variables.get(), L"Add", {L"AREA", L"1"});
  EXPECT_EQ(taken.hr, FML_E_NAMEINUSE);
  EXPECT_EQ(Get(variables.get(), L"Count").Number(), 2);

  com::Ref<IDispatch> width = Method(variables.get(), L"ItemByName", {L"width"}).Object();
  ASSERT_TRUE(width);
  // The rename also rewrites formulas that use the variable: "width*3" reads "Side*3" afterwards.
  ASSERT_EQ(Method(variables.get(), L"Rename", {width.get(), L"Side"}).hr, S_OK);
  EXPECT_EQ(Method(variables.get(), L"FormulaOf", {L"Area"}).Text(), L"Side*3");
  EXPECT_EQ(Method(variables.get(), L"NameOf", {width.get()}).Text(), L"Side");
  EXPECT_EQ(Method(variables.get(), L"Rename", {width.get(), L"Area"}).hr, FML_E_NAMEINUSE);

  // The refused rename just above left no step, so the last two are the accepted rename and the
  // SetFormula. Width is 2 again and Area is back at 6.
  ASSERT_EQ(Manager()->UndoSteps(2), S_OK);  // the rename, then the formula
  EXPECT_EQ(ValueOf(L"Area"), 6);
  EXPECT_EQ(Method(variables.get(), L"FormulaOf", {L"Area"}).Text(), L"width*3") << "as it was typed";
}

TEST_F(formuladata_Variables, ItemRefusesIndexesOutsideTheCollection) {
  Add(L"A", L"1");
  // With one variable in the collection, a position below 1 is DISP_E_BADINDEX but one past the
  // end is E_FAIL, and an unknown name is S_FALSE. Clients can tell these apart, so they must stay
  // distinct.
  struct Case {
    Arg index;
    HRESULT hr;
  } cases[] = {
      {Arg(0), DISP_E_BADINDEX}, {Arg(-1), DISP_E_BADINDEX}, {Arg(2), E_FAIL}, {Arg(L"Nobody"), S_FALSE},
      {Arg(1), S_OK},            {Arg(L"a"), S_OK},
  };
  for (const Case& c : cases) EXPECT_EQ(Method(variables.get(), L"Item", {c.index}).hr, c.hr) << (&c - cases);
  // Item requires its one argument, so the call is refused for the number of arguments.
  EXPECT_EQ(Method(variables.get(), L"Item", {}).hr, DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Method(variables.get(), L"NoSuchMember").hr, DISP_E_UNKNOWNNAME);
}

TEST_F(formuladata_Variables, QueryMatchesNamesWithWildcards) {
  // The names are chosen to tell the patterns apart. "*a*b*" needs a small b somewhere after a
  // small a, which "cab" alone has, while "A*" and "a*" differ in case only.
  for (const wchar_t* name : {L"Alpha", L"AxleLen", L"BarLen", L"cab", L"Beta"}) Add(name, L"1");
  struct Case {
    const wchar_t* pattern;
    std::vector<std::wstring> names;
  } cases[] = {
      {L"*", {L"Alpha", L"AxleLen", L"BarLen", L"cab", L"Beta"}},
      {L"", {}},
      {L"A*", {L"Alpha", L"AxleLen"}},
      {L"*Len", {L"AxleLen", L"BarLen"}},
      {L"*a*b*", {L"cab"}},
      {L"a*", {}},  // case-sensitive
      {L"Beta", {L"Beta"}},
  };
  for (const Case& c : cases) {
    Answer list = Method(variables.get(), L"Query", {c.pattern});
    ASSERT_EQ(list.hr, S_OK);
    EXPECT_EQ(Names(list.Object().get()), c.names) << std::wstring(c.pattern).size();
  }
}

TEST_F(formuladata_Variables, AddLinkBuildsALinkFormulaAndEnumerationSkipsDeletedMembers) {
  Add(L"Source", L"4");
  // AddLink gets just the new name. What it links to is the source name set here beforehand, which
  // shows up in the formula as "@Source".
  FmlSetLinkSourceName(L"Source");
  Answer linked = Method(variables.get(), L"AddLink", {L"Follower"});
  ASSERT_EQ(linked.hr, S_OK);
  EXPECT_EQ(Get(linked.Object().get(), L"Formula").Text(), L"@Source");
  EXPECT_EQ(Get(linked.Object().get(), L"Value").Number(), 4);
  FmlSetLinkSourceName(L"");

  Add(L"Gone", L"1");
  // The enumerator is made while Gone still exists and is walked after Gone was deleted, so it has
  // to notice members that went away in between.
  Answer items = Get(variables.get(), L"_NewEnum");
  ASSERT_EQ(items.hr, S_OK);
  auto enumerator = COM_QUERY_AS(IEnumVARIANT, items.value.punkVal);
  ASSERT_TRUE(enumerator);
  ASSERT_EQ(Method(Method(variables.get(), L"Item", {L"Gone"}).Object().get(), L"Delete").hr, S_OK);
  EXPECT_EQ(shell::testing::EnumeratedNames(enumerator.get()), (std::vector<std::wstring>{L"Source", L"Follower"}));
}

TEST_F(formuladata_Variable, PropertiesThroughItsDispatch) {
  Add(L"Base", L"3");
  // Base is 3, so the formula gives 6.
  com::Ref<IDispatch> height = Add(L"Height", L"Base*2");
  EXPECT_EQ(Get(height.get(), L"Value").Number(), 6);
  EXPECT_EQ(Get(height.get(), L"Formula").Text(), L"Base*2");
  ASSERT_EQ(Put(height.get(), L"Value", 10.0), S_OK);
  EXPECT_EQ(Get(height.get(), L"Formula").Text(), L"") << "a typed value removes the formula";
  // Had the formula survived the typed value, Height would now be 4 * 2 = 8; it stays at 10.
  ASSERT_EQ(Put(Method(variables.get(), L"Item", {L"Base"}).Object().get(), L"Value", 4.0), S_OK);
  EXPECT_EQ(Get(height.get(), L"Value").Number(), 10);
  // A formula can be put back on a variable that holds a typed value: 4 + 0.5 gives 4.5.
  ASSERT_EQ(Put(height.get(), L"Formula", L"Base+0.5"), S_OK);
  EXPECT_EQ(Get(height.get(), L"Value").Number(), 4.5);
  // Refused although the case differs from "Base".
  EXPECT_EQ(Put(height.get(), L"Name", L"base"), FML_E_NAMEINUSE);
  EXPECT_EQ(Put(height.get(), L"Name", L"Height"), FML_E_NAMEINUSE) << "its own name is taken too";
  ASSERT_EQ(Put(height.get(), L"Name", L"Tall"), S_OK);
  EXPECT_EQ(Get(height.get(), L"Name").Text(), L"Tall");
  // A bare number is enough here; reading the text back adds the unit and four decimals.
  ASSERT_EQ(Put(height.get(), L"ValueText", L"2"), S_OK);
  EXPECT_EQ(Get(height.get(), L"Value").Number(), 2);
  EXPECT_EQ(Get(height.get(), L"ValueText").Text(), L"2.0000 m") << "a length unless said";
  // 14 is 8 + 4 + 2, so it includes the value 2 that Delete asks for further down.
  EXPECT_EQ(Get(height.get(), L"Flags").Number(), 14);

  // The length of 5 keeps the NUL inside the text; SysAllocString would stop after "1+".
  BSTR withNul = SysAllocStringLen(L"1+\0+2", 5);
  Arg bad(L"");
  // The text that Arg made for itself is freed before its pointer is overwritten, or it would
  // leak.
  SysFreeString(bad.value.bstrVal);
  bad.value.bstrVal = withNul;
  EXPECT_EQ(Put(height.get(), L"Formula", bad), FML_E_BADTEXT);
  // The refused formula left the earlier value in place.
  EXPECT_EQ(Get(height.get(), L"Value").Number(), 2);

  // With all flags cleared Delete refuses; putting 2 back is enough to allow it, and Base alone
  // remains.
  ASSERT_EQ(Put(height.get(), L"Flags", 0), S_OK);
  EXPECT_NE(Method(height.get(), L"Delete").hr, S_OK) << "a variable without flag bit 1 is kept";
  ASSERT_EQ(Put(height.get(), L"Flags", 2), S_OK);
  ASSERT_EQ(Method(height.get(), L"Delete").hr, S_OK);
  EXPECT_EQ(Get(variables.get(), L"Count").Number(), 1);
}

TEST_F(formuladata_VariableList, AddsWithoutDuplicatesRemovesAndFindsMembers) {
  com::Ref<IDispatch> a = Add(L"A", L"1");
  Add(L"B", L"2");
  com::Ref<IDispatch> c = Add(L"C", L"3");
  // Matches all three variables, so the list starts as A, B, C.
  com::Ref<IDispatch> list = Method(variables.get(), L"Query", {L"*"}).Object();
  EXPECT_EQ(Method(list.get(), L"Add", {a.get()}).hr, S_OK);
  EXPECT_EQ(Get(list.get(), L"Count").Number(), 3) << "the same variable twice stays one member";
  // A list answers DISP_E_BADINDEX for a position past its end, where the collection gives E_FAIL.
  // The 2.5 is looked up as a name, and no member has it.
  struct Case {
    Arg index;
    HRESULT hr;
  } items[] = {{Arg(0), DISP_E_BADINDEX}, {Arg(4), DISP_E_BADINDEX}, {Arg(L"b"), S_OK}, {Arg(2.5), DISP_E_BADINDEX}};  // other types are names
  for (const Case& item : items) EXPECT_EQ(Method(list.get(), L"Item", {item.index}).hr, item.hr) << (&item - items);
  // Removes by position: 1 is A, so B and C move up.
  ASSERT_EQ(Method(list.get(), L"Remove", {1}).hr, S_OK);
  EXPECT_EQ(Names(list.get()), (std::vector<std::wstring>{L"B", L"C"}));
  // The variable still exists in the document, but the list answers for its own members.
  EXPECT_EQ(Method(list.get(), L"Item", {L"A"}).hr, DISP_E_BADINDEX) << "a variable that is no member";
  // Added by name this time. The variable goes to the end, so after C is removed the order is B,
  // A.
  ASSERT_EQ(Method(list.get(), L"Add", {L"A"}).hr, S_OK);
  ASSERT_EQ(Method(list.get(), L"Remove", {L"C"}).hr, S_OK);
  EXPECT_EQ(Names(list.get()), (std::vector<std::wstring>{L"B", L"A"}));

  com::Ref<IDispatch> empty;
  // Made by class id and not by Query, so the list starts with no members.
  ASSERT_EQ(VexCoCreateInstance(CLSID_VariableList, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(empty.put()), 1),
            S_OK);
  Answer items2 = Get(empty.get(), L"_NewEnum");
  auto enumerator = COM_QUERY_AS(IEnumVARIANT, items2.value.punkVal);
  VARIANT item;
  VariantInit(&item);
  EXPECT_EQ(enumerator->Next(1, &item, nullptr), S_FALSE) << "an empty list ends at once";
}

TEST_F(formuladata_Module, ClassObjectsAndUnloading) {
  variables.reset();  // no object of the module lives
  ServerModuleExports exports("formuladata.dax", ServerModuleExports::Open::LoadingIt);
  ASSERT_TRUE(exports.Found());
  auto getClassObject = exports.getClassObject;
  auto canUnload = exports.canUnload;
  // A marker that is not null, so that the null check after the second call shows that the module
  // cleared it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(GUID{}, IID_IDispatch, &out), E_NOINTERFACE) << "the interface is checked first";
  // The interface is accepted this time but no class has this id, so the call fails after it has
  // nulled the out pointer.
  EXPECT_EQ(getClassObject(GUID{}, IID_IClassFactory, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  com::Ref<IClassFactory> factory;
  ASSERT_EQ(getClassObject(CLSID_VariableList, IID_IClassFactory, reinterpret_cast<void**>(factory.put())), S_OK);
  com::Ref<IUnknown> list;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(list.put())), S_OK);
  // Now an object and a lock both hold the module. They are given up one at a time, to show that
  // either one is enough to keep it loaded.
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);
  list.reset();
  EXPECT_EQ(canUnload(), S_FALSE) << "a lock is held";
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  // The test still holds the factory, so a factory without a lock doesn't keep the module loaded.
  EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
