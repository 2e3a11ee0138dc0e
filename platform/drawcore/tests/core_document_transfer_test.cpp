// The document's clipboard transfer as the paste command meets it: the native format, exact
// copies into the add container, text as one text box at the view's centre, nothing usable
// answered DV_E_TYMED; and the elements the end of a move drop removes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "afx/oledatasource.h"
#include "com/ref.h"
#include "com/unknown_enum.h"
#include "core_fixture.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/elements/text_box.h"
#include "storage/object_descriptor.h"
#include "drawcore/eng.h"
#include "drawcore/views/view.h"

namespace drawcore::testing {
namespace {

// Each test gets CoreFixture's document and one view on it. Put and SourceWith supply outside data
// by two routes, the system clipboard and a data object; Paste runs the clipboard route and hands
// back what was added.
class DrawcoreDocumentTransfer : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // 400 by 300 pixels at 0.5 model units a pixel from origin 0, 0 put the centre at (100, 75),
    // the point both text tests expect. Changing these numbers means changing those expectations.
    view = View::Create(document, 400, 300, 0.5, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    // The view was made on the fixture's document, so it is closed and released before the base
    // teardown runs.
    view->Close();
    view->Release();
    CoreFixture::TearDown();
  }
  // Leaves the clipboard holding this one format. The size counts a text's terminator too, as the
  // callers pass sizeof. A failed ASSERT returns from Put alone, and the calling test goes on.
  static void Put(UINT format, const void* bytes, size_t size) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // SetClipboardData needs a movable block, and once it succeeds the system owns the handle,
    // which is why nothing frees it here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    SetClipboardData(format, block);
    CloseClipboard();
  }
  // Returns the added elements, each with a reference the caller gives back through
  // com::ReleaseAll. The result is checked with EXPECT because ASSERT cannot stand in a function
  // that returns a value.
  std::vector<IUnknown*> Paste(HRESULT expected = S_OK) {
    com::Ref<IEnumUnknown> added;
    EXPECT_EQ(document->PasteFromClipboard(document->Identity(), 0, view->Identity(), 0, added.put()), expected);
    return com::Drain(added.get());
  }
  // A data object of a data source holding the one format as a block.
  static com::Ref<IDataObject> SourceWith(UINT format, const void* bytes, size_t size) {
    auto* source = new COleDataSource;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    // The data source takes the block over, so it is not freed here.
    source->CacheGlobalData(static_cast<CLIPFORMAT>(format), block);
    // The data object is fetched before InternalRelease drops the reference the source was made
    // with. In the other order nothing would hold the source any more.
    com::Ref<IDataObject> data(source->GetDataObject());
    source->InternalRelease();
    return data;
  }
  View* view = nullptr;
};

TEST_F(DrawcoreDocumentTransfer, AnswersItsNativeFormatAndPastesExactCopiesOfItsGraphics) {
  UINT native = 0;
  ASSERT_EQ(document->GetNativeFormat(&native), S_OK);
  EXPECT_NE(native, 0u);
  EXPECT_NE(native, RegisterClipboardFormat(L"Marlo2D")) << "a format of its own beside the named one";
  Segment* a = Place(1, 2, 3, 4);
  document->Selection()->Add(a->Identity());
  ASSERT_EQ(view->CopySelection(), S_OK);
  std::vector<IUnknown*> added = Paste();
  ASSERT_EQ(added.size(), 1u);
  // The cast is unchecked and rests on the selection having held a single Segment.
  EXPECT_EQ(static_cast<Segment*>(Element::From(added[0]))->Geometry(), a->Geometry());
  EXPECT_FALSE(Element::From(added[0])->IsFree());
  com::ReleaseAll(added);
}

TEST_F(DrawcoreDocumentTransfer, TextBecomesOneTextBoxWithItsLowerLeftCornerAtTheViewsCentre) {
  const wchar_t wide[] = L"Gate 7";
  Put(CF_UNICODETEXT, wide, sizeof wide);
  std::vector<IUnknown*> added = Paste();
  ASSERT_EQ(added.size(), 1u);
  TextBox* box = TextBox::From(added[0]);
  ASSERT_NE(box, nullptr);
  // The box's own origin is its upper left corner with y growing upwards, so its lower left corner
  // is (0, -BoxHeight).
  const tagGPosition2d lowerLeft = box->ToModel(0, -box->BoxHeight());
  EXPECT_NEAR(lowerLeft.x, 100.0, 1e-9);  // 200 pixels at 0.5
  EXPECT_NEAR(lowerLeft.y, 75.0, 1e-9);   // 150 pixels up from the bottom
  BSTR text = nullptr;
  ASSERT_EQ(box->GetText(&text), S_OK);
  EXPECT_STREQ(text, L"Gate 7");
  SysFreeString(text);
  com::ReleaseAll(added);
}

