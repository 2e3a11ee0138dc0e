// The pictures the example session writes, as a person looks at them: each shows its whole
// scene, no element, text or terminator crossing or touching its edge, no line drawn through a
// dimension's value, something of the scene drawn and no selection's handles; each scene starts
// with the grid as a fresh session has it; and the overview the main job composes shows every
// scene side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "drawcore/display_filter.h"
#include "drawcore/elements/line.h"
#include "drawcore/views/gridsettings.h"
#include "drawcore/views/view.h"
#include "shell/examplescenetest.h"
#include "shell/moduletest.h"
#include "shell/scriptplayer.h"
#include "shell/sessiontest.h"

namespace {

namespace fs = std::filesystem;

// The example script cut after each line that saves a picture or moves the view to a new
// scene; the last piece holds the rest.
std::vector<std::string> PiecesEndingAtSavesAndViews(const std::string& script) {
  std::vector<std::string> pieces(1);
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    pieces.back() += line + "\n";
    if (line.rfind("save ", 0) == 0 || line.rfind("view ", 0) == 0) pieces.emplace_back();
  }
  return pieces;
}

bool MovesTheView(const std::string& piece) {
  std::smatch match;
  return std::regex_search(piece, match, std::regex("(^|\\n)view [^\\n]*\\n$"));
}

// The file a piece ends by saving ("" for the last piece).
std::string SavedBy(const std::string& piece) {
  std::smatch match;
  return std::regex_search(piece, match, std::regex("(^|\\n)save (\\S+)\\n$")) ? match[2].str() : std::string();
}

std::string SvgNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The part of a picture drawn over the drawing: the running commands' dynamics.
std::string Dynamics(const std::string& svg) {
  const size_t at = svg.find("<g id=\"dynamics\"");
  return at == std::string::npos ? std::string() : svg.substr(at);
}

