#include "loadprobe.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace win::detail {

namespace {

namespace fs = std::filesystem;

// The probe's own exit codes: opened, or refused by the loader (the real load reports why).
constexpr int kOpened = 0;
constexpr int kNotOpened = 97;

struct Verdict {
  std::uintmax_t size = 0;
  fs::file_time_type written;
  bool survives = true;
  std::string reason;
};

std::mutex verdictsMutex;
std::map<std::string, Verdict>& Verdicts() {
  static std::map<std::string, Verdict> verdicts;
  return verdicts;
}

// How the child ended: empty when it exited by itself, else why it did not.
std::string AwaitChild(pid_t child) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(LoadProbe::kProbeSeconds);
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) {
      if (WIFSIGNALED(status))
        return std::string("opening it in a probe process ended with signal ") + std::to_string(WTERMSIG(status)) +
               " (" + ::strsignal(WTERMSIG(status)) + ")";
      const int code = WEXITSTATUS(status);
      if (code == kOpened || code == kNotOpened) return {};
      // A crash handler (a sanitizer's) turns the signal into an exit of its own.
      return "opening it in a probe process ended with exit code " + std::to_string(code);
    }
    if (ended < 0) return {};  // reaped elsewhere: nothing to tell
    if (Clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return "opening it in a probe process did not finish within " + std::to_string(LoadProbe::kProbeSeconds) + " s";
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
}

}  // namespace

bool LoadProbe::Survives(const fs::path& file, const std::function<bool()>& open, std::string* reason) {
  std::error_code sizeError, timeError;
  const std::uintmax_t size = fs::file_size(file, sizeError);
  const fs::file_time_type written = fs::last_write_time(file, timeError);
  const bool stamped = !sizeError && !timeError;
  {
    std::lock_guard lock(verdictsMutex);
    auto known = Verdicts().find(file.string());
    if (stamped && known != Verdicts().end() && known->second.size == size && known->second.written == written) {
      *reason = known->second.reason;
      return known->second.survives;
    }
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return true;  // no probe possible: the real load goes ahead as before
  if (child == 0) ::_exit(open() ? kOpened : kNotOpened);
  Verdict verdict{size, written, true, AwaitChild(child)};
  verdict.survives = verdict.reason.empty();
  *reason = verdict.reason;
  if (stamped) {
    std::lock_guard lock(verdictsMutex);
    Verdicts()[file.string()] = verdict;
  }
  return verdict.survives;
}

}  // namespace win::detail
