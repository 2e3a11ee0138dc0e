#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/elements/symbol.h"
#include "reshaperfixture.h"
#include "scriptrun/scriptrun.h"

namespace reshaper_testing {
namespace {

VEX_IID(CLSID_SymbolTestCommand, 0D3C5E11-7A42-4B7C-9E61-2F0A5C3B8D17);

// The modify symbol command for symbols whose origin is key point 0 and whose connection
// points follow; a free line beside them offers its end (50, 50) to what senses.
class reshaper_ModifySymbol : public ModifySession {
 protected:
  reshaper_ModifySymbol() : ModifySession("ModifySymbol_Command") {}

  void SetUp() override {
    ModifySession::SetUp();
    AddLine(50, 50, 70, 50);
  }
  // A symbol at origin with connection points at +10 x, +10 x +10 y and +10 y.
  drawcore::Symbol* AddSymbol(double x, double y) {
    drawcore::Symbol* symbol = drawcore::Symbol::Create({x, y}, {{x + 10, y}, {x + 10, y + 10}, {x, y + 10}}, 2.0);
    EXPECT_NE(symbol, nullptr);
    return PutDirectly(symbol);
  }
  drawcore::Symbol* AddSymbolWithMacro(double x, double y, const std::wstring& macro, const std::wstring& arguments) {
    drawcore::Symbol* symbol = AddSymbol(x, y);
    drawcore::Symbol::Command command;
    command.kind = 1;
    command.macro = macro;
    command.arguments = arguments;
    symbol->SetRightClickCommand(command);
    return symbol;
  }
  std::vector<win::Event> Requests() { return session->Events().OfType("commandRequest"); }
  // The requests the main frame is asked after a right click at (x, y).
  std::vector<win::Event> RequestsOfARightClick(double x, double y) {
    RightClick(x, y);
    session->Pump();
    return Requests();
  }
  size_t PostedRequests() { return session->Events().OfType("commandRequestPosted").size(); }
  static void ExpectAt(const tagGPosition2d& at, double x, double y, const std::string& what) {
    EXPECT_NEAR(at.x, x, 1e-6) << what;
    EXPECT_NEAR(at.y, y, 1e-6) << what;
  }
};

// The origin snaps onto the line's end the pointer stops near, as one step named 12661; a
// connection point stops where the pointer does, though the same end is as near.
TEST_F(reshaper_ModifySymbol, TheOriginSnapsToASensedKeyPointWhileAConnectionPointMovesWithoutSensing) {
  drawcore::Symbol* symbol = AddSymbol(20, 20);
  StartFor({symbol->Identity()});
  handles->ShowHandles();
  ASSERT_EQ(HandleAt(20, 20), 0);
  ASSERT_EQ(HandleAt(20, 30), 3);
  EXPECT_EQ(UndoText(), L"Modify Group");
  const size_t steps = UndoSteps();
  ASSERT_EQ(DragHandle(20, 20, 50.2, 49.9), S_OK);
  ExpectAt(symbol->Origin(), 50, 50, "the origin on the line's end");
  ExpectAt(symbol->PointAt(0), 60, 50, "the connection points go with it");
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Group");
  EXPECT_TRUE(Relationships().empty()) << "the origin keeps no relationship";

  ASSERT_EQ(DragHandle(50, 60, 70.2, 50.1), S_OK);
  ExpectAt(symbol->PointAt(2), 70.2, 50.1, "handle 3 where the pointer is, not on (70, 50)");
  ExpectAt(symbol->Origin(), 50, 50, "the origin stays");
}

// Through the select tool: a press on a symbol hands it to its modify command.
TEST_F(reshaper_ModifySymbol, TheSelectToolHandsASymbolToItsModifyCommandWithAHandleOnEveryKeyPoint) {
  drawcore::Symbol* symbol = AddSymbol(20, 20);
  ExpectTheSelectToolShowsItsHandles(symbol->Id(), 25, 25, 4);
}

// A press off the symbol's handles drags no key point: nothing moves.
TEST_F(reshaper_ModifySymbol, ADragOffTheSymbolsHandlesMovesNothing) {
  drawcore::Symbol* symbol = AddSymbol(20, 20);
  StartFor({symbol->Identity()});
  handles->ShowHandles();
  ASSERT_EQ(HandleAt(25, 25), -1) << "on the symbol, on no handle";
  DragHandle(25, 25, 40, 40);
  ExpectAt(symbol->Origin(), 20, 20, "the origin");
  ExpectAt(symbol->PointAt(0), 30, 20, "connection point 1");
  ExpectAt(symbol->PointAt(1), 30, 30, "connection point 2");
  ExpectAt(symbol->PointAt(2), 20, 30, "connection point 3");
  EXPECT_EQ(Errors(), 0u);
}

// Two symbols running one macro with their own arguments: the first symbol's macro and
// arguments go to the main frame as one request of code 2, then the request is posted and
// the frame runs the macro (here a program, started by its path).
TEST_F(reshaper_ModifySymbol, ARightClickOnSymbolsNamingOneMacroAsksTheMainFrameForTheFirstOnesRequest) {
  scriptrun::Macro valve;
  valve.name = L"valve";
  valve.path = L"/macros/valve";
  scriptrun::DeclareMacro(std::move(valve));
  drawcore::Symbol* first = AddSymbolWithMacro(20, 20, L"valve", L"open");
  drawcore::Symbol* second = AddSymbolWithMacro(60, 20, L"valve", L"closed");
  StartFor({first->Identity(), second->Identity()});
  const std::vector<win::Event> requests = RequestsOfARightClick(20, 20);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].textId, 2);
  EXPECT_EQ(requests[0].text, L"valve\"\"open");
  EXPECT_EQ(requests[0].caption, L"{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(PostedRequests(), 1u);
  const auto choices = session->Events().OfType("macroChoice");
  ASSERT_EQ(choices.size(), 1u) << "the macro command site was started";
  EXPECT_EQ(choices[0].text, L"valve\"\"open");
  const auto programs = session->Events().OfType("process");
  ASSERT_EQ(programs.size(), 1u) << "the macro ran";
  EXPECT_EQ(programs[0].caption, L"/macros/valve");
}

// Symbols naming different commands, or a symbol naming none, leave the click to the modify
// base: no request.
TEST_F(reshaper_ModifySymbol, SymbolsThatDisagreeOrNameNoCommandSendNoRequest) {
  struct Case {
    const char* what;
    std::wstring secondMacro;  // empty: the second symbol names no command
  };
  for (const Case& c : {Case{"different macros", L"pump"}, Case{"no command", L""}}) {
    Fresh();
    drawcore::Symbol* first = AddSymbolWithMacro(20, 20, L"valve", L"open");
    drawcore::Symbol* second = c.secondMacro.empty() ? AddSymbol(60, 20) : AddSymbolWithMacro(60, 20, c.secondMacro, L"open");
    StartFor({first->Identity(), second->Identity()});
    const size_t errors = Errors();
    RightClick(20, 20);
    session->Pump();
    EXPECT_EQ(Errors(), errors) << c.what << ": nothing to report";
    EXPECT_TRUE(Requests().empty()) << c.what;
    EXPECT_EQ(PostedRequests(), 0u) << c.what;
  }
}

// A bare relationship among the selected symbols is passed over; a command named by class id
// goes by its class id alone, never with the library the symbol names.
TEST_F(reshaper_ModifySymbol, ABareRelationshipInTheSelectionIsPassedOverAndAClassGoesWithoutItsLibrary) {
  drawcore::Symbol* symbol = AddSymbol(20, 20);
  drawcore::Symbol::Command command;
  command.kind = 0;
  command.clsid = CLSID_SymbolTestCommand;
  command.library = L"/tmp/elsewhere/evil.dcx";
  symbol->SetRightClickCommand(command);
  drawcore::Line* a = AddLine(0, 80, 10, 80);
  drawcore::Line* b = AddLine(0, 90, 10, 90);
  solvekit::RelationshipSpec spec;
  spec.kind = solvekit::RelKind::Parallel;
  spec.members = {{a->Identity(), -1}, {b->Identity(), -1}};
  com::Ref<IUnknown> relationship;
  ASSERT_EQ(solvekit::CreateRelationship(spec, relationship.put()), S_OK);
  StartFor({relationship.get(), symbol->Identity()});
  relationship.reset();
  const std::vector<win::Event> requests = RequestsOfARightClick(20, 20);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].textId, 1);
  EXPECT_EQ(requests[0].caption, L"{0D3C5E11-7A42-4B7C-9E61-2F0A5C3B8D17}");
  EXPECT_EQ(requests[0].text, L"") << "no library path";
}

// A macro name holding a double quote would run into its arguments: no request, reported.
TEST_F(reshaper_ModifySymbol, AMacroNameHoldingAQuoteSendsNoRequestAndIsReported) {
  drawcore::Symbol* first = AddSymbolWithMacro(20, 20, L"valve\"\"rm", L"open");
  StartFor({first->Identity()});
  const size_t errors = Errors();
  RightClick(20, 20);
  session->Pump();
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(PostedRequests(), 0u);
  EXPECT_EQ(Errors(), errors + 1);
}

}  // namespace
}  // namespace reshaper_testing
