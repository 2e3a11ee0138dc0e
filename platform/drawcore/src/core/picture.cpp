#include "drawcore/picture.h"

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

std::optional<PictureInfo> ReadPictureInfo(std::string_view bytes) {
  std::optional<PictureFormat> format = FormatOf(bytes);
  if (!format || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(Bytes(bytes), static_cast<int>(bytes.size()), &width, &height, &channels))
    return std::nullopt;
  if (width <= 0 || height <= 0) return std::nullopt;
  return PictureInfo{*format, width, height};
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
