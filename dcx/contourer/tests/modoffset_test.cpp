// The modify associative offset command: started on a selected offset relationship as the
// select tool starts it, its ribbon shows the distance; a typed distance is written to the
// relationship and solved; a distance changed elsewhere shows at the next idle time; its one
// handle, on the copy opposite the source's start, is dragged under sensing as one step.
#include <gtest/gtest.h>

#include <utility>

#include "contourerfixture.h"
#include "drawcore/command_interfaces.h"
#include "solvekit/solvekit.h"
#include "verbframe/kalmodify.h"

namespace {

using contourer_testing::ContourerSession;

class contourer_ModifyOffset : public ContourerSession {
 protected:
  // A line and its associative copy at distance 4 above it.
  drawcore::Line* TiedPair(double y = 10) {
    auto* line = AddLine(10, y, 30, y);
    Select({line});
    Begin("Associative_Offset_Command");
    Move(20, y + 4);
    Type(IDC_OFFSET_DISTANCE, "4");
    Click(20, y + 4);
    session->StopActiveCommand();
    Doc()->Selection()->Clear();
    return line;
  }
  // The offset relationships of a source (references for the caller).
  std::vector<IUnknown*> OffsetTiesOf(drawcore::Line* line) {
    LONG count = 0;
    IUnknown** relationships = nullptr;
    LONG* types = nullptr;
    std::vector<IUnknown*> ties;
    EXPECT_EQ(RelGetElementRelationships(line->Identity(), &count, &relationships, nullptr, &types), S_OK);
    for (LONG i = 0; i < count; ++i)
      if (types[i] == 46) {
        relationships[i]->AddRef();
        ties.push_back(relationships[i]);
      }
    RelFreeRelationshipLists(count, relationships, types, 0, nullptr, nullptr);
    return ties;
  }
  // The select tool's hand-over: the relationships selected, then their modify command.
  void ModifyTies(const std::vector<IUnknown*>& ties) {
    for (IUnknown* tie : ties) Doc()->Selection()->Add(tie);
    Begin("ModifyAssociativeOffset_Command");
  }
  double CopyY(size_t index = 1) { return shell::testing::Start(Lines()[index]).second; }
  // The modify command's handle interface, as the select tool holds it (a reference).
  com::Ref<IVexModifyHandles> Handles() {
    return com::QueryAs<IVexModifyHandles>(session->ActiveCommand(), IID_IVexModifyHandles);
  }
  // The handles the dump shows: one entry per located element.
  nlohmann::json ShownOffsetHandles() {
    Handles()->ShowHandles();
    return Dump()["handles"];
  }
  // A handle drag from a to b as the select tool runs it: the handle located at the press,
  // one undo group named by the command, phase 1, then 2-3-4 per move and 2-5 at the end.
  void DragOffsetHandle(tagGPosition2d a, tagGPosition2d b, int steps = 3) {
    com::Ref<IVexModifyHandles> handles = Handles();
    POINT press = session->ToDevice(a.x, a.y);
    tagVexHandleHit hit{};
    ASSERT_EQ(handles->LocateHandle(press.x, press.y, &hit), S_OK);
    if (hit.element) hit.element->Release();
    ULONG size = 0;
    handles->GetUndoText(nullptr, &size);
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1);
    handles->GetUndoText(text.data(), &size);
    Doc()->BeginUndoGroup(0, text.data(), 0);
    ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, press.x, press.y, nullptr), S_OK);
    for (int i = 1; i <= steps; ++i) {
      POINT p = session->ToDevice(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      for (LONG phase : {2, 3, 4}) handles->DragHandle(phase, nullptr, 0, 0, p.x, p.y, nullptr);
    }
    POINT end = session->ToDevice(b.x, b.y);
    for (LONG phase : {2, 5}) handles->DragHandle(phase, nullptr, 0, 0, end.x, end.y, nullptr);
    Doc()->EndUndoGroup(0);
  }
  static long IdOf(IUnknown* object) { return drawcore::Element::From(object)->Id(); }
};

TEST_F(contourer_ModifyOffset, ATypedDistanceIsWrittenAndSolvedAndNamesItsStep) {
  struct Case {
    const char* typed;
    double distance;
  };
  const Case cases[] = {{"6", 6.0}, {"-2", 2.0}, {"0", 0.0}, {"0.000000001", 0.0}};
  for (const Case& c : cases) {
    NewSession();
    auto* line = TiedPair();
    std::vector<IUnknown*> ties = OffsetTiesOf(line);
    ASSERT_EQ(ties.size(), 1u);
    ModifyTies(ties);
    EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 4.0) << c.typed;
    Type(IDC_OFFSET_DISTANCE, c.typed);
    EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), c.distance) << c.typed;
    EXPECT_NEAR(CopyY(), 10.0 + c.distance, 1e-6) << c.typed << ": the copy moves";
    EXPECT_EQ(UndoNames().front(), L"Offset Distance") << c.typed;
    for (IUnknown* tie : ties) tie->Release();
  }
}

