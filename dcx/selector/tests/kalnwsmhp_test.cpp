// The select tool's sensing helper, as a tool derived from the exported class reads it (the
// select tool of the test module):
// what it senses while hovering and while dragging, its tolerance, its list of elements
// that sensing ignores and the element it picks under the pointer.
#include <algorithm>

#include "com/ref.h"
#include "drawcore/views/view.h"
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

class SensingFixture : public ProbeSession {
 protected:
  IUnknown* ViewObject() { return static_cast<IVexView*>(session->DocumentView()); }
  std::vector<CLSID> ConstraintClasses() {
    ULONG count = 0;
    const CLSID* classes = Probe()->SenseClasses(&count);
    return std::vector<CLSID>(classes, classes + count);
  }
  bool Senses(REFCLSID relationClass) {
    const std::vector<CLSID> classes = ConstraintClasses();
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
  ASSERT_EQ(Probe()->SetupSenseMouse(1), S_OK);
  EXPECT_TRUE(Senses(solvekit::CLSID_ConnectRelation));
  EXPECT_TRUE(Senses(solvekit::CLSID_SensedRelation0));
  EXPECT_EQ(ConstraintClasses().size(), 2u);
  EXPECT_EQ(Probe()->HideKeyspotCount(), 1);
  ASSERT_EQ(Probe()->SetupSenseMouse(1), S_OK);
  EXPECT_EQ(Probe()->HideKeyspotCount(), 1) << "a second idle set-up hides the marker once";

  ASSERT_EQ(Probe()->SetupSenseMouse(0), S_OK);
  EXPECT_EQ(ConstraintClasses().size(), 5u);
  EXPECT_TRUE(Senses(solvekit::CLSID_SensedRelation4));
  EXPECT_TRUE(Senses(solvekit::CLSID_AlignRelation6));
  EXPECT_TRUE(Senses(solvekit::CLSID_AlignRelation7));
  EXPECT_EQ(Probe()->HideKeyspotCount(), 0);

  for (int kind : {0, 1, 2, 4, 6, 7}) ASSERT_EQ(prefs.SetShowRelationship(kind, 0), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(2, 1), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(7, 1), S_OK);
  ASSERT_EQ(Probe()->SetupSenseMouse(0), S_OK);
  EXPECT_EQ(ConstraintClasses(),
            (std::vector<CLSID>{solvekit::CLSID_ConnectRelation, solvekit::CLSID_AlignRelation7}));
}

// The sensing zone is the tool's pixel tolerance (one model unit per pixel here); a set-up
// also forgets the dragged element and the no-locate list.
TEST_F(selector_Sensing, ToleranceFollowsTheZoneAndSetUpForgetsTheDrag) {
  NewSession(false);
  ASSERT_EQ(KalPrefsTessel().SetToleranceZone(9), S_OK);
  StartTool();
  double tolerance = 0;
  ASSERT_EQ(Probe()->GetLocateTolerance(ViewObject(), &tolerance), S_OK);
  EXPECT_NEAR(tolerance, 9.0, 1e-9);

  std::vector<Identity> items(3);
  Enumeration all(items);
  ASSERT_EQ(Probe()->SetInvalidLocateElements(&all), S_FALSE);
  Probe()->SetLocateUnknowns(&items[0]);
  ASSERT_EQ(Probe()->SetupSenseMouse(0), S_OK);
  EXPECT_EQ(Probe()->DraggedElement(), nullptr);
  EXPECT_EQ(Probe()->NoLocateCount(), 0u);
  EXPECT_EQ(items[0].refs, 1u) << "the dragged element is released";
}

TEST_F(selector_NoLocateList, EmptyOrNullListFindsNothing) {
  Identity one;
  EXPECT_EQ(Probe()->SetInvalidLocateElements(nullptr), S_OK);
  EXPECT_EQ(Probe()->SearchNoLocateList(&one), 0);
  std::vector<Identity> none;
  Enumeration empty(none);
  EXPECT_EQ(Probe()->SetInvalidLocateElements(&empty), S_FALSE);
  EXPECT_EQ(Probe()->SearchNoLocateList(&one), 0);
  EXPECT_EQ(Probe()->SearchNoLocateList(nullptr), 0);
}

// A long list builds an index of about one bucket per six elements at its first search
// and finds every element; the list holds no references; a repeated search answers from
// the node found last.
TEST_F(selector_NoLocateList, LargeListIsIndexedAndSearchedByIdentity) {
  std::vector<Identity> items(10000);
  Enumeration all(items);
  ASSERT_EQ(Probe()->SetInvalidLocateElements(&all), S_FALSE);
  EXPECT_EQ(Probe()->NoLocateCount(), 10000u);
  EXPECT_FALSE(Probe()->IndexBuilt());
  EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](const Identity& i) { return i.refs == 1; }));

  EXPECT_EQ(Probe()->SearchNoLocateList(&items[17]), 1);
  EXPECT_TRUE(Probe()->IndexBuilt());
  EXPECT_EQ(Probe()->BucketCount(), 1725u);
  EXPECT_FALSE(Probe()->LastSearchFromLastFound());
  EXPECT_EQ(Probe()->SearchNoLocateList(&items[17]), 1);
  EXPECT_TRUE(Probe()->LastSearchFromLastFound());
  size_t found = 0;
  for (Identity& item : items) found += Probe()->SearchNoLocateList(&item);
  EXPECT_EQ(found, items.size());
  Identity stranger;
  EXPECT_EQ(Probe()->SearchNoLocateList(&stranger), 0);

  // Refilled with a short list, the nodes are reused and the old elements are gone.
  std::vector<Identity> few(2);
  Enumeration short_list(few);
  ASSERT_EQ(Probe()->SetInvalidLocateElements(&short_list), S_FALSE);
  EXPECT_EQ(Probe()->SearchNoLocateList(&items[17]), 0);
  EXPECT_EQ(Probe()->SearchNoLocateList(&few[0]), 1);
  EXPECT_EQ(Probe()->SearchNoLocateList(&few[1]), 1);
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

  EXPECT_EQ(Probe()->NWLocate(ViewObject(), crossing, nullptr), 0);
  EXPECT_EQ(Probe()->SensedElement(), top);
  Probe()->SetLocateUnknowns(top);
  EXPECT_EQ(Probe()->NWLocate(ViewObject(), crossing, nullptr), 0);
  EXPECT_EQ(Probe()->SensedElement(), below);
  // The same through the results of a locate already made.
  com::Ref<IVexLocateInfoArray> info;
  ASSERT_EQ(locate.GetLocateInfo(info.put()), S_OK);
  Probe()->SetLocateUnknowns(below);
  EXPECT_EQ(Probe()->NWLocate(nullptr, POINT{}, info.get()), 0);
  EXPECT_EQ(Probe()->SensedElement(), top);
  info.reset();

  const POINT lone = session->ToDevice(600, 100);
  ASSERT_EQ(locate.LocateElements(ViewObject(), 2, lone, 4), S_OK);
  Probe()->SetLocateUnknowns(locate.GetElement(0));
  EXPECT_EQ(Probe()->NWLocate(ViewObject(), lone, nullptr), 0);
  EXPECT_EQ(Probe()->SensedElement(), nullptr);
  Probe()->SetLocateUnknowns(nullptr);
}

