#include "drawcore/picture.h"

#include <algorithm>
#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "resfile/crc32.h"

namespace drawcore {

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

std::optional<PictureFormat> FormatOf(std::string_view bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  if (StartsWith(bytes, "\xff\xd8\xff")) return PictureFormat::Jpeg;
  if (StartsWith(bytes, "BM")) return PictureFormat::Bmp;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return PictureFormat::Gif;
  return std::nullopt;
}

// The format the first bytes start like, even where they go on as none does.
std::optional<PictureFormat> SignatureOf(std::string_view bytes) {
  if (StartsWith(bytes, "\x89PNG")) return PictureFormat::Png;
  if (StartsWith(bytes, "GIF8")) return PictureFormat::Gif;
  return FormatOf(bytes);
}

const stbi_uc* Bytes(std::string_view bytes) { return reinterpret_cast<const stbi_uc*>(bytes.data()); }

// The most pixels one byte of a compressed picture can stand for: deflate at its best
// (1032 to 1) over rows of one bit a pixel; an LZW code of one bit standing for the longest
// string its table can hold. JPEG pictures are kept as stored and never decoded here.
constexpr std::uint64_t kPngPixelsPerByte = 8 * 1032;
constexpr std::uint64_t kGifPixelsPerByte = 8 * 8192;

std::uint32_t LittleEndian(std::string_view bytes, size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

constexpr size_t kBitmapHeaderEnd = 30;

std::uint64_t BitmapBitsPerPixel(std::string_view bytes) {
  return LittleEndian(bytes, 14, 4) == 12 ? LittleEndian(bytes, 24, 2) : LittleEndian(bytes, 28, 2);
}

// What is wrong with a bitmap's header: it must hold the size of a pixel, one a bitmap has.
std::wstring BitmapHeaderDamage(std::string_view bytes) {
  if (bytes.size() < kBitmapHeaderEnd) return L"its header is cut short";
  const std::uint64_t bits = BitmapBitsPerPixel(bytes);
  if (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) return {};
  return L"its header gives " + std::to_wstring(bits) + L" bits a pixel";
}

// The bytes an uncompressed bitmap's header says its file holds: the rows (each padded to
// four bytes) from where its pixels start.
std::uint64_t BitmapBytesNeeded(std::string_view bytes, std::uint64_t width, std::uint64_t height) {
  if (bytes.size() < kBitmapHeaderEnd) return UINT64_MAX;
  const std::uint64_t offset = LittleEndian(bytes, 10, 4), header = LittleEndian(bytes, 14, 4);
  const std::uint64_t rowBytes = (width * BitmapBitsPerPixel(bytes) + 31) / 32 * 4;
  return std::max(offset, 14 + header) + rowBytes * height;
}

// Whether a file of fileBytes, of which head are the first, can carry the pixels its header
// claims.
bool BytesCarryPixels(PictureFormat format, std::string_view head, std::uint64_t fileBytes, std::uint64_t width,
                      std::uint64_t height) {
  switch (format) {
    case PictureFormat::Bmp: return BitmapBytesNeeded(head, width, height) <= fileBytes;
    case PictureFormat::Png: return width * height <= fileBytes * kPngPixelsPerByte;
    case PictureFormat::Gif: return width * height <= fileBytes * kGifPixelsPerByte;
    case PictureFormat::Jpeg: return true;
  }
  return false;
}

std::uint32_t BigEndian32(std::string_view bytes, size_t at) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

constexpr const wchar_t* kCutShort = L"it ends before its last part";

// What is wrong with a PNG's chunks: each must lie whole in the file, its checksum match,
// and the last be the end chunk. Empty when they are sound.
std::wstring PngChunkDamage(std::string_view bytes) {
  constexpr size_t kSignatureBytes = 8, kChunkFrameBytes = 12;
  for (size_t at = kSignatureBytes;;) {
    if (bytes.size() - at < kChunkFrameBytes) return kCutShort;
    const std::uint64_t length = BigEndian32(bytes, at);
    if (length > bytes.size() - at - kChunkFrameBytes) return kCutShort;
    const std::string_view typeAndData = bytes.substr(at + 4, 4 + length);
    if (resfile::Crc32(typeAndData) != BigEndian32(bytes, at + 8 + length)) return L"a chunk's checksum does not match";
    at += kChunkFrameBytes + length;
    if (typeAndData.substr(0, 4) == "IEND") return {};
  }
}

// The position after the sub-blocks of a GIF's block from at (a zero-length one ends them);
// npos when they run past the file.
size_t GifSubBlocksEnd(std::string_view bytes, size_t at) {
  while (at < bytes.size()) {
    const size_t length = static_cast<unsigned char>(bytes[at++]);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

// The size of a colour table whose presence and size the flags byte gives.
size_t GifColourTableBytes(unsigned char flags) { return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : 0; }

// What is wrong with a GIF's blocks: each must lie whole in the file up to the trailer.
std::wstring GifBlockDamage(std::string_view bytes) {
  constexpr size_t kScreenEnd = 13, kImageDescriptorBytes = 10;
  if (bytes.size() < kScreenEnd) return kCutShort;
  size_t at = kScreenEnd + GifColourTableBytes(static_cast<unsigned char>(bytes[10]));
  while (at < bytes.size()) {
    switch (bytes[at]) {
      case 0x3B: return {};  // the trailer
      case 0x21: at = GifSubBlocksEnd(bytes, at + 2); break;  // an extension and its label
      case 0x2C:
        if (bytes.size() - at < kImageDescriptorBytes) return kCutShort;
        at += kImageDescriptorBytes + GifColourTableBytes(static_cast<unsigned char>(bytes[at + 9]));
        at = GifSubBlocksEnd(bytes, at + 1);  // after the code size, the image's data
        break;
      default: return L"a block is of no kind a GIF has";
    }
  }
  return kCutShort;
}

// Whether stb_image decodes every pixel of the picture.
bool PixelsDecode(std::string_view bytes) {
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(Bytes(bytes), static_cast<int>(bytes.size()), &width, &height, &channels, 0),
      stbi_image_free);
  return pixels != nullptr;
}

std::wstring StructureDamage(PictureFormat format, std::string_view bytes) {
  switch (format) {
    case PictureFormat::Png: return PngChunkDamage(bytes);
    case PictureFormat::Gif: return GifBlockDamage(bytes);
    default: return {};
  }
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    text += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    text += {kDigits[v >> 18], kDigits[(v >> 12) & 63]};
    text += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The picture decoded and written as PNG; empty when it does not decode.
std::string AsPng(std::string_view bytes) {
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(Bytes(bytes), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!pixels) return {};
  std::string png;
  if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.get(), width * 4)) return {};
  return png;
}

}  // namespace

PictureCheck CheckPictureHeader(std::string_view head, std::uint64_t fileBytes) {
  PictureCheck check;
  check.fileBytes = fileBytes;
  check.signature = SignatureOf(head);
  const std::optional<PictureFormat> format = FormatOf(head);
  if (!format || head.size() > static_cast<size_t>(INT32_MAX)) return check;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(Bytes(head), static_cast<int>(head.size()), &width, &height, &channels) ||
      width <= 0 || height <= 0)
    return check;
  check.claimedWidth = width;
  check.claimedHeight = height;
  const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
  const std::wstring headerDamage = *format == PictureFormat::Bmp ? BitmapHeaderDamage(head) : std::wstring();
  if (w * h > static_cast<std::uint64_t>(kMaxPicturePixels)) check.fault = PictureFault::TooLarge;
  else if (!headerDamage.empty()) {
    check.fault = PictureFault::Damaged;
    check.damage = headerDamage;
  } else if (!BytesCarryPixels(*format, head, fileBytes, w, h)) check.fault = PictureFault::DataMissing;
  else {
    check.fault = PictureFault::None;
    check.info = PictureInfo{*format, width, height};
  }
  return check;
}

