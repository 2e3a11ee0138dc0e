// A file replaced whole or not at all: refused targets, files that cannot be made, writes that
// fail half-way and replacements never finished leave the earlier file and nothing beside it.
#include "win/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixture.h"
#include "win/file_target.h"

namespace {

class WinFileReplacement : public ::testing::Test {
 protected:
  void TearDown() override { win::testing::StopFailingWrites(); }

  std::filesystem::path Path(const char* name) const { return folder_.Path() / name; }
  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}));
  }

  wintest::TempFolder folder_;
};

TEST_F(WinFileReplacement, TargetsThatAreNoRegularFileAreRefused) {
  WriteBytes(Path("kept.txt"), "kept");
  std::filesystem::create_symlink(Path("kept.txt"), Path("link.stg"));
  win::FileReplacement replacement(Path("link.stg"));
  EXPECT_FALSE(replacement.Begin());
  EXPECT_EQ(replacement.Error(), win::ReplaceError::NotARegularFile);
  EXPECT_EQ(replacement.Refusal(), win::RefusedFileTarget(Path("link.stg")));
  EXPECT_NE(replacement.Refusal(), "");
  win::FileReplacement nowhere(Path("missing") / "file");
  EXPECT_FALSE(nowhere.Begin());
  EXPECT_EQ(nowhere.Error(), win::ReplaceError::CannotCreate);
  EXPECT_EQ(nowhere.ErrorNumber(), ENOENT);
}

TEST_F(WinFileReplacement, AReplacementNotFinishedLeavesNothingBehind) {
  WriteBytes(Path("doc.txt"), "old");
  {
    win::FileReplacement replacement(Path("doc.txt"));
    ASSERT_TRUE(replacement.Begin());
    ASSERT_TRUE(replacement.Write("new, but never finished"));
    EXPECT_EQ(FilesInFolder(), 2u);
  }
  EXPECT_EQ(ReadBytes(Path("doc.txt")), "old");
  EXPECT_EQ(FilesInFolder(), 1u);
  win::FileReplacement replacement(Path("doc.txt"));
  ASSERT_TRUE(replacement.Begin() && replacement.Write("new") && replacement.Finish());
  EXPECT_EQ(ReadBytes(Path("doc.txt")), "new");
}

// The same failing device seen through the class and through ReplaceFile, for both durabilities.
TEST_F(WinFileReplacement, AWriteFailingHalfWayNamesTheFailureAndKeepsTheEarlierFile) {
  struct FailCase {
    int error;
    win::ReplaceError kind;
  };
  for (const FailCase& c : {FailCase{ENOSPC, win::ReplaceError::NoSpace}, FailCase{EFBIG, win::ReplaceError::NoSpace},
                            FailCase{EIO, win::ReplaceError::WriteFault}}) {
    SCOPED_TRACE(std::strerror(c.error));
    WriteBytes(Path("doc.txt"), "old");
    win::testing::FailWritesAfter(4, c.error);
    win::FileReplacement replacement(Path("doc.txt"));
    ASSERT_TRUE(replacement.Begin());
    EXPECT_FALSE(replacement.Write("new content"));
    EXPECT_FALSE(replacement.Finish());
    EXPECT_EQ(replacement.Error(), c.kind);
    EXPECT_EQ(replacement.ErrorNumber(), c.error);
    for (win::FileDurability durability : {win::FileDurability::Cached, win::FileDurability::Synced}) {
      win::testing::FailWritesAfter(4, c.error);
      std::string error;
      EXPECT_FALSE(win::ReplaceFile(
          Path("doc.txt"), [](const win::TextSink& write) {
            write("new ");
            write("content");
          }, durability, &error));
      EXPECT_EQ(error, "cannot write '" + Path("doc.txt").string() + "': " + std::strerror(c.error));
    }
    win::testing::StopFailingWrites();
    EXPECT_EQ(ReadBytes(Path("doc.txt")), "old");
    EXPECT_EQ(FilesInFolder(), 1u);
  }
}

}  // namespace
