#include "loadprobe.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "filestamp.h"
#include "probe_verdicts.h"
#include "win/load_probes.h"

namespace win::detail {

namespace {

namespace fs = std::filesystem;

// The probe's own exit codes: opened, or refused by the loader (the real load reports why).
constexpr int kOpened = 0;
constexpr int kNotOpened = 97;

using Verdict = ProbeVerdicts::Verdict;

struct Remembered {
  FileStamp stamp;
  Verdict verdict;
};

std::mutex verdictsMutex;
std::map<std::string, Remembered>& Verdicts() {
  static std::map<std::string, Remembered> verdicts;
  return verdicts;
}
std::vector<LoadProbeRun>& ProbeRuns() {
  static std::vector<LoadProbeRun> runs;
  return runs;
}

// Why the child's exit status tells that opening the module took the process down; empty
// when it exited by itself.
std::string Ending(int status) {
  if (WIFSIGNALED(status))
    return std::string("opening it in a probe process ended with signal ") + std::to_string(WTERMSIG(status)) + " (" +
           ::strsignal(WTERMSIG(status)) + ")";
  const int code = WEXITSTATUS(status);
  if (code == kOpened || code == kNotOpened) return {};
  // A crash handler (a sanitizer's) turns the signal into an exit of its own.
  return "opening it in a probe process ended with exit code " + std::to_string(code);
}

// Waits for the child to end, at most kProbeSeconds; true when it did. A process descriptor
// wakes the wait the moment the child ends; without one the child is polled.
bool ChildEnded(pid_t child) {
  const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (descriptor >= 0) {
    pollfd ending{descriptor, POLLIN, 0};
    int ready = 0;
    do ready = ::poll(&ending, 1, LoadProbe::kProbeSeconds * 1000);
    while (ready < 0 && errno == EINTR);
    ::close(descriptor);
    return ready != 0;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(LoadProbe::kProbeSeconds);
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) return true;
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// How the child ended: empty when it exited by itself, else why it did not.
std::string AwaitChild(pid_t child) {
  int status = 0;
  if (!ChildEnded(child)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return "opening it in a probe process did not finish within " + std::to_string(LoadProbe::kProbeSeconds) + " s";
  }
  if (::waitpid(child, &status, 0) != child) return {};  // reaped elsewhere: nothing to tell
  return Ending(status);
}

// The verdict this process found for the file as it is now.
std::optional<Verdict> RememberedVerdict(const fs::path& file, const FileStamp& stamp) {
  std::lock_guard lock(verdictsMutex);
  auto known = Verdicts().find(file.string());
  if (known == Verdicts().end() || !(known->second.stamp == stamp)) return std::nullopt;
  return known->second.verdict;
}

void RememberVerdict(const fs::path& file, const FileStamp& stamp, const Verdict& verdict) {
  std::lock_guard lock(verdictsMutex);
  Verdicts()[file.string()] = Remembered{stamp, verdict};
}

// Opens the file in a child process; none when no child can be started.
std::optional<Verdict> ProbeInChild(const fs::path& file, const std::function<bool()>& open) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) ::_exit(open() ? kOpened : kNotOpened);
  Verdict verdict{true, AwaitChild(child)};
  verdict.survives = verdict.reason.empty();
  std::lock_guard lock(verdictsMutex);
  ProbeRuns().push_back({file, verdict.survives});
  return verdict;
}

// The verdict the registry keeps for this version of the file, else a new probe's, kept there
// when the file stayed as it was while it ran.
std::optional<Verdict> KeptOrProbed(const fs::path& file, const std::function<bool()>& open) {
  const std::optional<ProbeVerdicts::Version> version = ProbeVerdicts::Version::Of(file);
  if (version)
    if (std::optional<Verdict> kept = ProbeVerdicts::Find(file, *version)) return kept;
  std::optional<Verdict> probed = ProbeInChild(file, open);
  if (probed && version && ProbeVerdicts::Version::Of(file) == version) ProbeVerdicts::Keep(file, *version, *probed);
  return probed;
}

}  // namespace

bool LoadProbe::Survives(const fs::path& file, const std::function<bool()>& open, std::string* reason) {
  const std::optional<FileStamp> stamp = FileStamp::Of(file);
  std::optional<Verdict> verdict = stamp ? RememberedVerdict(file, *stamp) : std::nullopt;
  if (!verdict) verdict = KeptOrProbed(file, open);
  if (!verdict) return true;  // no probe possible: the real load goes ahead as before
  if (stamp && stamp->Settled()) RememberVerdict(file, *stamp, *verdict);
  *reason = verdict->reason;
  return verdict->survives;
}

}  // namespace win::detail

namespace win {

std::vector<LoadProbeRun> LoadProbesRun() {
  std::lock_guard lock(detail::verdictsMutex);
  return detail::ProbeRuns();
}

}  // namespace win
