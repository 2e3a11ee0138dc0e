#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "resfile/crc32.h"

namespace {

// The standard CRC-32 check values, at lengths below, at and across the eight bytes the
// checksum takes at a time.
TEST(Crc32, GivesTheStandardCheckValues) {
  struct Case {
    std::string_view bytes;
    std::uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"12345678", 0x9AE0DAAFu},
      {"123456789", 0xCBF43926u},
      {"message digest", 0x20159D7Fu},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& c : cases) EXPECT_EQ(resfile::Crc32(c.bytes), c.crc) << '"' << c.bytes << '"';
}

// The CRC a bit at a time, as the polynomial defines it.
std::uint32_t BitwiseCrc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// Long streams are taken in blocks: every length around the blocks' sizes, from every offset
// into a block, and a stream of a megabyte, agree with the CRC taken a bit at a time.
TEST(Crc32, AgreesBitByBitAtEveryLengthAndOffset) {
  std::mt19937 random(92);
  std::string bytes(1 << 20, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  const std::string_view all(bytes);
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t length = 0; length <= 300; ++length)
      ASSERT_EQ(resfile::Crc32(all.substr(offset, length)), BitwiseCrc32(all.substr(offset, length)))
          << "offset " << offset << ", length " << length;
  EXPECT_EQ(resfile::Crc32(all), BitwiseCrc32(all));
  EXPECT_EQ(resfile::Crc32(all.substr(7)), BitwiseCrc32(all.substr(7)));
  const std::string zeros(4096, '\0');
  EXPECT_EQ(resfile::Crc32(zeros), BitwiseCrc32(zeros));
}

}  // namespace
