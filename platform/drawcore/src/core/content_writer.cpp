/*
 * Appends values to a byte buffer in the layout ContentReader decodes: counts come before their
 * items, and blocks start with their size.
 */
#include <bit>
#include <cstring>

#include "drawcore/content_stream.h"
#include "numerics/numerics.h"

namespace drawcore {

static_assert(std::endian::native == std::endian::little, "document files are little endian as memory is");

void ContentWriter::U32(std::uint32_t value) { Raw(&value, sizeof value); }

void ContentWriter::F64(double value) { Raw(&value, sizeof value); }

void ContentWriter::Text(const std::wstring& text) {
  U32(static_cast<std::uint32_t>(text.size()));
  for (wchar_t c : text) {
    auto unit = static_cast<std::uint16_t>(c);
    Raw(&unit, sizeof unit);
  }
}

void ContentWriter::Point(const tagGPosition2d& point) {
  F64(point.x);
  F64(point.y);
}

void ContentWriter::Points(const std::vector<tagGPosition2d>& points) {
  U32(static_cast<std::uint32_t>(points.size()));
  for (const tagGPosition2d& point : points) Point(point);
}

// Reserves the size field and returns its offset. An offset stays valid when the buffer grows,
// where a pointer might not.
size_t ContentWriter::BeginBlock() {
  size_t start = bytes_.size();
  U32(0);
  return start;
}

void ContentWriter::EndBlock(size_t start) {
  // The size excludes its own field: start 10 and 20 bytes in total give 20 - 10 - 4 = 6.
  auto size = static_cast<std::uint32_t>(bytes_.size() - start - sizeof(std::uint32_t));
  std::memcpy(bytes_.data() + start, &size, sizeof size);
}

}  // namespace drawcore
