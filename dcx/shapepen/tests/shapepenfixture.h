// A session with the built modules registered and the line command running in a view of
// 800 x 600 pixels at 0.1 model units per pixel, origin at the bottom-left corner. The
// test acts as the user does: pointer input to the view, text typed into the ribbon.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/views/commandmanager.h"
#include "prefkeeper/preferences.h"
#include "shell/script.h"
#include "shell/session.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexribbon.h"

namespace shapepen_testing {

constexpr int kLength = 1008;
constexpr int kAngle = 1009;
constexpr const wchar_t* kFirstPrompt = L"Click for the first point of the line.";
constexpr const wchar_t* kEndPrompt = L"Click for the end point of the line, or type a length and an angle.";

inline std::filesystem::path ModulesFolder() {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

// (x, y) of a point of the dump.
inline std::pair<double, double> At(const nlohmann::json& point) { return {point[0], point[1]}; }
// Start and end point of a line of the dump.
inline std::pair<double, double> Start(const nlohmann::json& line) { return At(line["geometry"]["start"]); }
inline std::pair<double, double> End(const nlohmann::json& line) { return At(line["geometry"]["end"]); }

class LineSession : public ::testing::Test {
 protected:
  void SetUp() override {
    NewSession();
    StartLine();
  }
  void TearDown() override { session.reset(); }

  // A fresh session (preferences back to their defaults), no command running.
  void NewSession() {
    session.reset();
    session = std::make_unique<shell::Session>(shell::SessionOptions{ModulesFolder(), {}});
    session->RegisterModules();
    session->SetView({800, 600, 0.1, 0.0, 0.0});
  }

  void StartLine() {
    std::string error;
    ASSERT_TRUE(session->Start("Line_Command", "", &error)) << error;
  }
  // A line from a to b placed with the line command, which then stops: no command runs.
  void PlaceLine(std::pair<double, double> a, std::pair<double, double> b) {
    StartLine();
    Click(a.first, a.second);
    Click(b.first, b.second);
    session->StopActiveCommand();
  }
  void Click(double x, double y, int modifiers = 0) { session->Click(x, y, modifiers); }
  void Move(double x, double y) { session->Move(x, y); }
  void RightClick(double x, double y) { session->RightClick(x, y); }
  void Type(int field, const std::string& text) {
    std::string error;
    ASSERT_TRUE(session->TypeIntoRibbon(field, text, &error)) << error;
  }
  void Unlock(int field) {
    std::string error;
    ASSERT_TRUE(session->UnlockRibbonField(field, &error)) << error;
  }
  double Field(int field, BOOL* locked = nullptr) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(field));
    double value = -1.0;
    if (ribbon) ribbon->GetDoubleValue(static_cast<UINT>(field), &value);
    if (ribbon && locked) ribbon->GetLockValue(static_cast<UINT>(field), locked);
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
  using KeyPoint = std::pair<int, int>;
  using Pairs = std::vector<std::pair<KeyPoint, KeyPoint>>;
  Pairs Connections() {
    Pairs pairs;
    const nlohmann::json dump = Dump();
    for (const auto& r : dump["relationships"])
      if (r["kind"] == "connect")
        pairs.push_back({{r["elements"][0], r["keyPoints"][0]}, {r["elements"][1], r["keyPoints"][1]}});
    return pairs;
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
  size_t UndoSteps() { return Dump()["undo"].size(); }
  size_t Beeps() { return session->Events().OfType("beep").size(); }
  size_t Errors() { return session->Events().OfType("error").size(); }

  std::unique_ptr<shell::Session> session;
};

}  // namespace shapepen_testing
