// A session (the view of SessionTest) with elements put into the document and selected as
// the select tool does, and the fixture's modify command (the line command unless a test
// fixture names another) started for them. Handle drags go through the command's handle
// interface in the select tool's order of calls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/elements/line.h"
#include "drawcore/extent.h"
#include "drawcore/select_set.h"
#include "reshapeids.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "shell/handledragsteps.h"
#include "shell/inertelement.h"
#include "shell/sessiontest.h"
#include "solvekit/solvekit.h"
#include "win/host.h"

namespace reshaper_testing {

using shell::testing::ModulesFolder;

// The fields of the commands' value ribbons.

constexpr int kSelectSetShown = 1126;
constexpr double kPi = 3.14159265358979323846;

// An element of the tests' own that lies at (100, 100) and keeps no geometry: a test derives
// from it an element of a class whose interfaces misbehave, naming its kind and class.
class InertElement : public shell::testing::InertElementBase {
 public:
  InertElement(const char* kindName, const CLSID& classId) : kindName_(kindName), classId_(classId) {}
  const char* KindName() const override { return kindName_; }
  const CLSID& ClassId() const override { return classId_; }
  drawcore::Extent2d ComputeRange() const override {
    drawcore::Extent2d range;
    range.Add(100, 100);
    return range;
  }

 private:
  const char* kindName_;
  const CLSID& classId_;
};

class ModifySession : public shell::testing::SessionTest {
 protected:
  // progId: the modify command StartFor starts.
  explicit ModifySession(const char* progId = "ModifyLine_Command") : m_progId(progId) {}

  // The key of a handle drag that drops the dragged element's relationships first.
  static constexpr LONG kAltKey = 2;

  void TearDown() override {
    handles.reset();
    SessionTest::TearDown();
    win::Host::Reset(win::HostOptions{});
  }

  // A new session for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  // A permanent relationship of the kind over the whole elements.
  static HRESULT Relate(solvekit::RelKind kind, std::initializer_list<IUnknown*> elements) {
    solvekit::RelationshipSpec spec;
    spec.kind = kind;
    for (IUnknown* element : elements) spec.members.push_back({element, -1});
    return solvekit::CreateRelationship(spec, nullptr);
  }
  // The fixture's modify command started for the elements selected.
  void StartFor(std::initializer_list<IUnknown*> elements) {
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
    std::string error;
    ASSERT_TRUE(session->Start(m_progId, "", &error)) << error;
    HRESULT hr = S_OK;
    handles = COM_QUERY_AS(IVexModifyHandles, session->ActiveCommand(), &hr);
    ASSERT_EQ(hr, S_OK);
  }
  // The selection changes while the command runs; the select tool tells it.
  void Reselect(std::initializer_list<IUnknown*> elements) {
    Doc()->Selection()->Clear();
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
    auto command = COM_QUERY_AS(IVexCommand, session->ActiveCommand());
    ASSERT_TRUE(command);
    LRESULT result = 0;
    command->WindowProc(Doc()->Identity(), session->DocumentView()->Identity(), kSelectSetShown, 0, 0, &result);
  }

  // A handle drag from a to b in steps, as the select tool runs it: the handle located at
  // the press, an undo group named by the command, phase 1, then 2-3-4 per move, 2-5 at the
  // end. Answers the answer of phase 1.
  HRESULT DragHandle(double ax, double ay, double bx, double by, int steps = 4, LONG keys = 0) {
    return shell::testing::DragHandleAlong(*session, handles.get(), {ax, ay}, {bx, by}, steps, keys);
  }
  // One phase of a handle drag at a model point, as the select tool calls it (no keys).
  HRESULT DragPhase(LONG phase, double x, double y) {
    POINT p = session->ToDevice(x, y);
    return handles->DragHandle(phase, nullptr, 0, 0, p.x, p.y, nullptr);
  }
  std::wstring UndoText() { return shell::testing::HandlesUndoText(handles.get()); }

