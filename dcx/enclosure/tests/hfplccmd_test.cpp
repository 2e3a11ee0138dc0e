// The frame placement command: where the new frame goes, as the user sees it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "enclosurefixture.h"
#include "prefkeeper/preferences.h"

namespace enclosure_testing {
namespace {

class enclosure_PlaceFrame : public EnclosureSession {
 protected:
  void SetPref(const char* name, const char* value) { ASSERT_EQ(prefkeeper::SetPreference(name, value), S_OK); }
  nlohmann::json Dynamics() { return Dump()["display"].value("dynamics", nlohmann::json::array()); }
};

// With the coincident-location preference on, a frame not made from a file stays at the
// view's centre and the command ends; the step keeps it.
TEST_F(enclosure_PlaceFrame, ANewObjectStaysWhereItWasMadeWithTheCoincidentLocationOn) {
  SetPref("ReferenceFilesCoincidentLocation", "1");
  AnswerNewObject(L"Sketch Pad");
  StartPlacement();
  EXPECT_FALSE(CommandRuns());
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_NEAR(Frames()[0]["geometry"]["origin"][0].get<double>(), 0.2, 1e-9);
  EXPECT_NEAR(Frames()[0]["geometry"]["origin"][1].get<double>(), 0.15, 1e-9);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Insert Object"});
}

// Otherwise a rectangle of the frame's size follows the pointer and a click centres the
// frame there, as one step; a frame of a file follows even with the preference on.
TEST_F(enclosure_PlaceFrame, AClickCentresTheFrameOnItAsOneStep) {
  for (const char* coincident : {"0", "1"}) {
    Fresh();
    const std::string picture = WriteFile("pic.png", kInchPng);
    SetPref("ReferenceFilesCoincidentLocation", coincident);
    SetPref("SymbolRotation", "0.5");
    AnswerFile(picture, false);
    StartPlacement();
    ASSERT_TRUE(CommandRuns()) << coincident;
    Move(0.1, 0.1);
    EXPECT_EQ(Dynamics(), nlohmann::json::parse("[[105]]")) << "the rubber band";
    Click(0.1, 0.1);
    EXPECT_FALSE(CommandRuns());
    nlohmann::json frame = Frames().at(0)["geometry"];
    EXPECT_NEAR(frame["origin"][0].get<double>(), 0.1 - kInch / 2, 1e-6);
    EXPECT_NEAR(frame["origin"][1].get<double>(), 0.1 - kInch / 4, 1e-6);
    EXPECT_EQ(frame["angle"], 0.0) << "a frame is never turned";
    EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Insert Object"});
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Frames().empty()) << "undo takes the whole insertion";
  }
}

// A right click takes the new frame away and ends the command: the document is as before.
TEST_F(enclosure_PlaceFrame, ARightClickDeletesTheFrame) {
  AddLine(0, 0, 0.1, 0.1);
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  AnswerFile(WriteFile("pic.png", kInchPng), true);
  StartPlacement();
  ASSERT_EQ(Frames().size(), 1u);
  RightClick(0.1, 0.1);
  EXPECT_FALSE(CommandRuns());
  EXPECT_EQ(Dump()["elements"], before);
  EXPECT_EQ(UndoSteps(), steps);
}

// A move that the engine refuses while placing is reported; the frame stays where it was made.
TEST_F(enclosure_PlaceFrame, AFailedMoveIsReportedAndEndsTheCommand) {
  AnswerFile(WriteFile("pic.png", kInchPng), false);
  StartPlacement();
  FailEngineCall("EngNotifyModify", kInjectedFailure);
  Click(0.1, 0.1);
  EXPECT_GE(ErrorsFrom("EngNotifyModify"), 1u);
  EXPECT_FALSE(CommandRuns());
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_NEAR(Frames()[0]["geometry"]["origin"][0].get<double>(), 0.2, 1e-9) << "not moved";
}

// However a run ends, its undo group is closed by then: one step when a frame stays, none
// when nothing does; a run that ends during its wake-up closes it there.
TEST_F(enclosure_PlaceFrame, EveryEndOfARunClosesItsUndoGroup) {
  struct Case {
    const char* name;
    std::function<void()> run;
    size_t frames;
  };
  const Case cases[] = {
      {"kept where made",
       [&] {
         SetPref("ReferenceFilesCoincidentLocation", "1");
         AnswerNewObject(L"Sketch Pad");
         StartPlacement();
       },
       1},
      {"dialog cancelled",
       [&] {
         AnswerCancel();
         StartPlacement();
       },
       0},
      {"placed by a click",
       [&] {
         AnswerFile(WriteFile("pic.png", kInchPng), false);
         StartPlacement();
         Click(0.1, 0.1);
       },
       1},
      {"taken away by a right click",
       [&] {
         AnswerFile(WriteFile("pic.png", kInchPng), false);
         StartPlacement();
         RightClick(0.1, 0.1);
       },
       0},
  };
  for (const Case& c : cases) {
    Fresh();
    c.run();
    EXPECT_FALSE(CommandRuns()) << c.name;
    EXPECT_NE(Doc()->IsUndoGroupOpen(), S_OK) << c.name;
    EXPECT_EQ(Frames().size(), c.frames) << c.name;
    EXPECT_EQ(UndoSteps(), c.frames) << c.name;
  }
}

}  // namespace
}  // namespace enclosure_testing
