// A view's filter set: entries written and read by kind, overrides set and removed by mask,
// what the view then draws of each layer, undo, and the dump.
#include "sightfilter/sightfilter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/layer_manager.h"
#include "drawcore/views/view.h"
#include "drawcore/testing/freshapplication.h"
#include "win/host.h"

namespace {

// Each test gets a fresh view on the base fixture's document, a layer, a group without members and
// the view's filter set, already made. The tests write entries through the set and check them by
// reading back, by the looks worked out for a layer, or by the dump.
class sightfilter_FilterSet : public drawcore::testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    view = drawcore::View::Create(document, 400, 300, 1.0, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(document->LayerTable().CreateLayer(L"Walls", &walls), S_OK);
    ASSERT_EQ(document->LayerTable().CreateGroup(L"Building", &building), S_OK);
    ASSERT_EQ(VfGetFilterSet(view->Identity(), TRUE, set.put()), S_OK);
    // Drops the undo steps of the setup, so that a test finds only its own: one undo takes back
    // just its entry, and a refused call can be shown to leave the list empty.
    document->Undo().Clear();
  }
  void TearDown() override {
    // The reference to the set goes first, while its view still exists, and the view goes before
    // the base class tears the document down.
    set = nullptr;
    view->Close();
    view->Release();
    DocumentTest::TearDown();
  }
  // Names the display flag alone: with a null record and a zero mask, the entry's overrides are
  // left as they are.
  HRESULT SetDisplay(LONG kind, uint16_t id, BOOL display) {
    return set->SetEntry(kind, id, &display, nullptr, 0, nullptr, nullptr, 0);
  }
  // Built anew for each check, so that no check relies on looks worked out before a change or an
  // undo.
  drawcore::LayerLooks Looks() { return drawcore::LayerLooks(view->Identity(), *document); }

  drawcore::View* view = nullptr;
  uint16_t walls = 0;
  uint16_t building = 0;
  com::Ref<IVexDisplayFilterSet> set;
};

TEST_F(sightfilter_FilterSet, AViewWithoutASetHasNoneUntilAsked) {
  drawcore::View* other = drawcore::View::Create(document, 100, 100, 1.0, 0.0, 0.0);
  com::Ref<IVexDisplayFilterSet> none;
  EXPECT_EQ(VfGetFilterSet(other->Identity(), FALSE, none.put()), S_FALSE);
  EXPECT_EQ(none.get(), nullptr);
  com::Ref<IVexDisplayFilterSet> again;
  ASSERT_EQ(VfGetFilterSet(view->Identity(), FALSE, again.put()), S_OK);
  EXPECT_EQ(again.get(), set.get()) << "one set per view";
  // The document is a valid object but no view, so it is refused even with create set.
  EXPECT_EQ(VfGetFilterSet(document->Identity(), TRUE, none.put()), E_INVALIDARG);
  other->Close();
  other->Release();
}

