#include "workspace_pool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "solvekit/work_allocator.h"

namespace solvekit {
namespace {

// Enough for a solve's small components and its large ones' attempts.
constexpr size_t kSpares = 4;
// Jacobian entries of the largest workspace kept (a component of some ten thousand rows):
// a larger one costs the memory of a drawing while it waits, and allocating its room
// anew is a small part of its solve.
constexpr size_t kMostKeptEntries = size_t{1} << 18;

size_t RoomOf(const SolverWorkspace& workspace) { return workspace.jacobian.Values().capacity(); }

// Set once the thread's spares are gone: a sketch destroyed after them (at the thread's
// end) keeps nothing.
thread_local bool sparesGone = false;

struct Spares {
  std::vector<std::shared_ptr<SolverWorkspace>> kept;
  ~Spares() { sparesGone = true; }
};

std::vector<std::shared_ptr<SolverWorkspace>>* ThreadSpares() {
  if (sparesGone) return nullptr;
  thread_local Spares spares;
  return &spares.kept;
}

}  // namespace

std::shared_ptr<SolverWorkspace> TakeSpareWorkspace(Room room) {
  auto* spares = ThreadSpares();
  // A new one lies on the work heap, whose pages a solve maps anyway.
  if (!spares || spares->empty()) return std::allocate_shared<SolverWorkspace>(WorkAllocator<SolverWorkspace>());
  const auto byRoom = [](const auto& a, const auto& b) { return RoomOf(*a) < RoomOf(*b); };
  const auto taken = room == Room::Most ? std::max_element(spares->begin(), spares->end(), byRoom)
                                        : std::min_element(spares->begin(), spares->end(), byRoom);
  std::shared_ptr<SolverWorkspace> spare = std::move(*taken);
  spares->erase(taken);
  return spare;
}

void GiveSpareWorkspace(std::shared_ptr<SolverWorkspace> workspace) {
  auto* spares = ThreadSpares();
  if (!spares || !workspace || workspace.use_count() > 1 || spares->size() >= kSpares) return;
  if (RoomOf(*workspace) > kMostKeptEntries) return;
  workspace->used = false;
  spares->push_back(std::move(workspace));
}

}  // namespace solvekit