TEST_F(selector_Sensing, LocateWithoutViewOrResultsChangesNothing) {
  AddLine(100, 100, 300, 100);
  const POINT on = session->ToDevice(200, 100);
  ASSERT_EQ(Probe()->NWLocate(ViewObject(), on, nullptr), 0);
  IUnknown* sensed = Probe()->SensedElement();
  ASSERT_NE(sensed, nullptr);
  EXPECT_EQ(Probe()->NWLocate(nullptr, on, nullptr), 0);
  EXPECT_EQ(Probe()->SensedElement(), sensed);
  EXPECT_EQ(Probe()->NWLocate(ViewObject(), session->ToDevice(600, 500), nullptr), 0);
  EXPECT_EQ(Probe()->SensedElement(), nullptr);
}

// Without a dragged element there is no system to evaluate; with one the solve runs.
TEST_F(selector_Sensing, EvaluatesTheDraggedElementsSystem) {
  int status = -1;
  EXPECT_EQ(Probe()->EvaluateNWSystem(nullptr, &status), S_OK);
  EXPECT_EQ(status, -1);
  AddLine(100, 100, 300, 100);
  VexLocate2d locate;
  ASSERT_EQ(locate.LocateElements(ViewObject(), 2, session->ToDevice(200, 100), 4), S_OK);
  Probe()->SetLocateUnknowns(locate.GetElement(0));
  EXPECT_EQ(Probe()->EvaluateNWSystem(nullptr, &status), S_OK);
  EXPECT_EQ(status, 1);
  Probe()->SetLocateUnknowns(nullptr);
}

}  // namespace
}  // namespace selector_testing
