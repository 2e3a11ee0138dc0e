// The CRC-32 (IEEE 802.3 polynomial) that seals a resource library file, each stream of a
// document file and a PNG chunk against damage.
#pragma once

#include <cstdint>
#include <string_view>

namespace resfile {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace resfile
