// Appends little-endian integers and length-prefixed texts to a byte buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace resfile {

class ByteWriter {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void U32(std::uint32_t value);
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void Narrow(std::string_view text);
  // Written as UTF-8; a text that is not valid Unicode marks the writer failed.
  void Wide(std::wstring_view text);
  // Replaces the four bytes at offset (reserved earlier with U32) by value.
  void PatchU32(size_t offset, std::uint32_t value);

  bool Ok() const { return ok_; }
  size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  bool ok_ = true;
};

}  // namespace resfile
