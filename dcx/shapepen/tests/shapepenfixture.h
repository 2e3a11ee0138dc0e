// A session with the built modules registered and the line command running in a view of
// 800 x 600 pixels at 0.1 model units per pixel, origin at the bottom-left corner.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"
#include "drawcore/views/commandmanager.h"
#include "shell/script.h"
#include "shell/session.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexribbon.h"

namespace shapepen_testing {

constexpr UINT kLength = 1008;
constexpr UINT kAngle = 1009;

inline std::filesystem::path ModulesFolder() {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

class LineSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<shell::Session>(shell::SessionOptions{ModulesFolder(), {}});
    session->RegisterModules();
    session->SetView({800, 600, 0.1, 0.0, 0.0});
    std::string error;
    ASSERT_TRUE(session->Start("Line_Command", "", &error)) << error;
  }
  void TearDown() override { session.reset(); }

  // The user's actions, each followed by the idle time the engine gives the command.
  void Click(double x, double y, int modifiers = 0) { session->Click(x, y, modifiers), Idle(); }
  void Move(double x, double y) { session->Move(x, y), Idle(); }
  void RightClick(double x, double y) { session->RightClick(x, y), Idle(); }
  void Type(UINT field, const wchar_t* text) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(field);
    ASSERT_NE(ribbon, nullptr);
    ribbon->TypeInto(field, text);
    Idle();
  }
  void Idle() {
    if (IVexCommand* command = session->Commands()->ActiveCommand()) command->OnIdle(nullptr);
  }
  double Field(UINT field, BOOL* locked = nullptr) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(field);
    double value = -1.0;
    if (ribbon) ribbon->GetDoubleValue(field, &value);
    if (ribbon && locked) ribbon->GetLockValue(field, locked);
    return value;
  }
  std::wstring Prompt() {
    VexMsgTarget* command = VexMsgTarget::FromCommand(session->Commands()->ActiveCommand());
    return command ? command->CurrentPrompt().Str() : L"";
  }
  nlohmann::json Dump() { return nlohmann::json::parse(session->DumpText()); }
  nlohmann::json Lines() {
    nlohmann::json lines = nlohmann::json::array();
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"])
      if (e["kind"] == "line") lines.push_back(e);
    return lines;
  }
  std::vector<std::string> RelationshipKinds() {
    std::vector<std::string> kinds;
    const nlohmann::json dump = Dump();
    for (const auto& r : dump["relationships"]) kinds.push_back(r["kind"]);
    return kinds;
  }
  // The connect relationships as ((element, key point), (element, key point)), in the
  // order they were made.
  using End = std::pair<int, int>;
  using Pairs = std::vector<std::pair<End, End>>;
  Pairs Connections() {
    Pairs pairs;
    const nlohmann::json dump = Dump();
    for (const auto& r : dump["relationships"])
      if (r["kind"] == "connect")
        pairs.push_back({{r["elements"][0], r["keyPoints"][0]}, {r["elements"][1], r["keyPoints"][1]}});
    return pairs;
  }
  size_t Beeps() { return session->Events().OfType("beep").size(); }

  std::unique_ptr<shell::Session> session;
};

}  // namespace shapepen_testing
