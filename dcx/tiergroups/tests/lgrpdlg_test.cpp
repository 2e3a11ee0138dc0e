// The layer groups dialog as its command opens it ("LayerGroups" through the command manager,
// ordinal 5 of tiergroups.dcx), worked by the scripted user in its two grids and name fields.
#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "shell/sheetsteps.h"
#include "tiergroupsids.h"
#include "tierface/tierfixture.h"
#include "win/api.h"

namespace {

using namespace shell::testing::steps;
using Gesture = win::SheetStep::GridGesture;

// Fixture whose tests drive the dialog through a script and read the outcome from the session's
// event log and from the document. The log keeps growing from one Run to the next within a test,
// so an index or count into it covers the earlier runs too. At the start the layers grid has the
// active layer in row 0 and A, B and C in rows 1 to 3, and the groups grid has G in row 0.
class GroupsDialog : public tiertest::TierFixture {
 protected:
  void SetUp() override {
    TierFixture::SetUp();
    // The layers: the active one first, then A, B, C; one group G holding A.
    for (const wchar_t* name : {L"A", L"B", L"C"}) AddLayer(name);
    ASSERT_EQ(sheetLayers->GetLayerGroups(groups.put()), S_OK);
    com::Ref<IDispatch> group = tiertest::Method(groups.get(), L"Add", {L"G"}).Object();
    ASSERT_TRUE(group);
    ASSERT_EQ(tiertest::Method(group.get(), L"AddMember", {tiertest::Arg(Layer(L"A").get())}).hr, S_OK);
    // Read from the document instead of written out, so the expected grid texts hold whatever the
    // active layer is called.
    activeName = tiertest::Get(tiertest::Get(layers.get(), L"ActiveLayer").Object().get(), L"Name").Text();
  }
  void TearDown() override {
    // Released first, so this reference to the collection is gone when the base fixture takes its
    // own things down.
    groups.reset();
    TierFixture::TearDown();
  }

  // Runs the command with the scripted user's steps and final button.
  void Run(std::vector<Step> steps, int button) {
    // The answer has to be in place before the command starts, because the dialog is modal and
    // takes its steps while it runs.
    shell::testing::AnswerDialog(*session, IDD_LAYER_GROUPS, std::move(steps), button);
    StartCommand("LayerGroups");
    session->Pump();
  }
  std::vector<std::wstring> Members(const wchar_t* group) {
    return Names(tiertest::Method(groups.get(), L"Item", {group}).Object().get());
  }
  // What the scripted user read off a grid (its rows joined by line breaks, cells by tabs).
  std::wstring Looked() { return session->Events().OfType("sheetControl").back().caption; }
  // Text ids of the message boxes logged so far, in the order shown. Comparing the whole vector
  // also proves that no other box came up.
  std::vector<long> Boxes() {
    std::vector<long> ids;
    for (const win::Event& e : session->Events().OfType("messageBox")) ids.push_back(e.textId);
    return ids;
  }
  // What layers, groups and elements are, as the dump tells it.
  std::string State() {
    // Undo steps are not part of this text, so tests that care about them compare UndoNames as
    // well.
    nlohmann::json dump = Dump();
    return dump["layerTable"].dump() + dump["viewFilters"].dump() + dump["elements"].dump();
  }

  com::Ref<IDispatch> groups;
  std::wstring activeName;
};

TEST_F(GroupsDialog, OrdinalFiveOpensTheDialogAndTheCommandIsRegisteredByName) {
  HMODULE module = LoadLibrary(L"tiergroups.dcx");
  ASSERT_NE(module, nullptr);
  // GetProcAddress takes an ordinal as a pointer value with a zero high part, hence the cast of 5.
  // Both lookups must give the same address.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(5)), GetProcAddress(module, "InvokeGroupsDialog"));
  FreeLibrary(module);
  CLSID command{};
  ASSERT_EQ(CLSIDFromProgID(L"LayerGroups", &command), S_OK);
  Run({LookStep(IDC_GROUPS_FRAME), LookStep(IDC_LAYERS_FRAME)}, IDOK);
  const auto looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].caption, L"G\t");
  // A layer row reads name, member box, description; the tab that ends each row here stands before
  // an empty description.
  EXPECT_EQ(looks[1].caption, activeName + L"\t[ ]\t\nA\t[ ]\t\nB\t[ ]\t\nC\t[ ]\t") << "no group is current yet";
}

