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
#include <thread>

#include "filestamp.h"

namespace win::detail {

namespace {

namespace fs = std::filesystem;

// The probe's own exit codes: opened, or refused by the loader (the real load reports why).
constexpr int kOpened = 0;
constexpr int kNotOpened = 97;

struct Verdict {
  FileStamp stamp;
  bool survives = true;
  std::string reason;
};

std::mutex verdictsMutex;
std::map<std::string, Verdict>& Verdicts() {
  static std::map<std::string, Verdict> verdicts;
  return verdicts;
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

}  // namespace

bool LoadProbe::Survives(const fs::path& file, const std::function<bool()>& open, std::string* reason) {
  const std::optional<FileStamp> stamp = FileStamp::Of(file);
  if (stamp) {
    std::lock_guard lock(verdictsMutex);
    auto known = Verdicts().find(file.string());
    if (known != Verdicts().end() && known->second.stamp == *stamp) {
      *reason = known->second.reason;
      return known->second.survives;
    }
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return true;  // no probe possible: the real load goes ahead as before
  if (child == 0) ::_exit(open() ? kOpened : kNotOpened);
  Verdict verdict{stamp.value_or(FileStamp{}), true, AwaitChild(child)};
  verdict.survives = verdict.reason.empty();
  *reason = verdict.reason;
  if (stamp && stamp->Settled()) {
    std::lock_guard lock(verdictsMutex);
    Verdicts()[file.string()] = verdict;
  }
  return verdict.survives;
}

}  // namespace win::detail
