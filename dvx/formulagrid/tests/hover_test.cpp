// The pointer over the variable table's rows in a session drawshell plays as a user runs it:
// with the select tool running, the element of the row under the pointer is highlighted in the
// drawing (the dump's highlighted set, the picture's highlight colour) until the pointer
// leaves the rows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/moduletest.h"
#include "shell/tempfolder.h"

namespace formulagrid_test {
namespace {

constexpr const char* kScript = R"(view 800 600 0.1 0 0
start Line_Command
click 10 10
click 40 10
key ESCAPE
start Dim_Smart_Command
move 25 10
click 25 10
move 25 4
click 25 4
key ESCAPE
namedimension Floor
idle KALNWArrow_Command
variabletable
tablehover Floor
dump out/hovered.json
save out/hovered.svg
tablehover last
dump out/left.json
save out/left.svg
variabletable
)";

class FormulagridHover : public shell::testing::ExampleSessionTest {};

TEST_F(FormulagridHover, TheRowUnderThePointerHighlightsItsDimensionInTheDrawing) {
  const shell::testing::TempFolder folder("hover-script");
  const std::filesystem::path script = folder.Path() / "hover.txt";
  std::ofstream(script) << kScript;
  ASSERT_EQ(Play(script), 0) << Read("log.txt");
  const nlohmann::json hovered = nlohmann::json::parse(Read("out/hovered.json"));
  LONG dimension = 0;
  for (const nlohmann::json& element : hovered["elements"])
    if (element["kind"] == "dimension") dimension = element["id"];
  ASSERT_NE(dimension, 0);
  const std::string highlight = "stroke=\"#ff8000\"";
  EXPECT_EQ(hovered["highlightedSet"], nlohmann::json::array({dimension}));
  EXPECT_NE(Read("out/hovered.svg").find(highlight), std::string::npos) << "drawn in the highlight colour";
  const nlohmann::json left = nlohmann::json::parse(Read("out/left.json"));
  EXPECT_EQ(left["highlightedSet"], nlohmann::json::array()) << "the pointer left the rows";
  EXPECT_EQ(Read("out/left.svg").find(highlight), std::string::npos);
}

}  // namespace
}  // namespace formulagrid_test