TEST_F(GroupsDialog, ClosingTheDialogLetsGoOfEveryGroupAndLayerItsRowsHeld) {
  com::Ref<IDispatch> group = tiertest::Method(groups.get(), L"Item", {L"G"}).Object();
  com::Ref<IDispatch> layer = Layer(L"B");
  ASSERT_TRUE(group && layer);
  // Release answers the count that is left, so the pair gives the current count and leaves the
  // object as it was.
  const auto references = [](IUnknown* object) {
    object->AddRef();
    return object->Release();
  };
  // Taken while the test holds its own references. The same figures must come back after each
  // closing; a higher one would mean that something from the dialog still holds the object.
  const ULONG groupHeld = references(group.get()), layerHeld = references(layer.get());
  for (int button : {IDOK, IDCANCEL}) {
    Run({SelectStep(IDC_GROUPS_FRAME, 0), SelectStep(IDC_LAYERS_FRAME, 2), LookStep(IDC_GROUPS_FRAME)}, button);
    // Each run logs one look: 1 in all after the OK run, 2 after the Cancel run.
    ASSERT_EQ(session->Events().OfType("sheetControl").size(), button == IDOK ? 1u : 2u) << "the dialog ran";
    EXPECT_EQ(references(group.get()), groupHeld) << button;
    EXPECT_EQ(references(layer.get()), layerHeld) << button;
  }
}

TEST_F(GroupsDialog, ChoosingAGroupChecksItsMembersAndBoxesChangeMembership) {
  // Column 1 is the member box. B is tried while no group is current; once G is chosen, the same
  // gesture turns C on and turns A, a member since SetUp, off, which leaves C as the one member.
  Run({GridStep(IDC_LAYERS_FRAME, Gesture::Check, 2, 1), LookStep(IDC_LAYERS_FRAME), SelectStep(IDC_GROUPS_FRAME, 0),
       LookStep(IDC_GROUP_NAME), GridStep(IDC_LAYERS_FRAME, Gesture::Check, 3, 1), GridStep(IDC_LAYERS_FRAME, Gesture::Check, 1, 1),
       LookStep(IDC_LAYERS_FRAME)},
      IDOK);
  const auto looks = session->Events().OfType("sheetControl");
  EXPECT_EQ(looks[0].caption.find(L"B\t[x]"), std::wstring::npos) << "without a current group the box clears again";
  EXPECT_EQ(looks[1].text, L"G");
  EXPECT_EQ(looks[2].caption, activeName + L"\t[ ]\t\nA\t[ ]\t\nB\t[ ]\t\nC\t[x]\t");
  EXPECT_EQ(Members(L"G"), (std::vector<std::wstring>{L"C"}));
  // The newest undo step stands at the front.
  EXPECT_EQ(UndoNames().front(), L"Layer Groups");
}

