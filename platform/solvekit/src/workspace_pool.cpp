#include "workspace_pool.h"

#include <algorithm>
#include <vector>

namespace solvekit {
namespace {

// Enough for a solve's small components and its large ones' attempts.
constexpr size_t kSpares = 4;

std::vector<std::shared_ptr<SolverWorkspace>>& Spares() {
  thread_local std::vector<std::shared_ptr<SolverWorkspace>> spares;
  return spares;
}

}  // namespace

std::shared_ptr<SolverWorkspace> TakeSpareWorkspace(Room room) {
  auto& spares = Spares();
  if (spares.empty()) return std::make_shared<SolverWorkspace>();
  const auto byRoom = [](const auto& a, const auto& b) { return a->triplets.capacity() < b->triplets.capacity(); };
  const auto taken = room == Room::Most ? std::max_element(spares.begin(), spares.end(), byRoom)
                                        : std::min_element(spares.begin(), spares.end(), byRoom);
  std::shared_ptr<SolverWorkspace> spare = std::move(*taken);
  spares.erase(taken);
  return spare;
}

void GiveSpareWorkspace(std::shared_ptr<SolverWorkspace> workspace) {
  auto& spares = Spares();
  if (!workspace || workspace.use_count() > 1 || spares.size() >= kSpares) return;
  workspace->used = false;
  spares.push_back(std::move(workspace));
}

}  // namespace solvekit
