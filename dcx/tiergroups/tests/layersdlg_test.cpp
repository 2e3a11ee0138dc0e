// The layers dialog as the layer bar opens it (ordinal 4 of tiergroups.dcx), worked by the
// scripted user: strokes over the layer list, double clicks, the group list and the keys.
#include <gtest/gtest.h>

#include <regex>

#include "drawcore/eng.h"
#include "drawcore/layer_interfaces.h"
#include "shell/sheetsteps.h"
#include "tiergroupsids.h"
#include "tierface/tierfixture.h"
#include "win/api.h"

namespace {

using namespace shell::testing::steps;

// One stroke of the mouse from the first row to the last, both included: Drag(1, 3) touches A, B
// and C.
Step Drag(int first, int last) {
  Step step{Step::Action::Grid, IDC_LAYER_LIST, {}};
  step.row = first;
  step.rowTo = last;
  return step;
}
Step DoubleClick(int row) {
  Step step = SelectStep(IDC_LAYER_LIST, row);
  step.twice = true;
  return step;
}

// Loads the module for each test and opens the dialog through its exported function. Display
// states are read from and written to the view's overrides directly, so the tests check what the
// dialog stored and not only what it shows.
class LayersDialog : public tiertest::TierFixture {
 protected:
  using Invoke = int (*)(HINSTANCE, IUnknown*, IUnknown*);

  void SetUp() override {
    TierFixture::SetUp();
    module = LoadLibrary(L"tiergroups.dcx");
    ASSERT_NE(module, nullptr);
    // A small number in place of the name pointer makes GetProcAddress look up an ordinal.
    invoke = reinterpret_cast<Invoke>(GetProcAddress(module, reinterpret_cast<LPCSTR>(4)));
    ASSERT_NE(invoke, nullptr);
    resources = LoadLibrary(L"2D.DRX");
    // The list: the active layer first, then A, B, C in the order they were made.
    active = tiertest::Get(layers.get(), L"ActiveLayer").Object();
    // The row numbers in the tests rest on this order: 0 is the active layer, then A is 1, B is 2
    // and C is 3.
    for (const wchar_t* name : {L"A", L"B", L"C"}) AddLayer(name);
    overrides = ViewOverrides();
  }
  void TearDown() override {
    // The references go before the libraries, since a Release runs code of the module that made
    // the object.
    overrides.reset();
    active.reset();
    if (resources) FreeLibrary(resources);
    if (module) FreeLibrary(module);
    TierFixture::TearDown();
  }

  int Run(std::vector<Step> steps, int button) {
    // The answers are laid down first, because invoke returns only once the dialog is over. The
    // result is 1 after OK and 0 after a cancel or a failed set-up.
    shell::testing::AnswerDialog(*session, IDD_LAYERS, std::move(steps), button);
    return invoke(resources, static_cast<IVexPersistManager*>(Doc()), session->DocumentView()->Identity());
  }
  std::wstring ActiveName() { return tiertest::Get(active.get(), L"Name").Text(); }
  bool Displayed(const std::wstring& name) {
    com::Ref<IViewLayerOverrides> wrapper = tiertest::As<IViewLayerOverrides>(overrides.get(), IID_IViewLayerOverrides);
    com::Bstr layer(name), style;
    LONG color = -1;
    double weight = -1;
    VARIANT_BOOL display = VARIANT_TRUE, second = VARIANT_FALSE;
    EXPECT_EQ(wrapper->GetCriteria(layer.get(), 3, &color, &weight, style.put(), &display, &second, kCriteriaDisplay),
              S_OK);
    return display != VARIANT_FALSE;
  }
  void Show(const std::wstring& name, bool displayed) {
    com::Ref<IViewLayerOverrides> wrapper = tiertest::As<IViewLayerOverrides>(overrides.get(), IID_IViewLayerOverrides);
    com::Bstr layer(name);
    // The mask limits the write to the display flag, so the -1 and null arguments change no
    // colour, weight or style.
    ASSERT_EQ(wrapper->SetCriteria(layer.get(), 3, -1, -1, nullptr, displayed ? VARIANT_TRUE : VARIANT_FALSE,
                                   VARIANT_FALSE, kCriteriaDisplay),
              S_OK);
  }
  // In row order: the active layer, A, B, C.
  std::vector<bool> Shown() { return {Displayed(ActiveName()), Displayed(L"A"), Displayed(L"B"), Displayed(L"C")}; }
  win::Event Looked() { return session->Events().OfType("sheetControl").back(); }

