// The select tool's sensing helper, reached through the running tool of the built module:
// what it senses while hovering and while dragging, its tolerance, its list of elements
// that sensing ignores and the element it picks under the pointer.
#include <algorithm>

#include "drawcore/views/view.h"
#include "kalnwcmd.h"
#include "prefkeeper/prefstessel.h"
#include "selectorfixture.h"
#include "solvekit/relationship_kinds.h"
#include "verbframe/vexlocate2d.h"

namespace selector_testing {
namespace {

// An element that is only an identity, and an enumeration over such elements.
class Identity : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!IsEqualGUID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  ULONG refs = 1;
};

class Enumeration : public IEnumUnknown {
 public:
  explicit Enumeration(std::vector<Identity>& items) : items_(items) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Next(ULONG, IUnknown** item, ULONG*) override {
    if (at_ >= items_.size()) return S_FALSE;
    *item = &items_[at_++];
    (*item)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumUnknown**) override { return E_NOTIMPL; }

 private:
  std::vector<Identity>& items_;
  size_t at_ = 0;
};

class SensingFixture : public SelectorSession {
 protected:
  KalNWArrowCmd2d* Tool() {
    return static_cast<KalNWArrowCmd2d*>(VexMsgTarget::FromCommand(session->Commands()->ActiveCommand()));
  }
  KalNWSMHelper& Helper() { return Tool()->SenseHelper(); }
  IUnknown* ViewObject() { return static_cast<IVexView*>(session->DocumentView()); }
  bool Senses(REFCLSID relationClass) {
    const auto& classes = Helper().ConstraintClasses();
    return std::find(classes.begin(), classes.end(), relationClass) != classes.end();
  }
};
using selector_Sensing = SensingFixture;
using selector_NoLocateList = SensingFixture;

// Hovering never senses alignment or tangency, whatever the preferences; a drag senses
// every kind the preferences show.
TEST_F(selector_Sensing, ClassesForHoverAndDrag) {
  KalPrefsTessel prefs;
  for (int kind : {0, 1, 2, 4, 6, 7}) ASSERT_EQ(prefs.SetShowRelationship(kind, 1), S_OK);
  ASSERT_EQ(Tool()->SetupSenseMouse(1), S_OK);
  EXPECT_TRUE(Senses(solvekit::CLSID_ConnectRelation));
  EXPECT_TRUE(Senses(solvekit::CLSID_SensedRelation0));
  EXPECT_EQ(Helper().ConstraintClasses().size(), 2u);
  EXPECT_EQ(Helper().HideKeyspotCount(), 1);
  ASSERT_EQ(Tool()->SetupSenseMouse(1), S_OK);
  EXPECT_EQ(Helper().HideKeyspotCount(), 1) << "a second idle set-up hides the marker once";

  ASSERT_EQ(Tool()->SetupSenseMouse(0), S_OK);
  EXPECT_EQ(Helper().ConstraintClasses().size(), 5u);
  EXPECT_TRUE(Senses(solvekit::CLSID_SensedRelation4));
  EXPECT_TRUE(Senses(solvekit::CLSID_AlignRelation6));
  EXPECT_TRUE(Senses(solvekit::CLSID_AlignRelation7));
  EXPECT_EQ(Helper().HideKeyspotCount(), 0);

  for (int kind : {0, 1, 2, 4, 6, 7}) ASSERT_EQ(prefs.SetShowRelationship(kind, 0), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(2, 1), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(7, 1), S_OK);
  ASSERT_EQ(Tool()->SetupSenseMouse(0), S_OK);
  EXPECT_EQ(Helper().ConstraintClasses(),
            (std::vector<CLSID>{solvekit::CLSID_ConnectRelation, solvekit::CLSID_AlignRelation7}));
}

// The sensing zone is the tool's pixel tolerance (one model unit per pixel here); a set-up
// also forgets the dragged element and the no-locate list.
TEST_F(selector_Sensing, ToleranceFollowsTheZoneAndSetUpForgetsTheDrag) {
  NewSession(false);
  ASSERT_EQ(KalPrefsTessel().SetToleranceZone(9), S_OK);
  StartTool();
  double tolerance = 0;
  ASSERT_EQ(Helper().GetLocateTolerance(ViewObject(), &tolerance), S_OK);
  EXPECT_NEAR(tolerance, 9.0, 1e-9);

  std::vector<Identity> items(3);
  Enumeration all(items);
  ASSERT_EQ(Helper().SetInvalidLocateElements(&all), S_FALSE);
  Helper().SetLocateUnknowns(&items[0]);
  ASSERT_EQ(Tool()->SetupSenseMouse(0), S_OK);
  EXPECT_EQ(Helper().DraggedElement(), nullptr);
  EXPECT_EQ(Helper().NoLocateCount(), 0u);
  EXPECT_EQ(items[0].refs, 1u) << "the dragged element is released";
}

TEST_F(selector_NoLocateList, EmptyOrNullListFindsNothing) {
  Identity one;
  EXPECT_EQ(Helper().SetInvalidLocateElements(nullptr), S_OK);
  EXPECT_EQ(Helper().SearchNoLocateList(&one), 0);
  std::vector<Identity> none;
  Enumeration empty(none);
  EXPECT_EQ(Helper().SetInvalidLocateElements(&empty), S_FALSE);
  EXPECT_EQ(Helper().SearchNoLocateList(&one), 0);
  EXPECT_EQ(Helper().SearchNoLocateList(nullptr), 0);
}

// A long list builds an index of about one bucket per six elements at its first search
// and finds every element; the list holds no references; a repeated search answers from
// the node found last.
TEST_F(selector_NoLocateList, LargeListIsIndexedAndSearchedByIdentity) {
  std::vector<Identity> items(10000);
  Enumeration all(items);
  ASSERT_EQ(Helper().SetInvalidLocateElements(&all), S_FALSE);
  EXPECT_EQ(Helper().NoLocateCount(), 10000u);
  EXPECT_FALSE(Helper().IndexBuilt());
  EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](const Identity& i) { return i.refs == 1; }));

  EXPECT_EQ(Helper().SearchNoLocateList(&items[17]), 1);
  EXPECT_TRUE(Helper().IndexBuilt());
  EXPECT_EQ(Helper().BucketCount(), 1725u);
  EXPECT_FALSE(Helper().LastSearchFromLastFound());
  EXPECT_EQ(Helper().SearchNoLocateList(&items[17]), 1);
  EXPECT_TRUE(Helper().LastSearchFromLastFound());
  size_t found = 0;
  for (Identity& item : items) found += Helper().SearchNoLocateList(&item);
  EXPECT_EQ(found, items.size());
  Identity stranger;
  EXPECT_EQ(Helper().SearchNoLocateList(&stranger), 0);

  // Refilled with a short list, the nodes are reused and the old elements are gone.
  std::vector<Identity> few(2);
  Enumeration short_list(few);
  ASSERT_EQ(Helper().SetInvalidLocateElements(&short_list), S_FALSE);
  EXPECT_EQ(Helper().SearchNoLocateList(&items[17]), 0);
  EXPECT_EQ(Helper().SearchNoLocateList(&few[0]), 1);
  EXPECT_EQ(Helper().SearchNoLocateList(&few[1]), 1);
}

