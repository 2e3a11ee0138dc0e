// Saving is atomic: a failed write, whether injected half-way or a device that runs full,
// leaves the earlier file byte for byte and nothing beside it; targets that are no regular
// file are refused. The replacement itself is tested with win (win/file_replacement.h).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "storagefixture.h"
#include "win/file_replacement.h"

namespace storage::testing {
namespace {

class StorageSave : public StorageFixture {
 protected:
  void TearDown() override {
    win::testing::StopFailingWrites();
    StorageFixture::TearDown();
  }
  // A committed file holding stream "A" with bytes.
  void Save(const std::wstring& file, const std::string& bytes, HRESULT expected = S_OK) {
    com::Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0,
                               root.put()), S_OK);
    ASSERT_EQ(Put(root.get(), L"A", bytes), S_OK);
    EXPECT_EQ(root->Commit(STGC_DEFAULT), expected);
  }
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
};

TEST_F(StorageSave, AWriteFailingHalfWayLeavesTheEarlierFileAndNoPartialFile) {
  const std::wstring file = File("doc.stg");
  Save(file, "the earlier content");
  const std::string before = ReadBytes(file);
  struct FailCase {
    const char* what;
    int error;
    HRESULT expected;
  };
  for (const FailCase& c : {FailCase{"full device", ENOSPC, STG_E_MEDIUMFULL}, FailCase{"fault", EIO, STG_E_WRITEFAULT}}) {
    win::testing::FailWritesAfter(100000, c.error);  // half of what the save writes
    Save(file, std::string(200000, 'x'), c.expected);
    win::testing::StopFailingWrites();
    EXPECT_EQ(ReadBytes(file), before) << c.what;
    EXPECT_EQ(FilesInFolder(), 1u) << c.what << ": nothing left beside the file";
  }
}

TEST_F(StorageSave, ADeviceThatRunsFullLeavesTheEarlierFile) {
  const std::wstring file = File("doc.stg");
  Save(file, "the earlier content");
  const std::string before = ReadBytes(file);
  // The file size limit makes the kernel refuse writes past it as a full device does.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    com::Ref<IStorage> root;
    StgCreateDocfile(file.c_str(), STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, root.put());
    Put(root.get(), L"A", std::string(300000, 'y'));
    ::_exit(root->Commit(STGC_DEFAULT) == STG_E_MEDIUMFULL ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the commit answers STG_E_MEDIUMFULL";
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(StorageSave, TargetsThatAreNoRegularFileAreRefusedAndLeftAlone) {
  WriteBytes(dir_ / "kept.txt", "kept");
  std::filesystem::create_symlink(dir_ / "kept.txt", dir_ / "link.stg");
  std::filesystem::create_directory(dir_ / "folder.stg");
  IStorage* out = nullptr;
  for (const char* name : {"link.stg", "folder.stg"}) {
    EXPECT_EQ(StgCreateDocfile(File(name).c_str(), STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                               0, &out), STG_E_ACCESSDENIED) << name;
    EXPECT_EQ(StgOpenStorage(File(name).c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             nullptr, 0, &out), STG_E_ACCESSDENIED) << name;
  }
  EXPECT_EQ(StgCreateDocfile(L"/dev/null", STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &out),
            STG_E_ACCESSDENIED);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.stg"));
  EXPECT_EQ(ReadBytes(dir_ / "kept.txt"), "kept");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.stg"));
}

// A read-only file (mode 0444) is refused whoever the process is, when a root is made over it,
// when it is opened for writing and when a root already open over it commits; its bytes and
// its mode stay as they were.
TEST_F(StorageSave, AReadOnlyFileIsRefusedAndKeepsItsBytesAndMode) {
  const std::wstring file = File("doc.stg");
  Save(file, "the earlier content");
  com::Ref<IStorage> open;
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                           open.put()), S_OK);
  ASSERT_EQ(Put(open.get(), L"A", "changed"), S_OK);
  const std::string before = ReadBytes(file);
  ASSERT_EQ(::chmod((dir_ / "doc.stg").c_str(), 0444), 0);
  com::Ref<IStorage> root;
  EXPECT_EQ(StgCreateDocfile(file.c_str(), STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0,
                             root.put()), STG_E_ACCESSDENIED);
  EXPECT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.put()),
            STG_E_ACCESSDENIED);
  EXPECT_EQ(open->Commit(STGC_DEFAULT), STG_E_ACCESSDENIED);
  EXPECT_EQ(ReadBytes(file), before);
  struct stat info {};
  ASSERT_EQ(::stat((dir_ / "doc.stg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(FilesInFolder(), 1u);
}

}  // namespace
}  // namespace storage::testing
