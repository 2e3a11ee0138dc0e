// Picture headers are believed only as far as the drawing can hold the picture and the file
// can back its claim: such files are refused before any pixel is decoded.
#include <gtest/gtest.h>

#include <string>

#include "drawcore/picture.h"
#include "drawcore/testing/picturefiles.h"

namespace drawcore::testing {
namespace {

// Each case goes through CheckPicture, ReadPictureInfo and PictureDataUri, which must agree: info
// and a data URI come back only when the fault is None.
TEST(DrawcorePicture, ClaimsPastTheLimitOrPastTheFilesBytesAreRefusedUndecoded) {
  // The size limit is judged before the byte count, so the 16000 x 16000 bitmap, 256 million
  // pixels with no pixel data, is TooLarge and not DataMissing. 4000 x 4000 is 16 million, within
  // the limit, so there the missing bytes decide. A row of the 30-pixel bitmap takes 90 bytes
  // padded to 92, after 54 header bytes; keeping 54 + 92 * 19 = 1802 bytes drops exactly the last
  // of 20 rows.
  struct Case {
    const char* what;
    std::string bytes;
    PictureFault fault;
    std::int64_t width, height;
  } cases[] = {
      {"bitmap 16000 x 16000 without pixels", Bitmap(16000, 16000, false), PictureFault::TooLarge, 16000, 16000},
      {"bitmap 20000 x 20000 without pixels", Bitmap(20000, 20000, false), PictureFault::TooLarge, 20000, 20000},
      {"GIF 20000 x 20000", Gif(20000, 20000), PictureFault::TooLarge, 20000, 20000},
      {"bitmap within the limit without pixels", Bitmap(4000, 4000, false), PictureFault::DataMissing, 4000, 4000},
      {"bitmap one row short", Bitmap(30, 20, true).substr(0, 54 + 92 * 19), PictureFault::DataMissing, 30, 20},
      {"GIF within the limit, past its bytes", Gif(4000, 4000), PictureFault::DataMissing, 4000, 4000},
      {"bitmap with all its rows", Bitmap(30, 20, true), PictureFault::None, 30, 20},
      {"GIF of one pixel", Gif(1, 1), PictureFault::None, 1, 1},
      {"no picture", "BMnot a bitmap", PictureFault::NotAPicture, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureCheck check = CheckPicture(c.bytes);
    EXPECT_EQ(check.fault, c.fault);
    // A refused picture still reports the size it claimed, which the refusal text needs; it is 0 x
    // 0 when no header could be read.
    EXPECT_EQ(check.claimedWidth, c.width);
    EXPECT_EQ(check.claimedHeight, c.height);
    EXPECT_EQ(check.info.has_value(), c.fault == PictureFault::None);
    EXPECT_EQ(ReadPictureInfo(c.bytes).has_value(), c.fault == PictureFault::None);
    EXPECT_EQ(PictureDataUri(c.bytes).empty(), c.fault != PictureFault::None) << "decoded only when held";
  }
}

TEST(DrawcorePicture, TheRefusalNamesTheFileWhatItClaimsAndTheLimit) {
  EXPECT_EQ(PictureRefusal(CheckPicture(Bitmap(20000, 20000, false)), L"/pictures/huge.bmp"),
            L"\"/pictures/huge.bmp\" claims 20000 x 20000 pixels: a picture in a drawing holds at most 64 "
            L"megapixels (256 MB decoded).");
  const std::string shortGif = Gif(4000, 4000);
  EXPECT_EQ(PictureRefusal(CheckPicture(shortGif), L"short.gif"),
            L"\"short.gif\" claims 4000 x 4000 pixels, more than its " + std::to_wstring(shortGif.size()) +
                L" bytes can hold: the file is damaged.");
  // An empty refusal does not mean the picture is good: bytes that are no picture at all give one
  // too, so a caller has to look at the fault to tell the two apart.
  EXPECT_EQ(PictureRefusal(CheckPicture(Gif(1, 1)), L"fine.gif"), L"");
  EXPECT_EQ(PictureRefusal(CheckPicture("text"), L"notes.txt"), L"");
}

}  // namespace
}  // namespace drawcore::testing
