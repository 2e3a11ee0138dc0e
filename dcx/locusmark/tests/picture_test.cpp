// The drafting machine in the dump (its display entry, the frame's bars) and in the SVG.
#include <gtest/gtest.h>

#include "locusmarkfixture.h"
#include "shell/docwriter.h"

namespace locusmark_testing {
namespace {

class locusmark_Picture : public LocusmarkTest {
 protected:
  // Counts the marked elements in the SVG text, 0 when there are none. Each search resumes one
  // character past the last hit, so the same element is not found twice and the loop ends.
  size_t AxesDrawn() {
    const std::string svg = shell::DocumentSvg(*session);
    size_t count = 0;
    for (size_t at = svg.find("class=\"draftingMachine\""); at != std::string::npos;
         at = svg.find("class=\"draftingMachine\"", at + 1))
      ++count;
    return count;
  }
};

TEST_F(locusmark_Picture, TheDumpShowsTheMachineAndItsBarsAndTheSvgItsAxesWhileShown) {
  EXPECT_EQ(AxesDrawn(), 0u);
  RunCreator();
  Type(IDC_KEYSPOT_STEP, "0.25");
  Type(IDC_KEYSPOT_YLOCK, "2");
  const nlohmann::json dump = Dump();
  // The dump is const, and nlohmann's operator[] on a const object needs the key to be present: a
  // missing one is not turned into null as it would be on a mutable object.
  const nlohmann::json machine = dump["display"]["draftingMachine"];
  EXPECT_EQ(machine["installed"], true);
  EXPECT_EQ(machine["shown"], true);
  EXPECT_EQ(machine["hideCount"], 0);
  EXPECT_EQ(machine["step"], 0.25);
  EXPECT_EQ(machine["yLock"]["locked"], true);
  EXPECT_EQ(machine["yLock"]["distance"], 2.0);
  const nlohmann::json bars = dump["bars"];
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]["title"], "Drafting Machine");
  EXPECT_EQ(bars[0]["visible"], true);
  EXPECT_EQ(bars[0]["place"], "top");
  EXPECT_EQ(bars[1]["title"], "Drafting Machine Target");
  EXPECT_EQ(bars[1]["visible"], false);
  EXPECT_EQ(AxesDrawn(), 2u);

  // Two separate switches take the axes away: the hide count, which the target command raises by
  // one and gives back when it ends, and the show state, which the ribbon button flips.
  StartCommand("Drafting_Target");
  EXPECT_EQ(AxesDrawn(), 0u) << "hidden while the target command runs";
  EXPECT_EQ(Dump()["display"]["draftingMachine"]["hideCount"], 1);
  session->StopActiveCommand();
  EXPECT_EQ(AxesDrawn(), 2u);
  Press(IDC_KEYSPOT_HIDESHOW);
  EXPECT_EQ(AxesDrawn(), 0u) << "hidden by the user";
}

}  // namespace
}  // namespace locusmark_testing