TEST_F(sightfilter_FilterSet, OverridesAreSetAndRemovedByTheMask) {
  struct Case {
    const char* name;
    LONG present;
    LONG mask;
    LONG expectedPresent;
  };
  // The cases run in order on one entry, each starting from what the last one left. Mask bits
  // choose what changes and present bits say whether it is set or removed: after colour and weight
  // are set, mask colour with present 0 leaves the weight alone.
  const Case cases[] = {
      {"colour set", kVexOverrideColor, kVexOverrideColor, kVexOverrideColor},
      {"weight added, colour kept", kVexOverrideWeight, kVexOverrideWeight, kVexOverrideColor | kVexOverrideWeight},
      {"colour named without one: removed", 0, kVexOverrideColor, kVexOverrideWeight},
      {"nothing named: nothing changes", kVexOverrideColor, 0, kVexOverrideWeight},
      {"style set", kVexOverrideStyle, kVexOverrideStyle, kVexOverrideWeight | kVexOverrideStyle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexOverrideRecord record;
    record.kind = 11;
    record.present = c.present;
    record.color = RGB(200, 0, 0);
    record.weight = 0.5;
    // The style name is passed in every case, yet it is expected back only once the mask has named
    // the style.
    BSTR dashed = SysAllocString(L"Dashed");
    ASSERT_EQ(set->SetEntry(kVexFilterLayer, walls, nullptr, nullptr, 0, &record, dashed, c.mask), S_OK);
    SysFreeString(dashed);
    VexOverrideRecord read;
    BSTR style = nullptr;
    BOOL display = FALSE;
    ASSERT_EQ(set->GetEntry(kVexFilterLayer, walls, &display, nullptr, 0, &read, &style), S_OK);
    EXPECT_EQ(read.present, c.expectedPresent);
    EXPECT_TRUE(display) << "the display flag was never named";
    EXPECT_EQ(style != nullptr, (c.expectedPresent & kVexOverrideStyle) != 0);
    // The caller frees the style it was handed; SysFreeString accepts the null of the cases
    // without one.
    SysFreeString(style);
  }
}

// S_FALSE is a success code, so the exact value is compared; a SUCCEEDED check would not tell a
// refused entry from a written one.
TEST_F(sightfilter_FilterSet, UnknownKindsAndEntriesChangeNothing) {
  EXPECT_EQ(SetDisplay(4, walls, FALSE), S_FALSE);
  EXPECT_EQ(SetDisplay(kVexFilterLayer, 999, FALSE), S_FALSE);
  EXPECT_EQ(SetDisplay(kVexFilterGroup, walls + 5, FALSE), S_FALSE);
  EXPECT_EQ(set->HasOverrides(), S_FALSE);
  EXPECT_TRUE(document->Undo().UndoSteps().empty());
}

TEST_F(sightfilter_FilterSet, HiddenLayersAndGroupsLeaveTheirElementsOutButNeverTheActiveLayer) {
  ASSERT_EQ(SetDisplay(kVexFilterLayer, walls, FALSE), S_OK);
  EXPECT_FALSE(Looks().Shown(walls));
  EXPECT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_TRUE(Looks().Shown(walls)) << "undo shows it again";

  uint16_t roof = 0;
  ASSERT_EQ(document->LayerTable().CreateLayer(L"Roof", &roof), S_OK);
  ASSERT_EQ(document->LayerTable().AddToGroup(building, roof), S_OK);
  // The active layer joins the group as well, so hiding the group would cover it too if it were
  // not exempt.
  ASSERT_EQ(document->LayerTable().AddToGroup(building, document->LayerTable().ActiveId()), S_OK);
  ASSERT_EQ(SetDisplay(kVexFilterGroup, building, FALSE), S_OK);
  EXPECT_FALSE(Looks().Shown(roof)) << "a layer of a hidden group";
  EXPECT_TRUE(Looks().Shown(walls)) << "no member";
  EXPECT_TRUE(Looks().Shown(document->LayerTable().ActiveId())) << "the active layer";

  ASSERT_EQ(set->ResetKind(kVexFilterGroup), S_OK);
  EXPECT_TRUE(Looks().Shown(roof));
}

TEST_F(sightfilter_FilterSet, ALayersOverrideWinsOverItsGroupsAndBothReplaceTheElementsOwn) {
  uint16_t roof = 0;
  ASSERT_EQ(document->LayerTable().CreateLayer(L"Roof", &roof), S_OK);
  document->LayerTable().AddToGroup(building, walls);
  document->LayerTable().AddToGroup(building, roof);
  VexOverrideRecord record;
  record.kind = 11;
  record.present = kVexOverrideColor | kVexOverrideWeight;
  record.color = RGB(0, 0, 255);
  record.weight = 2.0;
  ASSERT_EQ(set->SetEntry(kVexFilterGroup, building, nullptr, nullptr, 0, &record, nullptr, record.present), S_OK);
  // Present and mask now name the colour alone, so the layer's entry leaves the weight to the
  // group: walls ends up red with width 2.0, roof blue.
  record.present = kVexOverrideColor;
  record.color = RGB(255, 0, 0);
  ASSERT_EQ(set->SetEntry(kVexFilterLayer, walls, nullptr, nullptr, 0, &record, nullptr, kVexOverrideColor), S_OK);

  drawcore::Symbology own;
  own.color = RGB(1, 2, 3);
  own.width = 0.25;
  drawcore::Symbology onWalls = own, onRoof = own;
  drawcore::LayerLooks looks = Looks();
  looks.Apply(walls, onWalls);
  looks.Apply(roof, onRoof);
  EXPECT_EQ(onWalls.color, RGB(255, 0, 0));
  EXPECT_EQ(onWalls.width, 2.0) << "the group's weight where the layer has none";
  EXPECT_EQ(onRoof.color, RGB(0, 0, 255));
}

TEST_F(sightfilter_FilterSet, TheDumpListsEachViewsEntries) {
  ASSERT_EQ(SetDisplay(kVexFilterLayer, walls, FALSE), S_OK);
  ASSERT_EQ(set->SetOwnFlag(TRUE), S_OK);
  nlohmann::json dump;
  document->WriteDump(dump);
  ASSERT_EQ(dump["viewFilters"].size(), 1u);
  EXPECT_EQ(dump["viewFilters"][0]["own"], true);
  // The whole array is compared, so an extra entry or key fails too. Overrides that were never set
  // appear as null, and kind 3 is the layer entry written above.
  EXPECT_EQ(dump["viewFilters"][0]["entries"],
            nlohmann::json::array({{{"color", nullptr}, {"display", false}, {"id", walls}, {"kind", 3},
                                    {"second", false}, {"style", nullptr}, {"weight", nullptr}}}));
}

}  // namespace
