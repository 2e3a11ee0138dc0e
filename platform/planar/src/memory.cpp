// planar: planar memory with the test hook that makes allocations fail.
#include "planar/memory.h"

#include "planar/chains.h"

#include <atomic>
#include <cstdlib>

#include "vec.h"

namespace {

// Wraps malloc, realloc and free behind a countdown that can make allocations fail, and frees
// curve references with all they own. The counter is shared by G2dAlloc and G2dRealloc: -1 means
// no limit, a positive value is used up one per call, and 0 makes further calls fail until it is
// set again.
std::atomic<int> successesLeft{-1};

// False when the test hook says this allocation fails.
bool AllocationAllowed() {
  int left = successesLeft.load();
  while (left >= 0) {
    if (left == 0) return false;
    // A failed exchange reloads left, so the loop tests the fresh value and two threads cannot
    // both take the last success.
    if (successesLeft.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}

bool KindPlanarFrees(unsigned char kind) {
  switch (kind) {
    case G2D_KIND_LINE:
    case G2D_KIND_RECT:
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC:
    case G2D_KIND_CIRCLE:
    case G2D_KIND_BSPLINE:
    case G2D_KIND_POLYLINE:
    case G2D_KIND_COMPOSITE:
      return true;
    default:
      return false;
  }
}

}  // namespace

void G2dFailAllocationsAfter(int successes) { successesLeft.store(successes < 0 ? -1 : successes); }

void* G2dAlloc(size_t size) {
  if (!AllocationAllowed()) return nullptr;
  // malloc(0) may return null, which callers would take for a failure.
  return std::malloc(size == 0 ? 1 : size);
}

void* G2dRealloc(void* block, size_t size) {
  // After a null return the old block is still valid and still owned by the caller.
  if (!AllocationAllowed()) return nullptr;
  return std::realloc(block, size == 0 ? 1 : size);
}

void G2dFree(void* block) { std::free(block); }

void G2dCurveRefFree(G2dCurveRef* reference, int* status) {
  if (!reference) return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  if (!reference->curve) return (void)planar::Done(status);
  // An unknown kind is refused before anything is freed, because the kind decides which pointers
  // the record holds.
  if (!KindPlanarFrees(reference->kind)) return (void)planar::Fail(status, G2D_BAD_ARGUMENT);
  if (reference->kind == G2D_KIND_BSPLINE) {
    G2dBspline& b = reference->curve->bspline;
    std::free(b.poles);
    std::free(b.knots);
    std::free(b.weights);
  }
  if (reference->kind == G2D_KIND_POLYLINE) std::free(reference->curve->polyline.points);
  if (reference->kind == G2D_KIND_COMPOSITE) G2dChainFree(reinterpret_cast<G2dCurveList*>(reference->curve), nullptr);
  std::free(reference->curve);
  // Clearing the pointer makes a second call on the same reference succeed without freeing twice.
  reference->curve = nullptr;
  planar::Done(status);
}
