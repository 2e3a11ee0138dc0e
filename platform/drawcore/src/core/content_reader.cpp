#include <cstring>

#include "drawcore/content_stream.h"
#include "numerics/numerics.h"

namespace drawcore {

bool ContentReader::Take(size_t size) {
  if (failed_ || size > bytes_.size() - at_) {
    failed_ = true;
    return false;
  }
  return true;
}

bool ContentReader::Raw(void* data, size_t size) {
  if (!Take(size)) {
    std::memset(data, 0, size);
    return false;
  }
  std::memcpy(data, bytes_.data() + at_, size);
  at_ += size;
  return true;
}

std::uint8_t ContentReader::U8() {
  std::uint8_t value = 0;
  Raw(&value, sizeof value);
  return value;
}

std::uint32_t ContentReader::U32() {
  std::uint32_t value = 0;
  Raw(&value, sizeof value);
  return value;
}

double ContentReader::F64() {
  double value = 0;
  Raw(&value, sizeof value);
  return value;
}

bool ContentReader::Bool() {
  std::uint8_t value = U8();
  if (value > 1) Fail();
  return value == 1;
}

std::wstring ContentReader::Text() {
  std::wstring text;
  TextInto(text);
  return text;
}

void ContentReader::TextInto(std::wstring& text) {
  text.resize(Count(sizeof(std::uint16_t)));
  for (wchar_t& c : text) {
    std::uint16_t unit = 0;
    Raw(&unit, sizeof unit);
    c = static_cast<wchar_t>(unit);
  }
  if (failed_) text.clear();
}

std::string ContentReader::ByteText() {
  std::string text(Count(sizeof(std::uint16_t)), '\0');
  for (char& c : text) {
    std::uint16_t unit = 0;
    Raw(&unit, sizeof unit);
    c = static_cast<char>(unit);
  }
  if (failed_) text.clear();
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
  if (minBytes && count > Left() / minBytes) {
    failed_ = true;
    return 0;
  }
  return count;
}

ContentReader ContentReader::Block() {
  std::uint32_t size = Count(1);
  ContentReader inner;
  if (!Take(size)) {
    inner.failed_ = true;
    return inner;
  }
  inner.bytes_ = bytes_.substr(at_, size);
  at_ += size;
  return inner;
}

}  // namespace drawcore
