// drawshell as a user meets it: scripts that are damaged, hostile or at the grammar's edges
// end with exit 0, 1 or 2 and a message that says what happened, never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/moduletest.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A scratch folder holding the script s.txt; drawshell runs there with its registry in reg/.
class DrawshellRun : public ::testing::Test {
 protected:
  DrawshellRun() : dir_(fs::temp_directory_path() / ("drawshell_run_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DrawshellRun() override { fs::remove_all(dir_); }

  // Plays the script with the extra options; answers the exit code (-1: killed or timed out).
  // With the built modules, a first session starts from a set-up registry.
  int Run(const std::string& script, const std::string& options = "") {
    std::ofstream(dir_ / "s.txt", std::ios::binary) << script;
    if (options.find("--modules") == std::string::npos) shell::testing::SetUpRegistry(dir_ / "reg");
    std::string command = "cd " + dir_.string() + " && timeout 120 " + DRAWSHELL_PATH + " --registry reg " + options +
                          " s.txt 2>err.txt >out.txt";
    int status = std::system(command.c_str());
    errors_ = ReadFile(dir_ / "err.txt");
    return WIFEXITED(status) && WEXITSTATUS(status) != 124 ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json Dump(const std::string& name = "d.json") { return nlohmann::json::parse(ReadFile(dir_ / name)); }

  fs::path dir_;
  std::string errors_;
};

struct FaultCase {
  const char* what;
  std::string script;
  int code;
  const char* message;  // a part of stderr
};

TEST_F(DrawshellRun, DamagedAndHostileScriptsEndWithAReason) {
  const std::string line = "view 800 600 0.1\nstart Line_Command\n";
  const FaultCase cases[] = {
      {"blank control characters", "\v\n\f# note\n \v # note\nview 100 100 1\n", 0, ""},
      {"a byte-order mark", "\xEF\xBB\xBFview 100 100 1\n", 0, ""},
      {"endless drag", "drag 0 0 1 1 steps 2147483647\n", 2, "s.txt:1: steps must be at most 10000"},
      {"a window beyond int", "view 3000000000 10 1\n", 2, "s.txt:1: the window size must be whole pixels"},
      {"an infinite view box", "view 10 10 1e300\n", 2, "s.txt:1: the scale must lie between"},
      {"a click far off the view", line + "click 4000 10\n", 1, "s.txt:3: the point (4000, 10) lies outside"},
      {"a drag ending far off", line + "drag 1 1 -4000 1\n", 1, "s.txt:3: the point (-4000, 1) lies outside"},
      {"a documented colour", "pref Color1 #FF8000 # orange\n", 0, ""},
      {"control bytes", "jump\x01\x1b[2J 1\n", 2, "s.txt:1: unknown action 'jump\\x01\\x1B[2J'"},
      {"typing into no field", "view 800 600 0.1\nstart Line_Arc_Command\ntype 1163 5\n", 1,
       "s.txt:3: control 1163 is no value field: it cannot take typed text"},
      {"unlocking no field", "view 800 600 0.1\nstart Line_Arc_Command\nunlock 1173\n", 1,
       "s.txt:3: control 1173 is no value field: it has no lock"},
      {"pressing a field", line + "button 1008\n", 1, "s.txt:3: control 1008 is no button"},
      {"a file name holding a NUL", std::string("dump a\0b.json\n", 14), 2,
       "s.txt:1: a file name cannot hold a NUL character"},
      {"a key deeper than the registry keeps", "registry set HKCU" + Repeated("\\K", 513) + " V 1\n", 1,
       "(the key lies more than 512 levels below its root)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.script), c.code) << c.what << ": " << errors_;
    EXPECT_NE(errors_.find(c.message), std::string::npos) << c.what << ": " << errors_;
  }
}

// The idle command wakes when nothing else runs, steps aside for a started command and comes
// back when it ends; "idle none" removes it, and a name no class has is refused.
TEST_F(DrawshellRun, TheIdleCommandRunsWheneverNoOtherCommandDoes) {
  const std::string script =
      "view 800 600 0.1\n"
      "idle KALNWArrow_Command\n"
      "start Line_Command\n"
      "click 10 10\n"
      "click 50 10\n"
      "key ESCAPE\n"
      "click 30 10\n"  // the select tool is back: the click selects the line
      "dump d.json\n"
      "idle none\n"
      "click 70 50\n"  // no command runs: nothing happens to the selection
      "dump e.json\n";
  ASSERT_EQ(Run(script), 0) << errors_;
  const nlohmann::json selected = Dump()["selectSet"];
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(Dump()["elements"][0]["id"], selected[0]);
  EXPECT_EQ(Dump("e.json")["selectSet"], selected);
  EXPECT_EQ(Run("idle No_Such_Command\n"), 1);
  EXPECT_NE(errors_.find("s.txt:1:"), std::string::npos) << errors_;
}

TEST_F(DrawshellRun, AFolderGivenAsTheScriptIsRefused) {
  fs::create_directories(dir_ / "s.txt");
  std::string command = std::string(DRAWSHELL_PATH) + " " + (dir_ / "s.txt").string() + " 2>" +
                        (dir_ / "err.txt").string();
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(ReadFile(dir_ / "err.txt").find("is a folder, not a script"), std::string::npos);
}

// A trailing comment is no part of the text typed; a value whose unit conversion overflows
// is refused like any text that is no value: the script stops there, naming the line.
TEST_F(DrawshellRun, TypedTextEndsAtItsCommentAndAnOverflowIsRefused) {
  for (const char* refused : {"type 1009 1e308 km", "type 1008 1e308 km"}) {
    ASSERT_EQ(Run(std::string("view 800 600 0.1\nstart Line_Command\nclick 10 10\ntype 1008 25 # the wall\n"
                              "dump d.json\n") + refused + "\ndump e.json\n"),
              1)
        << errors_;
    EXPECT_NE(errors_.find("s.txt:6: field " + std::string(refused).substr(5, 4) + " does not take '1e308 km'"),
              std::string::npos)
        << errors_;
    EXPECT_EQ(Dump()["ribbon"]["1008"]["value"], 25.0);
    EXPECT_EQ(Dump()["ribbon"]["1008"]["locked"], true);
    EXPECT_FALSE(fs::exists(dir_ / "e.json")) << "the script stopped";
  }
}

// dump and save replace a regular file only: a link, a pipe or a folder in the target's
// place stays as it is.
TEST_F(DrawshellRun, WritingOverWhatIsNoRegularFileIsRefused) {
  std::ofstream(dir_ / "kept.txt") << "kept";
  fs::create_symlink(dir_ / "kept.txt", dir_ / "link.json");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.svg").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder.json");
  for (const char* action : {"dump link.json", "save pipe.svg", "dump folder.json"}) {
    EXPECT_EQ(Run(std::string(action) + "\n"), 1) << action;
    EXPECT_NE(errors_.find("exists and is no regular file"), std::string::npos) << action << ": " << errors_;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
  EXPECT_EQ(ReadFile(dir_ / "kept.txt"), "kept");
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.svg"));
  EXPECT_EQ(Run("dump d.json\ndump d.json\n"), 0) << "a regular file is replaced: " << errors_;
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left: " << entry.path();
}

// A modules folder given relative to the working folder, holding a truncated module and two
// files of one program id: the truncated one is refused with its reason on stderr, the others
// registered, and the shared program id names both files.
TEST_F(DrawshellRun, ARelativeModulesFolderWithADamagedModule) {
  fs::path modules = dir_ / "mods";
  fs::copy(AFX_TEST_MODULES, modules, fs::copy_options::recursive);
  fs::copy_file(modules / "afxtestmod.dcx", modules / "afxtestcopy.dcx");
  std::string image = ReadFile(modules / "afxtestmod.dcx");
  std::ofstream(modules / "broken.dcx", std::ios::binary) << image.substr(0, 8192);  // headers whole, segments cut
  std::ofstream(modules / "stub.dcx", std::ios::binary) << image.substr(0, 32);
  EXPECT_EQ(Run("start AfxTest_Command\n", "--modules mods"), 1);
  EXPECT_NE(errors_.find("module refused to load: broken.dcx (broken.dcx: truncated (a loadable segment ends past"),
            std::string::npos)
      << errors_;
  EXPECT_NE(errors_.find("module refused to load: stub.dcx (stub.dcx: truncated (no ELF header))"), std::string::npos)
      << errors_;
  EXPECT_NE(errors_.find("(afxtestcopy.dcx)"), std::string::npos) << errors_;
  EXPECT_NE(errors_.find("(afxtestmod.dcx)"), std::string::npos) << errors_;
  std::string registered = ReadFile(dir_ / "out.txt");
  EXPECT_NE(registered.find("registered afxtestmod.dcx"), std::string::npos) << registered;
  EXPECT_EQ(registered.find("broken.dcx"), std::string::npos) << registered;
  EXPECT_EQ(registered.find("stub.dcx"), std::string::npos) << registered;
}

// Registration tells what it changed: a second run over the same modules and registry probes
// no module and prints nothing; --verbose lists every class and each module probed; a module
// touched or replaced is probed again, and a class that moved to another file is told.
TEST_F(DrawshellRun, ASecondRunOverUnchangedModulesProbesNothingAndPrintsNothing) {
  fs::path modules = dir_ / "mods";
  fs::copy(AFX_TEST_MODULES, modules, fs::copy_options::recursive);
  const fs::path module = modules / "afxtestmod.dcx";
  const std::string registered = "registered afxtestmod.dcx {";
  const std::string probed = "probed afxtestmod.dcx: opens\n";
  ASSERT_EQ(Run("", "--modules mods"), 0) << errors_;
  EXPECT_NE(ReadFile(dir_ / "out.txt").find(registered), std::string::npos) << "the registry was empty";
  ASSERT_EQ(Run("", "--modules mods"), 0) << errors_;
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), "");
  ASSERT_EQ(Run("", "--verbose --modules mods"), 0) << errors_;
  std::string out = ReadFile(dir_ / "out.txt");
  EXPECT_NE(out.find(registered), std::string::npos) << out;
  EXPECT_EQ(out.find("probed "), std::string::npos) << out;

  fs::last_write_time(module, fs::last_write_time(module) - std::chrono::hours(1));
  ASSERT_EQ(Run("", "--verbose --modules mods"), 0) << errors_;
  out = ReadFile(dir_ / "out.txt");
  EXPECT_NE(out.find(probed), std::string::npos) << "touched: " << out;
  ASSERT_EQ(Run("", "--verbose --modules mods"), 0) << errors_;
  EXPECT_EQ(ReadFile(dir_ / "out.txt").find("probed "), std::string::npos) << "the new verdict was kept";

  std::string image = ReadFile(module);
  image.back() = static_cast<char>(image.back() ^ 0x5A);  // beyond what the loader reads
  const auto written = fs::last_write_time(module);
  fs::remove(module);
  std::ofstream(module, std::ios::binary) << image;
  fs::last_write_time(module, written);
  ASSERT_EQ(Run("", "--verbose --modules mods"), 0) << errors_;
  EXPECT_NE(ReadFile(dir_ / "out.txt").find(probed), std::string::npos) << "replaced by other bytes of the same size and time";

  fs::rename(module, modules / "afxtestmoved.dcx");
  ASSERT_EQ(Run("", "--modules mods"), 0) << errors_;
  out = ReadFile(dir_ / "out.txt");
  EXPECT_NE(out.find("registered afxtestmoved.dcx {"), std::string::npos) << "the classes moved to another file: " << out;
  EXPECT_EQ(out.find(registered), std::string::npos) << out;
}

// The ribbon's fields show whether their controls are enabled and visible; the handles a
// modify command shows name their element and handle numbers, and only while shown.
TEST_F(DrawshellRun, TheDumpShowsRibbonControlStatesAndShownHandles) {
  ASSERT_EQ(Run("view 800 600 0.1\nstart Line_Command\nclick 10 10\nclick 50 10\ndump d.json\n"
                "start KALNWArrow_Command\ndump e.json\nclick 30 10\ndump f.json\n"),
            0)
      << errors_;
  nlohmann::json placing = Dump();
  for (const char* field : {"1008", "1009"}) {
    EXPECT_EQ(placing["ribbon"][field]["enabled"], true) << field;
    EXPECT_EQ(placing["ribbon"][field]["visible"], true) << field;
  }
  EXPECT_EQ(placing["handles"], nlohmann::json::array());
  EXPECT_EQ(Dump("e.json")["handles"], nlohmann::json::array()) << "nothing selected, no handles";
  nlohmann::json selected = Dump("f.json");
  ASSERT_EQ(selected["selectSet"].size(), 1u);
  ASSERT_EQ(selected["handles"].size(), 1u) << selected["handles"];
  EXPECT_EQ(selected["handles"][0]["element"], selected["selectSet"][0]);
  EXPECT_EQ(selected["handles"][0]["handles"], nlohmann::json::array({0, 1})) << "the line's two ends";
  EXPECT_EQ(selected["handles"][0]["active"], true);
}

// The example session ends its command before it saves, and its picture is the one kept in
// examples/session.svg.
TEST_F(DrawshellRun, TheExampleDrawsItsKeptPicture) {
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Run(ReadFile(EXAMPLE_SCRIPT)), 0) << errors_;
  std::string picture = ReadFile(dir_ / "out/drawing.svg");
  EXPECT_NE(picture.find("<g id=\"dynamics\" transform=\"scale(1 -1)\" fill=\"none\" stroke=\"#1f6fd0\">\n  </g>"),
            std::string::npos)
      << "no dynamics are left: " << picture;
  EXPECT_EQ(picture.find("vector-effect"), std::string::npos) << "widths come out alike in every renderer";
  EXPECT_EQ(picture, ReadFile(EXAMPLE_PICTURE)) << "examples/session.svg is the example's picture";
  EXPECT_NE(picture.find("font-weight=\"bold\">Small cottage</tspan>"), std::string::npos)
      << "the title was edited in place and made bold";
  const nlohmann::json drawing = Dump("out/drawing.json");
  for (const auto& e : drawing["elements"])
    if (e["kind"] == "textBox") {
      EXPECT_EQ(e["geometry"]["text"], "Small cottage");
      EXPECT_EQ(e["geometry"]["runs"].size(), 1u);
      EXPECT_TRUE(e["geometry"]["runs"][0]["format"]["bold"]);
    }
}

// Every example session saved as a document file and opened by a second run with --open:
// the reopened drawing dumps its elements, layers and relationships exactly as saved and
// saves to the same bytes; a save into a folder, or a file that is no document, stops the
// script with its message.
TEST_F(DrawshellRun, EveryExampleSessionReopensFromItsDocumentFileWithTheSameDump) {
  fs::create_directories(dir_ / "out");
  for (const char* example : {EXAMPLE_SCRIPT, DRAG_EXAMPLE_SCRIPT}) {
    SCOPED_TRACE(example);
    ASSERT_EQ(Run(ReadFile(example) + "\nsavedocument example.vxd\ndump saved.json\n"), 0) << errors_;
    ASSERT_EQ(Run("dump reopened.json\nsavedocument again.vxd\n", "--open example.vxd"), 0) << errors_;
    const nlohmann::json saved = Dump("saved.json"), reopened = Dump("reopened.json");
    for (const char* field : {"elements", "layers", "relationships"}) EXPECT_EQ(reopened[field], saved[field]) << field;
    EXPECT_TRUE(reopened["undo"].empty());
    // Saved, opened and saved again: the same file, styles and settings included.
    EXPECT_EQ(ReadFile(dir_ / "again.vxd"), ReadFile(dir_ / "example.vxd"));
  }
  const std::string earlier = ReadFile(dir_ / "example.vxd");
  EXPECT_EQ(Run("savedocument out\n"), 1);
  EXPECT_NE(errors_.find("no regular file"), std::string::npos) << errors_;
  EXPECT_EQ(Run("savedocument example.vxd\n", "--open s.txt"), 1);
  EXPECT_NE(errors_.find("cannot open"), std::string::npos) << errors_;
  EXPECT_EQ(ReadFile(dir_ / "example.vxd"), earlier);
}

// The drag example: the beam moved as a picture, the post moved with the floor's end
// following, and a copy of the beam dragged below it.
TEST_F(DrawshellRun, TheDragExampleMovesAndCopiesPartOfTheDrawing) {
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Run(ReadFile(DRAG_EXAMPLE_SCRIPT)), 0) << errors_;
  nlohmann::json dump = Dump("out/dragged.json");
  std::vector<std::vector<double>> lines;
  std::vector<nlohmann::json> ids;
  for (const auto& e : dump["elements"])
    if (e["kind"] == "line") {
      auto s = e["geometry"]["start"], t = e["geometry"]["end"];
      lines.push_back({s[0], s[1], t[0], t[1]});
      ids.push_back(e["id"]);
    }
  ASSERT_EQ(lines.size(), 4u) << dump["elements"];
  auto expect = [](const std::vector<double>& got, std::vector<double> want, const char* what) {
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " " << i;
  };
  expect(lines[0], {10, 10, 40, 10}, "the floor's end followed the post");
  expect(lines[1], {40, 10, 40, 30}, "the post");
  expect(lines[2], {10, 50, 40, 50}, "the beam");
  expect(lines[3], {10, 42, 40, 42}, "the beam's copy");
  ASSERT_EQ(dump["selectSet"].size(), 1u);
  EXPECT_EQ(dump["selectSet"][0], ids[3]) << "the copy is selected";
  EXPECT_EQ(dump["relationships"][0]["satisfied"], true);
  EXPECT_NE(ReadFile(dir_ / "out/dragged.svg").find("<svg"), std::string::npos);
}

