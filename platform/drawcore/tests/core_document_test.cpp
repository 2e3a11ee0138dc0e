/*
 * Exercises a drawing document through its COM-style interfaces and its C++ side together: a
 * change made through one is checked through the other. The tests run on one fixture class, which
 * supplies the document, a helper that places segments and the undo stack; googletest builds a
 * fresh fixture object for each test. Pointers received through out parameters carry a reference
 * that the test gives back, and some tests then check the remaining count. Where undo matters, the
 * order of clearing, grouping and changing decides what a single undo step takes back, so those
 * calls can't be moved freely.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core_fixture.h"
#include "drawcore/eng.h"
#include "drawcore/sheet_setup.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/testing/stublibrarian.h"

namespace drawcore::testing {
namespace {

using DrawcoreDocument = CoreFixture;

TEST_F(DrawcoreDocument, AddObjectGoesToTheDefaultContainerInFrontAndOnlyOnce) {
  // Placed first so that the list has a member already; the later result {first, free} then proves
  // that a new object goes to the end of the list, which is the front of the drawing.
  Segment* first = Place(0, 0, 1, 1);
  Segment* free = Segment::Make(2, 2, 3, 3);
  EXPECT_EQ(document->AddObject(free->Identity(), 0, kVexNoContainer, 0), S_OK);
  EXPECT_EQ(document->Elements(), (std::vector<Element*>{first, free}));
  EXPECT_EQ(document->AddObject(free->Identity(), 0, nullptr, 0), S_OK);  // already in: nothing
  EXPECT_EQ(document->Elements().size(), 2u);
  // The root sheet is itself the default container, so it is refused as a member.
  EXPECT_EQ(document->AddObject(document->RootSheet()->Identity(), 0, nullptr, 0), E_INVALIDARG);
  LONG id = 0;
  EXPECT_EQ(document->GetObjectId(free->Identity(), &id, 0), S_OK);
  EXPECT_EQ(id, free->Id());
  IUnknown* found = nullptr;
  ASSERT_EQ(document->FindObject(id, IID_IUnknown, reinterpret_cast<void**>(&found)), S_OK);
  EXPECT_EQ(found, free->Identity());
  found->Release();
  // Gives back the reference the test has held since Make; the object was never handed over by
  // AddObject.
  free->Release();
}

TEST_F(DrawcoreDocument, PlainNumbersShowTheDecimalsSetOnTheDocument) {
  IVexNumberFormat* format = nullptr;
  ASSERT_EQ(document->Identity()->QueryInterface(IID_IVexNumberFormat, reinterpret_cast<void**>(&format)), S_OK);
  LONG decimals = -1;
  EXPECT_EQ(format->GetDecimals(1, &decimals), S_OK);
  EXPECT_EQ(decimals, 2);
  EXPECT_EQ(format->SetDecimals(1, 4), S_OK);
  EXPECT_EQ(format->GetDecimals(1, &decimals), S_OK);
  EXPECT_EQ(decimals, 4);
  // The two values lie on either side of the accepted 4: a negative count and one that is too
  // large.
  for (LONG refused : {-1, 13}) EXPECT_EQ(format->SetDecimals(1, refused), E_INVALIDARG);
  // A marker value: the failing call below must leave the caller's variable untouched, so 7 has to
  // survive it.
  decimals = 7;
  EXPECT_EQ(format->GetDecimals(0, &decimals), E_INVALIDARG);  // no format of its own
  EXPECT_EQ(decimals, 7);
  EXPECT_EQ(format->SetDecimals(2, 3), E_INVALIDARG);
  EXPECT_EQ(format->GetDecimals(1, nullptr), E_POINTER);
  format->Release();
}

TEST_F(DrawcoreDocument, IdsStayWithTheirElementsAndAreNeverReused) {
  Segment* a = Place(0, 0, 1, 1);
  LONG id = a->Id();
  EngDeleteObject(a->Identity());
  Segment* b = Place(0, 0, 1, 1);
  // The id is compared after the deletion, when a simple scheme such as "highest id in use plus
  // one" would hand the same number out again.
  EXPECT_NE(b->Id(), id);
  Undo().Undo(1);  // both changes were one implicit step
  EXPECT_TRUE(document->Elements().empty());
  // Redo ends with b alone, because the step replays the placing of a, its deletion and the
  // placing of b.
  Undo().Redo(1);
  EXPECT_EQ(document->Elements(), std::vector<Element*>{b});
}

TEST_F(DrawcoreDocument, DrawingOrderMovesAreRelativeToAReferenceMember) {
  Segment* a = Place(0, 0, 1, 1);
  Segment* b = Place(0, 0, 1, 1);
  Segment* c = Place(0, 0, 1, 1);
  IVexGraphicContainer* sheet = document->RootSheet();
  struct Case {
    LONG front;
    Segment* member;
    Segment* reference;
    std::vector<Element*> order;
  };
  // The cases build on each other: each starts from the order the previous one left, beginning
  // with a, b, c. For instance, the third takes {a, b, c} and puts a just after b, giving {b, a,
  // c}; the fourth takes that and puts c just before b, giving {c, b, a}. Reordering or inserting
  // a case changes the expected results after it.
  const Case cases[] = {
      {1, a, nullptr, {b, c, a}},  // to the very front
      {0, a, nullptr, {a, b, c}},  // to the very back
      {1, a, b, {b, a, c}},        // just in front of b
      {0, c, b, {c, b, a}},        // just behind b
      {1, c, a, {b, a, c}},        // in front of a, from behind it
  };
  for (const Case& test : cases) {
    EXPECT_EQ(sheet->MoveInDrawingOrder(test.front, test.member->Identity(),
                                        test.reference ? test.reference->Identity() : nullptr),
              S_OK);
    EXPECT_EQ(document->Elements(), test.order);
  }
  // An element can't be its own reference. The refused call must leave the order at {b, a, c},
  // which is why the enumeration below, running from back to front, yields b first.
  EXPECT_EQ(sheet->MoveInDrawingOrder(1, a->Identity(), a->Identity()), E_INVALIDARG);
  IEnumUnknown* members = nullptr;
  ASSERT_EQ(sheet->EnumMembers(&members), S_OK);
  IUnknown* backmost = nullptr;
  members->Next(1, &backmost, nullptr);
  EXPECT_EQ(backmost, b->Identity());
  backmost->Release();
  members->Release();
}

TEST_F(DrawcoreDocument, NamedMembersAreFoundByAStringHolderAndUndone) {
  Segment* axis = Place(0, 0, 0, 5);
  Segment* other = Place(1, 0, 1, 5);
  // Drops the records of the two placements, so that the undo steps that follow concern the names
  // alone.
  Undo().Clear();
  tagVexSTRING name{};
  EngStringInitA(&name, "SymmetricAxis");
  IVexGraphicContainer* sheet = document->RootSheet();
  // Each naming gets its own group, so that one Undo(1) takes back one naming. Without the groups
  // both could fall into a single step and the state in between couldn't be checked.
  Undo().BeginGroup(1, L"");
  EXPECT_EQ(sheet->SetMemberName(axis->Identity(), &name), S_OK);
  Undo().EndGroup(false);
  IUnknown* found = nullptr;
  ASSERT_EQ(sheet->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&found)), S_OK);
  EXPECT_EQ(found, axis->Identity());
  found->Release();
  Undo().BeginGroup(2, L"");
  EXPECT_EQ(sheet->SetMemberName(other->Identity(), &name), S_OK);  // the name moves
  Undo().EndGroup(false);
  ASSERT_EQ(sheet->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&found)), S_OK);
  EXPECT_EQ(found, other->Identity());
  found->Release();
  // Taking back the second naming has to return the name to its earlier holder, not merely remove
  // it from the later one.
  Undo().Undo(1);
  ASSERT_EQ(sheet->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&found)), S_OK);
  EXPECT_EQ(found, axis->Identity());
  found->Release();
  Undo().Undo(1);
  // An unknown name is reported with S_FALSE, which SUCCEEDED() accepts, so callers must compare
  // with S_OK or test the pointer, which is reset to null.
  EXPECT_EQ(sheet->GetNamedMember(&name, IID_IUnknown, reinterpret_cast<void**>(&found)), S_FALSE);
  EXPECT_EQ(found, nullptr);
  EngStringFree(&name);
}

TEST_F(DrawcoreDocument, HiddenAndShownThroughDisplayFlags) {
  Segment* a = Place(0, 0, 1, 1);
  IVexDisplayFlags* flags = nullptr;
  ASSERT_EQ(a->QueryInterface(IID_IVexDisplayFlags, reinterpret_cast<void**>(&flags)), S_OK);
  EXPECT_EQ(flags->SetDisplayFlags(kVexDisplayHidden, 1), S_OK);
  EXPECT_TRUE(a->IsHidden());
  EXPECT_EQ(Drawing()["elements"][0]["hidden"], true);
  EXPECT_EQ(flags->SetDisplayFlags(kVexDisplayHidden, 0), S_OK);
  EXPECT_FALSE(a->IsHidden());
  // Undo records can hold references to the elements they changed; they are cleared first so that
  // the count returned by the next Release is predictable.
  Undo().Clear();
  EXPECT_EQ(flags->Release(), 1u);  // the sheet's
}

TEST_F(DrawcoreDocument, PlacedElementsTakeTheActiveSymbologyUnlessTheyHaveTheirOwn) {
  Symbology active{RGB(0, 128, 0), 0.25, L"Dashed", L""};
  document->SetActiveSymbology(active);
  Segment* plain = Place(0, 0, 1, 1);
  Segment* own = Place(0, 0, 1, 1);
  // The colour must be set before ElementPlaced, since that call is where the active symbology is
  // applied to an element that has none of its own.
  own->SetColor(RGB(255, 0, 0));
  EXPECT_EQ(plain->ElementPlaced(0), S_OK);
  EXPECT_EQ(own->ElementPlaced(0), S_OK);
  EXPECT_EQ(plain->GetSymbology(), active);
  EXPECT_EQ(own->GetSymbology().color, RGB(255, 0, 0));
}

TEST_F(DrawcoreDocument, ListenersHearMembershipOrderAndChanges) {
  struct Recorder : DocumentListener {
    std::vector<std::string> heard;
    void ElementAdded(MemberList&, Element*) override { heard.push_back("added"); }
    void ElementRemoved(MemberList&, Element*) override { heard.push_back("removed"); }
    void ElementChanged(Element*, const Extent2d& before) override {
      // std::to_string prints a double with six decimals, hence "1.000000" in the expected list.
      heard.push_back("changed from " + std::to_string(before.maxX));
    }
    void OrderChanged(MemberList&) override { heard.push_back("order"); }
  } recorder;
  document->AddListener(&recorder);
  Segment* a = Place(0, 0, 1, 1);
  Place(0, 0, 1, 1);
  // Shifting by 1 in x takes the right edge from 1 to 2. The change is therefore announced with 1,
  // and undoing it with 2, the range just before the undo.
  tagGTransform3d shift = NumMatrix3dTranslation(tagGPosition{1, 0, 0});
  a->Transform(&shift, 0);
  document->RootSheet()->MoveInDrawingOrder(1, a->Identity(), nullptr);
  EngDeleteObject(a->Identity());
  // One undo reverts the whole sequence in reverse: the deletion, the reordering, the shift and
  // then the two placements, which gives the last five entries.
  Undo().Undo(1);
  // The recorder lives on the stack, so it has to be unregistered before the test returns.
  document->RemoveListener(&recorder);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"added", "added", "changed from 1.000000", "order", "removed",
                                                      "added", "order", "changed from 2.000000", "removed",
                                                      "removed"}));
}

TEST_F(DrawcoreDocument, NestedChangesAnnounceOnceWithTheRangeFromBeforeTheOuterOne) {
  Segment* a = Place(0, 0, 1, 1);
  struct Recorder : DocumentListener {
    std::vector<double> before;
    void ElementChanged(Element*, const Extent2d& range) override { before.push_back(range.maxX); }
  } recorder;
  document->AddListener(&recorder);
  EngNotifyModify(a->Identity(), IID_IVexTransformable);  // records, announces nothing
  // Both SetEnds calls run inside the outer Modify, so a single announcement follows. It carries
  // the right edge of 1 from before the block, not the intermediate 5.
  a->Modify([&] {
    a->SetEnds({0, 0, 5, 1});
    return a->SetEnds({0, 0, 9, 1});
  });
  document->RemoveListener(&recorder);
  EXPECT_EQ(recorder.before, std::vector<double>{1.0});
}

TEST_F(DrawcoreDocument, TheStyleLibrarianIsReachedThroughItsNamedHolder) {
  drawcore::testing::StubLibrarian librarian;
  // A minimal COM object on the stack: Release only counts and never deletes, so the final count
  // can be compared with the initial 1.
  struct Holder : IVexLibrarianHolder {
    IUnknown* librarian;
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID iid, void** out) override {
      if (iid != IID_IUnknown && iid != IID_IVexLibrarianHolder) return *out = nullptr, E_NOINTERFACE;
      *out = this;
      AddRef();
      return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // The caller receives its own reference, so AddRef comes before the pointer is handed out.
    HRESULT GetLibrarian(IUnknown** out) override { return librarian->AddRef(), *out = librarian, S_OK; }
    HRESULT GetServedLibrarian(IUnknown** out) override { return GetLibrarian(out); }
  } holder;
  holder.librarian = &librarian;
  ASSERT_EQ(document->SetNamedObject(L"StyleLibrarian", &holder), S_OK);
  IUnknown* named = nullptr;
  ASSERT_EQ(document->GetNamedObject(L"StyleLibrarian", &named), S_OK);
  EXPECT_EQ(named, &holder);
  named->Release();
  IVexStyleLibrarian* found = nullptr;
  // The librarian was never registered as a service itself; the document gets to it by asking the
  // holder stored under the name.
  ASSERT_EQ(static_cast<IVexDocument*>(document)->GetService(IID_IVexStyleLibrarian, reinterpret_cast<void**>(&found)),
            S_OK);
  EXPECT_EQ(found, &librarian);
  found->Release();
  EXPECT_EQ(document->GetNamedObject(L"Nothing", &named), E_FAIL);
  // Storing null under the name makes the document let go of the holder. Both counts must then be
  // back at 1, which shows that neither the lookup nor the registration kept a reference.
  document->SetNamedObject(L"StyleLibrarian", nullptr);
  EXPECT_EQ(holder.refs, 1u);
  EXPECT_EQ(librarian.References(), 1u);
}

TEST_F(DrawcoreDocument, ClipboardCopyAndPasteMakeNewElements) {
  Segment* a = Place(0, 0, 1, 1);
  a->SetColor(RGB(1, 2, 3));
  IEnumUnknown* items = nullptr;
  document->Selection()->Add(a->Identity());
  document->Selection()->Enumerate(&items);
  // Holds only while the clipboard has nothing the document can paste, so this check must precede
  // the copy.
  EXPECT_EQ(document->CanPaste(), S_FALSE);
  ASSERT_EQ(document->CopyToClipboard(items, nullptr), S_OK);
  items->Release();
  EXPECT_EQ(document->CanPaste(), S_OK);
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat(L"Marlo2D")));

  // The group makes the paste one undo step separate from the placing of the original, so Undo(1)
  // leaves one element rather than none.
  Undo().BeginGroup(12530, L"Paste");
  IEnumUnknown* pasted = nullptr;
  ASSERT_EQ(document->Paste(nullptr, &pasted), S_OK);
  Undo().EndGroup(false);
  IUnknown* copy = nullptr;
  ASSERT_EQ(pasted->Next(1, &copy, nullptr), S_OK);
  Segment* pastedSegment = static_cast<Segment*>(Element::From(copy));
  EXPECT_EQ(pastedSegment->Geometry(), a->Geometry());
  EXPECT_EQ(pastedSegment->GetSymbology().color, RGB(1, 2, 3));
  EXPECT_NE(pastedSegment->Id(), a->Id());
  copy->Release();
  pasted->Release();
  EXPECT_EQ(document->Elements().size(), 2u);
  Undo().Undo(1);
  EXPECT_EQ(document->Elements().size(), 1u);
}

}  // namespace
}  // namespace drawcore::testing

namespace drawcore::testing {
namespace {

TEST_F(DrawcoreDocument, ThePictureShowsTheShownElementsWithTheirSymbology) {
  Segment* a = Place(0, 0, 1, 1);
  Place(2, 2, 3, 3);
  // Hidden elements stay in the document but are left out of the picture, so two lines are
  // expected for three segments.
  Place(4, 4, 5, 5)->SetDisplayFlags(kVexDisplayHidden, 1);
  // RGB keeps red in the lowest byte, while the picture writes red first: 255, 0, 16 becomes
  // #ff0010. The second segment has no symbology set and shows the fallback: black, with a width
  // of 1 that doesn't grow with the zoom.
  a->SetSymbology(Symbology{RGB(255, 0, 16), 0.5, L"Dashed", L""});
  std::string svg = document->SvgDrawing();
  EXPECT_EQ(svg,
            "    <line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" stroke=\"#ff0010\" stroke-width=\"0.5\" "
            "stroke-dasharray=\"6 3\" />\n"
            "    <line x1=\"2\" y1=\"2\" x2=\"3\" y2=\"3\" stroke=\"#000000\" stroke-width=\"1\" "
            "vector-effect=\"non-scaling-stroke\" />\n");
}

}  // namespace
}  // namespace drawcore::testing

namespace drawcore::testing {
namespace {

TEST_F(DrawcoreDocument, TheActiveSheetAnswersItsSetupWhoseScaleIsSettable) {
  IVexSheetScale* setup = nullptr;
  ASSERT_EQ(document->GetActiveSheet(IID_IVexSheetScale, reinterpret_cast<void**>(&setup)), S_OK);
  double scale = 0;
  ASSERT_EQ(setup->GetScale(&scale), S_OK);
  EXPECT_EQ(scale, 1.0) << "a new sheet prints at its own size";
  EXPECT_EQ(setup->SetScale(0.5), S_OK);
  // Zero, negative and infinite scales are refused, and the read below shows that the earlier 0.5
  // stays in force after them.
  for (double refused : {0.0, -2.0, std::numeric_limits<double>::infinity()}) EXPECT_EQ(setup->SetScale(refused), E_INVALIDARG);
  ASSERT_EQ(setup->GetScale(&scale), S_OK);
  EXPECT_EQ(scale, 0.5);
  EXPECT_EQ(setup->GetScale(nullptr), E_POINTER);
  setup->Release();
}

}  // namespace
}  // namespace drawcore::testing
