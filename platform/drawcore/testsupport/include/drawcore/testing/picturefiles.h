// Picture files made by tests, a few bytes each: bitmaps and GIFs whose headers claim any
// size, with or without the pixels behind the claim.
#pragma once

#include <cstdint>
#include <string>

namespace drawcore::testing {

inline void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap of width x height pixels; its rows of grey pixels only when withPixels.
inline std::string Bitmap(std::uint32_t width, std::uint32_t height, bool withPixels) {
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = withPixels ? rowBytes * height : 0;
  std::string bmp = "BM";
  AppendLittleEndian(bmp, 54 + pixelBytes, 4);
  AppendLittleEndian(bmp, 0, 4);
  AppendLittleEndian(bmp, 54, 4);   // where the pixels start
  AppendLittleEndian(bmp, 40, 4);   // the information header's size
  AppendLittleEndian(bmp, width, 4);
  AppendLittleEndian(bmp, height, 4);
  AppendLittleEndian(bmp, 1, 2);    // planes
  AppendLittleEndian(bmp, 24, 2);   // bits a pixel
  AppendLittleEndian(bmp, 0, 4);    // uncompressed
  // The pixels' size (0: as the rows say), 72 pixels an inch across and up, no palette.
  for (std::uint32_t value : {0u, 2835u, 2835u, 0u, 0u}) AppendLittleEndian(bmp, value, 4);
  return bmp + std::string(pixelBytes, '\x80');
}

// A GIF whose screen and one image claim width x height pixels, drawn by the data of a
// single pixel.
inline std::string Gif(std::uint32_t width, std::uint32_t height) {
  std::string gif = "GIF89a";
  AppendLittleEndian(gif, width, 2);
  AppendLittleEndian(gif, height, 2);
  gif += std::string("\x80\x00\x00" "\xff\xff\xff" "\x00\x00\x00", 9);  // a two-colour table
  gif += std::string("\x2c\x00\x00\x00\x00", 5);                       // the image at 0, 0
  AppendLittleEndian(gif, width, 2);
  AppendLittleEndian(gif, height, 2);
  gif += std::string("\x00\x02\x02\x44\x01\x00\x3b", 7);  // its data and the trailer
  return gif;
}

}  // namespace drawcore::testing
