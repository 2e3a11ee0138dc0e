/*
 * Remembers what registering a folder of modules found, in a map in memory and as JSON text in a
 * registry value. Find and Keep reach both stores by a key made from the folder's path, and an
 * entry counts only when its stamp equals the caller's. The free functions come in pairs, one
 * writing a form and the other reading it back, so a change to one half needs the same change in
 * its partner. The mutex guards the map: Find holds it while it reads the registry too, Keep only
 * while it stores the entry.
 */
#include "registration_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/guid.h"
#include "resfile/utf8.h"
#include "win/api.h"

namespace shell {
namespace {

constexpr wchar_t kRegistrationsKey[] = L"Software\\Vex\\Registrations\\";
constexpr wchar_t kRegistrationValue[] = L"Registration";

// Different spellings of a path share one key: "/a/x/../b" becomes "/a/b". The clean-up works on
// the text alone, so symbolic links are not resolved, and the path is used as given if it cannot
// be made absolute.
std::string FolderKey(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  return (ec ? folder : absolute).lexically_normal().string();
}

std::wstring RegistrationKeyOf(const std::string& folderKey) {
  return kRegistrationsKey + resfile::Utf8ToWideLossy(folderKey);
}

std::string KeptText(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }
std::wstring KeptWide(const std::string& text) { return resfile::Utf8ToWideLossy(text); }

// Two lower-case digits for each byte, leading zero kept: the bytes 10 and 255 become "0aff".
std::string HexOf(const std::vector<BYTE>& bytes) {
  std::string hex;
  char pair[3];
  for (BYTE b : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

// Undoes HexOf pair by pair; an odd last digit is ignored. A pair such as "zz" makes stoul throw,
// which RegistrationFrom catches.
std::vector<BYTE> BytesOf(const std::string& hex) {
  std::vector<BYTE> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The root handle is stored as its number, and WritesOf casts that number back to a handle.
nlohmann::json WritesJson(const std::vector<win::RegistryWrite>& writes) {
  nlohmann::json list = nlohmann::json::array();
  for (const win::RegistryWrite& w : writes)
    list.push_back({{"root", reinterpret_cast<std::uintptr_t>(w.root)}, {"subKey", KeptText(w.subKey)},
                    {"setsValue", w.setsValue}, {"name", KeptText(w.name)}, {"type", w.type}, {"data", HexOf(w.data)}});
  return list;
}

// A missing member or one of another type throws here, so callers need to catch it as
// RegistrationFrom does.
std::vector<win::RegistryWrite> WritesOf(const nlohmann::json& list) {
  std::vector<win::RegistryWrite> writes;
  for (const nlohmann::json& w : list)
    writes.push_back({reinterpret_cast<HKEY>(w.at("root").get<std::uintptr_t>()), KeptWide(w.at("subKey").get<std::string>()),
                      w.at("setsValue").get<bool>(), KeptWide(w.at("name").get<std::string>()), w.at("type").get<DWORD>(),
                      BytesOf(w.at("data").get<std::string>())});
  return writes;
}

// A server without recorded writes gets null, one that wrote nothing gets an empty list. The two
// must stay apart, since null means that the server has to be loaded again.
std::string RegistrationText(const std::string& stamp, const RegistrationCache::Registration& registration) {
  nlohmann::json classes = nlohmann::json::array();
  for (const RegisteredClass& c : registration.classes)
    classes.push_back({KeptText(com::FormatGuid(c.clsid)), KeptText(c.progId), KeptText(c.moduleFile)});
  nlohmann::json servers = nlohmann::json::array();
  for (const RegistrationCache::PlainServer& server : registration.plainServers)
    servers.push_back({{"file", server.file.string()},
                       {"writes", server.writes ? WritesJson(*server.writes) : nlohmann::json(nullptr)}});
  return nlohmann::json{{"stamp", stamp}, {"classes", classes}, {"plainServers", servers}}.dump();
}

// None when the text is damaged or kept for another stamp.
std::optional<RegistrationCache::Registration> RegistrationFrom(const std::string& text, const std::string& stamp) {
  // With exceptions off, damaged text gives a discarded value instead of a throw.
  const nlohmann::json kept = nlohmann::json::parse(text, nullptr, false);
  if (kept.is_discarded() || !kept.is_object()) return std::nullopt;
  try {
    // Checked before anything else is decoded, so an outdated text costs no more than its parse.
    if (kept.at("stamp").get<std::string>() != stamp) return std::nullopt;
    RegistrationCache::Registration registration;
    for (const nlohmann::json& c : kept.at("classes")) {
      const std::optional<GUID> clsid = com::ParseGuid(KeptWide(c.at(0).get<std::string>()));
      if (!clsid) return std::nullopt;
      // The text does not hold the last member, so a class read back has it false.
      registration.classes.push_back({*clsid, KeptWide(c.at(1).get<std::string>()), KeptWide(c.at(2).get<std::string>()), false});
    }
    for (const nlohmann::json& server : kept.at("plainServers")) {
      RegistrationCache::PlainServer plain{server.at("file").get<std::string>(), std::nullopt};
      if (!server.at("writes").is_null()) plain.writes = WritesOf(server.at("writes"));
      registration.plainServers.push_back(std::move(plain));
    }
    return registration;
  } catch (const std::exception&) {
    // A partly filled registration is dropped as a whole here, never returned.
    return std::nullopt;
  }
}

std::optional<std::string> ReadRegistration(const std::string& folderKey) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, RegistrationKeyOf(folderKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0, size = 0;
  std::wstring text;
  // The first query passes no buffer and only learns the type and the size in bytes.
  LONG status = RegQueryValueEx(key, kRegistrationValue, nullptr, &type, nullptr, &size);
  if (status == ERROR_SUCCESS && type == REG_SZ) {
    text.resize(size / sizeof(wchar_t));
    status = RegQueryValueEx(key, kRegistrationValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  // The stored text carries its terminator: "abc" is read as four characters and cut to three.
  // Without a NUL, find gives npos and min keeps the full length.
  text.resize(std::min(text.size(), text.find(L'\0')));
  return KeptText(text);
}

// Failure is silent: Keep still has the entry in memory for this process.
void WriteRegistration(const std::string& folderKey, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, RegistrationKeyOf(folderKey).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return;
  const std::wstring wide = KeptWide(text);
  // The size is in bytes and counts the terminating NUL.
  RegSetValueEx(key, kRegistrationValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

}  // namespace

RegistrationCache& RegistrationCache::Instance() {
  static RegistrationCache cache;
  return cache;
}

// Each regular file gives one line of tab-separated fields. A folder without regular files yields
// an empty stamp, just as an unreadable one does, and Find and Keep then do nothing.
std::string RegistrationCache::FolderStamp(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code fileError;
    if (!entry.is_regular_file(fileError)) continue;
    struct stat status{};
    // One file that cannot be examined voids the whole stamp, as a change to it would go
    // unnoticed.
    if (::stat(entry.path().c_str(), &status) != 0) return {};
    char times[128];
    std::snprintf(times, sizeof times, "\t%lld\t%lld.%09ld\t%lld.%09ld\t%llu", static_cast<long long>(status.st_size),
                  static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec,
                  static_cast<long long>(status.st_ctim.tv_sec), status.st_ctim.tv_nsec,
                  static_cast<unsigned long long>(status.st_ino));
    files.push_back(entry.path().filename().string() + times);
  }
  if (ec) return {};
  // Directory order is unspecified; sorting makes equal folders give equal stamps.
  std::sort(files.begin(), files.end());
  std::string stamp;
  for (const std::string& file : files) stamp += file + '\n';
  return stamp;
}

std::optional<RegistrationCache::Registration> RegistrationCache::Find(const std::filesystem::path& folder,
                                                               const std::string& stamp) {
  if (stamp.empty()) return std::nullopt;
  const std::string key = FolderKey(folder);
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.stamp == stamp) return it->second.registration;
  const std::optional<std::string> text = ReadRegistration(key);
  std::optional<Registration> kept = text ? RegistrationFrom(*text, stamp) : std::nullopt;
  // A registry hit replaces the entry in memory, so the next Find with this stamp reads no
  // registry.
  if (kept) entries_[key] = Entry{stamp, *kept};
  return kept;
}

void RegistrationCache::Keep(const std::filesystem::path& folder, std::string stamp, Registration registration) {
  if (stamp.empty()) return;
  const std::string key = FolderKey(folder);
  // Must come before the moves below, which empty the stamp and the registration.
  WriteRegistration(key, RegistrationText(stamp, registration));
  std::lock_guard lock(mutex_);
  entries_[key] = Entry{std::move(stamp), std::move(registration)};
}

}  // namespace shell
