// A session over a view the size of a sheet of paper (800 x 600 pixels at 0.0005 units a
// pixel), with a temporary folder of the test's own for the files it writes, removed after
// the session has ended.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "shell/sessiontest.h"
#include "shell/tempfolder.h"

namespace shell::testing {

class PaperFilesSessionTest : public SessionTest {
 protected:
  explicit PaperFilesSessionTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}
  void SetUp() override {
    view = {800, 600, 0.0005, 0.0, 0.0};
    SessionTest::SetUp();
    folder = std::make_unique<TempFolder>(folderPrefix_);
  }
  void TearDown() override {
    SessionTest::TearDown();
    folder.reset();
  }
  // Writes the bytes as the file of that name in the folder; its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder->Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  std::unique_ptr<TempFolder> folder;

 private:
  std::string folderPrefix_;
};

}  // namespace shell::testing
