// The reference follows the system. The table of commands (docs/commands.md) is what the
// commands do: each one starts with each start argument listed, its awake ribbons hold exactly
// the value fields listed with their units and the buttons listed, and every program id the
// modules register is named there. The table of dump events (docs/dump.md) is what the dump
// writes: each event carries the fields listed. The action table (docs/grammar.md) is the
// player's grammar, the scene table (docs/example.md) the example session's pictures, and the
// README links every document.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "basekit/units.h"
#include "resfile/utf8.h"
#include "shell/examplescenetest.h"
#include "shell/moduletest.h"
#include "shell/script.h"
#include "shell/scriptplayer.h"
#include "shell/session.h"
#include "shell/sessiontest.h"
#include "verbframe/vexribbon.h"

namespace shell {
namespace {

struct CommandRow {
  std::string name;
  std::vector<std::string> arguments;  // "" when the command takes none
  std::map<UINT, int> fields;          // id -> unit type
  std::set<UINT> buttons;
};

std::string FileText(const char* path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A document's text from the comment that opens a section to the one that ends it.
std::string DocSection(const char* path, const std::string& opening, const std::string& closing) {
  std::string text = FileText(path);
  size_t begin = text.find(opening);
  size_t end = text.find(closing);
  return begin == std::string::npos || end == std::string::npos ? "" : text.substr(begin, end - begin);
}

std::string CommandsSection() { return DocSection(COMMANDS_DOC_PATH, "<!-- commands", "<!-- end of commands -->"); }

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  for (size_t at = 1, next; (next = row.find('|', at)) != std::string::npos; at = next + 1)
    cells.push_back(row.substr(at, next - at));
  return cells;
}

std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  return begin == std::string::npos ? "" : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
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

// The codes of the action table's first cells, each a form of an action.
std::set<std::string> DocumentedForms() {
  std::set<std::string> forms;
  std::istringstream lines(DocSection(GRAMMAR_DOC_PATH, "<!-- actions", "<!-- end of actions -->"));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells = Cells(line);
    if (line.rfind("| `", 0) != 0 || cells.size() != 2) continue;
    for (const std::string& code : Quoted(cells[0])) forms.insert(code);
  }
  return forms;
}

// The actions the action table documents: each code of a row's first cell by its first word,
// an `answer`'s by its first two.
std::set<std::string> DocumentedActions() {
  std::set<std::string> actions;
  for (const std::string& code : DocumentedForms()) {
    std::istringstream words(code);
    std::string name, second;
    words >> name;
    if (name == "answer" && words >> second) name += " " + second;
    actions.insert(name);
  }
  return actions;
}

// Every action the player takes is documented, and every documented action is one it takes.
TEST(ShellReadme, TheActionTableIsThePlayersGrammar) {
  const std::set<std::string> documented = DocumentedActions();
  ASSERT_GE(documented.size(), 40u) << "the action table of docs/grammar.md";
  EXPECT_EQ(documented, ScriptActionNames());
}

// Each row of the grammar's table of verbs carries its line of the reference: its form is a
// code of the action table, one that names the verb.
TEST(ShellReadme, EachVerbsFormIsACodeOfTheActionTable) {
  const std::set<std::string> forms = DocumentedForms();
  ASSERT_GE(ScriptVerbs().size(), 40u);
  for (const ScriptVerb& verb : ScriptVerbs()) {
    const std::string name(verb.name), form(verb.form);
    EXPECT_TRUE(forms.contains(form)) << name << ": " << form << " is not in the action table of docs/grammar.md";
    EXPECT_TRUE(form == name || form.starts_with(name + " ")) << name << ": " << form;
  }
}

// Every picture the example session saves is a scene the scene table names, and the table
// names no scene the session does not save.
TEST(ShellReadme, TheSceneTableNamesEveryPictureOfTheExample) {
  std::set<std::string> saved, named;
  std::istringstream script(FileText(EXAMPLE_SCRIPT));
  const std::regex save("^save (out/[A-Za-z0-9_]+\\.svg)");
  for (std::string line; std::getline(script, line);)
    if (std::smatch m; std::regex_search(line, m, save)) saved.insert(m[1]);
  std::istringstream scenes(DocSection(EXAMPLE_DOC_PATH, "<!-- scenes", "<!-- end of scenes -->"));
  for (std::string line; std::getline(scenes, line);) {
    std::vector<std::string> cells = Cells(line);
    if (line.rfind("| `", 0) == 0 && cells.size() == 2 && !Trimmed(cells[1]).empty())
      named.insert(Quoted(cells[0]).front());
  }
  ASSERT_GE(saved.size(), 30u);
  EXPECT_EQ(named, saved);
}

// The README links every document of the reference, and every document it links is there.
TEST(ShellReadme, TheReadmeLinksTheWholeReference) {
  const std::filesystem::path root = std::filesystem::path(README_PATH).parent_path();
  const std::string readme = FileText(README_PATH);
  std::set<std::string> linked;
  const std::regex link("\\]\\(([^)#]+)\\)");
  for (std::sregex_iterator it(readme.begin(), readme.end(), link), end; it != end; ++it) {
    const std::string target = (*it)[1];
    if (target.find("://") != std::string::npos) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file(root / target)) << target;
    linked.insert(target);
  }
  for (const auto& document : std::filesystem::directory_iterator(root / "docs")) {
    if (document.path().extension() != ".md") continue;
    EXPECT_TRUE(linked.contains("docs/" + document.path().filename().string())) << document.path();
  }
  EXPECT_TRUE(linked.contains("CONTRIBUTING.md"));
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
          ASSERT_FALSE(session.TypeIntoRibbon(static_cast<int>(field), value, &error));
          const bool disabled = error.find("is disabled") != std::string::npos;  // the user cannot type there
          EXPECT_TRUE(disabled || error.find("does not take") != std::string::npos) << error;
          EXPECT_EQ(session.Events().OfType("beep").size(), beeps + (disabled ? 0 : 1));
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
    EXPECT_NE(section.find("`" + progId + "`"), std::string::npos) << progId << " is missing from docs/commands.md";
  }
}

