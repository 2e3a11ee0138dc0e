// A session with the line command running (the view of SessionTest). The test acts as the
// user does: pointer input to the view, text typed into the ribbon.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/views/commandmanager.h"
#include "planar/arcs.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "planar/rects.h"
#include "prefkeeper/preferences.h"
#include "shapeids.h"
#include "shell/script.h"
#include "shell/sessiontest.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/placement.h"
#include "verbframe/vexmsgtarget.h"

namespace shapepen_testing {

using namespace shell::testing::session_words;

// A model point as the tests write it, and the kinds of relationships in the order made.
using Point = std::pair<double, double>;
using Kinds = std::vector<std::string>;

constexpr const wchar_t* kFirstPrompt = L"Click for the first point of the line.";
constexpr const wchar_t* kEndPrompt = L"Click for the end point of the line, or type a length and an angle.";

// A dumped point against the expected (x, y), to 1e-9.
inline void ExpectPoint(const nlohmann::json& point, std::pair<double, double> expected, const std::string& what) {
  auto [x, y] = At(point);
  EXPECT_NEAR(x, expected.first, 1e-9) << what;
  EXPECT_NEAR(y, expected.second, 1e-9) << what;
}

// The curves a recognised free-hand stroke stands for, made by a planar construction that
// answers a status.
template <class Construct>
tagGCurve2d StrokeOf(Construct construct) {
  tagGCurve2d stroke{};
  int status = 0;
  construct(stroke, &status);
  EXPECT_EQ(status, 0) << "the stroke's curve";
  return stroke;
}
inline tagGCurve2d LineStroke(tagGPosition2d start, tagGPosition2d end) {
  return StrokeOf([&](tagGCurve2d& c, int* status) { G2dLineFromPoints(&c.line, &start, &end, status); });
}
inline tagGCurve2d ArcStrokeThrough(tagGPosition2d start, tagGPosition2d end, tagGPosition2d through) {
  return StrokeOf([&](tagGCurve2d& c, int* status) { G2dArcFromThreePoints(&start, &end, &through, &c.arc, status); });
}
inline tagGCurve2d ArcStrokeAbout(tagGPosition2d centre, tagGPosition2d start, tagGPosition2d end) {
  return StrokeOf([&](tagGCurve2d& c, int* status) { G2dArcFromCenterStartEnd(&centre, &start, &end, &c.arc, status); });
}
inline tagGCurve2d EllipseStroke(tagGPosition2d centre, double major, double minor) {
  return StrokeOf(
      [&](tagGCurve2d& c, int* status) { G2dEllipseFromCenterAxes(&centre, major, minor, 0, &c.ellipse, status); });
}
inline tagGCurve2d RectStroke(tagGPosition2d origin, double width, double height) {
  return StrokeOf([&](tagGCurve2d& c, int* status) { G2dRectFromOriginSize(&c.rect, &origin, width, height, 0, status); });
}

// A driving client of a placement command: records what the command tells it, in order
// (heard), and counts and values by kind.
class RecordingClient : public IVexPlacementCommandClient {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IVexPlacementCommandClient) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE ElementPlaced(IUnknown*) override {
    ++placed;
    heard.push_back("placed");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RibbonMade(REFCLSID, VexRibbon*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Restarted() override {
    ++restarts;
    heard.push_back("restarted");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ValueEntered(LONG field, double value) override {
    values.push_back({field, value});
    heard.push_back(std::to_string(field) + " = " + std::to_string(value));
    return S_OK;
  }

  std::vector<std::string> heard;
  std::vector<std::pair<LONG, double>> values;
  int placed = 0;
  int restarts = 0;
};

class LineSession : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    NewSession();
    StartLine();
  }

  void StartLine() { StartCommand("Line_Command"); }
  // A line from a to b placed with the line command, which then stops: no command runs.
  void PlaceLine(std::pair<double, double> a, std::pair<double, double> b) {
    StartLine();
    Click(a.first, a.second);
    Click(b.first, b.second);
    session->StopActiveCommand();
  }

  // A free-hand stroke drawn by a drag from one point to another, which the recogniser is
  // scripted to take as the curve of the kind given.
  void DrawRecognisedStroke(LONG kind, const tagGCurve2d& curve, std::pair<double, double> from,
                            std::pair<double, double> to) {
    ASSERT_EQ(KalFFHelper::ScriptStroke(kind, curve), S_OK);
    session->Drag(from.first, from.second, to.first, to.second, 5);
  }

