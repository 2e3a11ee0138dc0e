/*
 * Encodes integers low byte first, and texts as a byte count followed by their bytes.
 */
#include "bytewriter.h"

#include "resfile/utf8.h"

namespace resfile {

void ByteWriter::U32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::Narrow(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  bytes_.append(text);
}

void ByteWriter::Wide(std::wstring_view text) {
  std::string utf8;
  if (!WideToUtf8(text, utf8)) ok_ = false;
  // The length prefix counts UTF-8 bytes, not characters: U+00E9 alone is written with length 2.
  Narrow(utf8);
}

void ByteWriter::PatchU32(size_t offset, std::uint32_t value) {
  // All four bytes must already exist, since this overwrites and never grows the buffer.
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace resfile
