// Raw geometry and region records read into planar curves (see ffill/georegion.h).
#include "ffill/georegion.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "basekit/errors.h"
#include "planar/georecords.h"

namespace {

// Turns raw geometry and region records into planar curves and reports unusable input as error
// codes. A region is read in two passes over the same bytes: the first checks the layout and
// counts the curves, the second fills the arrays. Those arrays share one block, borrowed from the
// module's buffer when it is free and from the heap otherwise, so a region has to be released
// through the matching free function.
constexpr char kRegionSource[] = "services\\ffill\\georegion";

// The one block regions are read into, lent to one region at a time.
struct ScratchBuffer {
  void* memory = nullptr;
  bool inUse = false;
  size_t capacity = 0;
  ~ScratchBuffer() { std::free(memory); }
};
ScratchBuffer g_scratch;

void* TakeScratch(size_t size) {
  if (g_scratch.inUse) return std::malloc(size);
  if (g_scratch.capacity < size) {
    // The old block is freed only once the larger one exists, so a failed allocation leaves the
    // buffer as it was. Its contents are not carried over.
    void* bigger = std::malloc(size);
    if (!bigger) return nullptr;
    std::free(g_scratch.memory);
    g_scratch.memory = bigger;
    g_scratch.capacity = size;
  }
  g_scratch.inUse = true;
  return g_scratch.memory;
}

void GiveScratch(void* block) {
  // The address tells the lent block from a heap one. The lent block keeps its memory and capacity
  // for the next region; null falls through to free, which ignores it.
  if (block && block == g_scratch.memory) g_scratch.inUse = false;
  else std::free(block);
}

struct LoopHead {
  std::int32_t count;
  unsigned char flags[2], reserved[2];
};
static_assert(sizeof(LoopHead) == 8, "a loop's head is 8 bytes");

}  // namespace

HRESULT CurveFromGeometryRecord(const void* record, G2dCurveRef* out) {
  if (!record || !out || !out->curve) return HRerr(E_POINTER, nullptr, kRegionSource, __LINE__);
  int status = 0;
  G2dCurveFromGeometry(record, out->curve, &out->kind, &status);
  return status == 0 ? S_OK : HRerr(E_NOTIMPL, nullptr, kRegionSource, __LINE__);
}

HRESULT RegionFromGeometryRecord(const void* record, GeometryRegion* out) {
  if (!record || !out) return HRerr(E_POINTER, nullptr, kRegionSource, __LINE__);
  G2dGeometryHeader header;
  std::memcpy(&header, record, sizeof header);
  const auto* bytes = static_cast<const unsigned char*>(record);
  const unsigned char* end = bytes + header.size;
  const unsigned char* at = bytes + sizeof header;
  std::int32_t loops = 0;
  if (header.size < sizeof header + 8) return HRerr(E_INVALIDARG, nullptr, kRegionSource, __LINE__);
  std::memcpy(&loops, at, sizeof loops);
  at += 8;
  if (loops < 0) return HRerr(E_INVALIDARG, nullptr, kRegionSource, __LINE__);
  // Counting pass: the curves of every loop, stepped over by their sizes.
  size_t curves = 0;
  const unsigned char* first = at;
  for (std::int32_t l = 0; l < loops; ++l) {
    LoopHead loop;
    if (end - at < static_cast<std::ptrdiff_t>(sizeof loop)) return HRerr(E_INVALIDARG, nullptr, kRegionSource, __LINE__);
    std::memcpy(&loop, at, sizeof loop);
    at += sizeof loop;
    if (loop.count < 0) return HRerr(E_INVALIDARG, nullptr, kRegionSource, __LINE__);
    for (std::int32_t c = 0; c < loop.count; ++c) {
      tagGCurve2d curve;
      unsigned char kind = 0;
      size_t size = 0;
      int status = 0;
      G2dCurveFromRegionEntry(at, static_cast<size_t>(end - at), &curve, &kind, &size, &status);
      if (status != 0) return HRerr(E_INVALIDARG, nullptr, kRegionSource, __LINE__);
      at += size;
    }
    curves += static_cast<size_t>(loop.count);
  }
  // The loops are followed by a 16-byte point and one tail byte. No block has been taken yet, so
  // the error returns up to here have nothing to give back.
  if (end - at < 17) return HRerr(E_INVALIDARG, nullptr, kRegionSource, __LINE__);
  const size_t chainBytes = sizeof(G2dCurveList) * static_cast<size_t>(loops);
  // Two loops of 4 and 1 curves take 2 chains, 5 references and 5 records, back to back. The extra
  // byte keeps the request above zero when there are no loops.
  auto* block = static_cast<unsigned char*>(TakeScratch(chainBytes + (sizeof(G2dCurveRef) + sizeof(tagGCurve2d)) * curves + 1));
  if (!block) return HRerr(E_OUTOFMEMORY, nullptr, kRegionSource, __LINE__);
  auto* chains = reinterpret_cast<G2dCurveList*>(block);
  auto* references = reinterpret_cast<G2dCurveRef*>(block + chainBytes);
  auto* records = reinterpret_cast<tagGCurve2d*>(block + chainBytes + sizeof(G2dCurveRef) * curves);
  at = first;
  for (std::int32_t l = 0; l < loops; ++l) {
    LoopHead loop;
    std::memcpy(&loop, at, sizeof loop);
    at += sizeof loop;
    chains[l] = {references, loop.count, loop.count};
    for (std::int32_t c = 0; c < loop.count; ++c) {
      size_t size = 0;
      int status = 0;
      *records = tagGCurve2d{};
      *references = {records, 0};
      // The counting pass has accepted this entry, so only its size is used here, to reach the
      // next one.
      G2dCurveFromRegionEntry(at, static_cast<size_t>(end - at), records, &references->kind, &size, &status);
      at += size;
      ++references;
      ++records;
    }
  }
  out->chains = chains;
  out->count = loops;
  std::memcpy(&out->point, at, sizeof out->point);
  out->tail = at[sizeof out->point];
  return S_OK;
}

void FreeGeometryRegion(GeometryRegion* region) {
  if (!region) return;
  // The chains lie first in the block, so their pointer is the block's own address.
  GiveScratch(region->chains);
  *region = GeometryRegion{};
}
