// The example session's symbol properties scene, played as drawshell plays it: the sheet of a
// placed symbol adds a user property and doubles the scale in one step, and one undo takes
// both back; the dumps after each step show them.
#include <gtest/gtest.h>

#include "nlohmann/json.hpp"
#include "shell/examplescenetest.h"
#include "stampdialogsfixture.h"

namespace stampdialogs_testing {
namespace {

class StampdialogsExample : public shell::testing::ExampleSceneTest<StampDialogsSession> {
 protected:
  // The last symbol of a dump: its scale and its user properties as "name=value;".
  static std::pair<double, std::string> SymbolOf(const char* file) {
    const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText(file));
    std::pair<double, std::string> found{0.0, "<no symbol>"};
    for (const auto& e : dump["elements"]) {
      if (e["kind"] != "symbol") continue;
      found = {e["geometry"]["scale"].get<double>(), ""};
      if (!e.contains("attributeSets")) continue;
      for (const auto& set : e["attributeSets"])
        for (const auto& [name, value] : set["values"].items()) found.second += name + "=" + value.dump() + ";";
    }
    return found;
  }
};

TEST_F(StampdialogsExample, ThePropertySheetAddsAPropertyAndScalesInOneStepThatOneUndoTakesBack) {
  ASSERT_NO_FATAL_FAILURE(PlayExampleScene("# Symbol properties, in a view of its own", "dump out/symbol_undone.json"));
  const auto [scale, properties] = SymbolOf("out/symbol_properties.json");
  EXPECT_DOUBLE_EQ(scale, 2.0);
  EXPECT_EQ(properties, "Maker=\"Acme\";");
  const auto [undoneScale, undoneProperties] = SymbolOf("out/symbol_undone.json");
  EXPECT_DOUBLE_EQ(undoneScale, 1.0);
  EXPECT_EQ(undoneProperties, "");
}

}  // namespace
}  // namespace stampdialogs_testing
