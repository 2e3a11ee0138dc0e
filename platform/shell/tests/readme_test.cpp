// The README's table of commands is what the commands do: each one starts with each start
// argument listed, its awake ribbons hold exactly the value fields listed with their units
// and the buttons listed, and every program id the modules register is named there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "basekit/units.h"
#include "resfile/utf8.h"
#include "shell/session.h"
#include "verbframe/vexribbon.h"

namespace shell {
namespace {

struct CommandRow {
  std::string name;
  std::vector<std::string> arguments;  // "" when the command takes none
  std::map<UINT, int> fields;          // id -> unit type
  std::set<UINT> buttons;
};

std::string CommandsSection() {
  std::ifstream in(README_PATH);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  size_t begin = text.find("<!-- commands");
  size_t end = text.find("<!-- end of commands -->");
  return begin == std::string::npos || end == std::string::npos ? "" : text.substr(begin, end - begin);
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  for (size_t at = 1, next; (next = row.find('|', at)) != std::string::npos; at = next + 1)
    cells.push_back(row.substr(at, next - at));
  return cells;
}

std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> words;
  std::regex quoted("`([^`]*)`");
  for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), end; it != end; ++it) words.push_back((*it)[1]);
  return words;
}

std::vector<CommandRow> TableRows(const std::string& section) {
  std::vector<CommandRow> rows;
  std::istringstream lines(section);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells = Cells(line);
    if (line.rfind("| `", 0) != 0 || cells.size() != 4) continue;
    CommandRow row{Quoted(cells[0]).front(), Quoted(cells[1]), {}, {}};
    if (row.arguments.empty()) row.arguments.push_back("");
    std::regex field("(\\d+) (length|angle|number)");
    for (std::sregex_iterator it(cells[2].begin(), cells[2].end(), field), end; it != end; ++it)
      row.fields[std::stoul((*it)[1])] = (*it)[2] == "length"  ? UOM_TYPE_LENGTH
                                         : (*it)[2] == "angle" ? UOM_TYPE_ANGLE
                                                               : VexRibbon::kNumber;
    std::regex id("\\d+");
    for (std::sregex_iterator it(cells[3].begin(), cells[3].end(), id), end; it != end; ++it)
      row.buttons.insert(std::stoul(it->str()));
    rows.push_back(row);
  }
  return rows;
}

std::filesystem::path ModulesFolder() {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

TEST(ShellReadme, TheCommandTableIsWhatTheCommandsShow) {
  std::string section = CommandsSection();
  std::vector<CommandRow> rows = TableRows(section);
  ASSERT_GE(rows.size(), 8u) << section;
  for (const CommandRow& row : rows) {
    for (const std::string& argument : row.arguments) {
      SCOPED_TRACE(row.name + " " + argument);
      Session session({ModulesFolder(), {}});
      session.RegisterModules();
      std::string error;
      ASSERT_TRUE(session.Start(row.name, argument, &error)) << error;
      std::map<UINT, int> fields;
      for (VexRibbon* ribbon : VexRibbon::Awake())
        for (UINT id : ribbon->FieldIds()) fields[id] = ribbon->FieldUnitType(id);
      EXPECT_EQ(fields, row.fields);
      for (UINT button : row.buttons) {
        VexRibbon* ribbon = VexRibbon::AwakeWith(button);
        EXPECT_TRUE(ribbon && ribbon->IsBuilt() && ribbon->GetDlgItem(static_cast<int>(button))) << button;
      }
    }
  }
}

// A value beyond what a field's kind can hold never reaches a command: each is refused with
// a beep and the field keeps the value it showed, in every field of every command.
TEST(ShellReadme, EveryCommandsFieldsRefuseHugeAndNonFiniteValues) {
  std::vector<CommandRow> rows = TableRows(CommandsSection());
  ASSERT_GE(rows.size(), 8u);
  const std::map<int, std::vector<std::string>> refused = {
      {UOM_TYPE_LENGTH, {"1e9", "4294967296", "-1e15", "1e300", "nan", "inf"}},
      {UOM_TYPE_ANGLE, {"1e15", "-1e300", "1e300 rad", "nan", "-inf"}},
      {VexRibbon::kNumber, {"1e7", "-1e15", "1e300", "nan", "inf"}}};
  for (const CommandRow& row : rows) {
    for (const std::string& argument : row.arguments) {
      Session session({ModulesFolder(), {}});
      session.RegisterModules();
      std::string error;
      ASSERT_TRUE(session.Start(row.name, argument, &error)) << error;
      for (const auto& [field, unitType] : row.fields) {
        for (const std::string& value : refused.at(unitType)) {
          SCOPED_TRACE(row.name + " " + argument + ": " + std::to_string(field) + " " + value);
          VexRibbon* ribbon = VexRibbon::AwakeWith(field);
          ASSERT_TRUE(ribbon);
          double before = 0.0, after = 0.0;
          ribbon->GetDoubleValue(field, &before);
          const size_t beeps = session.Events().OfType("beep").size();
          ASSERT_TRUE(session.TypeIntoRibbon(static_cast<int>(field), value, &error)) << error;
          EXPECT_EQ(session.Events().OfType("beep").size(), beeps + 1);
          ASSERT_EQ(VexRibbon::AwakeWith(field), ribbon) << "the command goes on as it was";
          ribbon->GetDoubleValue(field, &after);
          EXPECT_EQ(after, before);
        }
      }
    }
  }
}

TEST(ShellReadme, EveryRegisteredProgramIdIsNamed) {
  std::string section = CommandsSection();
  Session session({ModulesFolder(), {}});
  for (const RegisteredClass& c : session.RegisterModules()) {
    std::string progId = resfile::WideToUtf8Lossy(c.progId);
    EXPECT_NE(section.find("`" + progId + "`"), std::string::npos) << progId << " is missing from the README";
  }
}

}  // namespace
}  // namespace shell
