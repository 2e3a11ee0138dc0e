/*
 * Checks that dropping a line string leaves one line per segment, joined end to start by connect
 * relationships when the preference asks for them. Drop sets the preference, selects the elements
 * and starts the command, which does the whole job before the start returns. The tests then read
 * lines, relationships, selection and undo state from the document. The failing cases stop the
 * walk at an unreadable string or at a refused engine call, and expect the document as it was,
 * with no step and no open undo group.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/geometry_interfaces.h"
#include "com/runtime.h"
#include "prefkeeper/preferences.h"
#include "reshaperfixture.h"

namespace reshaper_testing {
namespace {

// A line string whose closed flag cannot be read: the drop's walk fails at it.
class UnreadableLineString : public InertElement, public IVexLineString, public IVexLineStringGeometry {
 public:
  static UnreadableLineString* Create() { return new UnreadableLineString(); }
  DRAWCORE_ELEMENT_IUNKNOWN
  UnreadableLineString() : InertElement("unreadableString", CLSID_LineString) {}
  void* KindInterface(REFIID iid) override {
    if (iid == IID_IVexLineString) return static_cast<IVexLineString*>(this);
    if (iid == IID_IVexLineStringGeometry) return static_cast<IVexLineStringGeometry*>(this);
    return nullptr;
  }
  HRESULT GetVertexCount(LONG*) override { return E_FAIL; }
  HRESULT SetClosed(LONG) override { return E_FAIL; }
  HRESULT IsClosed(LONG*) override { return E_FAIL; }
  HRESULT Drop() override { return E_FAIL; }
};

// The drop line string command started for a selection of the document.
class reshaper_DropLineString : public ModifySession {
 protected:
  drawcore::LineString* AddLineString(std::vector<tagGPosition2d> vertices, bool closed = false) {
    return PutDirectly(drawcore::LineString::Create(vertices, closed));
  }
  // Whether the command started (a failed wake-up does not start it).
  bool Drop(std::initializer_list<IUnknown*> elements, bool rememberConnect) {
    // Preference and selection have to be in place before the start, because the whole drop runs
    // within it.
    prefkeeper::SetPreference("RememberRelationship1", rememberConnect ? "1" : "0");
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
    std::string error;
    return session->Start("DropLineString_Command", "", &error);
  }
  // Each connect relationship as (element, key point, element, key point).
  std::vector<std::vector<long>> Connections() {
    std::vector<std::vector<long>> connections;
    for (const auto& r : Relationships()) {
      EXPECT_EQ(r["kind"], "connect");
      // Key point 0 is a line's start and 1 its end, so {a, 1, b, 0} reads as the end of a joined
      // to the start of b.
      connections.push_back({r["elements"][0], r["keyPoints"][0], r["elements"][1], r["keyPoints"][1]});
    }
    return connections;
  }
  std::vector<long> LineIds() {
    std::vector<long> ids;
    for (const auto& line : Lines()) ids.push_back(line["id"]);
    return ids;
  }
};

TEST_F(reshaper_DropLineString, AStringBecomesItsLinesJoinedEndToStartWhenConnectIsRemembered) {
  struct Case {
    const char* what;
    bool closed;
    bool remember;
    size_t lines;
    size_t connections;
  };
  // Four vertices make three lines when open and four when closed, where the extra line runs from
  // the last vertex back to the first. An open string has one joint fewer than lines, a closed one
  // as many. Without the remembered preference the lines are the same but no relationship is made.
  for (Case c : {Case{"open, remembered", false, true, 3, 2}, Case{"open, not remembered", false, false, 3, 0},
                 Case{"closed, remembered", true, true, 4, 4}, Case{"closed, not remembered", true, false, 4, 0}}) {
    Fresh();
    drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}, {0, 15}}, c.closed);
    const size_t steps = UndoSteps();
    ASSERT_TRUE(Drop({string->Identity()}, c.remember)) << c.what;
    std::vector<long> lines = LineIds();
    ASSERT_EQ(lines.size(), c.lines) << c.what;
    EXPECT_TRUE(Elements("lineString").empty()) << c.what;
    EXPECT_EQ(Selected(), lines) << "the lines are the select set in string order: " << c.what;
    std::vector<std::vector<long>> expected;
    for (size_t i = 0; i < c.connections; ++i) expected.push_back({lines[i], 1, lines[(i + 1) % lines.size()], 0});
    EXPECT_EQ(Connections(), expected) << c.what;
    ASSERT_EQ(UndoSteps(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Drop Line String") << c.what;
    EXPECT_TRUE(Dump()["openUndoGroup"].is_null()) << c.what;
    ASSERT_TRUE(Undo()) << c.what;
    EXPECT_EQ(Elements("lineString").size(), 1u) << "one undo brings the string back: " << c.what;
    EXPECT_TRUE(Lines().empty()) << c.what;
    EXPECT_TRUE(Relationships().empty()) << c.what;
  }
}

TEST_F(reshaper_DropLineString, OnlyTheSelectedStringsDropAndAClosedOneLineStringIsTiedToItself) {
  drawcore::Line* line = AddLine(50, 50, 60, 50);
  // Two vertices with the closed flag give a line from (0, 0) to (20, 0) and one back again, so
  // the two lines are joined to each other at both ends.
  drawcore::LineString* closed = AddLineString({{0, 0}, {20, 0}}, true);
  drawcore::LineString* unselected = AddLineString({{0, 40}, {20, 40}});
  ASSERT_TRUE(Drop({line->Identity(), closed->Identity()}, true));
  EXPECT_EQ(Elements("lineString").size(), 1u) << "the unselected string stays";
  (void)unselected;
  std::vector<long> lines = LineIds();
  ASSERT_EQ(lines.size(), 3u) << "the selected line and the closed string's two lines";
  EXPECT_EQ(lines[0], line->Id());
  EXPECT_EQ(Connections(), (std::vector<std::vector<long>>{{lines[1], 1, lines[2], 0}, {lines[2], 1, lines[1], 0}}));
}

TEST_F(reshaper_DropLineString, ASelectionWithoutLineStringsRecordsNothing) {
  drawcore::Line* line = AddLine(50, 50, 60, 50);
  const size_t steps = UndoSteps();
  // Finding nothing to drop is not a failure: the start succeeds, and neither a step nor an open
  // group is left behind.
  ASSERT_TRUE(Drop({line->Identity()}, true));
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null());
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(reshaper_DropLineString, AWalkThatFailsTakesBackWhatItDroppedAndClosesItsGroup) {
  drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}});
  const auto held = com::Ref<UnreadableLineString>::Adopt(UnreadableLineString::Create());
  UnreadableLineString* unreadable = held.get();
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), unreadable), S_OK);
  const size_t steps = UndoSteps(), errors = Errors();
  // The readable string comes first in the selection, so its lines and their relationship have to
  // be taken back when the walk reaches the unreadable one.
  EXPECT_FALSE(Drop({string->Identity(), unreadable->Identity()}, true));
  EXPECT_GT(Errors(), errors) << "the failure is reported";
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null()) << "no undo group stays open";
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Elements("lineString").size(), 1u) << "the string dropped first is back";
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Relationships().empty());
}

// The engine refuses the first connect relationship after the string has dropped: the drop
// is reported and taken back whole, and no undo group stays open.
TEST_F(reshaper_DropLineString, AConnectTheEngineRefusesTakesBackTheWholeDrop) {
  drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}, {0, 15}});
  const size_t steps = UndoSteps(), errors = Errors();
  // The failure has to be set up before Drop, since the engine call happens inside the start.
  // Remembering must be on as well: otherwise no connect relationship would be made and the drop
  // would go through.
  FailEngineCall("RelAddConnectPoints", kInjectedFailure);
  EXPECT_FALSE(Drop({string->Identity()}, true));
  EXPECT_GT(Errors(), errors) << "the failure is reported";
  EXPECT_GE(ErrorsFrom("RelAddConnectPoints"), 1u) << "reported with the failing call's own result";
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null()) << "no undo group stays open";
  EXPECT_EQ(UndoSteps(), steps);
  ASSERT_EQ(Elements("lineString").size(), 1u) << "the string is back";
  EXPECT_EQ(string->Vertices().size(), 4u);
  EXPECT_TRUE(Lines().empty()) << "no line of the drop stays";
  EXPECT_TRUE(Relationships().empty());
}

// A caller that holds the command it starts (as an automation client does) keeps it alive
// past its failed wake-up: the failed walk itself closes the step it opened, so no undo group
// stays open while the command lives on.
TEST_F(reshaper_DropLineString, AFailedWalkClosesItsGroupWhileTheCommandStillLives) {
  static const CLSID kDropLineStringClass = {
      0x557739D0, 0x3984, 0x11CF, {0xAF, 0x5B, 0x08, 0x00, 0x36, 0x01, 0xB0, 0x7A}};
  drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}});
  com::Ref<IVexCommand> command;
  // Creating the command by its class id gives the test a reference of its own, kept until the
  // test ends. The command therefore outlives the failed start, and its destruction cannot be what
  // closes the undo group.
  ASSERT_EQ(CoCreateInstance(kDropLineStringClass, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, command.put_void()),
            S_OK);
  // These lines do by hand what Drop does, because here the test has to start its own command
  // object. The preference must be 1, or no connection would be made for the injected failure to
  // hit.
  prefkeeper::SetPreference("RememberRelationship1", "1");
  Doc()->Selection()->Add(string->Identity());
  FailEngineCall("RelAddConnectPoints");
  EXPECT_TRUE(FAILED(session->Commands()->StartCommand(command.get(), nullptr, L"", 0)));
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null()) << "closed by the failed walk, not by the command's end";
  EXPECT_EQ(Elements("lineString").size(), 1u);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace reshaper_testing
