// Picture files as frames and images hold them: what kind of picture a file's bytes are,
// its size in pixels, and a form an SVG picture can show (PNG or JPEG as stored; BMP and
// GIF decoded and written as PNG). Sizes are read without decoding the pixels.
//
// A header is believed only as far as the drawing can hold it and the file can back it: a
// picture claiming more than kMaxPicturePixels, or more pixels than its own bytes can carry
// (an uncompressed bitmap shorter than its rows; a compressed picture past its format's best
// compression), is refused before anything is decoded, by every reader below.
//
// A picture file is read only when it is a regular file, its header checked against the
// file's length before the rest is read, and taken only when the whole of it decodes
// (picture_file.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drawcore {

enum class PictureFormat { Png, Jpeg, Bmp, Gif };

struct PictureInfo {
  PictureFormat format = PictureFormat::Png;
  int width = 0;   // pixels
  int height = 0;
};

// The most pixels a drawing's picture holds: 64 megapixels (8192 x 8192), 256 MB decoded at
// four bytes a pixel.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} << 20;
inline constexpr std::int64_t kMaxPictureDecodedBytes = kMaxPicturePixels * 4;

enum class PictureFault {
  None,
  NotAPicture,  // no format known here, or a header that does not read
  TooLarge,     // more pixels than kMaxPicturePixels
  DataMissing,  // more pixels than the file's bytes can carry
  Damaged,      // a header or data of a known format that does not decode whole
  NotFound,     // no such file
  NotAFile,     // a folder, a device or a pipe: only a regular file is a picture
  Unreadable,   // a file that does not open or read
};

struct PictureCheck {
  std::optional<PictureInfo> info;  // the picture, when it can be held
  PictureFault fault = PictureFault::NotAPicture;
  std::int64_t claimedWidth = 0;  // as the header says, also when refused
  std::int64_t claimedHeight = 0;
  std::uint64_t fileBytes = 0;
  std::optional<PictureFormat> signature;  // the format the first bytes start like, read or not
  std::wstring damage;  // what is wrong, for Damaged and Unreadable
};

// What the bytes hold, checked as above.
PictureCheck CheckPicture(std::string_view bytes);
// The same check of a file of fileBytes bytes from its first bytes, head: a claim is held
// against the file's length, so the rest need not be read to refuse it.
PictureCheck CheckPictureHeader(std::string_view head, std::uint64_t fileBytes);
// The check of the header, then of the whole picture: a PNG's chunks with their checksums up
// to its end chunk, a GIF's blocks up to its trailer, and every format's pixels decoded.
// Damaged, with what is wrong, when any of it fails.
PictureCheck CheckWholePicture(std::string_view bytes);
// The picture the bytes hold; nullopt for anything else, a damaged header or a refused size
// among it.
std::optional<PictureInfo> ReadPictureInfo(std::string_view bytes);
// Why the picture in the named file is refused, for the user: the file and what is wrong
// with it (what it claims and the limit it passes; how it is damaged; that it is no file).
// Empty for a picture that is held and for bytes of no known format.
std::wstring PictureRefusal(const PictureCheck& check, const std::wstring& file);
// The pixels per inch a picture is shown at when it carries no size of its own.
inline constexpr double kPicturePixelsPerInch = 96.0;

// A "data:" URI of the picture for an SVG <image>: the bytes as they are for PNG and JPEG,
// re-encoded as PNG for BMP and GIF; empty when the bytes do not decode.
std::string PictureDataUri(std::string_view bytes);

}  // namespace drawcore