  HMODULE module = nullptr;
  HINSTANCE resources = nullptr;
  Invoke invoke = nullptr;
  com::Ref<IDispatch> active;
  com::Ref<IDispatch> overrides;
};

TEST_F(LayersDialog, ExportsItsEntriesByNumber) {
  for (int ordinal : {1, 2, 3, 4})
    EXPECT_NE(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<intptr_t>(ordinal))), nullptr) << ordinal;
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(4)), GetProcAddress(module, "InvokeLayersDialog"));
}

TEST_F(LayersDialog, StrokeGivesEveryLayerTheOppositeOfTheFirst) {
  Show(L"B", false);
  // The value is chosen once per stroke and not flipped per layer: B is hidden already and stays
  // hidden along with A and C. The second stroke starts on the hidden B, so B and C are displayed
  // and A, outside it, stays hidden.
  EXPECT_EQ(Run({Drag(1, 3)}, IDOK), 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false})) << "A was displayed: all hidden";
  EXPECT_EQ(Run({Drag(2, 3)}, IDOK), 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, true})) << "B was hidden: both displayed";
}

TEST_F(LayersDialog, ActiveLayerIsNeverHidden) {
  // The stroke starts on the displayed active layer, so its value is hidden: A and B take it, the
  // active layer does not. The single click on row 0 cannot hide it either. Row 0 of the group
  // list covers all layers, so hiding it adds C.
  EXPECT_EQ(Run({Drag(0, 2), SelectStep(IDC_LAYER_LIST, 0)}, IDOK), 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(Run({PressStep(IDC_EXTEND), SelectStep(IDC_GROUP_LIST, 0), PressStep(IDC_HIDE_CHOSEN)}, IDOK), 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false})) << "every layer but the active one";
}

TEST_F(LayersDialog, DoubleClickActivatesAndDisplaysTheLayer) {
  Show(L"B", false);
  // One hold is taken before the dialog. Afterwards the first release must succeed and the second
  // fail, which shows that the dialog left the count of holds at one.
  ASSERT_EQ(EngHoldUpdates(), S_OK);
  EXPECT_EQ(Run({DoubleClick(2)}, IDOK), 1);
  EXPECT_EQ(tiertest::Get(tiertest::Get(layers.get(), L"ActiveLayer").Object().get(), L"Name").Text(), L"B");
  EXPECT_TRUE(Displayed(L"B"));
  EXPECT_EQ(EngReleaseUpdates(), S_OK) << "the hold is back where it was";
  EXPECT_EQ(EngReleaseUpdates(), E_UNEXPECTED);
}

TEST_F(LayersDialog, OwnFlagFreezesClicksAndGroupControls) {
  // The flag is ticked before the stroke, so the stroke must leave all four overrides displayed.
  // The flag itself is kept after OK.
  EXPECT_EQ(Run({TickStep(IDC_OWN_FLAG, true), Drag(1, 3), PressStep(IDC_EXTEND), LookStep(IDC_GROUP_LIST), LookStep(IDC_HIDE_CHOSEN)},
                IDOK),
            1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true}));
  const auto looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].answer, 0) << "group list disabled";
  EXPECT_EQ(looks[1].answer, 0) << "hide button disabled";
  VARIANT_BOOL own = VARIANT_FALSE;
  tiertest::As<IViewLayerOverrides>(overrides.get(), IID_IViewLayerOverrides)->get_OwnFlag(&own);
  EXPECT_EQ(own, VARIANT_TRUE);
}

TEST_F(LayersDialog, EscapeReleasedCancelsAndOkPreparesTheStepEnd) {
  // Counted beforehand so that only the calls made by the two runs matter. The busy state must go
  // on and off in the cancelled run as well, hence two pairs of 1 and 0.
  const size_t prepares = EngineCalls("EngPrepareUndoStepEnd");
  EXPECT_EQ(Run({KeyStep(VK_ESCAPE)}, IDOK), 0) << "the dialog was closed before OK";
  EXPECT_EQ(session->Events().OfType("dialog").back().answer, IDCANCEL);
  EXPECT_EQ(EngineCalls("EngPrepareUndoStepEnd"), prepares);
  EXPECT_EQ(Run({}, IDC_LAYERS_OK), 1);
  EXPECT_EQ(EngineCalls("EngPrepareUndoStepEnd"), prepares + 1);
  std::vector<int> busy;
  for (const win::Event& event : session->Events().OfType("busyState")) busy.push_back(event.answer);
  EXPECT_EQ(busy, (std::vector<int>{1, 0, 1, 0}));
}