PictureCheck CheckPicture(std::string_view bytes) { return CheckPictureHeader(bytes, bytes.size()); }

PictureCheck CheckWholePicture(std::string_view bytes) {
  PictureCheck check = CheckPicture(bytes);
  if (check.fault != PictureFault::None) return check;
  check.damage = StructureDamage(check.info->format, bytes);
  if (check.damage.empty() && !PixelsDecode(bytes)) check.damage = L"its pixels do not decode";
  if (!check.damage.empty()) {
    check.fault = PictureFault::Damaged;
    check.info.reset();
  }
  return check;
}

std::optional<PictureInfo> ReadPictureInfo(std::string_view bytes) { return CheckPicture(bytes).info; }

std::wstring PictureRefusal(const PictureCheck& check, const std::wstring& file) {
  const std::wstring named = L"\"" + file + L"\"";
  const std::wstring claim = named + L" claims " + std::to_wstring(check.claimedWidth) + L" x " +
                             std::to_wstring(check.claimedHeight) + L" pixels";
  switch (check.fault) {
    case PictureFault::Damaged: return named + L" is a damaged picture: " + check.damage + L".";
    case PictureFault::NotFound: return named + L" does not exist.";
    case PictureFault::NotAFile: return named + L" is not a file: a folder, a device or a pipe is no picture.";
    case PictureFault::Unreadable: return named + L" cannot be read: " + check.damage + L".";
    case PictureFault::TooLarge:
      return claim + L": a picture in a drawing holds at most " + std::to_wstring(kMaxPicturePixels >> 20) +
             L" megapixels (" + std::to_wstring(kMaxPictureDecodedBytes >> 20) + L" MB decoded).";
    case PictureFault::DataMissing:
      return claim + L", more than its " + std::to_wstring(check.fileBytes) +
             L" bytes can hold: the file is damaged.";
    default: return {};
  }
}

std::string PictureDataUri(std::string_view bytes) {
  std::optional<PictureInfo> info = ReadPictureInfo(bytes);
  if (!info) return {};
  switch (info->format) {
    case PictureFormat::Png:
      return "data:image/png;base64," + Base64(bytes);
    case PictureFormat::Jpeg:
      return "data:image/jpeg;base64," + Base64(bytes);
    default: {
      std::string png = AsPng(bytes);
      return png.empty() ? std::string() : "data:image/png;base64," + Base64(png);
    }
  }
}

}  // namespace drawcore
