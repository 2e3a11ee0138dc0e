/*
 * Checks that a resource table survives being written to a library file and read back, and that
 * damaged, forged or inconsistent data is refused. The fixture gives each test an empty folder of
 * its own, a sample table built through the source parser, and helpers to load, save and forge
 * files as raw bytes. Rejection tests put bytes on disk and call ExpectRejected, which also checks
 * that the caller's table was not touched. Forge computes a matching checksum, so its files reach
 * the checks that lie behind the checksum.
 */
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "bytewriter.h"
#include "resfile/crc32.h"
#include "resfile/resfile.h"

namespace {

namespace fs = std::filesystem;
using resfile::ResourceTable;

class ResfileLibrary : public testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time out of each other's
  // folder. A folder left by an earlier process with the same id is removed first, since one test
  // counts the files it finds.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("resfile_test_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Fills each kind of entry the source format knows, with a custom control, a nested popup, a
  // hotspot and an image without rows, so that a field lost on the way shows up as an unequal
  // table.
  static ResourceTable Sample() {
    ResourceTable table;
    std::string error;
    EXPECT_TRUE(resfile::ParseSource(R"(
string 1 "Place a line"
string 2 "replaced below"
dialog 200 "Line" 1 2 300 20 style 0x40000000
  control 1001 edit "" 40 4 60 12 style 0x80
  control -1 static "Length:" 4 4 34 12
  control 1002 custom "" 140 4 60 12 class "VexUnitEdit"
end
menu 300
  item 10 "&Open"
  separator
  popup "&View"
    item 11 "Zoom"
  end
end
accelerators 400
  key "z" 2 ctrl
  vkey ESCAPE 4 shift alt
end
cursor cross 2 2 hotspot 1 0
  color "." 0x00000000
  color "X" 0xFF102030
  row ".X"
  row "X."
end
bitmap 42 3 1
end
)",
                                     "sample.drs", table, error))
        << error;
    // Set in code over the placeholder parsed above. U+1F600 needs four bytes in UTF-8, the
    // umlauts two.
    table.strings[2] = L"Gr\u00FC\u00DFe \U0001F600";  // beyond the basic plane too
    return table;
  }

  static std::string Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void Save(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  // A library file with the given section bodies and a valid checksum.
  static std::string Forge(const std::vector<std::pair<std::uint32_t, std::string>>& sections) {
    resfile::ByteWriter file;
    for (char c : std::string("VXRL")) file.U8(static_cast<std::uint8_t>(c));
    file.U32(1);
    file.U32(static_cast<std::uint32_t>(sections.size()));
    for (const auto& [tag, body] : sections) {
      file.U32(tag);
      file.Narrow(body);
    }
    // The checksum covers everything before it, so it must come last; the argument is computed
    // before its own four bytes are appended.
    file.U32(resfile::Crc32(file.Bytes()));
    return file.Bytes();
  }

  // Reading must fail and leave the table it was handed untouched.
  void ExpectRejected(const fs::path& file, const std::string& why) {
    ResourceTable out;
    // A marker entry: a reader that clears the table or fills it before it has checked the file
    // would change this.
    out.strings[9] = L"kept";
    std::string error;
    EXPECT_FALSE(resfile::ReadLibrary(file, out, error)) << why;
    EXPECT_FALSE(error.empty()) << why;
    // The size is compared before out.strings[9] is used, because operator[] would insert a
    // missing entry and hide the loss.
    EXPECT_EQ(out.strings.size(), 1u) << why;
    EXPECT_EQ(out.strings[9], L"kept") << why;
  }

  fs::path folder_;
};