// "Hide Unprotected" leaves out every layer that may be changed, the active one too, so that
// only the protected ones are listed; unticked, the list is whole again.
TEST_F(LayersDialog, HidingUnprotectedLayersListsOnlyTheProtectedOnes) {
  // B is the only protected layer, so it alone must remain while the box is ticked.
  ASSERT_EQ(tiertest::As<IVexLayer>(Layer(L"B").get(), IID_IVexLayer)->SetProtection(1), S_OK);
  EXPECT_EQ(Run({LookStep(IDC_LAYER_LIST), TickStep(IDC_HIDE_UNPROTECTED, true), LookStep(IDC_LAYER_LIST),
                 TickStep(IDC_HIDE_UNPROTECTED, false), LookStep(IDC_LAYER_LIST)},
                IDCANCEL),
            0);
  const auto looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_EQ(looks[0].caption, ActiveName() + L"\nA\nB\nC");
  EXPECT_EQ(looks[1].caption, L"B") << "only the protected layer B is listed";
  EXPECT_EQ(looks[2].caption, looks[0].caption);
}

// One entry as the list drew it: its text, colour, background and font weight.
struct DrawnEntry {
  std::string text, colour, back;
  int weight = 0;
  bool operator==(const DrawnEntry&) const = default;
};
// Lets a failed comparison print the entries in readable form.
std::ostream& operator<<(std::ostream& out, const DrawnEntry& e) {
  return out << '"' << e.text << "\" " << e.colour << " on " << e.back << " weight " << e.weight;
}

std::vector<DrawnEntry> DrawnEntries(const win::Event& look) {
  std::vector<DrawnEntry> entries;
  // A recorded piece such as text 4,2 "  A" #000000 on white weight 1000 becomes {"  A",
  // "#000000", "white", 1000}. The background is matched as any run without spaces, because it may
  // be a name or a # value.
  static const std::regex kText("text [-0-9,]+ \"([^\"]*)\" (#[0-9a-f]{6}) on (\\S+) weight ([0-9]+)");
  for (std::sregex_iterator it(look.source.begin(), look.source.end(), kText), end; it != end; ++it)
    entries.push_back({(*it)[1], (*it)[2], (*it)[3], std::stoi((*it)[4])});
  return entries;
}

TEST_F(LayersDialog, EachEntryIsDrawnAsItsLayerIsShown) {
  com::Ref<IDispatch> groups;
  ASSERT_EQ(sheetLayers->GetLayerGroups(groups.put()), S_OK);
  com::Ref<IDispatch> group = tiertest::Method(groups.get(), L"Add", {L"G"}).Object();
  ASSERT_EQ(tiertest::Method(group.get(), L"AddMember", {tiertest::Arg(Layer(L"A").get())}).hr, S_OK);
  Show(L"B", false);
  // The view's own flag is unticked again before the group list is used, since it disables the
  // group controls. Row 1 of that list is G, after the row for all layers.
  Run({LookStep(IDC_LAYER_LIST), TickStep(IDC_OWN_FLAG, true), LookStep(IDC_LAYER_LIST), TickStep(IDC_OWN_FLAG, false),
       PressStep(IDC_EXTEND), SelectStep(IDC_GROUP_LIST, 1), LookStep(IDC_LAYER_LIST)},
      IDCANCEL);
  const auto looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 3u);
  const std::wstring activeName = ActiveName();
  // Cuts each wide character to one byte, which keeps the name whole only while it is plain ASCII.
  const std::string active = "* " + std::string(activeName.begin(), activeName.end());
  const DrawnEntry activeEntry{active, "#ff0000", "white", 1000};
  const DrawnEntry heavy[] = {{"  A", "#000000", "white", 1000}, {"  C", "#000000", "white", 1000}};
  const DrawnEntry hiddenB{"  B", "#808080", "white", 100};
  EXPECT_EQ(DrawnEntries(looks[0]), (std::vector<DrawnEntry>{activeEntry, heavy[0], hiddenB, heavy[1]}))
      << "the active layer red and marked, displayed ones black and heavy, a hidden one grey and light";
  EXPECT_EQ(DrawnEntries(looks[1]), (std::vector<DrawnEntry>{activeEntry, {"  A", "#808080", "white", 100}, hiddenB,
                                                             {"  C", "#808080", "white", 100}}))
      << "with the view's own flag on every layer but the active one shows as hidden";
  EXPECT_EQ(DrawnEntries(looks[2]),
            (std::vector<DrawnEntry>{activeEntry, {"  A", "#ffffff", "#000082", 1000}, hiddenB, heavy[1]}))
      << "the member of the chosen group white on dark blue";
  const std::vector<bool> unchanged{true, true, false, true};
  EXPECT_EQ(Shown(), unchanged) << "drawing changes nothing";
}

TEST_F(LayersDialog, FailingSetUpShowsNoDialog) {
  // The missing view makes the set-up fail. No answers are scripted, because no dialog may open.
  EXPECT_EQ(invoke(resources, static_cast<IVexPersistManager*>(Doc()), nullptr), 0);
  EXPECT_TRUE(session->Events().OfType("dialog").empty());
}

}  // namespace
