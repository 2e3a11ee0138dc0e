// The view side of a document: one per document, shared by its views; the views it
// enumerates, the select set and the highlighted set it gives, and its update and refresh,
// which redraw every view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "com/simple_object.h"
#include "com/unknown_enum.h"
#include "core_fixture.h"
#include "drawcore/engine_view.h"
#include "drawcore/views/view.h"
#include "drawcore/views/viewdocument.h"

namespace drawcore {
namespace {

// Opens two views of different size and scale on one document, so the tests can tell what belongs
// to a single view from what the document's views share.
class DrawcoreViewDocument : public testing::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    first = View::Create(document, 400, 300, 1.0, 0.0, 0.0);
    second = View::Create(document, 200, 100, 2.0, 0.0, 0.0);
    ASSERT_TRUE(first && second);
  }
  void TearDown() override {
    for (View* view : {first, second}) {
      view->Close();
      view->Release();
    }
    CoreFixture::TearDown();
  }
  // Goes from a view to its document's view side by way of the plain IUnknown the view hands out.
  // The result is empty if either step fails.
  com::Ref<IVexViewDocument> SideOf(View* view) {
    com::Ref<IUnknown> side;
    EXPECT_EQ(view->GetDocumentSide(side.put()), S_OK);
    com::Ref<IVexViewDocument> asked;
    if (side) {
      EXPECT_EQ(side->QueryInterface(IID_IVexViewDocument, asked.put_void()), S_OK);
    }
    return asked;
  }
  View* first = nullptr;
  View* second = nullptr;
};

TEST_F(DrawcoreViewDocument, TheViewsOfOneDocumentShareOneSideAndAnotherDocumentHasItsOwn) {
  // Both temporary references live until the comparison ends, so equal addresses really mean one
  // object.
  EXPECT_EQ(SideOf(first).get(), SideOf(second).get());
  Document* other = Application::Get().NewDocument(L"Draft2");
  View* third = View::Create(other, 100, 100, 1.0, 0.0, 0.0);
  EXPECT_NE(SideOf(third).get(), SideOf(first).get());
  third->Close();
  third->Release();
}

