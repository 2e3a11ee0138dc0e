// The select-set side of a 2D view: its window and the document's select set, and the
// selection copied or cut through the clipboard.
#include <gtest/gtest.h>

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "core_fixture.h"
#include "drawcore/views/view.h"

namespace drawcore {
namespace {

using testing::Segment;

class DrawcoreViewSelection : public testing::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    view = View::Create(document, 400, 300, 1.0, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->QueryInterface(IID_IVexSelectSetHost, host.put_void()), S_OK);
    ASSERT_EQ(host->QueryInterface(IID_IVexSelectSetClipboard, clipboard.put_void()), S_OK);
  }
  // Both interface references are dropped before the view is closed and released, and the view
  // goes before the base fixture takes down what it set up.
  void TearDown() override {
    clipboard.reset();
    host.reset();
    view->Close();
    view->Release();
    CoreFixture::TearDown();
  }
  // Pastes the clipboard into the document and returns the elements the paste enumerated. The
  // caller owns a reference on each and gives them back with com::ReleaseAll.
  std::vector<IUnknown*> Pasted() {
    com::Ref<IEnumUnknown> pasted;
    EXPECT_EQ(document->Paste(nullptr, pasted.put()), S_OK);
    return com::Drain(pasted.get());
  }
  View* view = nullptr;
  com::Ref<IVexSelectSetHost> host;
  com::Ref<IVexSelectSetClipboard> clipboard;
};

TEST_F(DrawcoreViewSelection, GivesItsWindowAndTheDocumentsSelectSet) {
  HWND window = nullptr;
  ASSERT_EQ(host->GetHostWindow(&window), S_OK);
  EXPECT_EQ(window, view->Window());
  com::Ref<IVexSelectSet> selection;
  ASSERT_EQ(host->GetSelectSet(IID_IVexSelectSet, selection.put_void()), S_OK);
  // From leads back to the implementation object, so equal pointers prove this is the document's
  // own set and not a copy of it.
  EXPECT_EQ(SelectSet::From(selection.get()), document->Selection());
}

TEST_F(DrawcoreViewSelection, CopyPutsExactCopiesOfTheSelectionOnTheClipboard) {
  EXPECT_EQ(clipboard->CopySelection(), S_FALSE);  // nothing selected: clipboard untouched
  EXPECT_EQ(document->CanPaste(), S_FALSE);
  Segment* a = Place(0, 0, 10, 0);
  Place(0, 5, 10, 5);
  Segment* c = Place(3, 3, 4, 4);
  document->Selection()->Add(a->Identity());
  document->Selection()->Add(c->Identity());
  ASSERT_EQ(clipboard->CopySelection(), S_OK);
  EXPECT_EQ(document->Elements().size(), 3u);
  std::vector<IUnknown*> pasted = Pasted();
  ASSERT_EQ(pasted.size(), 2u);
  // The copies come in the order a, c. The unselected middle segment starts at x = 0, so a minX of
  // 3 in second place shows that it was left out.
  EXPECT_EQ(Element::From(pasted[0])->Range().maxX, 10.0);
  EXPECT_EQ(Element::From(pasted[1])->Range().minX, 3.0);
  com::ReleaseAll(pasted);
}

TEST_F(DrawcoreViewSelection, CutRemovesTheSelectionAsOneUndoableGroup) {
  Segment* a = Place(0, 0, 10, 0);
  Place(0, 5, 10, 5);
  const nlohmann::json before = Drawing();
  document->Selection()->Add(a->Identity());
  const nlohmann::json selected = Drawing();
  // The test opens the group itself, so the cut runs inside a caller's group, and one undo step
  // must reverse everything the group holds.
  ASSERT_EQ(Undo().BeginGroup(12529, L""), S_OK);
  ASSERT_EQ(clipboard->CutSelection(), S_OK);
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  EXPECT_EQ(document->Elements().size(), 1u);
  EXPECT_EQ(document->Selection()->Items().size(), 0u);
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  // Only the elements are compared, so the state of the selection after the undo is left open. The
  // paste below then shows that undoing the cut does not take the copy off the clipboard.
  EXPECT_EQ(Drawing()["elements"], before["elements"]);
  std::vector<IUnknown*> pasted = Pasted();
  EXPECT_EQ(pasted.size(), 1u);
  com::ReleaseAll(pasted);
}

}  // namespace
}  // namespace drawcore
