#include <cstdint>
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

}  // namespace