  // One undo step in the document, named by the command's text.
  void ExpectOneUndoStep(int textId, const std::string& name) {
    auto undo = Dump()["undo"];
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0]["textId"], textId);
    EXPECT_EQ(undo[0]["name"], name);
  }

  // Restarted: the first prompt again, nothing placed, and the command's undo group
  // (named textId) closed as nothing done and opened again.
  void ExpectRestartedWithItsUndoGroupOpen(const std::wstring& firstPrompt, int textId) {
    EXPECT_EQ(Prompt(), firstPrompt);
    ExpectItsUndoGroupOpenAgain(textId);
    EXPECT_EQ(UndoSteps(), 0u);
  }
  void ExpectItsUndoGroupOpenAgain(int textId) {
    EXPECT_EQ(session->Document()->Undo().GroupDepth(), 1) << "closed, then opened again";
    EXPECT_EQ(Dump()["openUndoGroup"]["textId"], textId);
  }

  // After one line the chain was ended: a line from (40, 40) to (60, 40) starts there,
  // connected to nothing.
  void ExpectTheNextLineToStartAfresh() {
    Click(40, 40);
    Click(60, 40);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Start(lines[1]), std::make_pair(40.0, 40.0));
    EXPECT_TRUE(Connections().empty());
  }

  // The connect relationships as ((element, key point), (element, key point)), in the
  // order they were made.
  using KeyPoint = std::pair<int, int>;
  using Pairs = std::vector<std::pair<KeyPoint, KeyPoint>>;
  Pairs Connections() {
    Pairs pairs;
    const nlohmann::json relationships = Relationships();
    for (const auto& r : relationships)
      if (r["kind"] == "connect")
        pairs.push_back({{r["elements"][0], r["keyPoints"][0]}, {r["elements"][1], r["keyPoints"][1]}});
    return pairs;
  }
  // The connect relationship made last joins key point a to key point b.
  void ExpectLastConnection(KeyPoint a, KeyPoint b, const std::string& what) {
    const Pairs connections = Connections();
    ASSERT_FALSE(connections.empty()) << what;
    EXPECT_EQ(connections.back(), std::make_pair(a, b)) << what;
  }
  // A ribbon field's value (to the double) and its lock, as the user reads them.
  void ExpectField(int field, double value, bool locked, const std::string& what = "") {
    BOOL lock = locked ? FALSE : TRUE;  // the opposite of the expected, should the lock not be read
    EXPECT_DOUBLE_EQ(Field(field, &lock), value) << field << " " << what;
    EXPECT_EQ(lock != FALSE, locked) << field << " " << what;
  }
  // The user's click at (x, y), the pointer moving there first (sensing locates on the move).
  void MoveAndClick(double x, double y) {
    Move(x, y);
    Click(x, y);
  }
  // With the pointer moved to (x, y) the ribbon's field shows the live value, to within near.
  void ExpectLiveValue(double x, double y, int field, double value, const std::string& what = "", double near = 1e-9) {
    Move(x, y);
    EXPECT_NEAR(Field(field), value, near) << what;
  }
  // A click at (x, y) refused with one beep.
  void ExpectRefusedClick(double x, double y, const std::string& what = "") {
    const size_t beeps = Beeps();
    Click(x, y);
    EXPECT_EQ(Beeps(), beeps + 1) << what;
  }
  // The rule of a typed size, in a field that starts unlocked at zero: zero is refused with
  // a beep and the field stays unlocked; zero after 7 is refused and 7 comes back with its
  // lock; -5 is taken as 5, locked.
  void ExpectTypedSizeRule(int field) {
    const size_t beeps = Beeps();
    BOOL locked = TRUE;
    Type(field, "0");
    EXPECT_EQ(Beeps(), beeps + 1) << field;
    EXPECT_DOUBLE_EQ(Field(field, &locked), 0.0) << field;
    EXPECT_FALSE(locked) << field << ": an unlocked field stays unlocked";
    Type(field, "7");
    Type(field, "0");
    EXPECT_EQ(Beeps(), beeps + 2) << field;
    EXPECT_DOUBLE_EQ(Field(field, &locked), 7.0) << field << ": the previous value comes back";
    EXPECT_TRUE(locked) << field << ": and its lock";
    Type(field, "-5");
    EXPECT_DOUBLE_EQ(Field(field, &locked), 5.0) << field << ": a negative size is taken as its size";
    EXPECT_TRUE(locked) << field;
  }
};

// The running command's placement interface, held; empty without a running command or when
// the command has none.
inline com::Ref<IVexPlacementCommand> RunningPlacement(const shell::Session& session) {
  return COM_QUERY_AS(IVexPlacementCommand, session.ActiveCommand());
}

// A driving client's hold on the running command: its placement interface, taken when the
// test starts (again by Attach after another command was started) and let go of at its end.
template <class Session>
class PlacementSession : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    Attach();
  }
  void TearDown() override {
    placement.reset();
    Session::TearDown();
  }
  void Attach() {
    placement = RunningPlacement(*this->session);
    ASSERT_TRUE(placement);
  }
  HRESULT SetPoint(LONG index, double x, double y) {
    tagGPosition2d p{x, y};
    return placement->SetPoint(index, &p);
  }
  com::Ref<IVexPlacementCommand> placement;
};

}  // namespace shapepen_testing
