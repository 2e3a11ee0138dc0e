#include "verbframe/vexselectsetwalk.h"

#include <gtest/gtest.h>

#include <vector>

#include "com/unknown_enum.h"
#include "commandfixture.h"
#include "drawcore/select_set.h"

namespace verbframe_testing {
namespace {

// A select set whose reading fails: Enumerate answers enumerateResult, or gives an enumerator
// that hands out the elements given and then answers nextResult.
class UnreadableSet final : public IVexSelectSet {
 public:
  class FailingEnum final : public IEnumUnknown {
   public:
    // Starts with one reference, which belongs to the caller of Enumerate(); the last Release()
    // deletes the object.
    FailingEnum(std::vector<IUnknown*> items, HRESULT failure) : items_(std::move(items)), failure_(failure) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
      if (--refs_ != 0) return refs_;
      delete this;
      return 0;
    }
    // Gives one element per call whatever number is asked for, with a reference added for the
    // caller. After the last element it answers the failure where a normal enumerator would say
    // S_FALSE.
    HRESULT Next(ULONG, IUnknown** item, ULONG*) override {
      if (cursor_ == items_.size()) return failure_;
      *item = items_[cursor_++];
      (*item)->AddRef();
      return S_OK;
    }
    HRESULT Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT Reset() override { return E_NOTIMPL; }
    HRESULT Clone(IEnumUnknown**) override { return E_NOTIMPL; }

   private:
    ULONG refs_ = 1;
    std::vector<IUnknown*> items_;
    size_t cursor_ = 0;
    HRESULT failure_;
  };

  HRESULT enumerateResult = S_OK;
  HRESULT nextResult = E_FAIL;
  std::vector<IUnknown*> items;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The tests keep the set on the stack, so its reference count is constant and Release() never
  // deletes it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Add(IUnknown*) override { return E_NOTIMPL; }
  HRESULT Remove(IUnknown*) override { return E_NOTIMPL; }
  HRESULT Clear() override { return E_NOTIMPL; }
  // A failing enumerateResult stops the reading before it starts; otherwise nextResult makes it
  // fail after the last item.
  HRESULT Enumerate(IEnumUnknown** out) override {
    if (FAILED(enumerateResult)) return enumerateResult;
    *out = new FailingEnum(items, nextResult);
    return S_OK;
  }
  HRESULT Contains(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetCount(LONG*) override { return E_NOTIMPL; }
  HRESULT AddArray(LONG, IUnknown**) override { return E_NOTIMPL; }
  HRESULT RemoveArray(LONG, IUnknown**) override { return E_NOTIMPL; }
};

class verbframe_SelectSetWalk : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // Three separate lines, at y 0, 10 and 20, so that an element's index in lines tells the order
    // in which it was added.
    for (double y : {0.0, 10.0, 20.0}) lines.push_back(PlaceLine(0, y, 10, y));
  }
  IVexSelectSet* Set() { return static_cast<IVexSelectSet*>(document->Selection()); }
  std::vector<IUnknown*> Identities() {
    std::vector<IUnknown*> identities;
    for (drawcore::Line* line : lines) identities.push_back(line->Identity());
    return identities;
  }

  std::vector<drawcore::Line*> lines;
};

TEST_F(verbframe_SelectSetWalk, GoesThroughTheSelectionInTheOrderAddedEachHeldAndUndisturbedByTheWork) {
  // Added out of their drawing order, so the walk can only pass by keeping the order of selection.
  for (int i : {2, 0, 1}) Set()->Add(lines[i]->Identity());
  // Taken after the line was added, so it includes the set's own reference.
  const ULONG before = lines[2]->RefCount();
  std::vector<IUnknown*> walked;
  HRESULT hr = VexForEachSelected(Set(), [&](const com::Ref<IUnknown>& element) {
    if (walked.empty()) {
      EXPECT_GT(lines[2]->RefCount(), before) << "the element is held while the work runs";
      // Empties the set while its first element is being worked on; the other two must still be
      // walked.
      Set()->Clear();
    }
    walked.push_back(element.get());
  });
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(walked, (std::vector<IUnknown*>{Identities()[2], Identities()[0], Identities()[1]}))
      << "clearing the set in the first step leaves the walk as it began";
  // Clearing the set gave back its one reference, hence one less than before. A reference left
  // behind by the walk would make the counts equal.
  EXPECT_EQ(lines[2]->RefCount(), before - 1) << "the walk keeps no reference; the cleared set none either";
}

TEST_F(verbframe_SelectSetWalk, TheWorkEndsTheWalkEarlyOrWithItsFailure) {
  for (IUnknown* line : Identities()) Set()->Add(line);
  struct Case {
    HRESULT atSecond;
    HRESULT answer;
    size_t steps;
  };
  for (const Case& c : {Case{S_OK, S_OK, 3}, Case{S_FALSE, S_FALSE, 2}, Case{E_ABORT, E_ABORT, 2}}) {
    size_t steps = 0;
    // The work answers S_OK except in its second step. S_OK there lets all three steps run, while
    // S_FALSE or a failure ends the walk after two and becomes its result.
    HRESULT hr = VexForEachSelected(Set(), [&](const com::Ref<IUnknown>&) { return ++steps == 2 ? c.atSecond : S_OK; });
    EXPECT_EQ(hr, c.answer) << std::hex << c.atSecond;
    EXPECT_EQ(steps, c.steps) << std::hex << c.atSecond;
  }
}

TEST_F(verbframe_SelectSetWalk, NoSetGivesNoElementsAndAnUnreadableOneIsAnswered) {
  bool called = false;
  // Work that returns nothing is accepted too and cannot end the walk early.
  auto work = [&](const com::Ref<IUnknown>&) { called = true; };
  EXPECT_EQ(VexForEachSelected(nullptr, work), S_OK) << "no select set: nothing to walk";
  EXPECT_TRUE(VexSelectedElements(nullptr).empty());
  EXPECT_FALSE(VexFirstSelected(nullptr));

  UnreadableSet unreadable;
  unreadable.items = Identities();
  unreadable.enumerateResult = E_OUTOFMEMORY;
  EXPECT_EQ(VexForEachSelected(&unreadable, work), E_OUTOFMEMORY);
  EXPECT_FALSE(VexFirstSelected(&unreadable));
  EXPECT_FALSE(called);

  unreadable.enumerateResult = S_OK;
  VexSelection elements;
  // The three lines are read before Next() answers E_FAIL; this form hands back both the failure
  // and what was read.
  EXPECT_EQ(VexSelectedElements(&unreadable, &elements), E_FAIL) << "a failure part way is answered";
  EXPECT_EQ(elements.size(), 3u) << "with the elements given before it";
  EXPECT_EQ(VexForEachSelected(&unreadable, work), E_FAIL);
  EXPECT_FALSE(called) << "no work on a selection read only in part";
  // Without an output argument there is no way to report the failure, so the partial reading is
  // dropped and the answer is empty.
  EXPECT_TRUE(VexSelectedElements(&unreadable).empty());
}

TEST_F(verbframe_SelectSetWalk, TheFirstSelectedIsTheOneAddedFirst) {
  EXPECT_FALSE(VexFirstSelected(Set())) << "an empty set has none";
  // The second line is added before the first, so the answer must follow the order of adding and
  // not that of placing.
  Set()->Add(lines[1]->Identity());
  Set()->Add(lines[0]->Identity());
  EXPECT_EQ(VexFirstSelected(Set()).get(), lines[1]->Identity());
  EXPECT_EQ(VexSelectedElements(Set()).size(), 2u);
}

}  // namespace
}  // namespace verbframe_testing
