// Profile (INI) files are real files; drive types come from the session's table; short
// names are the paths themselves.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace wintest {
namespace {

// Gives each test a real folder below the temporary directory, named by process id so that test
// processes running side by side do not share files. It is made before the test and removed with
// its contents afterwards.
class WinProfile : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("winprofile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    SessionTest::TearDown();
  }
  std::wstring File(const char* name) const { return (folder_ / name).wstring(); }
  // Reads in binary so that comparisons see the exact line ends, \r\n included.
  std::string Text(const char* name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path folder_;
};

TEST_F(WinProfile, ReadsKeysOfSectionsWithoutRegardToCaseAndDefaultsForTheRest) {
  std::ofstream(folder_ / "a.ini") << "; comment\r\n[Options]\r\nRead Default Units = 59 \r\n[Read Default View]\r\n"
                                       "Type=Standard\r\nName=Front\r\n";
  const std::wstring file = File("a.ini");
  wchar_t text[16] = {};
  // The result counts the characters copied without the terminator, 5 for "Front".
  EXPECT_EQ(GetPrivateProfileString(L"read default view", L"NAME", L"Top", text, 16, file.c_str()), 5u);
  EXPECT_STREQ(text, L"Front");
  GetPrivateProfileString(L"Read Default View", L"Active View", L"1", text, 16, file.c_str());
  EXPECT_STREQ(text, L"1") << "a missing key";
  // A buffer of 3 holds two characters and the terminator, just enough for "59" once the blanks
  // around it are trimmed.
  EXPECT_EQ(GetPrivateProfileString(L"Options", L"Read Default Units", nullptr, text, 3, file.c_str()), 2u);
  EXPECT_STREQ(text, L"59") << "trimmed and cut to the buffer";
  EXPECT_EQ(GetPrivateProfileInt(L"Options", L"Read Default Units", 0, file.c_str()), 59u);
  EXPECT_EQ(GetPrivateProfileInt(L"Options", L"Missing", 7, File("none.ini").c_str()), 7u) << "a missing file";
}

TEST_F(WinProfile, WritingReplacesAddsAndMakesTheFileAndItsSections) {
  const std::wstring file = File("b.ini");
  ASSERT_TRUE(WritePrivateProfileString(L"Read Default View", L"Type", L"Active", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString(L"Options", L"Read Default Units", L"61", file.c_str()));
  // Section and key are matched without regard to case. The line is replaced where it stands and
  // takes the key's new spelling, while the section heading keeps its old one.
  ASSERT_TRUE(WritePrivateProfileString(L"read default view", L"type", L"Standard", file.c_str()));
  // A new key goes to the end of its own section, before [Options], not to the end of the file.
  ASSERT_TRUE(WritePrivateProfileString(L"Read Default View", L"Name", L"Top", file.c_str()));
  EXPECT_EQ(Text("b.ini"), "[Read Default View]\r\ntype=Standard\r\nName=Top\r\n[Options]\r\nRead Default Units=61\r\n");
  // A null value removes the key; a null key, as in the next call, removes the whole section with
  // its heading.
  ASSERT_TRUE(WritePrivateProfileString(L"Read Default View", L"Name", nullptr, file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString(L"Options", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(Text("b.ini"), "[Read Default View]\r\ntype=Standard\r\n");
  // A missing file is made, but a missing folder is not.
  EXPECT_FALSE(WritePrivateProfileString(L"Options", L"A", L"1", File("no/such/folder.ini").c_str()));
}

TEST_F(WinProfile, WindowsSeparatorsAreTheFileSystemsAtTheFileAccess) {
  std::wstring file = File("c.ini");
  std::replace(file.begin(), file.end(), L'/', L'\\');
  ASSERT_TRUE(WritePrivateProfileString(L"S", L"K", L"V", file.c_str()));
  EXPECT_EQ(Text("c.ini"), "[S]\r\nK=V\r\n");
}

TEST_F(WinProfile, DriveTypesComeFromTheSessionsTableByTheLongestPrefix) {
  EXPECT_EQ(GetDriveType(L"D:\\"), DRIVE_FIXED);
  // Entries match without regard to case or a closing backslash. D:\net\share fits both entries
  // and takes the longer one; a path with no entry is DRIVE_FIXED.
  win::SetDriveType(L"d:", DRIVE_CDROM);
  win::SetDriveType(L"D:\\Net", DRIVE_REMOTE);
  EXPECT_EQ(GetDriveType(L"D:\\"), DRIVE_CDROM);
  EXPECT_EQ(GetDriveType(L"D:\\net\\share"), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveType(L"C:\\"), DRIVE_FIXED);
}

TEST_F(WinProfile, AShortPathNameIsThePathItself) {
  wchar_t path[32] = {};
  EXPECT_EQ(GetShortPathName(L"C:\\Program Files\\x", path, 32), 18u);
  EXPECT_STREQ(path, L"C:\\Program Files\\x");
  // When the buffer is too small the result counts the terminator too: 18 characters and one more.
  EXPECT_EQ(GetShortPathName(L"C:\\Program Files\\x", path, 5), 19u) << "the size needed";
}

}  // namespace
}  // namespace wintest