  // The command started for an element whose key point 0 is connected to another element's:
  // a plain drag of a handle from a to b keeps the relationship, a drag with Alt from b on
  // to c drops it first.
  void ExpectOnlyAnAltDragDropsRelationships(IUnknown* element, IUnknown* other, tagGPosition2d a, tagGPosition2d b,
                                             tagGPosition2d c) {
    ASSERT_EQ(RelAddConnectPoints(element, 0, other, 0, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(Relationships().size(), 1u);
    StartFor({element});
    ASSERT_EQ(DragHandle(a.x, a.y, b.x, b.y), S_OK);
    EXPECT_EQ(Relationships().size(), 1u) << "a plain drag keeps them";
    Reselect({element});
    ASSERT_EQ(DragHandle(b.x, b.y, c.x, c.y, 4, kAltKey), S_OK);
    EXPECT_TRUE(Relationships().empty());
  }

  // An empty group or complex string (Container::Create) put into the document's root; no
  // reference for the caller.
  template <class Container>
  void AddContainer(Container** container) {
    const auto created = com::Ref<Container>::Adopt(Container::Create(Doc()));
    *container = created.get();
    ASSERT_EQ(Doc()->AddMember(Doc()->Root(), created.get()), S_OK);
  }
  // A line from (x0, y0) to (x1, y1) put into the members of a group or complex string (no
  // reference for the caller).
  drawcore::Line* AddMemberLine(drawcore::MemberList& members, double x0, double y0, double x1, double y1) {
    const auto line = com::Ref<drawcore::Line>::Adopt(drawcore::Line::Create({{x0, y0}, {x1 - x0, y1 - y0}, 0.0, 1.0}));
    EXPECT_EQ(Doc()->AddMember(members, line.get()), S_OK);
    return line.get();  // the members hold it
  }

  // Through the select tool: a press at (x, y) selects the element of that id alone and
  // shows its handles, count of them.
  void ExpectTheSelectToolShowsItsHandles(long id, double x, double y, size_t count) {
    StartCommand("KALNWArrow_Command");
    Click(x, y);
    ASSERT_EQ(Selected(), std::vector<long>{id});
    const nlohmann::json shown = Dump()["handles"];
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["element"], id);
    EXPECT_EQ(shown[0]["handles"].size(), count);
  }

  // A typed value the command refuses: a beep, the field shows the previous value again with
  // its earlier lock (none unless locked), and no undo step.
  void ExpectTypedValueRefused(int field, const char* typed, double previous, bool locked = false) {
    const size_t steps = UndoNames().size(), beeps = Beeps();
    Type(field, typed);
    EXPECT_EQ(Beeps(), beeps + 1) << typed;
    BOOL shownLocked = locked ? FALSE : TRUE;
    EXPECT_NEAR(Field(field, &shownLocked), previous, 1e-9) << "the previous value comes back: " << typed;
    EXPECT_EQ(shownLocked != FALSE, locked) << "and the previous lock: " << typed;
    EXPECT_EQ(UndoNames().size(), steps) << "no undo step: " << typed;
  }

  // The command started for several elements: each field shows the value they share (what
  // names the case), and no handle shows at (x, y).
  void ExpectSharedValuesAndNoHandles(std::initializer_list<IUnknown*> elements,
                                      std::initializer_list<std::pair<int, double>> shown, double x, double y,
                                      const char* what) {
    StartFor(elements);
    for (const auto& [field, value] : shown) EXPECT_NEAR(Field(field), value, 1e-9) << what;
    handles->ShowHandles();
    EXPECT_EQ(HandleAt(x, y), -2) << "several elements show no handles: " << what;
  }

  VexRibbon* ValueRibbon() { return VexRibbon::AwakeWith(IDC_LINE_LENGTH); }
  // The handle located at a model point: its number, -1 for the element off its handles,
  // -2 for nothing there.
  LONG HandleAt(double x, double y) { return HandleAtDevice(session->ToDevice(x, y)); }
  // The same at a device point.
  LONG HandleAtDevice(POINT p) { return shell::testing::LocateHandleAtDevice(handles.get(), p); }
  com::Ref<IVexModifyHandles> handles;

 private:
  const char* m_progId;
};

}  // namespace reshaper_testing
