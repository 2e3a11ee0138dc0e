#include "win/user_refusal.h"

#include <utility>

#include "win/host.h"

namespace win {
namespace {

struct Refusal {
  unsigned long long generation = 0;  // of the host it was made under
  std::string why;
};

// The refusal of the current host's session; one of an earlier host is forgotten.
Refusal& CurrentRefusal() {
  static Refusal refusal;
  if (refusal.generation != Host::Generation()) refusal = {Host::Generation(), {}};
  return refusal;
}

}  // namespace

void RefuseUserStep(std::string why) {
  Refusal& refusal = CurrentRefusal();
  if (refusal.why.empty()) refusal.why = std::move(why);
}

bool UserStepRefused() { return !CurrentRefusal().why.empty(); }

std::string TakeUserStepRefusal() { return std::exchange(CurrentRefusal().why, std::string()); }

}  // namespace win
