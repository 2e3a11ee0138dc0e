/*
 * Decodes values one after another from a run of bytes, with at_ marking the next unread one.
 * Every read passes through Take, which refuses to go past the end and sets failed_. That state
 * sticks: later reads yield zeros or empty values, so a caller may read a whole structure and
 * check for failure once at the end.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "drawcore/content_stream.h"
#include "numerics/numerics.h"

namespace drawcore {

bool ContentReader::Take(size_t size) {
  // Comparing with what is left, rather than adding size to at_, can't overflow for a huge size;
  // it relies on at_ never passing the end.
  if (failed_ || size > bytes_.size() - at_) {
    failed_ = true;
    return false;
  }
  return true;
}

namespace {

// A value of fixed size from where it lies (nothing is aligned in a stream): a copy the
// compiler makes as one load.
template <class T>
T ValueAt(const char* at) {
  T value{};
  if (at) std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

const char* ContentReader::Next(size_t size) {
  if (!Take(size)) return nullptr;
  const char* at = bytes_.data() + at_;
  at_ += size;
  return at;
}

bool ContentReader::Raw(void* data, size_t size) {
  if (!Take(size)) {
    // The caller's buffer is always defined, even after a failure.
    std::memset(data, 0, size);
    return false;
  }
  std::memcpy(data, bytes_.data() + at_, size);
  at_ += size;
  return true;
}

std::uint8_t ContentReader::U8() { return ValueAt<std::uint8_t>(Next(sizeof(std::uint8_t))); }

std::uint32_t ContentReader::U32() { return ValueAt<std::uint32_t>(Next(sizeof(std::uint32_t))); }

double ContentReader::F64() { return ValueAt<double>(Next(sizeof(double))); }

bool ContentReader::Bool() {
  std::uint8_t value = U8();
  // Only 0 and 1 are valid; a 2, say, marks the reader failed and reads as false.
  if (value > 1) Fail();
  return value == 1;
}

std::wstring ContentReader::Text() {
  std::wstring text;
  TextInto(text);
  return text;
}

// A text's units are taken in one run, checked once, rather than one read each.
void ContentReader::TextInto(std::wstring& text) {
  const std::uint32_t count = Count(sizeof(std::uint16_t));
  const char* units = Next(size_t{count} * sizeof(std::uint16_t));
  if (!units) {
    text.clear();
    return;
  }
  text.resize(count);
  for (size_t i = 0; i < count; ++i) text[i] = static_cast<wchar_t>(ValueAt<std::uint16_t>(units + 2 * i));
}

std::string ContentReader::ByteText() {
  const std::uint32_t count = Count(sizeof(std::uint16_t));
  const char* units = Next(size_t{count} * sizeof(std::uint16_t));
  if (!units) return std::string();
  std::string text(count, '\0');
  // Keeps only the low byte of each 16-bit unit: 0x0141 becomes 0x41.
  for (size_t i = 0; i < count; ++i) text[i] = static_cast<char>(ValueAt<std::uint16_t>(units + 2 * i));
  return text;
}

tagGPosition2d ContentReader::Point() {
  double x = F64();
  return {x, F64()};
}

std::vector<tagGPosition2d> ContentReader::Points() {
  std::vector<tagGPosition2d> points(Count(2 * sizeof(double)));
  for (tagGPosition2d& point : points) point = Point();
  return points;
}

std::uint32_t ContentReader::Count(size_t minBytes) {
  std::uint32_t count = U32();
  // Rejects an impossible count before anything is allocated for it. With 20 bytes left and 16 per
  // point, 20 / 16 allows 1, so a count of 2 fails.
  if (minBytes && count > Left() / minBytes) {
    failed_ = true;
    return 0;
  }
  return count;
}

ContentReader ContentReader::Block() {
  std::uint32_t size = Count(1);
  ContentReader inner;
  // If Count failed, size is 0 but failed_ is set, so Take still refuses and the inner reader
  // starts out failed.
  if (!Take(size)) {
    inner.failed_ = true;
    return inner;
  }
  inner.bytes_ = bytes_.substr(at_, size);
  // This reader moves past the whole block, however much of it the inner reader consumes.
  at_ += size;
  return inner;
}

}  // namespace drawcore
