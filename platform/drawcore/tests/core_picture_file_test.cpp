// Picture files are read only when they are regular files, refused by their header before the
// rest is read, and taken only when the whole picture decodes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stb/stb_image_write.h>

#include "drawcore/picture.h"
#include "drawcore/picture_file.h"
#include "drawcore/testing/picturefiles.h"

namespace drawcore::testing {
namespace {

void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A whole JPEG of width x height pixels of a few colours.
std::string Jpeg(int width, int height) {
  std::string pixels;
  for (int i = 0; i < width * height * 3; ++i) pixels += static_cast<char>(i * 37 % 256);
  std::string jpeg;
  stbi_write_jpg_to_func(AppendToString, &jpeg, width, height, 3, pixels.data(), 90);
  return jpeg;
}

// The JPEG with two segments of 40 kB of metadata after its start, before its size.
std::string WithLongMetadata(const std::string& jpeg) {
  const std::string segment = std::string("\xff\xe1\x9c\x42", 4) + std::string(40000, 'm');  // 0x9c42 = 40002
  return jpeg.substr(0, 2) + segment + segment + jpeg.substr(2);
}

// The bytes with the one at `at` changed.
std::string Flipped(std::string bytes, size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

// A bitmap header of 54 bytes claiming 8000 x 8000 pixels of no bits each.
std::string BitmapWithoutDepth() {
  std::string bmp = Bitmap(8000, 8000, false);
  bmp[28] = bmp[29] = '\0';
  return bmp;
}

class DrawcorePictureFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("picture_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return folder / name;
  }

  std::filesystem::path folder;
};

TEST_F(DrawcorePictureFile, OnlyAWholePictureIsTakenAndEachDamageIsNamed) {
  const std::string png = Png(40, 30), gif = Gif(1, 1), jpeg = Jpeg(16, 8), bmp = Bitmap(30, 20, true);
  struct Case {
    const char* what;
    std::string bytes;
    PictureFault fault;
    const wchar_t* damage;
  } cases[] = {
      {"whole PNG", png, PictureFault::None, L""},
      {"PNG cut after its header", png.substr(0, 33), PictureFault::Damaged, L"it ends before its last part"},
      {"PNG cut in its data", png.substr(0, png.size() / 2), PictureFault::Damaged, L"it ends before its last part"},
      {"PNG without its end chunk", png.substr(0, png.size() - 12), PictureFault::Damaged,
       L"it ends before its last part"},
      {"PNG with a byte of its pixels changed", Flipped(png, 60), PictureFault::Damaged,
       L"a chunk's checksum does not match"},
      {"PNG with a byte of its header changed", Flipped(png, 23), PictureFault::Damaged,
       L"a chunk's checksum does not match"},
      {"whole GIF", gif, PictureFault::None, L""},
      {"GIF of 13 bytes", gif.substr(0, 13), PictureFault::Damaged, L"it ends before its last part"},
      {"GIF cut after its image's descriptor", gif.substr(0, 29), PictureFault::Damaged,
       L"it ends before its last part"},
      {"GIF of 10 bytes", gif.substr(0, 10), PictureFault::Damaged, L"it ends before its last part"},
      {"GIF without its trailer", gif.substr(0, gif.size() - 1), PictureFault::Damaged,
       L"it ends before its last part"},
      {"GIF with a block of no kind", gif.substr(0, 19) + "\x07" + gif.substr(19), PictureFault::Damaged,
       L"a block is of no kind a GIF has"},
      {"whole JPEG", jpeg, PictureFault::None, L""},
      {"JPEG whose size follows 80 kB of metadata", WithLongMetadata(jpeg), PictureFault::None, L""},
      {"JPEG of 23 bytes", jpeg.substr(0, 23), PictureFault::Damaged, L"its header does not read"},
      {"JPEG cut in its data", jpeg.substr(0, jpeg.size() * 3 / 4), PictureFault::Damaged,
       L"its pixels do not decode"},
      {"JPEG without its end", jpeg.substr(0, jpeg.size() - 2), PictureFault::Damaged, L"its pixels do not decode"},
      {"whole bitmap", bmp, PictureFault::None, L""},
      {"bitmap of 54 bytes at no bits a pixel", BitmapWithoutDepth(), PictureFault::Damaged,
       L"its header gives 0 bits a pixel"},
      {"bitmap header of 26 bytes", bmp.substr(0, 26), PictureFault::Damaged, L"its header does not read"},
      {"bitmap one row short", bmp.substr(0, bmp.size() - 92), PictureFault::DataMissing, L""},
      {"PNG signature and nothing more", png.substr(0, 8), PictureFault::Damaged, L"its header does not read"},
      {"text", "not a picture", PictureFault::NotAPicture, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureFile file = ReadPictureFile(Write("case", c.bytes));
    EXPECT_EQ(file.check.fault, c.fault);
    EXPECT_EQ(file.check.damage, c.damage);
    EXPECT_EQ(file.check.info.has_value(), c.fault == PictureFault::None);
    EXPECT_EQ(file.bytes, c.fault == PictureFault::None ? c.bytes : std::string()) << "the whole file, when taken";
    EXPECT_EQ(PictureRefusal(file.check, L"case").empty(),
              c.fault == PictureFault::None || c.fault == PictureFault::NotAPicture);
  }
}

// A folder, a named pipe and a device are no pictures: refused at once, never opened for
// reading (a pipe without a writer would wait for ever, a device never end).
TEST_F(DrawcorePictureFile, OnlyARegularFileIsRead) {
  std::filesystem::create_directories(folder / "folder.png");
  ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  const std::wstring noFile = L"\"x\" is not a file: a folder, a device or a pipe is no picture.";
  struct Case {
    std::filesystem::path path;
    PictureFault fault;
    std::wstring text;
  } cases[] = {
      {folder / "folder.png", PictureFault::NotAFile, noFile},
      {folder / "pipe.png", PictureFault::NotAFile, noFile},
      {"/dev/zero", PictureFault::NotAFile, noFile},
      {folder / "missing.png", PictureFault::NotFound, L"\"x\" does not exist."},
      {folder / "missing.png" / "below.png", PictureFault::NotFound, L"\"x\" does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const PictureFile file = ReadPictureFile(c.path);
    EXPECT_EQ(file.check.fault, c.fault);
    EXPECT_TRUE(file.bytes.empty());
    EXPECT_EQ(PictureRefusal(file.check, L"x"), c.text);
  }
}

// A header's claim is held against the file's length, read from the file system: a large file
// whose header claims more than a drawing holds, or more than the file's length can carry, is
// refused by its first bytes (the files are sparse: their length costs no disk).
TEST_F(DrawcorePictureFile, AClaimIsRefusedByTheHeaderAndTheFilesLength) {
  constexpr std::uintmax_t kLength = std::uintmax_t{64} << 20;
  const std::filesystem::path huge = Write("huge.bmp", Bitmap(20000, 20000, false));
  const std::filesystem::path wide = Write("wide.bmp", Bitmap(8000, 8000, false));
  std::filesystem::resize_file(huge, kLength);
  std::filesystem::resize_file(wide, kLength);
  const PictureFile refused = ReadPictureFile(huge);
  EXPECT_EQ(refused.check.fault, PictureFault::TooLarge);
  EXPECT_EQ(refused.check.fileBytes, kLength);
  const PictureFile tooShort = ReadPictureFile(wide);
  EXPECT_EQ(tooShort.check.fault, PictureFault::DataMissing) << "8000 x 8000 at 24 bits needs 192 MB";
  EXPECT_EQ(PictureRefusal(tooShort.check, L"wide.bmp"),
            L"\"wide.bmp\" claims 8000 x 8000 pixels, more than its 67108864 bytes can hold: the file is damaged.");
}

}  // namespace
}  // namespace drawcore::testing