// The registry file of a run's folder damaged or replaced by something that is no regular
// file: drawshell never waits on it, never writes through it, says why in plain words, and a
// key too deep for the file is refused rather than written and lost with the whole registry.
TEST_F(DrawshellRun, RegistryFilesThatCannotBeUsedAreReportedPlainly) {
  const fs::path registry = dir_ / "reg" / "registry.json";
  // Each unusable registry registers the modules afresh: the small test modules keep that short.
  fs::copy(AFX_TEST_MODULES, dir_ / "mods", fs::copy_options::recursive);
  const std::string modules = "--modules mods";
  struct RegistryCase {
    const char* what;
    void (*make)(const fs::path& file);
    const char* message;
  };
  const RegistryCase cases[] = {
      {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is a pipe, no regular file"},
      {"a link", [](const fs::path& f) { fs::create_symlink("../kept.txt", f); }, "is a link, no regular file"},
      {"a damaged file", [](const fs::path& f) { std::ofstream(f) << "{\"format\""; }, "could not be read (not a registry"},
  };
  for (const RegistryCase& c : cases) {
    fs::remove_all(dir_ / "reg");
    fs::create_directories(dir_ / "reg");
    std::ofstream(dir_ / "kept.txt") << "kept";
    c.make(registry);
    EXPECT_EQ(Run("pref ToleranceZone 5\n", modules), 0) << c.what << ": " << errors_;
    EXPECT_NE(errors_.find(std::string("drawshell: error: The registry file ")), std::string::npos) << c.what << ": " << errors_;
    EXPECT_NE(errors_.find(c.message), std::string::npos) << c.what << ": " << errors_;
    EXPECT_EQ(errors_.find("0x00000000"), std::string::npos) << errors_;
    EXPECT_EQ(errors_.find("(:0)"), std::string::npos) << errors_;
    EXPECT_EQ(ReadFile(dir_ / "kept.txt"), "kept") << c.what;
  }

  fs::remove_all(dir_ / "reg");
  ASSERT_EQ(Run("registry set HKCU\\Software\\Keep V 7\n", modules), 0) << errors_;
  EXPECT_EQ(Run("registry set HKCU" + Repeated("\\K", 600) + " V 1\n", modules), 1);
  EXPECT_EQ(Run("registry set HKCU\\Software\\Keep W 8\n", modules), 0) << errors_;
  EXPECT_TRUE(errors_.empty()) << "the registry was read whole: " << errors_;
  const std::string kept = ReadFile(registry);
  EXPECT_NE(kept.find("\"Keep\""), std::string::npos);
  EXPECT_NE(kept.find("\"W\""), std::string::npos);
}

}  // namespace
}  // namespace shell
