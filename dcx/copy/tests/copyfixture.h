// A session (the view of SessionTest) for the clipboard module's commands: lines selected as
// the select tool leaves them, the commands started by name (one-shot: their work is done
// when the start returns and posted messages are delivered), and the command objects made
// by class id for what only the command protocol shows (WakeUp's own answer).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "com/runtime.h"
#include "copyids.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "win/host.h"

namespace copy_testing {


class CopySession : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    drawcore::EngineCallLog().clear();  // calls are counted from here
  }
  void TearDown() override {
    SessionTest::TearDown();
    win::Host::Reset(win::HostOptions{});
  }
  // Starts a command with its argument and delivers what it posted.
  void Run(const std::string& command, const std::string& argument = "") {
    std::string error;
    ASSERT_TRUE(session->Start(command, argument, &error)) << error;
    session->Pump();
  }
  // An undo step of its own that puts a line into the document.
  drawcore::Line* LineStep(const wchar_t* name, double x0, double y0, double x1, double y1) {
    Doc()->Undo().BeginGroup(0, name);
    drawcore::Line* line = AddLine(x0, y0, x1, y1);
    Doc()->Undo().EndGroup(false);
    return line;
  }
  // The user's answer to the next drop-down list of steps: N marked, 0 dismissed.
  void AnswerUndoList(int marked) {
    session->QueueAnswer({.kind = win::UserAnswer::Kind::UndoList, .id = marked, .controls = {}, .button = 0, .steps = {}});
  }
  // A command of the module made by class id, initialised in the document and view.
  com::Ref<IVexCommand> Make(const CLSID& clsid, LPCOLESTR arguments = nullptr) {
    com::Ref<IVexCommand> command;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, command.put_void()), S_OK);
    if (command) {
      EXPECT_EQ(command->Init(Doc()->Identity(), session->DocumentView()->Identity(), arguments), S_OK);
    }
    return command;
  }
  nlohmann::json Drawing() {
    nlohmann::json dump = Dump();
    return {{"elements", dump["elements"]}, {"relationships", dump["relationships"]}, {"layers", dump["layers"]}};
  }
  bool GroupOpen() { return Doc()->Undo().GroupOpen(); }
};

}  // namespace copy_testing