TEST_F(DrawcoreViewDocument, TheDocumentAndItsSideEnumerateTheViewsInTheOrderTheyOpened) {
  com::Ref<IVexViewCollection> views;
  ASSERT_EQ(document->QueryInterface(IID_IVexViewCollection, views.put_void()), S_OK);
  LONG count = 0;
  ASSERT_EQ(views->GetCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  com::Ref<IEnumUnknown> each;
  ASSERT_EQ(views->EnumViews(each.put()), S_OK);
  // Drain hands over a reference with each view, which ReleaseAll returns; a leftover one would
  // keep a view alive past TearDown.
  std::vector<IUnknown*> listed = com::Drain(each.get());
  ASSERT_EQ(listed.size(), 2u);
  // Opening order is part of the contract: the view created first is listed first.
  EXPECT_EQ(View::From(listed[0]), first);
  EXPECT_EQ(View::From(listed[1]), second);
  com::ReleaseAll(listed);

  ASSERT_EQ(SideOf(second)->EnumViews(0, each.put()), S_OK);
  listed = com::Drain(each.get());
  EXPECT_EQ(listed.size(), 2u);
  com::ReleaseAll(listed);
}

TEST_F(DrawcoreViewDocument, UpdateAndRefreshRedrawEveryViewWholeAndAreCounted) {
  com::Ref<IVexViewDocument> side = SideOf(first);
  ASSERT_EQ(side->Refresh(0, 0, 0, 0), S_OK);
  ASSERT_EQ(side->Update(0), S_OK);
  // Refresh and Update each redraw both views once, whichever view the side was obtained from,
  // which makes 2 per view. The side counts the two calls separately, hence 1 and 1 below.
  EXPECT_EQ(first->RedrawCount(), 2);
  EXPECT_EQ(second->RedrawCount(), 2);
  EXPECT_FALSE(first->LastRedrawRange().has_value());
  EXPECT_EQ(document->ViewSide().RefreshCount(), 1);
  EXPECT_EQ(document->ViewSide().UpdateCount(), 1);
}

TEST_F(DrawcoreViewDocument, GivesTheDocumentsSelectSetAndNoInPlaceObject) {
  com::Ref<IVexViewDocument> side = SideOf(first);
  com::Ref<IVexSelectSet> selection;
  ASSERT_EQ(side->GetSelectSet(IID_IVexSelectSet, selection.put_void()), S_OK);
  EXPECT_EQ(SelectSet::From(selection.get()), document->Selection());
  com::Ref<IUnknown> inPlace;
  // S_FALSE passes a SUCCEEDED test, so a caller has to look at the pointer to learn that there is
  // no object.
  EXPECT_EQ(side->GetInPlaceObject(0, inPlace.put()), S_FALSE);
  EXPECT_FALSE(inPlace);
}

// A member of the view set: notes each set it hears of, as the set answers.
class SetListener final : public com::SimpleObject<IVexSetObserver> {
 public:
  SetListener() : SimpleObject(IID_IVexSetObserver) {}
  // The notification does not say which set changed, only who sent it, so the kind is found by
  // asking the source for each interface in turn. A source that answers neither is not noted, and
  // the result is S_OK in either case.
  HRESULT SetChanged(IUnknown* source) override {
    com::Ref<IUnknown> asked;
    if (SUCCEEDED(source->QueryInterface(IID_IVexHighlightSet, asked.put_void()))) heard.push_back("highlighted");
    else if (SUCCEEDED(source->QueryInterface(IID_IVexSelectSet, asked.put_void()))) heard.push_back("selected");
    return S_OK;
  }
  std::vector<std::string> heard;
};

// The highlighted set is the views' own: every view and the side give the same one, made when
// first asked; it is no select set, its members hear its changes and the views redraw; an
// element that leaves the document leaves it; the dump lists it once it was asked for.
TEST_F(DrawcoreViewDocument, TheHighlightedSetIsTheViewsOwnAndItsMembersHearItsChanges) {
  testing::Segment* a = Place(0, 0, 10, 0);
  testing::Segment* b = Place(0, 5, 10, 5);
  // The ids are taken now so that the comparisons after the removal need not read the elements.
  const LONG aId = a->Id(), bId = b->Id();
  nlohmann::json dump;
  document->WriteDump(dump);
  EXPECT_FALSE(dump.contains("highlightedSet")) << "nothing asked for it yet";
  com::Ref<IVexViewDocument> side = SideOf(first);
  com::Ref<IVexSelectSet> highlighted, again, plain;
  ASSERT_EQ(side->GetSelectSet(IID_IVexHighlightSet, highlighted.put_void()), S_OK);
  ASSERT_EQ(second->GetSelectSet(IID_IVexHighlightSet, again.put_void()), S_OK);
  // COM promises equal pointers for one object only for its IUnknown, so the identities are
  // compared and not the two interface pointers.
  EXPECT_EQ(com::IdentityOf(highlighted.get()).get(), com::IdentityOf(again.get()).get());
  // The set is used through the methods of IVexSelectSet but refuses that interface's id. This is
  // what lets a listener tell it from the document's select set.
  EXPECT_EQ(highlighted->QueryInterface(IID_IVexSelectSet, plain.put_void()), E_NOINTERFACE);
  EXPECT_NE(SelectSet::From(highlighted.get()), document->Selection());

  auto listener = com::Ref<SetListener>::Adopt(new SetListener);
  ASSERT_EQ(side->JoinViewSet(listener.get()), S_OK);
  // A baseline, so that redraws caused by earlier steps do not count.
  const int redraws = first->RedrawCount();
  ASSERT_EQ(highlighted->Add(a->Identity()), S_OK);
  ASSERT_EQ(highlighted->Add(b->Identity()), S_OK);
  ASSERT_EQ(document->Selection()->Add(a->Identity()), S_OK);
  // One note per change, in order. Members of the view set hear of the select set too, yet its
  // change adds no redraw: three notes, but only two redraws.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"highlighted", "highlighted", "selected"}));
  EXPECT_EQ(first->RedrawCount(), redraws + 2) << "the views redraw for each change of the highlight";
  EXPECT_EQ(document->Selection()->Items().size(), 1u) << "the select set keeps its own";

  document->WriteDump(dump);
  // The dump lists element ids in the order they were added.
  EXPECT_EQ(dump["highlightedSet"], nlohmann::json({aId, bId}));
  ASSERT_EQ(document->RemoveMember(a), S_OK);
  document->WriteDump(dump);
  EXPECT_EQ(dump["highlightedSet"], nlohmann::json({bId})) << "a removed element leaves the highlight";
  ASSERT_EQ(side->LeaveViewSet(listener.get()), S_OK);
  // Counted only after leaving, since the removal above may have been noted as well. The set still
  // holds b, so Clear is a real change that a remaining member could hear.
  const size_t heard = listener->heard.size();
  ASSERT_EQ(highlighted->Clear(), S_OK);
  EXPECT_EQ(listener->heard.size(), heard) << "a member that left hears nothing";
}

TEST_F(DrawcoreViewDocument, ASideHeldBeyondItsDocumentAnswersFailure) {
  Document* other = Application::Get().NewDocument(L"Draft2");
  // This reference keeps the side alive after its document is closed. From then on its calls must
  // answer E_FAIL and not reach for the document, which is why the enumeration, the update and the
  // count are each tried.
  com::Ref<IVexViewDocument> side(static_cast<IVexViewDocument*>(&other->ViewSide()));
  Application::Get().CloseDocument(other);
  com::Ref<IEnumUnknown> each;
  EXPECT_EQ(side->EnumViews(0, each.put()), E_FAIL);
  EXPECT_EQ(side->Update(0), E_FAIL);
  LONG count = 5;
  EXPECT_EQ(static_cast<ViewDocument*>(side.get())->GetCount(&count), E_FAIL);
}

}  // namespace
}  // namespace drawcore
