#include "drawcore/picture.h"

#include <algorithm>
#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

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

// The bytes an uncompressed bitmap's header says its file holds: the rows (each padded to
// four bytes) from where its pixels start.
std::uint64_t BitmapBytesNeeded(std::string_view bytes, std::uint64_t width, std::uint64_t height) {
  constexpr size_t kHeaderEnd = 30;
  if (bytes.size() < kHeaderEnd) return UINT64_MAX;
  const std::uint64_t offset = LittleEndian(bytes, 10, 4), header = LittleEndian(bytes, 14, 4);
  const std::uint64_t bitsPerPixel = header == 12 ? LittleEndian(bytes, 24, 2) : LittleEndian(bytes, 28, 2);
  const std::uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  return std::max(offset, 14 + header) + rowBytes * height;
}

// Whether the file's bytes can carry the pixels its header claims.
bool BytesCarryPixels(PictureFormat format, std::string_view bytes, std::uint64_t width, std::uint64_t height) {
  switch (format) {
    case PictureFormat::Bmp: return BitmapBytesNeeded(bytes, width, height) <= bytes.size();
    case PictureFormat::Png: return width * height <= bytes.size() * kPngPixelsPerByte;
    case PictureFormat::Gif: return width * height <= bytes.size() * kGifPixelsPerByte;
    case PictureFormat::Jpeg: return true;
  }
  return false;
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

PictureCheck CheckPicture(std::string_view bytes) {
  PictureCheck check;
  check.fileBytes = bytes.size();
  std::optional<PictureFormat> format = FormatOf(bytes);
  if (!format || bytes.size() > static_cast<size_t>(INT32_MAX)) return check;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(Bytes(bytes), static_cast<int>(bytes.size()), &width, &height, &channels) ||
      width <= 0 || height <= 0)
    return check;
  check.claimedWidth = width;
  check.claimedHeight = height;
  const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
  if (w * h > static_cast<std::uint64_t>(kMaxPicturePixels)) check.fault = PictureFault::TooLarge;
  else if (!BytesCarryPixels(*format, bytes, w, h)) check.fault = PictureFault::DataMissing;
  else {
    check.fault = PictureFault::None;
    check.info = PictureInfo{*format, width, height};
  }
  return check;
}

std::optional<PictureInfo> ReadPictureInfo(std::string_view bytes) { return CheckPicture(bytes).info; }

std::wstring PictureRefusal(const PictureCheck& check, const std::wstring& file) {
  const std::wstring claim = L"\"" + file + L"\" claims " + std::to_wstring(check.claimedWidth) + L" x " +
                             std::to_wstring(check.claimedHeight) + L" pixels";
  switch (check.fault) {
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
