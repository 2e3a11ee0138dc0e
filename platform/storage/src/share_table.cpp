/*
 * Decides whether a file may be opened beside the roots this process already has open on it.
 * Register compares the asked mode with those stored under the file's key and adds it when none
 * conflicts. The Entry it hands out takes that mode out of the same table when destroyed.
 */
#include "share_table.h"

#include <map>

namespace storage::detail {
namespace {

std::multimap<std::string, DWORD>& Opens() {
  // Never destroyed, so an Entry that goes during static destruction still finds it.
  static auto* opens = new std::multimap<std::string, DWORD>;
  return *opens;
}

bool Writes(DWORD mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }
bool Reads(DWORD mode) { return (mode & 3) != STGM_WRITE; }
DWORD Share(DWORD mode) { return mode & 0x70; }
bool DeniesWrite(DWORD mode) { return Share(mode) == STGM_SHARE_EXCLUSIVE || Share(mode) == STGM_SHARE_DENY_WRITE; }
bool DeniesRead(DWORD mode) { return Share(mode) == STGM_SHARE_EXCLUSIVE || Share(mode) == STGM_SHARE_DENY_READ; }

bool Excludes(DWORD holder, DWORD asker) {
  // Register asks this both ways round. A reader that denies writing excludes a read-write asker,
  // while two such readers pass.
  return (Writes(asker) && DeniesWrite(holder)) || (Reads(asker) && DeniesRead(holder));
}

std::string KeyOf(const std::filesystem::path& file) {
  std::error_code ec;
  // weakly_canonical also takes a file that does not exist yet, as when a root is about to be
  // created.
  auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
  return (ec ? file : canonical).string();
}

}  // namespace

ShareTable::Entry::~Entry() {
  auto [first, last] = Opens().equal_range(key_);
  for (auto at = first; at != last; ++at) {
    if (at->second == mode_) {
      Opens().erase(at);
      return;
    }
  }
}

HRESULT ShareTable::Register(const std::filesystem::path& file, DWORD mode, std::unique_ptr<Entry>* out) {
  std::string key = KeyOf(file);
  auto [first, last] = Opens().equal_range(key);
  for (auto at = first; at != last; ++at) {
    if (Excludes(at->second, mode) || Excludes(mode, at->second)) return STG_E_SHAREVIOLATION;
  }
  Opens().emplace(key, mode);
  *out = std::make_unique<Entry>(std::move(key), mode);
  return S_OK;
}

}  // namespace storage::detail
