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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture.h"
#include "win/file_target.h"

namespace {

// Gives each test a folder of its own, so that counting its entries shows whether a replacement
// left a file behind.
class WinFileReplacement : public ::testing::Test {
 protected:
  // The write fault is set through a free function and not held by the test object. Stopping it
  // here also covers a test that an ASSERT ended early.
  void TearDown() override { win::testing::StopFailingWrites(); }

  std::filesystem::path Path(const char* name) const { return folder_.Path() / name; }
  // A file that cannot be opened reads as an empty string.
  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file when the next line runs.
  static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Masks out the file type and keeps the permission bits; 0 when the file cannot be examined.
  static mode_t Mode(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  // Counts every entry, the unfinished file of a replacement included.
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}));
  }

  wintest::TempFolder folder_;
};

TEST_F(WinFileReplacement, TargetsThatAreNoRegularFileAreRefused) {
  WriteBytes(Path("kept.txt"), "kept");
  // The link leads to a regular file and is still refused: the target is judged by what it is
  // itself, not by what it points to.
  std::filesystem::create_symlink(Path("kept.txt"), Path("link.stg"));
  win::FileReplacement replacement(Path("link.stg"));
  EXPECT_FALSE(replacement.Begin());
  EXPECT_EQ(replacement.Error(), win::ReplaceError::NotARegularFile);
  EXPECT_EQ(replacement.Refusal(), win::RefusedFileTarget(Path("link.stg")));
  EXPECT_NE(replacement.Refusal(), "");
  // The folder does not exist, so the new file cannot be made beside the target, and the system's
  // error number is passed on.
  win::FileReplacement nowhere(Path("missing") / "file");
  EXPECT_FALSE(nowhere.Begin());
  EXPECT_EQ(nowhere.Error(), win::ReplaceError::CannotCreate);
  EXPECT_EQ(nowhere.ErrorNumber(), ENOENT);
}

TEST_F(WinFileReplacement, AReplacementNotFinishedLeavesNothingBehind) {
  WriteBytes(Path("doc.txt"), "old");
  {
    // The inner block ends the object's life without Finish, which is what abandons the
    // replacement.
    win::FileReplacement replacement(Path("doc.txt"));
    ASSERT_TRUE(replacement.Begin());
    ASSERT_TRUE(replacement.Write("new, but never finished"));
    // The target and the new file beside it.
    EXPECT_EQ(FilesInFolder(), 2u);
  }
  EXPECT_EQ(ReadBytes(Path("doc.txt")), "old");
  EXPECT_EQ(FilesInFolder(), 1u);
  // An abandoned attempt does not stand in the way of a later one for the same target.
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
  // A full device and a file grown too large both count as NoSpace; an input/output error is a
  // WriteFault.
  for (const FailCase& c : {FailCase{ENOSPC, win::ReplaceError::NoSpace}, FailCase{EFBIG, win::ReplaceError::NoSpace},
                            FailCase{EIO, win::ReplaceError::WriteFault}}) {
    SCOPED_TRACE(std::strerror(c.error));
    WriteBytes(Path("doc.txt"), "old");
    // Lets four bytes through and then fails, so the eleven bytes of "new content" break off
    // part-way.
    win::testing::FailWritesAfter(4, c.error);
    win::FileReplacement replacement(Path("doc.txt"));
    ASSERT_TRUE(replacement.Begin());
    EXPECT_FALSE(replacement.Write("new content"));
    // Finishing after a failed write must fail too, or the half-written file would replace the old
    // one. The error of the write is still there afterwards.
    EXPECT_FALSE(replacement.Finish());
    EXPECT_EQ(replacement.Error(), c.kind);
    EXPECT_EQ(replacement.ErrorNumber(), c.error);
    for (win::FileDurability durability : {win::FileDurability::Cached, win::FileDurability::Synced}) {
      // Set anew for each call, so that each starts with its own four bytes.
      win::testing::FailWritesAfter(4, c.error);
      std::string error;
      EXPECT_FALSE(win::ReplaceFile(
          Path("doc.txt"), [](const win::TextSink& write) {
            // Written in two pieces that together exceed the four bytes, so a failure inside the
            // callback has to reach the result of ReplaceFile.
            write("new ");
            write("content");
          }, durability, &error));
      EXPECT_EQ(error, "cannot write '" + Path("doc.txt").string() + "': " + std::strerror(c.error));
    }
    win::testing::StopFailingWrites();
    EXPECT_EQ(ReadBytes(Path("doc.txt")), "old");
    // The replacement object is still alive here, so its unfinished file was removed on failure
    // and not by the destructor.
    EXPECT_EQ(FilesInFolder(), 1u);
  }
}

