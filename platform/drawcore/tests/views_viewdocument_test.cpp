// The view side of a document: one per document, shared by its views; the views it
// enumerates, the select set it gives, and its update and refresh, which redraw every view.
#include <gtest/gtest.h>

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "core_fixture.h"
#include "drawcore/views/view.h"
#include "drawcore/views/viewdocument.h"

namespace drawcore {
namespace {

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
  com::Ref<IVexViewDocument> SideOf(View* view) {
    com::Ref<IUnknown> side;
    EXPECT_EQ(view->GetDocumentSide(side.put()), S_OK);
    com::Ref<IVexViewDocument> asked;
    if (side) EXPECT_EQ(side->QueryInterface(IID_IVexViewDocument, asked.put_void()), S_OK);
    return asked;
  }
  View* first = nullptr;
  View* second = nullptr;
};

TEST_F(DrawcoreViewDocument, TheViewsOfOneDocumentShareOneSideAndAnotherDocumentHasItsOwn) {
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
  std::vector<IUnknown*> listed = com::Drain(each.get());
  ASSERT_EQ(listed.size(), 2u);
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
  EXPECT_EQ(side->GetInPlaceObject(0, inPlace.put()), S_FALSE);
  EXPECT_FALSE(inPlace);
}

TEST_F(DrawcoreViewDocument, ASideHeldBeyondItsDocumentAnswersFailure) {
  Document* other = Application::Get().NewDocument(L"Draft2");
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
