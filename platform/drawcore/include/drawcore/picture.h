// Picture files as frames and images hold them: what kind of picture a file's bytes are,
// its size in pixels, and a form an SVG picture can show (PNG or JPEG as stored; BMP and
// GIF decoded and written as PNG). Sizes are read without decoding the pixels.
#pragma once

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

// The picture the bytes hold; nullopt for anything else, a damaged header among it.
std::optional<PictureInfo> ReadPictureInfo(std::string_view bytes);
// The pixels per inch a picture is shown at when it carries no size of its own.
inline constexpr double kPicturePixelsPerInch = 96.0;

// A "data:" URI of the picture for an SVG <image>: the bytes as they are for PNG and JPEG,
// re-encoded as PNG for BMP and GIF; empty when the bytes do not decode.
std::string PictureDataUri(std::string_view bytes);

}  // namespace drawcore