// Whether the dynamics draw anything (a measurement's labels and lines, say).
bool DrawsDynamics(const std::string& svg) {
  const std::string dynamics = Dynamics(svg);
  for (const char* shape : {"<path", "<line", "<circle", "<text", "<image"})
    if (dynamics.find(shape) != std::string::npos) return true;
  return false;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Where each dimension value is written in a picture: its baseline's middle and its size.
struct DrawnValue {
  double x = 0, y = 0, size = 0;
};

std::vector<DrawnValue> DimensionValues(const std::string& svg) {
  std::vector<DrawnValue> values;
  const std::regex value(
      "class=\"dimension-text\" transform=\"translate\\(([-0-9.e]+) ([-0-9.e]+)\\)[^>]*>[^>]*font-size=\"([0-9.e]+)\"");
  for (std::sregex_iterator it(svg.begin(), svg.end(), value), end; it != end; ++it)
    values.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  return values;
}

double DistanceToSegment(double px, double py, const tagGPosition2d& a, const tagGPosition2d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// A line of the drawing that runs through a dimension's value: within half the text's size of
// where it is written.
std::string LineThroughAValue(const std::string& svg, const drawcore::Document& doc) {
  for (const DrawnValue& value : DimensionValues(svg))
    for (const drawcore::Element* element : doc.Elements()) {
      const auto* line = dynamic_cast<const drawcore::Line*>(element);
      if (!line || element->IsHidden()) continue;
      const G2dLine& r = line->Record();
      const tagGPosition2d a{r.base.x + r.t0 * r.direction.x, r.base.y + r.t0 * r.direction.y};
      const tagGPosition2d b{r.base.x + r.t1 * r.direction.x, r.base.y + r.t1 * r.direction.y};
      if (DistanceToSegment(value.x, value.y, a, b) < 0.5 * value.size)
        return "line " + std::to_string(element->Id()) + " through the value at (" + SvgNumber(value.x) + ", " +
               SvgNumber(value.y) + ")";
    }
  return {};
}

class shell_ExamplePictures : public shell::testing::ExampleSceneTest<> {};

TEST_F(shell_ExamplePictures, EveryPictureShowsItsWholeScene) {
  std::vector<std::string> saved;
  LONG sceneStart = 0;  // the elements made since the view moved to the scene have larger ids
  for (const std::string& piece : PiecesEndingAtSavesAndViews(shell::testing::ReadFileText(VEX_EXAMPLE_SESSION))) {
    ASSERT_NO_FATAL_FAILURE(PlayScene(piece));
    if (MovesTheView(piece)) {
      for (const drawcore::Element* element : Doc()->Elements()) sceneStart = std::max(sceneStart, element->Id());
      // A scene starts from the grid as the session started: what an earlier scene turned on
      // is turned back.
      const drawcore::GridSettings& grid = session->DocumentView()->Navigation().Grid();
      EXPECT_FALSE(grid.SnapOn()) << "grid snap still on where the scene before ends:\n" << piece.substr(0, 300);
      EXPECT_FALSE(grid.DisplayOn()) << "the grid still shown where the scene before ends:\n" << piece.substr(0, 300);
    }
    const std::string picture = SavedBy(piece);
    if (picture.empty()) continue;
    saved.push_back(picture);
    const shell::ViewGeometry& v = session->View();
    const double x1 = v.x0 + v.width * v.scale, y1 = v.y0 + v.height * v.scale;
    const std::string svg = shell::testing::ReadFileText(picture);
    ASSERT_NE(svg.find("viewBox=\"" + SvgNumber(v.x0)), std::string::npos) << picture << " is drawn from this view";
    EXPECT_EQ(Dynamics(svg).find("fill=\"#FF00FF\""), std::string::npos) << picture << " shows a selection's handles";
    const drawcore::LayerLooks looks(session->DocumentView()->Identity(), *Doc());
    size_t drawnHere = 0;
    for (const drawcore::Element* element : Doc()->Elements()) {
      if (element->IsHidden()) continue;
      const drawcore::Extent2d drawn = element->PictureExtent();
      // The scenes lie side by side in one drawing: an older element wholly outside the view
      // is another scene's; one made for this scene, or reaching into the view, must lie
      // wholly inside it.
      const bool elsewhere = drawn.maxX < v.x0 || drawn.minX > x1 || drawn.maxY < v.y0 || drawn.minY > y1;
      drawnHere += !elsewhere && looks.Shown(element->LayerId());
      if (elsewhere && element->Id() <= sceneStart) continue;
      EXPECT_TRUE(drawn.minX > v.x0 && drawn.maxX < x1 && drawn.minY > v.y0 && drawn.maxY < y1)
          << picture << ": " << element->KindName() << " " << element->Id() << " covers (" << drawn.minX << ", "
          << drawn.minY << ")-(" << drawn.maxX << ", " << drawn.maxY << "), the picture (" << v.x0 << ", " << v.y0
          << ")-(" << x1 << ", " << y1 << ")";
    }
    EXPECT_TRUE(drawnHere > 0 || DrawsDynamics(svg)) << picture << " draws nothing of its scene";
    EXPECT_EQ(LineThroughAValue(svg, *Doc()), "") << picture;
  }
  EXPECT_GE(saved.size(), 14u) << "every scene was saved";

  // The overview the main job composes: every scene once, in the order saved, as the README shows it (examples/overview.svg).
  std::string command = std::string("bash '") + OVERVIEW_SCRIPT + "' out/overview.svg";
  for (const std::string& picture : saved) command += " '" + picture + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string overview = shell::testing::ReadFileText("out/overview.svg");
  EXPECT_EQ(Count(overview, "<svg "), saved.size() + 1);
  size_t previous = 0;
  for (const std::string& picture : saved) {
    const std::string name = ">" + fs::path(picture).stem().string() + "</text>";
    const size_t at = overview.find(name);
    EXPECT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, previous) << name << " in the order saved";
    previous = at == std::string::npos ? previous : at;
  }
  EXPECT_EQ(overview, shell::testing::ReadFileText(EXAMPLE_OVERVIEW)) << "examples/overview.svg is the main job's overview";
}

}  // namespace
