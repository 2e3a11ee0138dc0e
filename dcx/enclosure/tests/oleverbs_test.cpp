// The OLE verb command on the selection.
#include <gtest/gtest.h>

#include "drawcore/select_set.h"
#include "enclosurefixture.h"

namespace enclosure_testing {
namespace {

class enclosure_OleVerbs : public EnclosureSession {
 protected:
  std::vector<win::Event> Verbs() { return session->Events().OfType("oleVerb"); }
  void RunVerb(const std::string& commandId) {
    std::string error;
    ASSERT_TRUE(session->Start("Ole_Verb_Handler", commandId, &error)) << error;
  }
};

// Ids 57872..57887 run verbs 0..15 on the first selected frame; ids outside do nothing.
TEST_F(enclosure_OleVerbs, CommandIdsRunTheirVerbOnTheFirstSelectedFrameOnly) {
  drawcore::OleFrame* first = AddFrame(0.1, 0.1, 0.05, 0.05);
  drawcore::OleFrame* second = AddFrame(0.2, 0.1, 0.05, 0.05);
  Doc()->Selection()->Add(first->Identity());
  Doc()->Selection()->Add(second->Identity());
  const std::pair<const char*, int> cases[] = {{"57872", 0}, {"57887", 15}, {"57871", -1}, {"57888", -1}, {"", -1}};
  for (const auto& [id, verb] : cases) {
    session->Events().Clear();
    RunVerb(id);
    std::vector<win::Event> verbs = Verbs();
    ASSERT_EQ(verbs.size(), verb < 0 ? 0u : 1u) << id;
    if (verb < 0) continue;
    EXPECT_EQ(verbs[0].answer, verb);
    EXPECT_EQ(verbs[0].text, std::to_wstring(first->Id()));
  }
}

// Elements that manage faces are left alone; an object that is no frame is reported.
TEST_F(enclosure_OleVerbs, NonFramesGetNoVerb) {
  drawcore::Line* line = AddLine(0, 0, 0.1, 0.1);
  Doc()->Selection()->Add(line->Identity());
  RunVerb("57872");
  EXPECT_TRUE(Verbs().empty());
  EXPECT_EQ(Errors(), 0u) << "a line manages faces: left alone";
}

}  // namespace
}  // namespace enclosure_testing