TEST_F(DrawcoreDocumentTransfer, NothingUsableOnTheClipboardIsAnsweredWithoutMakingAnything) {
  const char bytes[] = "\x01\x02";
  Put(RegisterClipboardFormat(L"Some Picture"), bytes, sizeof bytes);
  EXPECT_TRUE(Paste(DV_E_TYMED).empty());
  // Put empties the clipboard first, so this second case is met without the unknown format of the
  // first.
  Put(CF_TEXT, "", 1);
  EXPECT_TRUE(Paste(DV_E_TYMED).empty());
  EXPECT_TRUE(document->Elements().empty());
}

TEST_F(DrawcoreDocumentTransfer, TheDropRemovalsAreTheDraggedTopLevelElementsStillInTheDocument) {
  Segment* kept = Place(0, 0, 1, 1);
  Segment* gone = Place(2, 2, 3, 3);
  // Unlike the two from Place, this segment stays outside the document, and the test releases it
  // at the end.
  Segment* loose = Segment::Make(5, 5, 6, 6);
  // gone leaves the document but still stands in the dragged list, so of the three dragged entries
  // one can come back.
  EngDeleteObject(gone->Identity());
  auto dragged = com::Ref<IEnumUnknown>::Adopt(
      com::UnknownEnum::Create({kept->Identity(), gone->Identity(), loose->Identity()}));
  com::Ref<IEnumUnknown> removals;
  ASSERT_EQ(EngGetDropRemovals(dragged.get(), removals.put()), S_OK);
  std::vector<IUnknown*> listed = com::Drain(removals.get());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], kept->Identity());
  com::ReleaseAll(listed);
  EXPECT_EQ(EngGetDropRemovals(nullptr, removals.put()), E_INVALIDARG);
  loose->Release();
}

TEST_F(DrawcoreDocumentTransfer, ADataObjectPastesTheEnginesGraphicsByNameAndTextAsAService) {
  Segment* a = Place(1, 2, 3, 4);
  document->Selection()->Add(a->Identity());
  ASSERT_EQ(view->CopySelection(), S_OK);
  com::Ref<IDataObject> clipboard;
  ASSERT_EQ(OleGetClipboard(clipboard.put()), S_OK);
  FORMATETC native = ContentFormat(static_cast<CLIPFORMAT>(RegisterClipboardFormat(L"Marlo2D")), TYMED_ISTORAGE);
  STGMEDIUM medium{};
  ASSERT_EQ(clipboard->GetData(&native, &medium), S_OK) << "the graphics travel as a storage";
  com::Ref<IStream> contents;
  EXPECT_EQ(medium.pstg->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.put()), S_OK);
  // The stream belongs to the storage in the medium, so it is let go before ReleaseStgMedium
  // releases that storage.
  contents = nullptr;
  ReleaseStgMedium(&medium);

  // Both entry points must give the same result from the same data object, so they run through one
  // set of checks. The first pass's copy stays in the document during the second.
  const std::function<HRESULT(IEnumUnknown**)> pastes[] = {
      [&](IEnumUnknown** added) { return document->PasteNamedFormat(clipboard.get(), added); },
      [&](IEnumUnknown** added) { return document->PasteServiceFormat(clipboard.get(), 0, added); },
  };
  for (const auto& paste : pastes) {
    com::Ref<IEnumUnknown> added;
    const HRESULT hr = paste(added.put());
    ASSERT_EQ(hr, S_OK);
    std::vector<IUnknown*> copies = com::Drain(added.get());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(static_cast<Segment*>(Element::From(copies[0]))->Geometry(), a->Geometry());
    EXPECT_FALSE(Element::From(copies[0])->IsFree());
    com::ReleaseAll(copies);
  }

  const wchar_t wide[] = L"Gate 7";
  const com::Ref<IDataObject> text = SourceWith(CF_UNICODETEXT, wide, sizeof wide);
  com::Ref<IEnumUnknown> added;
  EXPECT_EQ(document->PasteNamedFormat(text.get(), added.put()), DV_E_TYMED) << "text is no named format";
  ASSERT_EQ(document->PasteServiceFormat(text.get(), 0, added.put()), S_OK);
  std::vector<IUnknown*> boxes = com::Drain(added.get());
  ASSERT_EQ(boxes.size(), 1u);
  TextBox* box = TextBox::From(boxes[0]);
  ASSERT_NE(box, nullptr);
  // Neither call names a view, so the position has to come from the one view the document has.
  const tagGPosition2d lowerLeft = box->ToModel(0, -box->BoxHeight());
  EXPECT_NEAR(lowerLeft.x, 100.0, 1e-9) << "at the centre of the document's view";
  EXPECT_NEAR(lowerLeft.y, 75.0, 1e-9);
  com::ReleaseAll(boxes);
}

