#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "drawcore/document.h"
#include "picturex/picturex.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "shell/scriptplayer.h"
#include "shell/session.h"
#include "win/file_replacement.h"

namespace shell {
namespace {

// A session's document with a line and a circle placed through picturex, each its own
// undo step, played back and forth by a script and written out.
class SessionDocumentTest : public ::testing::Test {
 protected:
  SessionDocumentTest() : session_({std::filesystem::temp_directory_path(), {}}) {
    session_.SetView({200, 100, 0.5, 0, 0});
    auto& undo = session_.Document()->Undo();
    tagGPosition2d a{10, 10}, b{60, 10}, c{30, 30};
    int status = 0;
    G2dLine line{};
    G2dLineFromPoints(&line, &a, &b, &status);
    undo.BeginGroup(12493, L"Line");
    Place(PixCreateLine(nullptr, &line, 0, &element_, 0));
    undo.EndGroup(false);
    G2dEllipse circle{};
    G2dEllipseFromCenterAxes(&c, 10, 10, 0, &circle, &status);
    undo.BeginGroup(12499, L"Circle");
    Place(PixCreateCircle(nullptr, &circle, 0, &element_, 0));
    undo.EndGroup(false);
  }

  void Place(HRESULT hr) {
    ASSERT_EQ(hr, S_OK);
    element_->Release();
    element_ = nullptr;
  }

  nlohmann::json Play(const std::string& text) {
    std::istringstream script(text);
    std::ostringstream errors;
    EXPECT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
    return nlohmann::json::parse(session_.DumpText());
  }