// A row of the table of dump events: the type and the fields listed for it.
struct EventRow {
  std::string type;
  std::vector<std::string> fields;
};

std::vector<EventRow> EventRows() {
  std::vector<EventRow> rows;
  std::istringstream lines(DocSection(DUMP_DOC_PATH, "<!-- events", "<!-- end of events -->"));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells = Cells(line);
    if (line.rfind("| `", 0) != 0 || cells.size() != 3) continue;
    rows.push_back({Quoted(cells[0]).front(), Quoted(cells[1])});
  }
  return rows;
}

// The example session played whole, as drawshell plays it, in a folder of its own.
class ShellReadmeEvents : public testing::ExampleSceneTest<> {
 protected:
  // The dump's first event of each type.
  std::map<std::string, nlohmann::json> FirstEventOfEachType() {
    std::map<std::string, nlohmann::json> first;
    const nlohmann::json dump = Dump();
    for (const nlohmann::json& event : dump["events"]) first.emplace(event["type"].get<std::string>(), event);
    return first;
  }
};

// The types of the table that neither the example session nor the few lines played before it
// produce: their fields are checked where a session first produces them.
const std::set<std::string> kTypesNotPlayedHere = {
    "charFormatsCall", "comboDropDown", "commandActive", "commandRequest", "commandRequestPosted", "commandState",
    "debugOutput", "documentChanged", "frameStylesCall",
    "dynamicsRedraw", "error", "linkSourceMissing", "oleClose", "oleUnlock", "oleVerb", "openLinkSource",
    "pictureFlag", "positionIME", "sheetPageDrawing", "shellProperties", "siteBegin", "siteEnd",
    "styleResourcesChanged", "symbolVerb", "urlDownload"};

