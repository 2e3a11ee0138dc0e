// The style resource file reader on files the test writer makes: sound ones, old versions,
// and files whose counts, offsets or sizes point past their end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "rscread/rscwriter.h"
#include "rscread/styleresrdr.h"

namespace {

// Each test starts with its own folder on disk and leaves none behind: the files are written
// through rscwriter into folder_ and opened by path, so the reader goes through real file access.
class rscread_Reader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests of one process share
    // the name, one after another, which works because TearDown empties it between them.
    folder_ = std::filesystem::temp_directory_path() / ("rscread_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The overload taking an error code does not throw, so a folder that cannot be removed does
    // not fail a test that passed.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A second call with the same name truncates the earlier file, so a reader on it should be gone
  // first; the loops below declare theirs inside the body for that.
  std::wstring Written(const rscwriter::File& file, const char* name = "styles.rsc") {
    const std::filesystem::path path = folder_ / name;
    rscwriter::Write(path, file);
    return path.wstring();
  }
  // The style type stands second, so finding it means passing over a foreign type. The writer lays
  // this out as 96 header bytes, 3 of data, a 32-byte table, 44 of data, a 64-byte table and a
  // 48-byte directory: 287 bytes.
  static rscwriter::File Sound() {
    rscwriter::File file;
    file.types.push_back({0x12345678, {{7, {1, 2, 3}}}});
    file.types.push_back({StyleResourceReader::kStyleResourceType, {{1, {9, 8, 7, 6}}, {2, std::vector<std::uint8_t>(40, 5)}}});
    return file;
  }

  std::filesystem::path folder_;
};

TEST_F(rscread_Reader, ReadsTheDirectoryIdsAndDataOfASoundFile) {
  StyleResourceReader reader;
  ASSERT_EQ(reader.Open(Written(Sound()).c_str(), FALSE), S_OK);
  LONG types = 0;
  ASSERT_EQ(reader.GetTypeCount(&types), S_OK);
  EXPECT_EQ(types, 2);
  EXPECT_EQ(reader.HasType(StyleResourceReader::kStyleResourceType), S_OK);
  EXPECT_EQ(reader.HasType(0x11111111), S_FALSE);
  std::vector<DWORD> ids;
  // The lambda captures nothing, so it can serve as a plain function pointer; the list it fills
  // travels through the user argument.
  EXPECT_EQ(reader.EnumIds(StyleResourceReader::kStyleResourceType,
                           [](StyleResourceReader*, DWORD, DWORD id, void* user) -> LONG {
                             static_cast<std::vector<DWORD>*>(user)->push_back(id);
                             return 0;
                           },
                           &ids),
            0);
  EXPECT_EQ(ids, (std::vector<DWORD>{1, 2}));
  StyleResourceReader::Handle first = reader.LoadResource(StyleResourceReader::kStyleResourceType, 1);
  ASSERT_TRUE(first);
  // Loading again gives the same handle and counts one more reference, so two releases are needed
  // below.
  EXPECT_EQ(reader.LoadResource(StyleResourceReader::kStyleResourceType, 1), first) << "a second reference";
  const BYTE* data = nullptr;
  DWORD size = 0;
  ASSERT_EQ(reader.GetResourceData(first, &data, &size), S_OK);
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(std::vector<BYTE>(data, data + size), (std::vector<BYTE>{9, 8, 7, 6}));
  LONG references = 0;
  EXPECT_EQ(reader.GetResourceInfo(StyleResourceReader::kStyleResourceType, 1, nullptr, &references, nullptr, nullptr), S_OK);
  EXPECT_EQ(references, 2);
  EXPECT_EQ(reader.ReleaseResource(first), S_OK);
  EXPECT_EQ(reader.ReleaseResource(first), S_OK);
  // data still holds the address from GetResourceData, so a null afterwards shows that the call
  // wrote it.
  EXPECT_EQ(reader.GetResourceInfo(StyleResourceReader::kStyleResourceType, 1, &data, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(data, nullptr) << "the last release frees the data";
  EXPECT_EQ(reader.LoadResource(StyleResourceReader::kStyleResourceType, 3), nullptr);
  EXPECT_EQ(reader.CheckType(StyleResourceReader::kStyleResourceType), S_OK);
  EXPECT_EQ(reader.CheckType(0x11111111), S_FALSE);
  EXPECT_EQ(reader.Close(), S_OK);
  EXPECT_EQ(reader.Close(), E_FAIL);
  EXPECT_EQ(reader.GetTypeCount(&types), E_FAIL) << "no directory once closed";
}

TEST_F(rscread_Reader, OnlyVersionsAboveFourAreRead) {
  struct Case {
    std::int8_t version;
    HRESULT opened;
  };
  // The version is a signed byte: 200 is stored as 0xC8 and reads back as -56, which is below
  // five. 4 and 5 stand on either side of the limit, and 127 is the largest value.
  for (const Case& c : {Case{5, S_OK}, Case{4, E_NOTIMPL}, Case{static_cast<std::int8_t>(200), E_NOTIMPL}, Case{127, S_OK}}) {
    SCOPED_TRACE(static_cast<int>(c.version));
    rscwriter::File file = Sound();
    file.version = c.version;
    StyleResourceReader reader;
    EXPECT_EQ(reader.Open(Written(file).c_str(), FALSE), c.opened);
  }
  StyleResourceReader reader;
  EXPECT_EQ(reader.Open((folder_ / "absent.rsc").wstring().c_str(), FALSE), E_FAIL);
  const std::filesystem::path shortFile = folder_ / "short.rsc";
  // The text is 9 bytes long, while the version stands at offset 65. The temporary stream closes
  // at the end of the statement, so the bytes are on file before Open.
  std::ofstream(shortFile) << "too short";
  EXPECT_NE(reader.Open(shortFile.wstring().c_str(), FALSE), S_OK) << "a file that ends before its version";
  EXPECT_EQ(reader.Close(), E_FAIL);
}

// Counts, offsets and sizes that point past the end are refused before anything is reserved
// for them: the reader never holds more than the file could describe.
TEST_F(rscread_Reader, DamagedFilesAreRefusedWithoutReservingWhatTheyClaim) {
  struct Case {
    const char* damage;
    rscwriter::Damage spoiled;
    bool opens;  // the directory itself is sound
  };
  // The sound file under each damage is 156 bytes: data at 96, id table at 100, directory at 132.
  // Several values are chosen to wrap in 32 bits: data size 0xFFFFFFF8 added to offset 96 gives
  // 88, which would pass a plain comparison with the file's end.
  const Case cases[] = {
      {"directory past the end", {.directoryOffset = 0x7FFFFFF0}, false},
      {"type count overflowing", {.typeCount = 0xFFFFFFFF}, false},
      {"type count past the end", {.typeCount = 1000}, false},
      {"id count overflowing", {.idCount = 0xFFFFFFFF}, true},
      {"id table past the end", {.idTableOffset = 0xFFFFFFF0}, true},
      {"data size past the end", {.dataSize = 0xFFFFFFF8}, true},
      {"data offset past the end", {.dataOffset = 0xFFFFFF00}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    rscwriter::File file;
    // One type with one resource is enough, as the writer spoils only the first of each.
    file.types.push_back({StyleResourceReader::kStyleResourceType, {{1, {1, 2, 3, 4}}}});
    file.damage = c.spoiled;
    const std::wstring path = Written(file);
    StyleResourceReader reader;
    const HRESULT opened = reader.Open(path.c_str(), FALSE);
    if (!c.opens) {
      // End of file is accepted by name beside the failure codes, so the case does not depend on
      // which of them the reader answers.
      EXPECT_TRUE(FAILED(opened) || opened == StyleResourceReader::kEndOfFile);
      EXPECT_EQ(reader.Close(), E_FAIL) << "a refused file is closed";
      continue;
    }
    ASSERT_EQ(opened, S_OK);
    EXPECT_NE(reader.CheckType(StyleResourceReader::kStyleResourceType), S_OK) << "the check finds the damage";
    EXPECT_EQ(reader.LoadResource(StyleResourceReader::kStyleResourceType, 1), nullptr);
    // Measured after the failed check and load, so it covers what they reserved too. For 156 bytes
    // the bound is 9984, far below what an id count of 0xFFFFFFFF would take.
    EXPECT_LT(reader.ReservedBytes(), std::filesystem::file_size(std::filesystem::path(path)) * 64);
  }
}

}  // namespace
