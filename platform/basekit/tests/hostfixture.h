// A fresh session whose modules folder is an empty temporary folder, for each test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "resfile/resfile.h"
#include "resfile/utf8.h"
#include "win/windows.h"

// Derived fixtures that override SetUp or TearDown must call these versions, which create and
// remove the folder and replace the session.
class BasekitHost : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folders, and the
    // test name separates tests within one program.
    root_ = std::filesystem::temp_directory_path() /
            ("basekit_test_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same name may have left.
    std::filesystem::remove_all(root_);
    modules_ = root_ / "modules";
    std::filesystem::create_directories(modules_);
    win::HostOptions options;
    options.modulesFolder = modules_;
    win::Host::Reset(options);
  }
  void TearDown() override {
    // The session moves to default options before its folder disappears.
    win::Host::Reset(win::HostOptions{});
    std::filesystem::remove_all(root_);
  }

  // Compiles source into the resource library file (relative to the modules folder).
  void WriteLibrary(const std::filesystem::path& file, std::string_view source) {
    resfile::ResourceTable table;
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(resfile::ParseSource(source, file.string(), table, error)) << error;
    std::filesystem::create_directories((modules_ / file).parent_path());
    ASSERT_TRUE(resfile::WriteLibrary(table, modules_ / file, error)) << error;
  }

  // Returns a copy, which stays valid after the events are cleared.
  std::vector<win::Event> Errors() const { return win::Host::Current().Events().OfType("error"); }

  std::filesystem::path root_;
  std::filesystem::path modules_;
};