TEST_F(GroupsDialog, NamesTypedCreateOrFindGroupsAndLayers) {
  const size_t steps = Dump()["undo"].size();
  // Pressing IDOK after typing enters the name and leaves the dialog open, as the later steps
  // show. Doors and Walls are new names, G is an existing group. B is typed without a press and
  // entered by moving on to the groups grid; the layer exists, so no second B appears in the list.
  Run({TypeStep(IDC_GROUP_NAME, L"Doors"), PressStep(IDOK), LookStep(IDC_GROUPS_FRAME), TypeStep(IDC_GROUP_NAME, L"G"),
       PressStep(IDOK), LookStep(IDC_GROUP_NAME), TypeStep(IDC_LAYER_NAME, L"Walls"), PressStep(IDOK),
       TypeStep(IDC_LAYER_NAME, L"B"), SelectStep(IDC_GROUPS_FRAME, 0), LookStep(IDC_LAYERS_FRAME)},
      IDOK);
  const auto looks = session->Events().OfType("sheetControl");
  EXPECT_EQ(looks[0].caption, L"G\t\nDoors\t");
  EXPECT_EQ(looks[1].text, L"G") << "an existing group's name makes it current";
  EXPECT_EQ(Names(groups.get()), (std::vector<std::wstring>{L"G", L"Doors"}));
  EXPECT_EQ(Names(layers.get()), (std::vector<std::wstring>{activeName, L"A", L"B", L"C", L"Walls"}));
  const nlohmann::json dump = Dump();
  EXPECT_EQ(dump["undo"].size(), steps + 1) << "one step for the dialog's work";
  EXPECT_EQ(UndoNames().front(), L"Layer Groups");
}

TEST_F(GroupsDialog, TheRowOfAnExistingLayerIsSelectedAndShown) {
  Run({TypeStep(IDC_LAYER_NAME, L"C"), PressStep(IDOK), LookStep(IDC_LAYERS_FRAME), TypeStep(IDC_LAYER_NAME, L"A"),
       SelectStep(IDC_GROUPS_FRAME, 0), LookStep(IDC_LAYERS_FRAME)},
      IDCANCEL);
  const auto looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 2u);
  // For a look at a grid, y gives the selected row, counted from 0.
  EXPECT_EQ(looks[0].y, 3) << "C's row";
  EXPECT_EQ(looks[1].y, 1) << "leaving the field enters the name too";
  EXPECT_EQ(Names(layers.get()).size(), 4u) << "no layer made";
}

TEST_F(GroupsDialog, RefusedNamesShowTheirMessageAndRestoreTheCell) {
  // Five edits in turn: a group name that is refused, a group description that is taken, B renamed
  // to the existing C and refused, C given an empty name and restored silently, and a description
  // for A that is taken. Column 2 of the layers grid is the description.
  Run({GridStep(IDC_GROUPS_FRAME, Gesture::Type, 0, 0, L"__INT7"), GridStep(IDC_GROUPS_FRAME, Gesture::Type, 0, 1, L"Openings"),
       GridStep(IDC_LAYERS_FRAME, Gesture::Type, 2, 0, L"C"), GridStep(IDC_LAYERS_FRAME, Gesture::Type, 3, 0, L""),
       GridStep(IDC_LAYERS_FRAME, Gesture::Type, 1, 2, L"Outer walls"), LookStep(IDC_GROUPS_FRAME), LookStep(IDC_LAYERS_FRAME)},
      IDOK);
  const auto boxes = session->Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 2u) << "the empty name is put back without a word";
  // These are IDS_GROUP_NAME_REFUSED and, for the second box, IDS_LAYER_NAME_REFUSED.
  EXPECT_EQ(boxes[0].textId, 12675);
  EXPECT_EQ(boxes[0].text, L"The layer group cannot be renamed to __INT7 because that name is taken or not allowed.");
  EXPECT_EQ(boxes[1].textId, 12677);
  EXPECT_EQ(boxes[1].flags & MB_TASKMODAL, static_cast<UINT>(MB_TASKMODAL));
  const auto looks = session->Events().OfType("sheetControl");
  EXPECT_EQ(looks[0].caption, L"G\tOpenings");
  EXPECT_EQ(looks[1].caption, activeName + L"\t[ ]\t\nA\t[x]\tOuter walls\nB\t[ ]\t\nC\t[ ]\t") << "G is current";
  EXPECT_EQ(tiertest::Get(Layer(L"A").get(), L"Description").Text(), L"Outer walls");
}

