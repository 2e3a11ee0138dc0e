/*
 * Exercises a document's select set: what each call answers, what it announces and which
 * references it holds. The fixture places two segments, takes the selection from the document and
 * registers a listener that counts announcements, so a test can compare the calls it made with the
 * changes reported. A call that changes nothing answers S_FALSE and is not announced. The last
 * test follows a change further, from the set to a window of an attached view, by pumping the
 * message queue.
 */
#include <gtest/gtest.h>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/view_interfaces.h"
#include "win/windows.h"

namespace drawcore::testing {
namespace {

class DrawcoreSelectSet : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    a = Place(0, 0, 1, 1);
    b = Place(2, 2, 3, 3);
    // Empties the history of the two placements before any test looks at reference counts.
    Undo().Clear();
    set = document->Selection();
    cookie = set->AddListener([this](SelectSet&) { ++announced; });
  }
  void TearDown() override {
    // The listener captures the fixture, so it has to be gone before the fixture is torn down.
    set->RemoveListener(cookie);
    CoreFixture::TearDown();
  }
  LONG Count() {
    // Starts at -1 so that a GetCount which writes nothing can not pass for an empty selection.
    LONG count = -1;
    set->GetCount(&count);
    return count;
  }

  Segment* a = nullptr;
  Segment* b = nullptr;
  SelectSet* set = nullptr;
  int cookie = 0;
  int announced = 0;
};

TEST_F(DrawcoreSelectSet, AddRemoveContainsAndCountWithTheirAnswers) {
  EXPECT_EQ(set->Add(a->Identity()), S_OK);
  {
    com::Ref<IVexLinearSymbology> symbology = COM_QUERY_AS(IVexLinearSymbology, a->Identity());
    EXPECT_EQ(set->Add(symbology.get()), S_FALSE);  // same object, another interface
  }
  EXPECT_EQ(set->Contains(a->Identity()), S_OK);
  EXPECT_EQ(set->Contains(b->Identity()), S_FALSE);
  EXPECT_EQ(Count(), 1);
  // One reference besides the selection's own: adding the same object again through another
  // interface took no second one, and removal brings the count back to 1.
  EXPECT_EQ(a->RefCount(), 2u);
  EXPECT_EQ(set->Remove(b->Identity()), S_FALSE);
  EXPECT_EQ(set->Remove(a->Identity()), S_OK);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(a->RefCount(), 1u);
  EXPECT_EQ(announced, 2);  // only the changes
}

TEST_F(DrawcoreSelectSet, ArraysAndClearAnnounceOncePerCall) {
  IUnknown* both[] = {a->Identity(), b->Identity()};
  EXPECT_EQ(set->AddArray(2, both), S_OK);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(set->AddArray(2, both), S_FALSE);
  EXPECT_EQ(set->RemoveArray(1, both), S_OK);
  EXPECT_EQ(set->Contains(b->Identity()), S_OK);
  EXPECT_EQ(set->Clear(), S_OK);
  // Three calls changed something: the first AddArray, RemoveArray and Clear. The repeated
  // AddArray found both elements already selected and added no announcement.
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(b->RefCount(), 1u);
}

TEST_F(DrawcoreSelectSet, EnumeratesInTheOrderSelected) {
  set->Add(b->Identity());
  set->Add(a->Identity());
  IEnumUnknown* items = nullptr;
  ASSERT_EQ(set->Enumerate(&items), S_OK);
  IUnknown* got[3] = {};
  ULONG fetched = 0;
  // Asking for three when two are selected gives S_FALSE with a fetched count of 2, the COM way of
  // saying that the end was reached.
  EXPECT_EQ(items->Next(3, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(got[0], b->Identity());
  EXPECT_EQ(got[1], a->Identity());
  // Next hands out a reference with each item, which the caller gives back.
  got[0]->Release();
  got[1]->Release();
  EXPECT_EQ(items->Release(), 0u);
}

TEST_F(DrawcoreSelectSet, RefusesNullAndBadCounts) {
  // The good element stands before the null one, so an empty selection afterwards proves that the
  // array is checked before any of it is added.
  IUnknown* withNull[] = {a->Identity(), nullptr};
  EXPECT_EQ(set->Add(nullptr), E_POINTER);
  EXPECT_EQ(set->Contains(nullptr), E_POINTER);
  EXPECT_EQ(set->AddArray(2, withNull), E_POINTER);
  EXPECT_EQ(set->AddArray(-1, withNull), E_INVALIDARG);
  EXPECT_EQ(set->GetCount(nullptr), E_POINTER);
  EXPECT_EQ(Count(), 0);  // nothing of a refused array was taken
  EXPECT_EQ(announced, 0);
}

TEST_F(DrawcoreSelectSet, ADeletedElementLeavesTheSelection) {
  set->Add(a->Identity());
  EngDeleteObject(a->Identity());
  EXPECT_EQ(Count(), 0);
  // The dump is checked as well as the count, so a deleted element can not linger in what the
  // document writes out.
  nlohmann::json dump;
  document->WriteDump(dump);
  EXPECT_TRUE(dump["selectSet"].empty());
}

TEST_F(DrawcoreSelectSet, ChangesAreBroadcastToTheViewWindowsAsARegisteredMessage) {
  // Lives on the stack, so Release only counts down and never deletes. The count starts at 1 for
  // the test itself, which makes a reference left behind by the document visible at the end.
  struct FakeView : IVexView {
    HWND window;
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID iid, void** out) override {
      if (iid != IID_IUnknown && iid != IID_IVexView) return *out = nullptr, E_NOINTERFACE;
      *out = this;
      AddRef();
      return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetWindow(HWND* w) override { return *w = window, S_OK; }
    HRESULT GetDocument(REFIID, void**) override { return E_NOTIMPL; }
    HRESULT GetContainer(REFIID, void**) override { return E_NOTIMPL; }
    HRESULT SetContainer(IUnknown*) override { return E_NOTIMPL; }
  };
  // Static because a window procedure is a plain function pointer: the lambda can capture nothing
  // and has to reach its results this way.
  static UINT received = 0;
  static LPARAM receivedSet = 0;
  WNDCLASS windowClass = {};
  windowClass.lpszClassName = L"SelectSetListener";
  windowClass.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // RegisterWindowMessage returns the same number for the same text, so the receiver needs only
    // the name to recognise the message.
    if (m == RegisterWindowMessage(L"VexSelectSetChange")) received++, receivedSet = lp;
    return DefWindowProc(w, m, wp, lp);
  };
  RegisterClass(&windowClass);
  FakeView view;
  view.window = CreateWindowEx(0, L"SelectSetListener", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(view.window, nullptr);
  document->AttachView(&view);
  // Cleared after attaching, so that only the change made by Add is counted.
  received = 0;
  set->Add(a->Identity());
  // The queue is drained here so that a posted message reaches the window procedure before the
  // results are checked.
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  EXPECT_EQ(received, 1u);
  // The message carries the IVexSelectSet pointer; the cast to the interface comes first because
  // its address may differ from that of the SelectSet object.
  EXPECT_EQ(receivedSet, reinterpret_cast<LPARAM>(static_cast<IVexSelectSet*>(set)));
  document->DetachView(&view);
  EXPECT_EQ(view.refs, 1u);
  DestroyWindow(view.window);
}

}  // namespace
}  // namespace drawcore::testing
