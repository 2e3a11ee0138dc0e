// The little-endian words a compound file's header and directory are made of.
#pragma once

#include <cstdint>
#include <string_view>

namespace storage::detail {

inline std::uint32_t Word(std::string_view bytes, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

inline std::uint16_t Half(std::string_view bytes, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace storage::detail