// Two lines crossing under the pointer: the top-most is sensed, unless it carries the
// dragged point, then the one below it. A single line that is dragged senses nothing.
TEST_F(selector_Sensing, DraggedElementSensesTheOneBelow) {
  AddLine(100, 100, 300, 100);
  AddLine(200, 0, 200, 200);
  AddLine(500, 100, 700, 100);
  const POINT crossing = session->ToDevice(200, 100);
  VexLocate2d locate;
  ASSERT_EQ(locate.LocateElements(ViewObject(), 2, crossing, 4), S_OK);
  ASSERT_EQ(locate.GetCount(), 2);
  IUnknown* top = locate.GetElement(0);
  IUnknown* below = locate.GetElement(1);

  EXPECT_EQ(Helper().NWLocate(ViewObject(), crossing, nullptr), 0);
  EXPECT_EQ(Helper().SensedElement(), top);
  Helper().SetLocateUnknowns(top);
  EXPECT_EQ(Helper().NWLocate(ViewObject(), crossing, nullptr), 0);
  EXPECT_EQ(Helper().SensedElement(), below);
  // The same through the results of a locate already made.
  IVexLocateInfoArray* info = nullptr;
  ASSERT_EQ(locate.GetLocateInfo(&info), S_OK);
  Helper().SetLocateUnknowns(below);
  EXPECT_EQ(Helper().NWLocate(nullptr, POINT{}, info), 0);
  EXPECT_EQ(Helper().SensedElement(), top);
  info->Release();

  const POINT lone = session->ToDevice(600, 100);
  ASSERT_EQ(locate.LocateElements(ViewObject(), 2, lone, 4), S_OK);
  Helper().SetLocateUnknowns(locate.GetElement(0));
  EXPECT_EQ(Helper().NWLocate(ViewObject(), lone, nullptr), 0);
  EXPECT_EQ(Helper().SensedElement(), nullptr);
  Helper().SetLocateUnknowns(nullptr);
}

TEST_F(selector_Sensing, LocateWithoutViewOrResultsChangesNothing) {
  AddLine(100, 100, 300, 100);
  const POINT on = session->ToDevice(200, 100);
  ASSERT_EQ(Helper().NWLocate(ViewObject(), on, nullptr), 0);
  IUnknown* sensed = Helper().SensedElement();
  ASSERT_NE(sensed, nullptr);
  EXPECT_EQ(Helper().NWLocate(nullptr, on, nullptr), 0);
  EXPECT_EQ(Helper().SensedElement(), sensed);
  EXPECT_EQ(Helper().NWLocate(ViewObject(), session->ToDevice(600, 500), nullptr), 0);
  EXPECT_EQ(Helper().SensedElement(), nullptr);
}

// Without a dragged element there is no system to evaluate; with one the solve runs.
TEST_F(selector_Sensing, EvaluatesTheDraggedElementsSystem) {
  int status = -1;
  EXPECT_EQ(Helper().EvaluateNWSystem(nullptr, &status), S_OK);
  EXPECT_EQ(status, -1);
  AddLine(100, 100, 300, 100);
  VexLocate2d locate;
  ASSERT_EQ(locate.LocateElements(ViewObject(), 2, session->ToDevice(200, 100), 4), S_OK);
  Helper().SetLocateUnknowns(locate.GetElement(0));
  EXPECT_EQ(Helper().EvaluateNWSystem(nullptr, &status), S_OK);
  EXPECT_EQ(status, 1);
  Helper().SetLocateUnknowns(nullptr);
}

}  // namespace
}  // namespace selector_testing
