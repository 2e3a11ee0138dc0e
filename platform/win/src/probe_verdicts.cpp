/*
 * Keeps load probe verdicts as text values under one registry key per module path. The caller
 * passes the file's version to both sides: Keep stores it beside the verdict, and Find answers
 * only when the stored version equals it. Missing or malformed values count as no verdict. Both
 * suspend registry recording while they work.
 */
#include "probe_verdicts.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "file_hash.h"
#include "state.h"
#include "text.h"

namespace win::detail {
namespace {

constexpr std::wstring_view kProbeVerdictsKey = L"Software\\Vex\\LoadProbes\\";

// The path is appended as it stands, so forward slashes in it remain: /opt/a.so becomes the prefix
// followed by /opt/a.so.
std::wstring VerdictKeyOf(const std::filesystem::path& file) { return std::wstring(kProbeVerdictsKey) + FromUtf8(file.string()); }

// Text values: the registry file keeps them readable, and 64-bit numbers whole.
std::optional<std::wstring> ReadVerdictText(Registry& registry, HKEY key, const wchar_t* name) {
  DWORD type = 0, size = 0;
  // The first query passes no buffer and only learns the type and the size in bytes.
  if (registry.Query(key, name, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (registry.Query(key, name, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) return std::nullopt;
  // The stored size includes the terminator: "1" was written as two characters, and the text is
  // cut back to one.
  text.resize(std::wcslen(text.c_str()));
  return text;
}

void WriteVerdictText(Registry& registry, HKEY key, const wchar_t* name, const std::wstring& text) {
  registry.Set(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::optional<ProbeVerdicts::Version> ReadKeptVersion(Registry& registry, HKEY key) {
  const auto size = ReadVerdictText(registry, key, L"Size");
  const auto written = ReadVerdictText(registry, key, L"Written");
  const auto hash = ReadVerdictText(registry, key, L"Hash");
  if (!size || !written || !hash) return std::nullopt;
  // The bases must match what Keep writes: decimal for size and time, hexadecimal for the hash.
  return ProbeVerdicts::Version{std::wcstoull(size->c_str(), nullptr, 10), std::wcstoll(written->c_str(), nullptr, 10),
                                std::wcstoull(hash->c_str(), nullptr, 16)};
}

std::wstring HexDigits(std::uint64_t value) {
  // Sixteen digits and the terminator. 255 becomes 00000000000000ff.
  wchar_t text[17];
  std::swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Sets a registry recording aside while the host keeps its own values.
class UnrecordedWork {
 public:
  // Recording is suspended for the object's lifetime and resumed by the destructor, so the early
  // returns in Find and Keep restore it as well.
  explicit UnrecordedWork(Registry& registry) : registry_(registry), held_(registry.SuspendRecording()) {}
  ~UnrecordedWork() { registry_.ResumeRecording(std::move(held_)); }
  UnrecordedWork(const UnrecordedWork&) = delete;
  UnrecordedWork& operator=(const UnrecordedWork&) = delete;

 private:
  Registry& registry_;
  Registry::HeldRecording held_;
};

}  // namespace

std::optional<ProbeVerdicts::Version> ProbeVerdicts::Version::Of(const std::filesystem::path& file) {
  struct stat status{};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  const std::optional<std::uint64_t> hash = HashFileBytes(file);
  if (!hash) return std::nullopt;
  // Seconds and nanoseconds become one number: 3 s and 5 ns give 3000000005. Two writes within the
  // same second can thus still differ.
  return Version{static_cast<std::uint64_t>(status.st_size),
                 static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec, *hash};
}

std::optional<ProbeVerdicts::Verdict> ProbeVerdicts::Find(const std::filesystem::path& file, const Version& version) {
  Registry& registry = Session().registry;
  UnrecordedWork quiet(registry);
  HKEY key = nullptr;
  if (registry.Open(HKEY_CURRENT_USER, VerdictKeyOf(file).c_str(), KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<Verdict> verdict;
  const std::optional<std::wstring> survives = ReadVerdictText(registry, key, L"Survives");
  // An incomplete stored version reads as none, which equals no version. A Survives text other
  // than 1 or 0 is likewise treated as no verdict.
  if (survives && (*survives == L"1" || *survives == L"0") && ReadKeptVersion(registry, key) == version) {
    const std::optional<std::wstring> reason = ReadVerdictText(registry, key, L"Reason");
    verdict = Verdict{*survives == L"1", reason ? ToUtf8(*reason) : std::string()};
  }
  registry.Close(key);
  return verdict;
}

void ProbeVerdicts::Keep(const std::filesystem::path& file, const Version& version, const Verdict& verdict) {
  Registry& registry = Session().registry;
  UnrecordedWork quiet(registry);
  HKEY key = nullptr;
  // When the key cannot be created the verdict is silently dropped; the caller is not told.
  if (registry.Create(HKEY_CURRENT_USER, VerdictKeyOf(file).c_str(), KEY_ALL_ACCESS, &key, nullptr) != ERROR_SUCCESS) return;
  WriteVerdictText(registry, key, L"Size", std::to_wstring(version.size));
  WriteVerdictText(registry, key, L"Written", std::to_wstring(version.writtenNs));
  WriteVerdictText(registry, key, L"Hash", HexDigits(version.hash));
  WriteVerdictText(registry, key, L"Survives", verdict.survives ? L"1" : L"0");
  WriteVerdictText(registry, key, L"Reason", FromUtf8(verdict.reason));
  registry.Close(key);
}

}  // namespace win::detail
