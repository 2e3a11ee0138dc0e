/*
 * Decodes little-endian integers and length-prefixed texts from a byte view. Every read goes
 * through Take, which alone moves the position and never lets it pass the end.
 */
#include "bytereader.h"

#include "resfile/utf8.h"

namespace resfile {

std::uint8_t ByteReader::U8() {
  std::string_view byte = Take(1);
  return byte.empty() ? 0 : static_cast<std::uint8_t>(byte[0]);
}

std::uint32_t ByteReader::U32() {
  std::string_view bytes = Take(4);
  std::uint32_t value = 0;
  // The inner cast to unsigned keeps a byte such as 0x80 from being sign-extended over the higher
  // bits.
  for (size_t i = 0; i < bytes.size(); ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
  return value;
}

std::string ByteReader::Narrow() {
  std::uint32_t size = U32();
  return std::string(Take(size));
}

std::wstring ByteReader::Wide() {
  std::wstring text;
  if (!Utf8ToWide(Narrow(), text)) Fail();
  return text;
}

std::string_view ByteReader::Take(size_t count) {
  if (!ok_ || count > Remaining()) {
    Fail();
    return {};
  }
  std::string_view part = bytes_.substr(pos_, count);
  pos_ += count;
  return part;
}

std::uint32_t ByteReader::Count(size_t minElementSize) {
  std::uint32_t count = U32();
  // Dividing avoids the overflow a product could have: with 20 bytes left and elements of at least
  // 8, a count of 3 fails. minElementSize must not be zero.
  if (ok_ && count > Remaining() / minElementSize) Fail();
  return ok_ ? count : 0;
}

}  // namespace resfile
