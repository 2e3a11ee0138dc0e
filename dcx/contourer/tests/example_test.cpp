// The example session's offset scene, played as drawshell plays it after the house it offsets:
// the outline's copy lies outside it with its pieces connected, the left wall has a tied copy
// inside whose distance the modify command changed, and the picture shows the nested outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "shell/moduletest.h"
#include "shell/scriptplayer.h"
#include "shell/sessiontest.h"

namespace {

// Plays the script inside a working folder, since it writes its results to relative paths under
// out/.
class contourer_Example : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    folder_.emplace("contourer-example");
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the folder, made after the session, goes before it. Being
    // optional, it can end here and not only with the fixture.
    folder_.reset();
    SessionTest::TearDown();
  }
  std::optional<shell::testing::WorkingFolder> folder_;
};

TEST_F(contourer_Example, TheOutlineIsOffsetOutsideAndTheLeftWallHasATiedCopyItsModifyCommandMoved) {
  const std::string whole = shell::testing::ReadFileText(CONTOURER_EXAMPLE_SCRIPT);
  const size_t house = whole.find("# Beside the house, the trim commands");
  const size_t scene = whole.find("# Around the house, the offset commands");
  // Both markers are checked before the text is cut, because substr throws when given npos as its
  // start.
  ASSERT_NE(house, std::string::npos);
  ASSERT_NE(scene, std::string::npos);
  // Joins the text before the trim scene to the text from the offset scene on, leaving out what
  // lies between.
  std::istringstream script(whole.substr(0, house) + whole.substr(scene));
  std::ostringstream errors;
  ASSERT_EQ(shell::ScriptPlayer(*session, "session.txt", errors).PlayText(script), shell::ScriptPlayer::kDone)
      << errors.str();
  const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText("out/offset.json"));
  size_t lines = 0, arcs = 0, wallCopies = 0;
  double lowest = 1e9;
  for (const auto& e : dump["elements"]) {
    if (e["kind"] == "line") {
      ++lines;
      lowest = std::min({lowest, e["geometry"]["start"][1].get<double>(), e["geometry"]["end"][1].get<double>()});
      const double x0 = e["geometry"]["start"][0].get<double>(), x1 = e["geometry"]["end"][0].get<double>();
      // A wall copy is a line with both ends at x = 14, so a line that only touches that x is not
      // counted.
      wallCopies += std::abs(x0 - 14.0) < 1e-6 && std::abs(x1 - 14.0) < 1e-6 ? 1 : 0;
    }
    if (e["kind"] == "arc") ++arcs;
  }
  EXPECT_EQ(lines, 5u + 5u + 1u) << "the outline, its offset and the wall's copy";
  EXPECT_EQ(arcs, 5u) << "the outside corners of the copy are rounded";
  // The copy's floor at 8 is 2 below the house's, which is therefore at 10.
  EXPECT_NEAR(lowest, 8.0, 1e-9) << "the copy's floor lies 2 below the house's";
  EXPECT_EQ(wallCopies, 1u) << "the wall's copy lies 4 inside it, the distance typed into the modify command";
  size_t connects = 0, offsets = 0;
  for (const auto& r : dump["relationships"]) {
    connects += r["kind"] == "connect" ? 1 : 0;
    if (r["kind"] != "offset") continue;
    ++offsets;
    EXPECT_DOUBLE_EQ(r["distance"].get<double>(), 4.0);
  }
  // The copy has 5 lines and 5 arcs. Ten pieces in a closed ring have ten joints, and with the
  // outline's five that makes 15.
  EXPECT_EQ(connects, 5u + 10u) << "the outline's own five, and its copy's ten pieces joined in a ring";
  EXPECT_EQ(offsets, 1u);
  const std::string picture = shell::testing::ReadFileText("out/offset.svg");
  EXPECT_NE(picture.find("<path"), std::string::npos);
}

}  // namespace
