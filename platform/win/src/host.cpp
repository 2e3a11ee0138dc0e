// The session host: the current host, its clock and the log and answers it keeps.
#include "win/host.h"

#include <memory>

namespace win {

namespace {
std::unique_ptr<Host>& CurrentHost() {
  static std::unique_ptr<Host> host;
  return host;
}
}  // namespace

std::vector<Event> EventLog::OfType(const std::string& type) const {
  std::vector<Event> found;
  for (const Event& event : events_)
    if (event.type == type) found.push_back(event);
  return found;
}

std::optional<UserAnswer> ScriptedUser::Take(UserAnswer::Kind kind) {
  if (answers_.empty() || answers_.front().kind != kind) return std::nullopt;
  UserAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

Host& Host::Current() {
  auto& host = CurrentHost();
  if (!host) Reset(HostOptions{});
  return *host;
}

void Host::Reset(const HostOptions& options) {
  auto& host = CurrentHost();
  host = std::make_unique<Host>();
  host->options_ = options;
}

void Host::Advance(DWORD ms) { now_ += ms; }

}  // namespace win