// Every event type the table lists, met in a real session (a refused value's beep and the
// delete command's message, then the example session), carries every field listed for it.
TEST_F(ShellReadmeEvents, EveryListedEventCarriesItsFields) {
  const std::vector<EventRow> rows = EventRows();
  ASSERT_GE(rows.size(), 40u) << "the table of dump events in docs/dump.md";
  ASSERT_NO_FATAL_FAILURE(PlayScene("start Line_Command\n"));
  ASSERT_NO_FATAL_FAILURE(TypeRefused(1008, "1e9"));
  ASSERT_NO_FATAL_FAILURE(PlayScene("answer messagebox OK\nstart Delete_Command\n"));
  ASSERT_NO_FATAL_FAILURE(PlayScene(testing::ReadFileText(VEX_EXAMPLE_SESSION)));
  const std::map<std::string, nlohmann::json> events = FirstEventOfEachType();
  std::set<std::string> unmet;
  for (const EventRow& row : rows) {
    auto event = events.find(row.type);
    if (event == events.end()) {
      unmet.insert(row.type);
      continue;
    }
    for (const std::string& field : row.fields)
      EXPECT_TRUE(event->second.contains(field)) << row.type << " lacks " << field << ": " << event->second.dump();
  }
  EXPECT_EQ(unmet, kTypesNotPlayedHere) << "a type played now leaves the list";
}

// The README's example script plays as it says: one line of the typed length, from the first
// click towards the second, drawn in the picture it saves.
TEST_F(ShellReadmeEvents, TheReadmesExampleScriptDrawsItsLine) {
  std::istringstream readme(DocSection(README_PATH, "## A script", "One action a line"));
  std::string script;
  for (std::string line; std::getline(readme, line);)
    if (line.rfind("    ", 0) == 0) script += line.substr(4) + "\n";
  ASSERT_NO_FATAL_FAILURE(PlayScene(script));
  const nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 1u) << script;
  EXPECT_EQ(testing::Start(lines[0]), std::make_pair(10.0, 10.0));
  EXPECT_EQ(testing::End(lines[0]), std::make_pair(260.0, 10.0));
  EXPECT_NE(testing::ReadFileText("out/line.svg").find("d=\"M 10 10 L 260 10\""), std::string::npos);
}

// A look at a list box of a dialog records its entry count, selected index and entries (the
// layer dialog of the example's layer bar scene); a layers call what it gave and its result.
TEST_F(ShellReadmeEvents, ALookAtADialogsListAndALayersCallRecordWhatTheyShowed) {
  ASSERT_NO_FATAL_FAILURE(PlayScene(testing::ReadFileText(VEX_EXAMPLE_SESSION)));
  std::optional<nlohmann::json> list, call;
  const nlohmann::json dump = Dump();
  for (const nlohmann::json& event : dump["events"]) {
    if (event["type"] == "sheetControl" && event["textId"] == 20288) list = event;
    if (event["type"] == "layersCall" && !call) call = event;
  }
  ASSERT_TRUE(list && call);
  std::vector<std::string> entries;
  std::istringstream lines((*list)["caption"].get<std::string>());
  for (std::string entry; std::getline(lines, entry);) entries.push_back(entry);
  ASSERT_GE(entries.size(), 2u) << list->dump();
  EXPECT_EQ((*list)["x"], entries.size());
  const int selected = (*list)["y"];
  ASSERT_GE(selected, 0);
  EXPECT_EQ(entries.at(static_cast<size_t>(selected)), (*list)["text"]) << "Notes, the layer chosen";
  EXPECT_EQ((*list)["text"], "Notes");
  EXPECT_EQ((*call)["text"], "Add");
  EXPECT_EQ((*call)["hr"], "0x00000000");
  EXPECT_FALSE((*call)["caption"].get<std::string>().empty()) << call->dump();
}

}  // namespace
}  // namespace shell
