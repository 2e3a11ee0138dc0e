// The engine calls a command uses to take back its last step and redraw (EngRollbackSteps,
// UpdateAllViewsA), and to tell what holds a line that is no plain member (owner records).
#include <gtest/gtest.h>

#include <cstring>

#include "com/ref.h"
#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/eng.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/views/view.h"
#include "numerics/numerics.h"

namespace drawcore::testing {
namespace {

using DrawcoreRollback = CoreFixture;

// The first segment is placed before the group opens, so it belongs to an earlier step and must
// survive; only the second one is inside the group that is rolled back.
TEST_F(DrawcoreRollback, TakesBackTheLastStepForGoodAndGivesItsRange) {
  Place(0, 0, 1, 1);
  ASSERT_EQ(document->BeginUndoGroup(12510, nullptr, 0), S_OK);
  const com::Ref<Segment> added(Place(5, 6, 9, 8));  // held to see it leave the document
  ASSERT_EQ(document->EndUndoGroup(0), S_OK);
  // Read after the group has closed, so the count already includes it and must drop by exactly
  // one.
  LONG before = 0;
  document->GetUndoCount(&before);

  tagGBox range{};
  // Filled with nonzero values so that the zeros checked below prove the call writes the fuzz
  // itself.
  tagVexFUZZDEFN fuzz{7, 1.0, 1.0};
  ASSERT_EQ(EngRollbackSteps(document, 1, &range, &fuzz), S_OK);
  EXPECT_EQ(Order().size(), 1u) << "the added segment is gone";
  EXPECT_TRUE(added->IsFree());
  LONG undo = 0, redo = 0;
  document->GetUndoCount(&undo);
  document->GetRedoCount(&redo);
  EXPECT_EQ(undo, before - 1);
  EXPECT_EQ(redo, 0) << "a rolled-back step can not be redone";
  // The range is the box of the removed segment, from (5, 6) to (9, 8), with no widening, which
  // fits the zero fuzz handed back beside it.
  EXPECT_DOUBLE_EQ(range.low.x, 5);
  EXPECT_DOUBLE_EQ(range.low.y, 6);
  EXPECT_DOUBLE_EQ(range.high.x, 9);
  EXPECT_DOUBLE_EQ(range.high.y, 8);
  EXPECT_EQ(fuzz.pixels, 0);
  EXPECT_EQ(fuzz.model, 0.0);

  // Asking for more steps than there are is refused as a whole: the steps that do exist are not
  // taken back, and the first segment stays.
  EXPECT_EQ(EngRollbackSteps(document, 5, &range, &fuzz), E_INVALIDARG) << "fewer steps than asked";
  EXPECT_EQ(Order().size(), 1u);
  EXPECT_EQ(EngRollbackSteps(document, 1, nullptr, &fuzz), E_POINTER);
}

TEST_F(DrawcoreRollback, RedrawsEveryViewOfTheDocumentOverTheWidenedRange) {
  View* first = View::Create(document, 400, 300, 1.0, 0.0, 0.0);
  View* second = View::Create(document, 200, 100, 1.0, 0.0, 0.0);
  ASSERT_TRUE(first && second);
  // The fuzz of 0.5 model units pushes the range outward on both sides: the low x goes from 1 to
  // 0.5 and the high y from 4 to 4.5.
  const tagGBox range{{1, 2, 0}, {3, 4, 0}};
  const tagVexFUZZDEFN fuzz{0, 0.5, 0};
  ASSERT_EQ(UpdateAllViewsA(document, &range, &fuzz), S_OK);
  for (View* view : {first, second}) {
    EXPECT_EQ(view->RedrawCount(), 1);
    ASSERT_TRUE(view->LastRedrawRange().has_value());
    EXPECT_DOUBLE_EQ(view->LastRedrawRange()->minX, 0.5);
    EXPECT_DOUBLE_EQ(view->LastRedrawRange()->maxY, 4.5);
  }
  // A low corner above the high corner marks an empty range. It still answers S_OK, but the redraw
  // count stays at 1.
  const tagGBox nothing{{1, 1, 0}, {0, 0, 0}};
  ASSERT_EQ(UpdateAllViewsA(document, &nothing, &fuzz), S_OK);
  EXPECT_EQ(first->RedrawCount(), 1) << "an empty range redraws nothing";
  // A null range is not the same as an empty one: it asks for a redraw without bounds, so the last
  // range becomes unset.
  ASSERT_EQ(UpdateAllViewsA(document, nullptr, nullptr), S_OK);
  EXPECT_FALSE(first->LastRedrawRange().has_value()) << "no range: the whole view";
  // The views were created by this test, so it closes each one and then gives back its reference.
  for (View* view : {first, second}) {
    view->Close();
    view->Release();
  }
}

// Follows the path a command takes from a side to its rectangle: class info gives a number, the
// number gives an owner record, the record gives an object id, and the document's manager turns
// that id into the owning object.
TEST_F(DrawcoreRollback, ARectangleSideNamesItsRectangleThroughItsOwnerRecord) {
  Rectangle* rectangle = Rectangle::Create({{1, 1}, 4, 2, 0});
  ASSERT_EQ(document->AddMember(document->Root(), rectangle), S_OK);
  // The document holds the rectangle from here on, which is why the raw pointer can still be used
  // after the test's own reference is given back.
  rectangle->Release();
  com::Ref<IUnknown> side;
  tagVexSTRING name{};
  EngStringInitW(&name, L"l1");
  ASSERT_EQ(rectangle->GetNamedMember(&name, side.put()), S_OK);
  EngStringFree(&name);
  com::Ref<IVexClassInfo> info;
  ASSERT_EQ(side->QueryInterface(IID_IVexClassInfo, reinterpret_cast<void**>(info.put())), S_OK);
  CLSID clsid{};
  ASSERT_EQ(info->GetClassId(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Line2d) << "a side is a line";
  LONG value = 0;
  // The number means nothing by itself; it is only handed on to EngGetOwnerRecord.
  ASSERT_EQ(info->GetOwnerRecord(&value), S_OK);

  VexOwnerRecord record{};
  ASSERT_EQ(EngGetOwnerRecord(value, 1, &record), S_OK);
  EXPECT_EQ(record.kind, kVexOwnedByObject);
  LONG ownerId = 0;
  // The owner's id starts at byte 6 of the record, which is not aligned for a LONG, so it is
  // copied out instead of being read through a cast pointer.
  std::memcpy(&ownerId, reinterpret_cast<const BYTE*>(&record) + 6, sizeof(ownerId));
  EXPECT_EQ(ownerId, rectangle->Id());
  WORD member = 0;
  std::memcpy(&member, record.member, sizeof(member));
  // The side asked for as "l1" is recorded as member 1.
  EXPECT_EQ(member, 1);

  com::Ref<IVexPersistManager> manager;
  // An owner id can only be resolved by the document it belongs to, so the document is fetched
  // from the side itself.
  ASSERT_EQ(EngGetObjectDocument(side.get(), manager.put()), S_OK);
  EXPECT_EQ(manager.get(), static_cast<IVexPersistManager*>(document));
  com::Ref<IVexClassInfo> owner;
  ASSERT_EQ(manager->GetRecordOwner(ownerId, IID_IVexClassInfo, reinterpret_cast<void**>(owner.put())), S_OK);
  ASSERT_EQ(owner->GetClassId(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Rectangle2d);
}

TEST_F(DrawcoreRollback, TheOwnerOfEachRectangleSideIsItsRectangle) {
  Rectangle* rectangle = Rectangle::Create({{1, 1}, 4, 2, 0});
  ASSERT_EQ(document->AddMember(document->Root(), rectangle), S_OK);
  com::Ref<IUnknown> sides[4];
  for (LONG index = 0; index < 4; ++index) {
    ASSERT_EQ(rectangle->GetMember(index, sides[index].put()), S_OK);
    // The rectangle answers IUnknown, so the climb ends there at each of the three levels; the
    // levels differ only when the rectangle lacks the interface asked for.
    for (LONG level : {0, 1, 2}) {
      com::Ref<IUnknown> owner;
      ASSERT_EQ(EngGetObjectOwner(sides[index].get(), level, IID_IUnknown, reinterpret_cast<void**>(owner.put())),
                S_OK)
          << "side " << index << " level " << level;
      // COM objects are compared by their IUnknown pointer, as other interfaces of one object may
      // have different addresses.
      EXPECT_EQ(owner.get(), rectangle->Identity()) << "side " << index << " level " << level;
    }
  }
  com::Ref<IVexRectangle2d> curve;
  ASSERT_EQ(EngGetObjectOwner(sides[2].get(), 0, IID_IVexRectangle2d, reinterpret_cast<void**>(curve.put())), S_OK);
  G2dRect record{};
  ASSERT_EQ(curve->GetCurve(&record), S_OK);
  // The width of 4 given to Create shows that the interface belongs to this rectangle and not to
  // some other owner.
  EXPECT_EQ(record.width, 4);
  // Level 2 climbs past the rectangle to the first owner that answers; the others stop at it.
  com::Ref<IVexSheet> sheet;
  ASSERT_EQ(EngGetObjectOwner(sides[0].get(), 2, IID_IVexSheet, reinterpret_cast<void**>(sheet.put())), S_OK);
  com::Ref<IVexSheet> rootSheet;
  ASSERT_EQ(EngGetDocumentRoot(document, IID_IVexSheet, reinterpret_cast<void**>(rootSheet.put())), S_OK);
  EXPECT_EQ(sheet.get(), rootSheet.get());
  // Starts as a non-null value so that the check below proves a failed call clears the output.
  void* notHere = reinterpret_cast<void*>(1);
  EXPECT_EQ(EngGetObjectOwner(sides[0].get(), 0, IID_IVexSheet, &notHere), E_NOINTERFACE);
  EXPECT_EQ(notHere, nullptr);
  EXPECT_EQ(EngGetObjectOwner(sides[0].get(), 1, IID_IUnknown, nullptr), E_POINTER);
  rectangle->Release();
}

// A side does not keep its rectangle alive: the last Release returns 0 although the side is still
// held, and the side then has to notice that its owner is gone.
TEST_F(DrawcoreRollback, ASideWhoseRectangleIsGoneHasNoOwner) {
  Rectangle* rectangle = Rectangle::Create({{1, 1}, 4, 2, 0});
  com::Ref<IUnknown> side;
  ASSERT_EQ(rectangle->GetMember(3, side.put()), S_OK);
  com::Ref<IUnknown> owner;
  ASSERT_EQ(EngGetObjectOwner(side.get(), 0, IID_IUnknown, reinterpret_cast<void**>(owner.put())), S_OK)
      << "a free rectangle still owns its sides";
  EXPECT_EQ(owner.get(), rectangle->Identity());
  // This reference has to go first, or the Release below would return 1 and the rectangle would
  // live on.
  owner = nullptr;
  EXPECT_EQ(rectangle->Release(), 0u);
  void* gone = reinterpret_cast<void*>(1);
  EXPECT_EQ(EngGetObjectOwner(side.get(), 2, IID_IUnknown, &gone), E_INVALIDARG);
  EXPECT_EQ(gone, nullptr);
}

TEST_F(DrawcoreRollback, APlainMemberHasNoOwnerRecord) {
  Segment* line = Place(0, 0, 2, 0);
  VexOwnerRecord record{};
  // An element that exists but has no owner gets its own error code, while id 0 is an invalid
  // argument; the record's kind stays 0.
  EXPECT_EQ(EngGetOwnerRecord(line->Id(), 1, &record), VEX_E_NO_OWNER_RECORD);
  EXPECT_EQ(record.kind, 0);
  EXPECT_EQ(EngGetOwnerRecord(0, 1, &record), E_INVALIDARG);
  EXPECT_EQ(EngGetOwnerRecord(line->Id(), 1, nullptr), E_POINTER);
  void* out = nullptr;
  // No object in this document has the id 9999, so the lookup refuses it as an invalid argument.
  EXPECT_EQ(document->GetRecordOwner(9999, IID_IUnknown, &out), E_INVALIDARG);
}

TEST_F(DrawcoreRollback, TheApplicationClassHasTheProgramIdPreferencesAreFiledUnder) {
  LPOLESTR programId = nullptr;
  // The string is allocated by the call and belongs to the caller, who frees it with
  // CoTaskMemFree; the comparison copies it first.
  ASSERT_EQ(ProgIDFromCLSID(CLSID_VexApplication, &programId), S_OK);
  EXPECT_EQ(std::wstring(programId), kVexApplicationProgramId);
  CoTaskMemFree(programId);
  com::Ref<IVexApplicationInfo> info;
  ASSERT_EQ(CoCreateInstance(CLSID_VexApplication, nullptr, CLSCTX_INPROC_SERVER, IID_IVexApplicationInfo2,
                             reinterpret_cast<void**>(info.put())),
            S_OK);
  CLSID clsid{};
  ASSERT_EQ(info->GetClassId(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VexApplication);
}

}  // namespace
}  // namespace drawcore::testing
