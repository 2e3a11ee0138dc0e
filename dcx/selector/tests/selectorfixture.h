// A session (SessionTest) with the select tool running as the idle command of a view of
// 800 x 600 pixels at one model unit per pixel, origin at the
// bottom-left corner (pixel (x, y) is model point (x, 600 - y)). Elements are put into the
// document directly; the test then acts as the user does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "drawcore/elements/line.h"
#include "drawcore/guid.h"
#include "com/ref.h"
#include "drawcore/views/commandmanager.h"
#include "scriptrun/scriptrun.h"
#include "selectorids.h"
#include "shell/script.h"
#include "shell/sessiontest.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "selectprobe.h"
#include "win/host.h"

namespace selector_testing {

// The line command, which associations name where a command of a loaded module is wanted.
VEX_IID(CLSID_LineCommand, B6B6E660-D493-11CD-8AEA-08003601B44A);


using namespace shell::testing::session_words;
// A model point; the ids of elements, in the order a test expects them.
using Point = std::pair<double, double>;
using Ids = std::vector<long>;

class SelectorSession : public shell::testing::SessionTest {
 protected:
  SelectorSession() { view.scale = 1.0; }

  void SetUp() override { NewSession(); }

  // A fresh session (preferences back to their defaults). The select tool starts at once
  // unless told to wait, so that preferences or the screen can be set first.
  void NewSession(bool startTool = true) {
    SessionTest::NewSession();
    if (startTool) StartTool();
  }
  void StartTool() {
    ASSERT_EQ(session->Commands()->SetIdleCommand(toolClass), S_OK);
    session->Pump();
  }

  // A line from (x1, y1) to (x2, y2) in the document; answers its id.
  long AddLine(double x1, double y1, double x2, double y2) { return SessionTest::AddLine(x1, y1, x2, y2)->Id(); }
  // A selection built as the user builds it: a click at the first point, a Shift click at
  // each other one.
  void ClickToSelect(std::initializer_list<std::pair<double, double>> points) {
    int keys = 0;
    for (const auto& [x, y] : points) {
      session->Click(x, y, keys);
      keys = shell::kShift;
    }
  }

  // The dumped element of that id (a failure when there is none), the start and end of a
  // dumped line, and a point against the expected (x, y), to 1e-6.
  nlohmann::json ElementById(long id) {
    const nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"])
      if (element["id"] == id) return element;
    ADD_FAILURE() << "no element " << id;
    return nlohmann::json::object();
  }
  Point StartOf(long id) { return Start(ElementById(id)); }
  Point EndOf(long id) { return End(ElementById(id)); }
  static void ExpectAt(const Point& p, double x, double y) {
    EXPECT_NEAR(p.first, x, 1e-6);
    EXPECT_NEAR(p.second, y, 1e-6);
  }

  // A macro the runtime knows: a program, started by its path.
  static void DeclareProgramMacro(const wchar_t* name, const wchar_t* path) {
    scriptrun::Macro macro;
    macro.name = name;
    macro.path = path;
    scriptrun::DeclareMacro(std::move(macro));
  }

  // Sends a window message to the view as the engine or the pick list does.
  void SendToView(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    SendMessage(session->ViewWindow(), message, wParam, lParam);
  }

  VexRibbon* Ribbon() { return VexRibbon::AwakeWith(IDC_NW_TOPDOWN); }
  bool Checked(int button) {
    VexRibbon* ribbon = Ribbon();
    return ribbon && ribbon->IsDlgButtonChecked(button) == BST_CHECKED;
  }
  size_t PickListsShown() { return session->Events().OfType("pickList").size(); }
  // A line (500, 100)-(700, 100) selected, then a click where two other lines cross at
  // (200, 200), which opens a pick list of the two; answers the selected line's id.
  long ClickOnACrossingWithALineSelected() {
    AddLine(100, 100, 300, 300);
    AddLine(100, 300, 300, 100);
    long selected = AddLine(500, 100, 700, 100);
    session->Click(600, 100);
    session->Click(200, 200);
    return selected;
  }
  // Failures reported while the tool ran (another module of the folder that refuses to
  // load is not under test).
  size_t Errors() {
    size_t count = 0;
    for (const auto& e : session->Events().OfType("error"))
      if (e.text.rfind(L"module refused to load", 0) != 0) ++count;
    return count;
  }

  CLSID toolClass = CLSID_KalNWArrowCmd2d;
};

// The same session running the select tool of the test module, a tool derived from the
// exported class; Probe() answers what such a tool reads.
class ProbeSession : public SelectorSession {
 protected:
  ProbeSession() {
    modulesFolder = SELECTOR_PROBE_MODULES;
    toolClass = CLSID_SelectToolProbe;
  }
  // The running tool's probe, lent: the command manager keeps the tool alive.
  ISelectToolProbe* Probe() {
    com::Ref<ISelectToolProbe> probe = COM_QUERY_AS(ISelectToolProbe, session->Commands()->ActiveCommand());
    EXPECT_TRUE(probe) << "the test module's tool runs";
    return probe.get();
  }
};

// Suites by topic; every suite name starts with selector_.
using selector_Module = SelectorSession;
using selector_Click = SelectorSession;
using selector_Fence = SelectorSession;
using selector_PickList = SelectorSession;
using selector_Ribbon = SelectorSession;

}  // namespace selector_testing
