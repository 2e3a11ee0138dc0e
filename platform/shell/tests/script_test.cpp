#include "shell/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "win/types.h"

namespace shell {
namespace {

ScriptParseResult Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

TEST(ShellScript, ParsesEveryActionOfTheGrammar) {
  auto r = Parse(
      "# a comment\n"
      "view 800 600 0.01 -1 2\n"
      "start Line_Command\n"
      "start {B01E13B2-E9BD-11CD-BFE5-08003601C5EA} 3PT\n"
      "\n"
      "move 1 2\n"
      "click 1.5 -2e1 shift alt  # trailing comment\n"
      "drag 0 0 10 10 steps 5 ctrl\n"
      "key ESCAPE\n"
      "key f12 shift\n"
      "type 1008 25 mm\n"
      "unlock 1008\n"
      "button 1210\n"
      "wait 250\n"
      "answer messagebox IDYES\n"
      "answer dialog 6083 set 1001 \"two words\" set 1002 x press OK\n"
      "undo\n"
      "redo 3\n"
      "dump out.json\n"
      "save out.svg\n"
      "pref ToleranceZone 6\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 19u);
  using K = ScriptAction::Kind;
  EXPECT_EQ(r.actions[0].kind, K::View);
  EXPECT_EQ(r.actions[0].values, (std::vector<double>{800, 600, 0.01, -1, 2}));
  EXPECT_EQ(r.actions[0].line, 2);
  EXPECT_EQ(r.actions[1].text, "Line_Command");
  EXPECT_EQ(r.actions[1].argument, "");
  EXPECT_EQ(r.actions[2].argument, "3PT");
  EXPECT_EQ(r.actions[4].values, (std::vector<double>{1.5, -20}));
  EXPECT_EQ(r.actions[4].modifiers, kShift | kAlt);
  EXPECT_EQ(r.actions[5].steps, 5);
  EXPECT_EQ(r.actions[5].modifiers, kCtrl);
  EXPECT_EQ(r.actions[6].id, VK_ESCAPE);
  EXPECT_EQ(r.actions[7].id, VK_F12);
  EXPECT_EQ(r.actions[8].id, 1008);
  EXPECT_EQ(r.actions[8].text, "25 mm");
  EXPECT_EQ(r.actions[12].id, IDYES);
  EXPECT_EQ(r.actions[13].kind, K::AnswerDialog);
  EXPECT_EQ(r.actions[13].id, 6083);
  ASSERT_EQ(r.actions[13].controls.size(), 2u);
  EXPECT_EQ(r.actions[13].controls[0], (std::pair<int, std::string>{1001, "two words"}));
  EXPECT_EQ(r.actions[13].button, IDOK);
  EXPECT_EQ(r.actions[14].id, 1);
  EXPECT_EQ(r.actions[15].id, 3);
  EXPECT_EQ(r.actions[17].text, "out.svg");
  EXPECT_EQ(r.actions[18].kind, K::Pref);
  EXPECT_EQ(r.actions[18].text, "ToleranceZone");
  EXPECT_EQ(r.actions[18].argument, "6");
}

TEST(ShellScript, ViewDefaultsItsOriginToZero) {
  auto r = Parse("view 100 50 2\n");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.actions[0].values, (std::vector<double>{100, 50, 2, 0, 0}));
}

TEST(ShellScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 1 2", "unknown action 'jump'"},
      {"click 1", "expected 2 coordinates"},
      {"click 1 x", "'x' is not a number"},
      {"click 1 2 meta", "unexpected word 'meta'"},
      {"move 1 2 3", "unexpected word '3'"},
      {"view 0 10 1", "whole pixels"},
      {"view 10 10 0", "scale must be positive"},
      {"view 10 10 1 5", "expected 2 coordinates"},
      {"drag 0 0 1 1 steps 0", "at least 1"},
      {"key NOSUCHKEY", "unknown key"},
      {"type 1008", "expected the text"},
      {"type abc 5", "not a valid field id"},
      {"wait -5", "not a valid time"},
      {"undo 0", "at least 1"},
      {"answer messagebox MAYBE", "unknown answer"},
      {"answer dialog 100 set 1 \"open", "unterminated"},
      {"answer dialog 100 set 1 a", "expected 'press BUTTON_ID'"},
      {"answer window 1", "expected 'messagebox' or 'dialog'"},
      {"dump", "expected a file name"},
      {"start", "expected a program id"},
      {"pref ToleranceZone", "expected the value of ToleranceZone"},
      {"pref ToleranceZone 6 7", "unexpected word '7'"},
  };
  for (const auto& c : cases) {
    auto r = Parse("# header\nmove 0 0\n" + std::string(c.line) + "\nmove 1 1\n");
    EXPECT_FALSE(r.ok()) << c.line;
    EXPECT_EQ(r.errorLine, 3) << c.line;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.line << " -> " << r.error;
  }
}

TEST(ShellScript, KeyAndAnswerNames) {
  EXPECT_EQ(KeyCodeOfName("a"), 'A');
  EXPECT_EQ(KeyCodeOfName("7"), '7');
  EXPECT_EQ(KeyCodeOfName("F1"), VK_F1);
  EXPECT_EQ(KeyCodeOfName("F13"), 0);
  EXPECT_EQ(KeyCodeOfName("delete"), VK_DELETE);
  EXPECT_EQ(AnswerOfName("cancel"), IDCANCEL);
  EXPECT_EQ(AnswerOfName("IDNO"), IDNO);
  EXPECT_EQ(AnswerOfName("1217"), 1217);
  EXPECT_EQ(AnswerOfName("-1"), 0);
}

}  // namespace
}  // namespace shell
