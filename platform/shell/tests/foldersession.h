// A session test in a working folder of its own, playing script text as drawshell plays a
// session file.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "shell/moduletest.h"
#include "shell/scriptplayer.h"
#include "shell/sessiontest.h"

namespace shell::testing {

class FolderSessionTest : public SessionTest {
 protected:
  explicit FolderSessionTest(std::string folder) : name_(std::move(folder)) {}

  void SetUp() override {
    SessionTest::SetUp();
    folder_.emplace(name_);
  }
  void TearDown() override {
    folder_.reset();
    SessionTest::TearDown();
  }
  void Play(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream errors;
    ASSERT_EQ(ScriptPlayer(*session, "session.txt", errors).PlayText(in), ScriptPlayer::kDone) << errors.str();
  }

 private:
  std::string name_;
  std::optional<WorkingFolder> folder_;
};

}  // namespace shell::testing
