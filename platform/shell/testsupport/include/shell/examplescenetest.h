// The base of module tests that play scenes of the example session in the user's session, as
// drawshell plays the file: each test runs in a working folder of its own, so that what a
// scene writes by relative paths ("out/...") lands there and is read back from there (a folder
// named by the test's suite). Base is the module's own session fixture.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "shell/moduletest.h"
#include "shell/scriptplayer.h"
#include "shell/sessiontest.h"

namespace shell::testing {

template <class Base = SessionTest>
class ExampleSceneTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    folder_.emplace(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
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
  // Plays the scene of the example session that starts at the line `title`: through the line
  // `last` and on up to the next scene's heading (with no `last`, to the end of the session).
  void PlayExampleScene(const std::string& title, const std::string& last = {}) {
    const std::string whole = ReadFileText(VEX_EXAMPLE_SESSION);
    const size_t scene = whole.find(title);
    ASSERT_NE(scene, std::string::npos) << title;
    size_t end = std::string::npos;
    if (!last.empty()) {
      const size_t at = whole.find(last, scene);
      ASSERT_NE(at, std::string::npos) << last;
      end = whole.find("\n# ", at);
    }
    PlayScene(whole.substr(scene, end == std::string::npos ? end : end - scene + 1));
  }

 private:
  std::optional<WorkingFolder> folder_;
};

}  // namespace shell::testing