  Session session_;
  IUnknown* element_ = nullptr;
};

TEST_F(SessionDocumentTest, TheDumpFollowsTheSchema) {
  nlohmann::json dump = Play("");
  for (const char* key : {"elements", "relationships", "selectSet", "undo", "redo", "openUndoGroup", "activeCommand",
                          "prompt", "ribbon", "events"})
    EXPECT_TRUE(dump.contains(key)) << key;
  ASSERT_EQ(dump["elements"].size(), 2u);
  const auto& line = dump["elements"][0];
  EXPECT_EQ(line["kind"], "line");
  EXPECT_EQ(line["layer"], "Default");
  EXPECT_EQ(line["hidden"], false);
  EXPECT_EQ(line["geometry"]["start"], nlohmann::json::array({10.0, 10.0}));
  EXPECT_EQ(line["geometry"]["end"], nlohmann::json::array({60.0, 10.0}));
  const auto& circle = dump["elements"][1];
  EXPECT_EQ(circle["kind"], "circle");
  EXPECT_DOUBLE_EQ(circle["geometry"]["radius"].get<double>(), 5.0);  // full axis lengths make a radius of 5
  ASSERT_EQ(dump["undo"].size(), 2u);
  EXPECT_EQ(dump["undo"][0]["textId"], 12499);  // the most recent step first
  EXPECT_TRUE(dump["openUndoGroup"].is_null());
  EXPECT_TRUE(dump["activeCommand"].is_null());
}

TEST_F(SessionDocumentTest, UndoThenRedoGivesTheSameDump) {
  nlohmann::json before = Play("");
  nlohmann::json undone = Play("undo 2\n");
  EXPECT_TRUE(undone["elements"].empty());
  EXPECT_EQ(undone["redo"].size(), 2u);
  nlohmann::json redone = Play("redo 2\n");
  EXPECT_EQ(redone["elements"], before["elements"]);
  EXPECT_EQ(redone["undo"], before["undo"]);
}

// The dump file is streamed in chunks; with enough elements for several of them it is
// still byte for byte the dump text.
TEST_F(SessionDocumentTest, TheDumpFileIsTheDumpText) {
  auto& undo = session_.Document()->Undo();
  undo.BeginGroup(12493, L"Lines");
  for (int i = 0; i < 1000; ++i) {
    tagGPosition2d a{i * 1.0, 0}, b{i * 1.0, 5};
    int status = 0;
    G2dLine line{};
    G2dLineFromPoints(&line, &a, &b, &status);
    Place(PixCreateLine(nullptr, &line, 0, &element_, 0));
  }
  undo.EndGroup(false);
  const std::string text = session_.DumpText();
  ASSERT_GT(text.size(), size_t{3} << 16);
  const auto file = std::filesystem::temp_directory_path() / ("dumpfile-" + std::to_string(::getpid()) + ".json");
  std::string error;
  ASSERT_TRUE(session_.Dump(file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(written, text);
}

TEST_F(SessionDocumentTest, TooManyStepsAreCountedInTheMessage) {
  std::string error;
  EXPECT_FALSE(session_.Undo(3, &error));
  EXPECT_EQ(error, "there are only 2 steps to undo");
  ASSERT_TRUE(session_.Undo(1, &error)) << error;
  EXPECT_FALSE(session_.Redo(2, &error));
  EXPECT_EQ(error, "there is only 1 step to redo");
}

TEST_F(SessionDocumentTest, ThePictureDrawsEveryShownElement) {
  auto file = std::filesystem::temp_directory_path() / ("session_picture_" + std::to_string(::getpid()) + ".svg");
  std::string error;
  ASSERT_TRUE(session_.SaveSvg(file, &error)) << error;
  std::ifstream in(file);
  std::string svg((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 -50 100 50\""), std::string::npos) << svg;
  size_t shapes = 0;
  for (const char* tag : {"<line", "<circle", "<path", "<ellipse", "<polyline"})
    for (size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++shapes;
  EXPECT_EQ(shapes, 2u) << svg;
}


// The document's content as the dump shows it: what a document file keeps.
std::string Content(const nlohmann::json& dump) {
  return nlohmann::json{{"elements", dump["elements"]}, {"layers", dump["layers"]},
                        {"relationships", dump["relationships"]}}
      .dump();
}

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(SessionDocumentTest, ASavedDocumentFileOpensWithTheSameContentNoHistoryAndTheViewKept) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("doc-" + std::to_string(getpid()) + ".vxd");
  const nlohmann::json before = Play("savedocument " + file.string() + "\n");
  const nlohmann::json after = Play("undo 2\nopendocument " + file.string() + "\n");
  EXPECT_EQ(Content(after), Content(before));
  EXPECT_TRUE(after["undo"].empty());
  EXPECT_TRUE(after["redo"].empty());
  EXPECT_EQ(session_.View().width, 200);
  EXPECT_EQ(session_.Document()->IsDirty(), S_FALSE);
  std::filesystem::remove(file);
}

TEST_F(SessionDocumentTest, AFailedSaveLeavesTheEarlierFileAndAFailedOpenTheDocument) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("keep-" + std::to_string(getpid()) + ".vxd");
  std::string error;
  ASSERT_TRUE(session_.SaveDocumentFile(file, &error)) << error;
  const std::string earlier = FileBytes(file);
  session_.Document()->Undo().Undo(1);
  for (int failure : {ENOSPC, EIO}) {
    win::testing::FailWritesAfter(100, failure);
    EXPECT_FALSE(session_.SaveDocumentFile(file, &error));
    win::testing::StopFailingWrites();
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(FileBytes(file), earlier);
  }
  EXPECT_FALSE(session_.SaveDocumentFile(std::filesystem::temp_directory_path(), &error));
  EXPECT_NE(error.find("no regular file"), std::string::npos) << error;

  const std::string kept = Content(nlohmann::json::parse(session_.DumpText()));
  const std::filesystem::path text = file.string() + ".txt";
  std::ofstream(text) << "not a document file";
  for (const std::filesystem::path& bad : {text, file.parent_path() / "no-such-file.vxd"}) {
    EXPECT_FALSE(session_.OpenDocumentFile(bad, &error)) << bad;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_EQ(Content(nlohmann::json::parse(session_.DumpText())), kept);
  }
  std::filesystem::remove(file);
  std::filesystem::remove(text);
}

}  // namespace
}  // namespace shell
