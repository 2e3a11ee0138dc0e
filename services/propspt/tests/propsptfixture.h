// A session whose modules folder holds the library's test module: a command that shows a
// properties sheet over the select set with the pages its argument names.
#pragma once

#include <string>
#include <vector>

#include "basekit/help.h"
#include "drawcore/eng.h"
#include "shell/sessiontest.h"
#include "win/host.h"

class PropsptSession : public shell::testing::SessionTest {
 protected:
  PropsptSession() { modulesFolder = PROPSPT_TEST_MODULES; }

  using Step = win::SheetStep;
  using Action = win::SheetStep::Action;

  // Queues the user's steps in the sheet, and the answers of the message boxes the sheet
  // raises, then starts the test command with pages.
  void ShowSheet(const std::string& pages, std::vector<Step> steps, const std::vector<int>& messageAnswers = {}) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(std::move(answer));
    for (int button : messageAnswers) {
      win::UserAnswer box;
      box.kind = win::UserAnswer::Kind::MessageBox;
      box.id = button;
      session->QueueAnswer(std::move(box));
    }
    std::string error;
    ASSERT_TRUE(session->Start("PropSheetTest_Command", pages, &error)) << error;
    session->Pump();
  }
  // What the test pages were told, in order ("TEMPLATE CALL").
  std::vector<std::string> PageCalls() {
    std::vector<std::string> calls;
    for (const win::Event& event : session->Events().OfType("propsptTestPage"))
      calls.push_back(std::string(event.text.begin(), event.text.end()));
    return calls;
  }
  std::vector<long> HelpTopics() {
    std::vector<long> topics;
    for (const win::Event& event : session->Events().OfType("help")) topics.push_back(event.textId);
    return topics;
  }
  int SheetResult() {
    auto dialogs = session->Events().OfType("dialog");
    return dialogs.empty() ? 0 : dialogs.back().answer;
  }
};
