#include "registration_cache.h"

#include <algorithm>

namespace shell {
namespace {

std::string FolderKey(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  return (ec ? folder : absolute).lexically_normal().string();
}

}  // namespace

RegistrationCache& RegistrationCache::Instance() {
  static RegistrationCache cache;
  return cache;
}

std::string RegistrationCache::FolderStamp(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code fileError;
    if (!entry.is_regular_file(fileError)) continue;
    const auto size = entry.file_size(fileError);
    const auto written = entry.last_write_time(fileError);
    if (fileError) return {};
    files.push_back(entry.path().filename().string() + '\t' + std::to_string(size) + '\t' +
                    std::to_string(written.time_since_epoch().count()));
  }
  if (ec) return {};
  std::sort(files.begin(), files.end());
  std::string stamp;
  for (const std::string& file : files) stamp += file + '\n';
  return stamp;
}

std::optional<RegistrationCache::Registration> RegistrationCache::Find(const std::filesystem::path& folder,
                                                               const std::string& stamp) {
  if (stamp.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  auto it = entries_.find(FolderKey(folder));
  if (it == entries_.end() || it->second.stamp != stamp) return std::nullopt;
  return it->second.registration;
}

void RegistrationCache::Keep(const std::filesystem::path& folder, std::string stamp, Registration registration) {
  if (stamp.empty()) return;
  std::lock_guard lock(mutex_);
  entries_[FolderKey(folder)] = Entry{std::move(stamp), std::move(registration)};
}

}  // namespace shell