TEST_F(ResfileLibrary, WriteThenReadGivesTheSameTable) {
  ResourceTable table = Sample();
  std::string error;
  fs::path file = folder_ / "2D.DRX";
  ASSERT_TRUE(resfile::WriteLibrary(table, file, error)) << error;
  ResourceTable read;
  // An entry the file does not hold; the comparison below passes only if reading drops it.
  read.strings[77] = L"replaced, not merged";
  ASSERT_TRUE(resfile::ReadLibrary(file, read, error)) << error;
  EXPECT_EQ(read, table);
  EXPECT_EQ(read.cursors.at(L"cross").kind, "cursor");

  // Writes over the existing file, so this covers replacing a longer library with an empty one as
  // well as reading an empty table.
  ASSERT_TRUE(resfile::WriteLibrary(ResourceTable{}, file, error)) << error;
  ASSERT_TRUE(resfile::ReadLibrary(file, read, error)) << error;
  EXPECT_EQ(read, ResourceTable{});
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1)
      << "the temporary file is gone after the replace";
}

TEST_F(ResfileLibrary, EveryTruncationIsRejected) {
  std::string error;
  fs::path file = folder_ / "lib.drx";
  ASSERT_TRUE(resfile::WriteLibrary(Sample(), file, error)) << error;
  std::string bytes = Load(file);
  // Starts at 0, the empty file, and stops one byte short of the whole, which would be valid.
  for (size_t size = 0; size < bytes.size(); ++size) {
    Save(file, bytes.substr(0, size));
    ExpectRejected(file, "truncated to " + std::to_string(size));
  }
}

TEST_F(ResfileLibrary, EveryAlteredByteIsRejected) {
  std::string error;
  fs::path file = folder_ / "lib.drx";
  ASSERT_TRUE(resfile::WriteLibrary(Sample(), file, error)) << error;
  std::string bytes = Load(file);
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::string altered = bytes;
    // Flipping one bit makes the byte differ whatever its value was. The loop runs over the
    // header, the sections and the stored checksum alike.
    altered[at] = static_cast<char>(altered[at] ^ 0x10);
    Save(file, altered);
    ExpectRejected(file, "byte " + std::to_string(at) + " altered");
  }
  // The original bytes are intact here, so the reader has to notice that data follows the
  // checksum.
  Save(file, bytes + "x");
  ExpectRejected(file, "a byte appended");
}

TEST_F(ResfileLibrary, MissingOrNonLibraryFilesAreRejected) {
  ExpectRejected(folder_ / "absent.drx", "missing");
  ExpectRejected(folder_, "a folder");
  Save(folder_ / "empty.drx", "");
  ExpectRejected(folder_ / "empty.drx", "empty");
  Save(folder_ / "text.drx", "string 1 \"not compiled\"\n");
  ExpectRejected(folder_ / "text.drx", "a source, not a library");
}

