// Reads what ByteWriter wrote, bounds-checked. A failed read sets a sticky failure and
// yields zero or empty values, so a decoder reads on and checks Ok() once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace resfile {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::string Narrow();
  std::wstring Wide();  // fails on invalid UTF-8
  std::string_view Take(size_t count);
  // An element count, failed when the rest could not hold that many elements of at least
  // minElementSize bytes (so a forged count never drives a huge allocation).
  std::uint32_t Count(size_t minElementSize);
  void Fail() { ok_ = false; }

  bool Ok() const { return ok_; }
  size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace resfile
