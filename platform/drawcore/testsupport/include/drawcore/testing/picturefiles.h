// Picture files made by tests, a few bytes each: bitmaps and GIFs whose headers claim any
// size, with or without the pixels behind the claim, whole PNGs, damaged pictures of each
// kind, and paths named as pictures that are no files.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "resfile/crc32.h"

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

inline void AppendBigEndian(std::string& bytes, std::uint32_t value) {
  for (int shift : {24, 16, 8, 0}) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG chunk: its length, type, data and checksum.
inline std::string PngChunk(std::string_view type, std::string_view data) {
  std::string chunk;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  const std::string typeAndData = std::string(type) + std::string(data);
  chunk += typeAndData;
  AppendBigEndian(chunk, resfile::Crc32(typeAndData));
  return chunk;
}

// The bytes as a zlib stream of stored (uncompressed) blocks.
inline std::string StoredZlib(std::string_view bytes) {
  std::string stream("\x78\x01", 2);
  size_t at = 0;
  do {
    const size_t length = std::min<size_t>(bytes.size() - at, 0xFFFF);
    stream += static_cast<char>(at + length == bytes.size() ? 1 : 0);  // the last block
    AppendLittleEndian(stream, static_cast<std::uint32_t>(length), 2);
    AppendLittleEndian(stream, static_cast<std::uint32_t>(~length & 0xFFFF), 2);
    stream += bytes.substr(at, length);
    at += length;
  } while (at < bytes.size());
  std::uint32_t a = 1, b = 0;
  for (char byte : bytes) {
    a = (a + static_cast<unsigned char>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  AppendBigEndian(stream, b << 16 | a);
  return stream;
}

// A whole PNG of width x height grey pixels, each row a shade darker.
inline std::string Png(std::uint32_t width, std::uint32_t height) {
  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits of grey, no interlace
  std::string rows;
  for (std::uint32_t y = 0; y < height; ++y) rows += '\0' + std::string(width, static_cast<char>(255 - y % 256));
  return std::string("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", header) + PngChunk("IDAT", StoredZlib(rows)) +
         PngChunk("IEND", "");
}

struct NamedPicture {
  const char* name;
  std::string bytes;
};

// Picture files that do not decode whole, one of each kind of damage a reader has to catch:
// a PNG cut after its header, one with a chunk's checksum wrong, one without its end chunk; a
// GIF of its screen alone and one without its trailer; the first 23 bytes of a JPEG; a bitmap
// header that claims 8000 x 8000 pixels of no bits.
inline std::vector<NamedPicture> DamagedPictures() {
  const std::string png = Png(40, 30), gif = Gif(1, 1);
  std::string badChecksum = png;
  badChecksum[60] = static_cast<char>(badChecksum[60] ^ 0x5A);
  std::string noDepth = Bitmap(8000, 8000, false);
  noDepth[28] = noDepth[29] = '\0';
  const std::string jpegHeader("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xc0\x00", 23);
  return {{"header.png", png.substr(0, 33)},   {"checksum.png", badChecksum},
          {"unended.png", png.substr(0, png.size() - 12)}, {"screen.gif", gif.substr(0, 13)},
          {"untrailed.gif", gif.substr(0, gif.size() - 1)}, {"header.jpg", jpegHeader},
          {"nodepth.bmp", noDepth}};
}

// Paths named as pictures that are no files: a folder and a named pipe made in the folder, and
// a device that never ends.
inline std::vector<std::filesystem::path> PicturePathsOfNoFile(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "folder.png");
  ::mkfifo((folder / "pipe.png").c_str(), 0600);
  return {folder / "folder.png", folder / "pipe.png", "/dev/zero"};
}

struct RefusedPicture {
  std::filesystem::path path;
  std::wstring says;  // how the refusal goes on after the quoted path
};

// What a picture reader refuses, made in the folder: the paths of no file and the damaged
// pictures.
inline std::vector<RefusedPicture> RefusedPictures(const std::filesystem::path& folder) {
  std::vector<RefusedPicture> refused;
  for (const std::filesystem::path& path : PicturePathsOfNoFile(folder)) refused.push_back({path, L" is not a file"});
  for (const auto& [name, bytes] : DamagedPictures()) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    refused.push_back({folder / name, L" is a damaged picture: "});
  }
  return refused;
}

}  // namespace drawcore::testing