TEST_F(contourer_ModifyOffset, ItServesOffsetRelationshipsAndNamesTheUndoStepsOfEachChangeType) {
  auto* line = TiedPair();
  std::vector<IUnknown*> ties = OffsetTiesOf(line);
  ModifyTies(ties);
  auto* command = dynamic_cast<KalModify*>(VexMsgTarget::FromCommand(session->ActiveCommand()));
  ASSERT_NE(command, nullptr);
  CLSID clsid{};
  command->GetObjectClsid(&clsid);
  EXPECT_EQ(clsid, solvekit::CLSID_OffsetRelationship);
  for (auto [type, id] : {std::pair{1L, 12606u}, std::pair{2L, 12544u}, std::pair{4L, 12608u}, std::pair{8L, 61570u},
                          std::pair{3L, 0u}, std::pair{0L, 0u}, std::pair{16L, 0u}})
    EXPECT_EQ(command->GetUndoResourceID(type), id) << "change type " << type;
  for (IUnknown* tie : ties) tie->Release();
}

TEST_F(contourer_ModifyOffset, WithTwoRelationshipsSelectedTheFirstIsEdited) {
  auto* first = TiedPair(10);
  auto* second = TiedPair(30);
  std::vector<IUnknown*> ties = OffsetTiesOf(first);
  std::vector<IUnknown*> more = OffsetTiesOf(second);
  ties.insert(ties.end(), more.begin(), more.end());
  ASSERT_EQ(ties.size(), 2u);
  ModifyTies(ties);
  const nlohmann::json shown = ShownOffsetHandles();
  ASSERT_EQ(shown.size(), 1u) << shown.dump();
  EXPECT_EQ(shown[0]["element"], IdOf(ties[0])) << "the first relationship's handle";
  EXPECT_EQ(shown[0]["handles"], nlohmann::json::array({0}));
  EXPECT_EQ(shown[0]["active"], false) << "drawn inactive";
  Type(IDC_OFFSET_DISTANCE, "1");
  EXPECT_NEAR(shell::testing::Start(Lines()[1]).second, 11.0, 1e-6) << "the first pair's copy moves";
  EXPECT_NEAR(shell::testing::Start(Lines()[3]).second, 34.0, 1e-6) << "the second pair's stays";
  for (IUnknown* tie : ties) tie->Release();
}

// One relationship selected: its handle is active on the copy opposite the source's start
// (10, 14). Dragged near the end of another line, sensing snaps it there, so the distance
// becomes that point's distance from the source exactly; the drag is one step named by the
// command, the copy follows, the handle is active again, and undo takes it all back.
TEST_F(contourer_ModifyOffset, AHandleDragSensesAndEndsAsOneStep) {
  auto* line = TiedPair();
  AddLine(12, 18, 40, 40);  // its start is what the drag senses
  std::vector<IUnknown*> ties = OffsetTiesOf(line);
  ASSERT_EQ(ties.size(), 1u);
  ModifyTies(ties);
  nlohmann::json shown = ShownOffsetHandles();
  ASSERT_EQ(shown.size(), 1u) << shown.dump();
  EXPECT_EQ(shown[0]["element"], IdOf(ties[0]));
  EXPECT_EQ(shown[0]["active"], true);
  const size_t steps = UndoSteps();
  const size_t errors = Errors();
  DragOffsetHandle({10, 14}, {12.15, 17.9});
  auto target = com::QueryAs<IVexModifyTarget>(ties[0], IID_IVexModifyTarget);
  double distance = 0.0;
  target->GetDistance(&distance);
  EXPECT_NEAR(distance, 8.0, 1e-9) << "snapped to the sensed end, not the pointer's 7.9";
  EXPECT_NEAR(CopyY(), 18.0, 1e-6) << "the copy follows";
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Offset Distance");
  EXPECT_EQ(Errors(), errors);
  shown = ShownOffsetHandles();
  ASSERT_EQ(shown.size(), 1u) << shown.dump();
  EXPECT_EQ(shown[0]["active"], true) << "active again after the drag";
  ASSERT_TRUE(Undo());
  target->GetDistance(&distance);
  EXPECT_DOUBLE_EQ(distance, 4.0);
  EXPECT_NEAR(CopyY(), 14.0, 1e-6);
  for (IUnknown* tie : ties) tie->Release();
}

TEST_F(contourer_ModifyOffset, ADistanceChangedElsewhereShowsAtTheNextIdleTimeAfterAPointerMove) {
  auto* line = TiedPair();
  std::vector<IUnknown*> ties = OffsetTiesOf(line);
  ASSERT_EQ(ties.size(), 1u);
  ModifyTies(ties);
  auto target = com::QueryAs<IVexModifyTarget>(ties[0], IID_IVexModifyTarget);
  ASSERT_TRUE(target);
  ASSERT_EQ(target->SetDistance(9.0), S_OK);
  session->Pump();
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 4.0) << "not before the pointer moves";
  Move(60, 50);
  session->Pump();
  EXPECT_DOUBLE_EQ(Field(IDC_OFFSET_DISTANCE), 9.0);
  for (IUnknown* tie : ties) tie->Release();
}

}  // namespace