// Mode bits are checked by the replacement itself: a process the system lets write anything
// (root, as in CI) must still leave a read-only file as it is.
TEST_F(WinFileReplacement, AReadOnlyTargetIsRefusedAndKeepsItsModeAndBytes) {
  // None of these modes lets the owner write; they differ in reading and executing.
  for (mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    WriteBytes(Path("doc.txt"), "old");
    ASSERT_EQ(::chmod(Path("doc.txt").c_str(), mode), 0);
    EXPECT_TRUE(win::IsReadOnlyFile(Path("doc.txt")));
    win::FileReplacement replacement(Path("doc.txt"));
    EXPECT_FALSE(replacement.Begin());
    EXPECT_EQ(replacement.Error(), win::ReplaceError::ReadOnly);
    std::string error;
    EXPECT_FALSE(win::ReplaceFile(Path("doc.txt"), [](const win::TextSink& write) { write("new"); },
                                  win::FileDurability::Synced, &error));
    EXPECT_EQ(error, "'" + Path("doc.txt").string() + "' is read-only: nothing written");
    EXPECT_EQ(ReadBytes(Path("doc.txt")), "old");
    EXPECT_EQ(Mode(Path("doc.txt")), mode);
    // The object that refused still exists, so Begin made no file before it looked at the mode.
    EXPECT_EQ(FilesInFolder(), 1u);
    // Makes the file writable again so that the next round can write "old" into it.
    ASSERT_EQ(::chmod(Path("doc.txt").c_str(), 0644), 0);
  }
  EXPECT_FALSE(win::IsReadOnlyFile(Path("doc.txt")));
  // A missing file does not count as read-only.
  EXPECT_FALSE(win::IsReadOnlyFile(Path("nothing-here.txt")));
}

TEST_F(WinFileReplacement, AReplacedFileKeepsItsMode) {
  for (mode_t mode : {0600, 0640, 0664}) {
    WriteBytes(Path("doc.txt"), "old");
    // The bytes arrive in a new file, so the mode of the old one has to be carried over to it.
    // Each mode here lets the owner write, as Begin requires.
    ASSERT_EQ(::chmod(Path("doc.txt").c_str(), mode), 0);
    win::FileReplacement replacement(Path("doc.txt"));
    ASSERT_TRUE(replacement.Begin() && replacement.Write("new") && replacement.Finish());
    EXPECT_EQ(ReadBytes(Path("doc.txt")), "new");
    EXPECT_EQ(Mode(Path("doc.txt")), mode);
  }
}

// A writer killed mid-write (a child process that ends without finishing) leaves its file
// beside the target; the next replacement of the same target removes it, and leaves alone
// what a live writer or another target's writer has there.
TEST_F(WinFileReplacement, WhatAWriterKilledMidWriteLeftGoesAtTheNextReplacement) {
  WriteBytes(Path("doc.txt"), "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child gets as far as a partly written file and then leaves through _exit, which runs no
  // destructors.
  if (child == 0) {
    win::FileReplacement replacement(Path("doc.txt"));
    if (replacement.Begin()) replacement.Write("half of it");
    ::_exit(0);  // as a kill would: nothing cleaned up
  }
  int status = 0;
  // Waiting also reaps the child. Until then its process id would still be in use and its file
  // could pass for a live writer's.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The name is made of the target, the writer's process id and a number: for process 1234 it is
  // doc.txt.1234-0.tmp.
  const std::filesystem::path stale = Path("doc.txt").string() + "." + std::to_string(child) + "-0.tmp";
  ASSERT_EQ(ReadBytes(stale), "half of it");
  // The parent process is alive while the test runs, so a file with its id must stay.
  const std::filesystem::path live = Path("doc.txt").string() + "." + std::to_string(::getppid()) + "-0.tmp";
  // The same dead process id but another target, so the id alone must not be enough to remove a
  // file.
  const std::filesystem::path otherTarget = Path("other.txt").string() + "." + std::to_string(child) + "-0.tmp";
  WriteBytes(live, "a live writer's");
  WriteBytes(otherTarget, "another file's");

  win::FileReplacement replacement(Path("doc.txt"));
  ASSERT_TRUE(replacement.Begin() && replacement.Write("new") && replacement.Finish());
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(otherTarget));
  EXPECT_EQ(ReadBytes(Path("doc.txt")), "new");
}

}  // namespace
