// The naming helpers over real documents: automation parents up the owner chain, positions
// among members of one class, and the default display names.
#include "daxutil/getfns.h"

#include "com/ref.h"
#include "daxutil_fixture.h"
#include "daxutil_values.h"
#include "drawcore/eng_wrappers.h"
#include "drawcore/elements/group.h"

namespace {

class daxutil_Getfns : public daxutil_test::EngineTest {
 protected:
  com::Ref<IDispatch> DocumentDispatch() { return COM_QUERY_AS(IDispatch, document->Identity()); }
  // Display names contain this id, so the tests build the expected text from it instead of fixing
  // a number.
  LONG NumberOf(drawcore::Element* element) {
    LONG id = 0;
    EXPECT_EQ(document->GetObjectId(element->Identity(), &id, 0), S_OK);
    return id;
  }
  // Takes ownership of the text: it is copied before being freed, and the caller's pointer is
  // stale afterwards. Null reads as empty.
  static std::wstring Take(BSTR text) {
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
  }
};

TEST_F(daxutil_Getfns, AutomationParentIsTheNearestOwnerWithADispatchElseTheActiveDocument) {
  drawcore::Line* free = FreeLine(0, 0, 1, 0);
  com::Ref<IDispatch> parent;
  ASSERT_EQ(GetAutomationParent(free->Identity(), parent.put()), S_OK);
  // COM promises one pointer per object only for IUnknown, so both sides are reduced to their
  // identity before comparing.
  EXPECT_EQ(com::IdentityOf(parent.get()).get(), com::IdentityOf(DocumentDispatch().get()).get())
      << "an object without owner";
  free->Release();

  drawcore::Line* onSheet = PlaceLine(0, 0, 1, 0);
  ASSERT_EQ(GetAutomationParent(onSheet->Identity(), parent.put()), S_OK);
  EXPECT_EQ(com::IdentityOf(parent.get()).get(), com::IdentityOf(DocumentDispatch().get()).get())
      << "the sheet's container answers no dispatch: the walk ends at the document";

  // Here the chain is line, member container, group. The group is the nearest owner with a
  // dispatch, so the walk stops there instead of going on to the document.
  drawcore::Group* group = Place(drawcore::Group::Create(document));
  drawcore::Line* member = FreeLine(0, 0, 2, 0);
  ASSERT_EQ(document->AddMember(group->Members(), member), S_OK);
  // The container keeps the line alive from here on, so the pointer stays usable after this
  // release.
  member->Release();
  ASSERT_EQ(GetAutomationParent(member->Identity(), parent.put()), S_OK);
  EXPECT_EQ(com::IdentityOf(parent.get()).get(), group->Identity());
}

// The drawing order is circle, line, circle, line and positions count from 1: the second line is
// number 2 among lines but number 4 in the container.
TEST_F(daxutil_Getfns, IndexAmongSameTypeCountsOnlyMembersOfTheObjectsClass) {
  PlaceCircle(0, 0, 1);
  drawcore::Line* first = PlaceLine(0, 0, 1, 0);
  PlaceCircle(5, 5, 1);
  drawcore::Line* second = PlaceLine(0, 1, 1, 1);
  int index = 0;
  ASSERT_EQ(GetIndexAmongSameType(first->Identity(), &index), S_OK);
  EXPECT_EQ(index, 1) << "a circle before it does not count";
  ASSERT_EQ(GetIndexAmongSameType(second->Identity(), &index), S_OK);
  EXPECT_EQ(index, 2);
  ASSERT_EQ(GetIndexInContainer(second->Identity(), &index), S_OK);
  EXPECT_EQ(index, 4);

  drawcore::Line* free = FreeLine(0, 0, 1, 0);
  // A line without a container has no position: besides E_FAIL and -1, exactly one new error must
  // be reported, hence the count taken beforehand.
  size_t errors = Errors().size();
  EXPECT_EQ(GetIndexAmongSameType(free->Identity(), &index), E_FAIL);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(Errors().size(), errors + 1);
  free->Release();
}

TEST_F(daxutil_Getfns, DisplayNamesJoinPrefixTypeAndNumber) {
  drawcore::Line* line = PlaceLine(0, 0, 1, 0);
  std::wstring number = std::to_wstring(NumberOf(line));
  BSTR text = nullptr;
  ASSERT_EQ(GetKeyedDisplayName(line->Identity(), daxutil_test::LeftOut(), &text), S_OK);
  EXPECT_EQ(Take(text), number);
  // True asks for the prefix, but there is none to put in front, so the text equals the one with
  // the argument left out.
  ASSERT_EQ(GetKeyedDisplayName(line->Identity(), daxutil_test::Bool(true), &text), S_OK);
  EXPECT_EQ(Take(text), number) << "the document has no Key";

  ASSERT_EQ(GetNamedDisplayName(line->Identity(), daxutil_test::Bool(true), &text), S_OK);
  EXPECT_EQ(Take(text), L"Draft1\\Line " + number) << "the document's Name in front";
  ASSERT_EQ(GetNamedDisplayName(line->Identity(), daxutil_test::Bool(false), &text), S_OK);
  EXPECT_EQ(Take(text), L"Line " + number);

  VARIANT notABool = daxutil_test::Text(L"perhaps");
  // A text that is no boolean is refused. The pointer still holds the address freed by Take, so
  // finding null shows that the call reset it.
  EXPECT_EQ(GetNamedDisplayName(line->Identity(), notABool, &text), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(text, nullptr);
  VariantClear(&notABool);
}

TEST_F(daxutil_Getfns, DocumentDispatchIsTheDocumentsOwn) {
  drawcore::Line* line = PlaceLine(0, 0, 1, 0);
  com::Ref<IDispatch> dispatch;
  ASSERT_EQ(GetDocumentDispatch(line->Identity(), dispatch.put()), S_OK);
  EXPECT_EQ(com::IdentityOf(dispatch.get()).get(), com::IdentityOf(DocumentDispatch().get()).get());
  int typeId = 0;
  ASSERT_EQ(GetObjectTypeId(line->Identity(), &typeId), S_OK);
  CLSID clsid{};
  line->GetClassId(&clsid);
  // The type id is the first 32 bits of the class id held in a signed int; the cast keeps values
  // above 0x7FFFFFFF comparable.
  EXPECT_EQ(static_cast<ULONG>(typeId), clsid.Data1);
}

}  // namespace
