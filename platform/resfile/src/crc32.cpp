#include "resfile/crc32.h"

#include <array>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace resfile {
namespace {

using Table = std::array<std::uint32_t, 256>;

// Table k gives the CRC of a byte followed by k zero bytes, so that eight bytes are taken
// at a time where the processor cannot multiply without carries.
constexpr std::array<Table, 8> MakeTables() {
  std::array<Table, 8> tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (size_t k = 1; k < tables.size(); ++k)
    for (size_t n = 0; n < 256; ++n) tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
  return tables;
}

constexpr auto kTables = MakeTables();

std::uint32_t Word(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The running (not inverted) CRC after the bytes, eight at a time by the tables.
std::uint32_t TableCrc(std::uint32_t crc, const unsigned char* p, size_t left) {
  for (; left >= 8; p += 8, left -= 8) {
    const std::uint32_t low = crc ^ Word(p), high = Word(p + 4);
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
          kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
  }
  for (; left > 0; ++p, --left) crc = kTables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc;
}

#if defined(__x86_64__)

// Streams of megabytes (a drawing file's) are folded 64 bytes at a time with carry-less
// multiplies: four 128-bit lanes, each multiplied by x^512 modulo the polynomial and added to
// the next 64 bytes; then the lanes folded into one, that one into 64 and 32 bits, and a
// Barrett reduction gives the CRC. The constants are powers of x modulo the polynomial, in
// the bit-reflected order the CRC takes its bits in.
constexpr size_t kFoldedFrom = 64;

__attribute__((target("pclmul,sse2"))) __m128i FoldInto(__m128i lane, __m128i powers, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, powers, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, powers, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse2"))) __m128i Load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The running CRC after the whole 16-byte blocks of at least kFoldedFrom bytes; p and left
// are moved past them.
__attribute__((target("pclmul,sse2"))) std::uint32_t FoldedCrc(std::uint32_t crc, const unsigned char*& p,
                                                               size_t& left) {
  const __m128i by512 = _mm_set_epi64x(0x1C6E41596, 0x154442BD4);
  const __m128i by128 = _mm_set_epi64x(0x0CCAA009E, 0x1751997D0);
  const __m128i by64 = _mm_set_epi64x(0, 0x163CD6124);
  const __m128i barrett = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i lane1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i lane2 = Load(p + 16), lane3 = Load(p + 32), lane4 = Load(p + 48);
  p += 64;
  left -= 64;
  for (; left >= 64; p += 64, left -= 64) {
    lane1 = FoldInto(lane1, by512, Load(p));
    lane2 = FoldInto(lane2, by512, Load(p + 16));
    lane3 = FoldInto(lane3, by512, Load(p + 32));
    lane4 = FoldInto(lane4, by512, Load(p + 48));
  }
  __m128i folded = FoldInto(lane1, by128, lane2);
  folded = FoldInto(folded, by128, lane3);
  folded = FoldInto(folded, by128, lane4);
  for (; left >= 16; p += 16, left -= 16) folded = FoldInto(folded, by128, Load(p));
  // 128 bits to 64, then to 32 (each adding 32 zero bits), then the reduction.
  folded = _mm_xor_si128(_mm_clmulepi64_si128(by128, folded, 0x01), _mm_srli_si128(folded, 8));
  folded = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(folded, low32), by64, 0x00), _mm_srli_si128(folded, 4));
  __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(folded, low32), barrett, 0x10);
  quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(_mm_xor_si128(quotient, folded), 4)));
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul");
  return can;
}

#endif

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t left = bytes.size();
#if defined(__x86_64__)
  if (left >= kFoldedFrom && CanFold()) crc = FoldedCrc(crc, p, left);
#endif
  return TableCrc(crc, p, left) ^ 0xFFFFFFFFu;
}

}  // namespace resfile
