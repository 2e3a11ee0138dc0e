// The base of module tests that play scenes of the example session in the user's session, as
// drawshell plays the file: each test runs in a working folder of its own, so that what a
// scene writes by relative paths ("out/...") lands there and is read back from there. Base is
// the module's own session fixture.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "shell/moduletest.h"
#include "shell/scriptplayer.h"
#include "shell/sessiontest.h"

namespace shell::testing {

template <class Base = SessionTest>
class ExampleSceneTest : public Base {
 protected:
  explicit ExampleSceneTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

  void SetUp() override {
    Base::SetUp();
    folder_.emplace(folderPrefix_);
  }
  void TearDown() override {
    folder_.reset();
    Base::TearDown();
  }

  // Plays the script text to its end, under the session file's name; a failure carries the
  // player's errors. Callers wrap it in ASSERT_NO_FATAL_FAILURE to stop where it fails.
  void PlayScene(const std::string& text) {
    std::istringstream script(text);
    std::ostringstream errors;
    ASSERT_EQ(ScriptPlayer(*this->session, "session.txt", errors).PlayText(script), ScriptPlayer::kDone)
        << errors.str();
  }

 private:
  std::string folderPrefix_;
  std::optional<WorkingFolder> folder_;
};

}  // namespace shell::testing
