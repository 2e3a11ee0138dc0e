// The engine's functions around views: a view's document, a document's view-side service
// and device boxes to whole pixels.
#include <gtest/gtest.h>

#include <limits>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/eng.h"
#include "drawcore/views/view.h"

namespace drawcore {
namespace {

using testing::Segment;

class DrawcoreEngViews : public testing::CoreFixture {
 protected:
  void SetUp() override {
    // The base has to run first, because the view is created on the document it makes.
    CoreFixture::SetUp();
    view = View::Create(document, 400, 300, 1.0, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    // The view goes before the base resets the application and its document. One test closes the
    // view itself, so Close has to accept a second call.
    view->Close();
    view->Release();
    CoreFixture::TearDown();
  }
  View* view = nullptr;
};

TEST_F(DrawcoreEngViews, AViewGivesItsDocumentAndADocumentItsFirstViewAsService) {
  com::Ref<IVexDocument> asked;
  ASSERT_EQ(EngGetViewDocument(static_cast<IVexViewDisplay*>(view), IID_IVexDocument, asked.put_void()), S_OK);
  EXPECT_EQ(Document::From(asked.get()), document);
  // A document is a valid object but no view, so it is refused as an argument.
  EXPECT_EQ(EngGetViewDocument(document->Identity(), IID_IVexDocument, asked.put_void()), E_INVALIDARG);
  EXPECT_EQ(EngGetViewDocument(view->Identity(), IID_IVexDocument, nullptr), E_POINTER);

  View* later = View::Create(document, 100, 100, 1.0, 0.0, 0.0);
  Segment* member = Place(0, 0, 1, 1);
  // The document, the second view and an element all lead to the view created first; even a view
  // that is asked does not answer with itself.
  for (IUnknown* object : {document->Identity(), later->Identity(), member->Identity()}) {
    com::Ref<IVexSelectSetHost> service;
    ASSERT_EQ(EngGetViewService(object, IID_IVexSelectSetHost, service.put_void()), S_OK);
    EXPECT_EQ(View::From(service.get()), view);
  }
  later->Close();
  later->Release();
  // With both views closed the document has none to offer, which gives E_FAIL. The loose segment
  // below fails earlier, having no document to look in, and gives E_INVALIDARG.
  view->Close();
  com::Ref<IUnknown> none;
  EXPECT_EQ(EngGetViewService(document->Identity(), IID_IUnknown, none.put_void()), E_FAIL);
  Segment* loose = Segment::Make(0, 0, 1, 1);
  EXPECT_EQ(EngGetViewService(loose->Identity(), IID_IUnknown, none.put_void()), E_INVALIDARG);
  loose->Release();
}

TEST_F(DrawcoreEngViews, ABoxBecomesWholePixelsFlooredLowAndCeiledHigh) {
  struct Case {
    tagGBox box;
    RECT expected;
  };
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  constexpr LONG kMin = std::numeric_limits<LONG>::min();
  // Low edges round down and high edges up, so the rectangle covers the whole box: 1.2 becomes 1
  // and 5.2 becomes 6, while 8.0 stays 8. Below zero the direction holds, with -1.2 going to -2
  // and -0.1 to 0. Values beyond the range of LONG stop at its limits.
  const Case cases[] = {
      {{{1.2, 3.7, 0}, {5.2, 8.0, 0}}, {1, 3, 6, 8}},
      {{{-1.2, -0.5, 0}, {-0.1, 0.0, 0}}, {-2, -1, 0, 0}},
      {{{-1e30, -1e30, 0}, {1e30, 1e30, 0}}, {kMin, kMin, kMax, kMax}},
  };
  for (const Case& c : cases) {
    // Starts with nines, which no case expects, so an edge left unwritten would fail.
    RECT rect{9, 9, 9, 9};
    ASSERT_EQ(EngBoxToRect(&c.box, &rect), S_OK);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
  }
  EXPECT_EQ(EngBoxToRect(nullptr, nullptr), E_POINTER);
}

}  // namespace
}  // namespace drawcore