TEST_F(DrawcoreDocumentTransfer, ADataObjectWithNothingOfTheEnginesMakesNothing) {
  Segment* a = Place(1, 2, 3, 4);
  document->Selection()->Add(a->Identity());
  ASSERT_EQ(view->CopySelection(), S_OK);
  // Counted after Place, so the segment itself is included. The clipboard holds real graphics
  // here: a paste that read it instead of the data object passed in would add copies and change
  // this count.
  const size_t before = document->Elements().size();
  const char picture[] = "\x01\x02";
  const com::Ref<IDataObject> other = SourceWith(RegisterClipboardFormat(L"Some Picture"), picture, sizeof picture);
  // The native format's name with bytes of another copy: not graphics this process kept.
  const com::Ref<IDataObject> stranger = SourceWith(RegisterClipboardFormat(L"Marlo2D"), picture, sizeof picture);
  for (IDataObject* data : {other.get(), stranger.get()}) {
    com::Ref<IEnumUnknown> added;
    EXPECT_EQ(document->PasteServiceFormat(data, 0, added.put()), DV_E_TYMED);
    EXPECT_EQ(document->PasteNamedFormat(data, added.put()), DV_E_TYMED);
    EXPECT_EQ(added.get(), nullptr);
  }
  com::Ref<IEnumUnknown> added;
  // The document's identity is a valid object without IDataObject. That is a bad argument,
  // answered differently from a data object that merely offers no usable format.
  EXPECT_EQ(document->PasteServiceFormat(document->Identity(), 0, added.put()), E_INVALIDARG) << "no data object";
  EXPECT_EQ(document->PasteNamedFormat(nullptr, added.put()), E_INVALIDARG);
  EXPECT_EQ(document->Elements().size(), before);
}

// A copied linked frame offers its link beside the engine's graphics, as containers of
// linked objects do; any other copy offers the graphics alone.
TEST_F(DrawcoreDocumentTransfer, ACopiedLinkedFrameOffersItsLink) {
  OleFrame::Object object;
  object.content = OleFrame::Content::LinkedFile;
  object.label = L"plan.png";
  object.itemFlags = kVexOleItemLinked;
  OleFrame* frame = OleFrame::Create(object, 0.02, 0.01, {1, 1}, L"/plans/plan.png");
  ASSERT_EQ(document->AddMember(document->Root(), frame), S_OK);
  // The document keeps its own reference after AddMember, and the raw pointer used below relies on
  // it.
  frame->Release();
  const UINT link = RegisterClipboardFormat(CF_LINKSOURCE_NAME);
  const UINT descriptor = RegisterClipboardFormat(CF_LINKSRCDESCRIPTOR_NAME);
  Segment* line = Place(0, 0, 1, 1);
  // The linked frame is copied first, so the pass with the plain line also shows that a new copy
  // removes the link formats left by the previous one.
  for (bool linked : {true, false}) {
    document->Selection()->Clear();
    document->Selection()->Add(linked ? frame->Identity() : line->Identity());
    ASSERT_EQ(view->CopySelection(), S_OK);
    EXPECT_EQ(IsClipboardFormatAvailable(link) != 0, linked);
    EXPECT_EQ(IsClipboardFormatAvailable(descriptor) != 0, linked);
  }
  // The loop ended with the line on the clipboard, so the frame is copied once more before its
  // descriptor is read.
  document->Selection()->Clear();
  document->Selection()->Add(frame->Identity());
  ASSERT_EQ(view->CopySelection(), S_OK);
  ASSERT_TRUE(OpenClipboard(nullptr));
  storage::ObjectDescriptor read;
  // The handle from GetClipboardData stays the clipboard's: it is unpacked while the clipboard is
  // open and is not freed.
  EXPECT_EQ(storage::UnpackObjectDescriptor(GetClipboardData(descriptor), &read), S_OK);
  CloseClipboard();
  EXPECT_EQ(read.sourceOfCopy, L"/plans/plan.png");
}

}  // namespace
}  // namespace drawcore::testing