TEST_F(GroupsDialog, DeletingKeepsTheActiveLayerAndRemovesGroupsAndLayers) {
  // The delete key acts on the grid where a row was selected last. Row 0 is the active layer, kept
  // with message 12666; row 2 is B; row 0 of the groups grid is G.
  Run({SelectStep(IDC_LAYERS_FRAME, 0), KeyStep(VK_DELETE), SelectStep(IDC_LAYERS_FRAME, 2), KeyStep(VK_DELETE), SelectStep(IDC_GROUPS_FRAME, 0),
       KeyStep(VK_DELETE), LookStep(IDC_GROUP_NAME), LookStep(IDC_LAYERS_FRAME)},
      IDOK);
  EXPECT_EQ(Boxes(), (std::vector<long>{12666}));
  EXPECT_EQ(Names(layers.get()), (std::vector<std::wstring>{activeName, L"A", L"C"}));
  EXPECT_EQ(Names(groups.get()), std::vector<std::wstring>{});
  const auto looks = session->Events().OfType("sheetControl");
  EXPECT_EQ(looks[0].text, L"") << "the current group was deleted";
  EXPECT_EQ(looks[1].caption, activeName + L"\t[ ]\t\nA\t[ ]\t\nC\t[ ]\t");
}

TEST_F(GroupsDialog, CancelRollsTheStepBackAndOkKeepsIt) {
  // State and undo names are both kept, since a rollback must restore the document and also leave
  // no step behind.
  const std::string before = State();
  const std::vector<std::wstring> steps = UndoNames();
  Run({TypeStep(IDC_LAYER_NAME, L"Walls"), PressStep(IDOK), GridStep(IDC_GROUPS_FRAME, Gesture::Type, 0, 0, L"Frames")},
      IDCANCEL);
  EXPECT_EQ(State(), before) << "the created layer and the new name are gone again";
  EXPECT_EQ(UndoNames(), steps);
  // Cancelling a dialog in which nothing was done must not roll back a step that was there before
  // it.
  Run({}, IDCANCEL);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(UndoNames(), steps) << "nothing to roll back";
  Run({GridStep(IDC_GROUPS_FRAME, Gesture::Type, 0, 0, L"Frames")}, IDOK);
  EXPECT_EQ(Names(groups.get()), (std::vector<std::wstring>{L"Frames"}));
  EXPECT_EQ(UndoNames().size(), steps.size() + 1);
  EXPECT_EQ(UndoNames().front(), L"Layer Groups");
}

TEST_F(GroupsDialog, AFailingEngineCallInAHandlerLosesNothing) {
  const std::string before = State();
  // Both calls are set to fail before the dialog opens, so the renames, the member box and the
  // deletion are tried against a failing engine. The run ends with OK, so an unchanged state can't
  // be the work of Cancel.
  FailEngineCall("EngNotifyModify", E_FAIL, 100);
  FailEngineCall("EngDeleteObject", E_FAIL, 100);
  Run({GridStep(IDC_GROUPS_FRAME, Gesture::Type, 0, 0, L"Frames"), SelectStep(IDC_GROUPS_FRAME, 0),
       GridStep(IDC_LAYERS_FRAME, Gesture::Check, 2, 1), GridStep(IDC_LAYERS_FRAME, Gesture::Type, 1, 0, L"Z"),
       SelectStep(IDC_LAYERS_FRAME, 3), KeyStep(VK_DELETE)},
      IDOK);
  drawcore::ClearEngineFailures();
  EXPECT_EQ(State(), before);
  // The counts are added, so one reported failure from either call is enough.
  EXPECT_GT(ErrorsFrom("EngNotifyModify", E_FAIL) + ErrorsFrom("EngDeleteObject", E_FAIL), 0u)
      << "reported as the failures of the calls that failed";
}

TEST_F(GroupsDialog, AReadOnlyDocumentOpensTheDialogWithCancelDisabled) {
  Run({LookStep(IDCANCEL)}, IDOK);
  // The run before this one is the comparison: Cancel answers 1 while the document is editable and
  // 0 once it is read-only.
  Doc()->SetReadOnly(true);
  Run({LookStep(IDCANCEL)}, IDOK);
  const auto looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].answer, 1);
  EXPECT_EQ(looks[1].answer, 0);
}

}  // namespace