// Each body breaks one rule that the checksum cannot catch. The reader must refuse it without
// trusting the counts and sizes it claims, and again without changing the caller's table.
TEST_F(ResfileLibrary, ForgedContentWithAValidChecksumIsRejected) {
  resfile::ByteWriter hugeCount;
  // Announces about four billion entries and then ends, so the count must not be taken as an
  // amount to allocate.
  hugeCount.U32(0xFFFFFFFF);
  resfile::ByteWriter duplicate;
  duplicate.U32(2);
  for (int i = 0; i < 2; ++i) {
    duplicate.I32(5);
    duplicate.Wide(L"same id");
  }
  resfile::ByteWriter deepMenu;  // a million nested popups must not exhaust the stack
  deepMenu.U32(1);
  deepMenu.I32(1);
  // Each round writes a count of one and an entry whose own children follow in the next round. The
  // nesting goes far beyond kMaxMenuDepth, which is 16.
  for (int depth = 0; depth < 1000000; ++depth) {
    deepMenu.U32(1);
    deepMenu.I32(0);
    deepMenu.Wide(L"");
    deepMenu.U8(0);
  }
  deepMenu.U32(0);
  resfile::ByteWriter badPixels;  // claims 4096 x 4096 pixels and holds none
  badPixels.U32(1);
  badPixels.Wide(L"big");
  // 4096 is exactly kMaxImageSide, so the sides are within bounds and the fault is that some 16.7
  // million announced pixels are absent.
  for (int v : {4096, 4096, 0, 0}) badPixels.I32(v);
  resfile::ByteWriter badKind;
  badKind.U32(1);
  badKind.I32(7);
  badKind.Wide(L"D");
  for (int v = 0; v < 5; ++v) badKind.I32(0);
  badKind.U32(1);
  badKind.I32(1);
  // A kind that IsControlKind does not list, inside a dialog that is otherwise laid out in full.
  badKind.Narrow("slider");
  badKind.Wide(L"");
  badKind.Narrow("");
  for (int v = 0; v < 5; ++v) badKind.I32(0);

  struct Case {
    const char* why;
    std::string bytes;
  } cases[] = {
      {"huge count", Forge({{1, hugeCount.Bytes()}})},
      {"duplicate id", Forge({{1, duplicate.Bytes()}})},
      {"deep menu", Forge({{3, deepMenu.Bytes()}})},
      {"pixels missing", Forge({{5, badPixels.Bytes()}})},
      {"unknown control kind", Forge({{2, badKind.Bytes()}})},
      {"section repeated", Forge({{1, std::string(4, '\0')}, {1, std::string(4, '\0')}})},
      {"section with trailing bytes", Forge({{1, std::string(5, '\0')}})},
  };
  for (const Case& c : cases) {
    Save(folder_ / "forged.drx", c.bytes);
    ExpectRejected(folder_ / "forged.drx", c.why);
  }
}

TEST_F(ResfileLibrary, SectionsOfALaterVersionAreSkipped) {
  resfile::ByteWriter strings;
  strings.U32(1);
  strings.I32(3);
  strings.Wide(L"three");
  // The unknown section comes first, so the strings are found only if the reader steps over its
  // body by the stored length.
  Save(folder_ / "later.drx", Forge({{99, "anything"}, {1, strings.Bytes()}}));
  ResourceTable read;
  std::string error;
  ASSERT_TRUE(resfile::ReadLibrary(folder_ / "later.drx", read, error)) << error;
  EXPECT_EQ(read.strings.at(3), L"three");
}

TEST_F(ResfileLibrary, InconsistentTablesAreNotWritten) {
  // The table is taken by value, and each case starts from a fresh Sample, so one case's damage
  // does not carry into the next. No file may exist afterwards, which shows that a refusal leaves
  // nothing at the target.
  auto expectRefused = [&](ResourceTable table, const char* why) {
    std::string error;
    EXPECT_FALSE(resfile::WriteLibrary(table, folder_ / "x.drx", error)) << why;
    EXPECT_NE(error.find("x.drx"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder_ / "x.drx")) << why;
  };
  ResourceTable table = Sample();
  // The copy is filed under 201 but still carries the id 200.
  table.dialogs[201] = table.dialogs.at(200);
  expectRefused(table, "key differs from the dialog's id");
  table = Sample();
  // The bitmap is 3 by 1, so dropping one pixel leaves two where three are needed.
  table.bitmaps.at(L"42").pixels.pop_back();
  expectRefused(table, "pixels do not fill the bitmap");
  table = Sample();
  table.bitmaps[L"c"] = table.cursors.at(L"cross");
  expectRefused(table, "cursor filed as a bitmap");
  table = Sample();
  // 0xD800 is a surrogate, not a character by itself, and has no valid UTF-8 form.
  table.strings[1] = std::wstring(1, static_cast<wchar_t>(0xD800));
  expectRefused(table, "lone surrogate");
}

TEST_F(ResfileLibrary, UnwritableTargetIsReported) {
  std::string error;
  // The parent folders do not exist, so the writer has to report the failure and name the target,
  // not create them.
  EXPECT_FALSE(resfile::WriteLibrary(Sample(), folder_ / "no" / "such" / "dir.drx", error));
  EXPECT_NE(error.find("dir.drx"), std::string::npos) << error;
}

}  // namespace
