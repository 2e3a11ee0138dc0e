#include "directory_check.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "element_name.h"
#include "file_words.h"

namespace storage::detail {
namespace {

constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFirstSpecialSector = 0xFFFFFFFA;
constexpr size_t kEntrySize = 128;
constexpr size_t kNameUnits = 32;  // the name field: 64 bytes, its terminating NUL among them
constexpr size_t kHeaderFatSectors = 109;
constexpr unsigned char kStorageKind = 1, kStreamKind = 2, kRootKind = 5;

// The directory's entries in order, read through the file's own allocation table.
class DirectoryEntries {
 public:
  explicit DirectoryEntries(std::string_view file)
      : file_(file), shift_(Half(file, 0x1E)), sectorSize_(size_t{1} << shift_) {}

  bool Read() { return ReadTable() && ReadEntries(); }
  size_t Count() const { return entries_.size(); }
  std::string_view At(size_t id) const { return entries_[id]; }

 private:
  bool Sector(std::uint32_t id, std::string_view* out) const {
    const std::uint64_t at = (std::uint64_t{id} + 1) << shift_;
    if (id >= kFirstSpecialSector || at + sectorSize_ > file_.size()) return false;
    *out = file_.substr(static_cast<size_t>(at), sectorSize_);
    return true;
  }

  // The sectors of the allocation table: the header's first 109, then those the chain of
  // table-index sectors lists.
  bool TableSectors(std::vector<std::uint32_t>* ids) const {
    const std::uint32_t count = Word(file_, 0x2C);
    for (size_t i = 0; i < kHeaderFatSectors && ids->size() < count; ++i) ids->push_back(Word(file_, 0x4C + 4 * i));
    std::uint32_t next = Word(file_, 0x44);
    for (std::uint32_t left = Word(file_, 0x48); left > 0 && ids->size() < count; --left) {
      std::string_view sector;
      if (!Sector(next, &sector)) return false;
      for (size_t at = 0; at + 4 < sectorSize_ && ids->size() < count; at += 4) ids->push_back(Word(sector, at));
      next = Word(sector, sectorSize_ - 4);
    }
    return ids->size() == count;
  }

  bool ReadTable() {
    std::vector<std::uint32_t> ids;
    if (!TableSectors(&ids)) return false;
    for (std::uint32_t id : ids) {
      std::string_view sector;
      if (!Sector(id, &sector)) return false;
      for (size_t at = 0; at < sectorSize_; at += 4) table_.push_back(Word(sector, at));
    }
    return true;
  }

  bool ReadEntries() {
    std::uint32_t id = Word(file_, 0x30);
    for (size_t steps = 0; id != kEndOfChain; ++steps) {
      std::string_view sector;
      if (steps >= table_.size() || id >= table_.size() || !Sector(id, &sector)) return false;
      for (size_t at = 0; at < sectorSize_; at += kEntrySize) entries_.push_back(sector.substr(at, kEntrySize));
      id = table_[id];
    }
    return !entries_.empty();
  }

  std::string_view file_;
  unsigned shift_;
  size_t sectorSize_;
  std::vector<std::uint32_t> table_;
  std::vector<std::string_view> entries_;
};

// The name's characters up to its first NUL, within the first units of the field.
std::wstring NameText(std::string_view entry, size_t units) {
  std::wstring name;
  for (size_t i = 0; i < units; ++i) {
    std::uint32_t unit = Half(entry, 2 * i);
    if (unit == 0) break;
    const std::uint32_t low = i + 1 < units ? Half(entry, 2 * i + 2) : 0;
    if (unit >= 0xD800 && unit < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    }
    name += static_cast<wchar_t>(unit);
  }
  return name;
}

// What is wrong with the entry's name; empty when nothing is.
std::wstring NameFault(std::string_view entry) {
  const std::uint16_t length = Half(entry, 0x40);
  if (length == 0) return L"its name length is missing";
  if (length % 2) return L"its name length is odd";
  if (length > 2 * kNameUnits) return L"its name length is past the 64 bytes a name has";
  const size_t units = length / 2;
  if (Half(entry, 2 * (units - 1)) != 0) return L"its name has no terminating NUL";
  const std::wstring name = NameText(entry, units);
  if (Utf16Length(name) != units - 1) return L"its name is empty or cut by a NUL";
  if (name.find(L'/') != std::wstring::npos) return L"its name holds a \"/\"";
  return {};
}

// What is wrong with the entry's kind; empty when nothing is.
std::wstring KindFault(std::string_view entry) {
  const auto kind = static_cast<unsigned char>(entry[0x42]);
  if (kind != kStorageKind && kind != kStreamKind) return L"its kind is unknown (" + std::to_wstring(kind) + L")";
  if (kind == kStorageKind && Word(entry, 0x78) != 0) return L"it is marked a storage but holds stream data";
  if (kind == kStreamKind && Word(entry, 0x4C) != kNoEntry) return L"it is marked a stream but holds elements";
  return {};
}

std::wstring Joined(const std::wstring& parent, const std::wstring& name) {
  return parent.empty() ? name : parent + L"/" + name;
}

// An entry to look at, with the storage it was reached from.
struct Visit {
  std::uint32_t id;
  std::wstring parentKey;
  std::wstring parentPath;
};

class DirectoryWalk {
 public:
  DirectoryWalk(std::string_view file, const DirectoryEntries& entries, SoundDirectory* out)
      : file_(file), entries_(entries), out_(out) {}

  HRESULT Run() {
    if (static_cast<unsigned char>(entries_.At(0)[0x42]) != kRootKind) return STG_E_DOCFILECORRUPT;
    pending_.push_back({Word(entries_.At(0), 0x4C), L"", L""});
    while (!pending_.empty()) {
      Visit visit = std::move(pending_.back());
      pending_.pop_back();
      if (visit.id == kNoEntry) continue;
      if (visit.id >= entries_.Count() || !seen_.insert(visit.id).second) return STG_E_DOCFILECORRUPT;
      Look(visit);
    }
    return S_OK;
  }

 private:
  void Look(const Visit& visit) {
    const std::string_view entry = entries_.At(visit.id);
    pending_.push_back({Word(entry, 0x44), visit.parentKey, visit.parentPath});
    pending_.push_back({Word(entry, 0x48), visit.parentKey, visit.parentPath});
    std::wstring fault = NameFault(entry);
    const size_t units = fault.empty() ? Half(entry, 0x40) / 2 : kNameUnits;
    std::wstring name = NameText(entry, units);
    const std::wstring path = Joined(visit.parentPath, name.empty() ? L"#" + std::to_wstring(visit.id) : name);
    const std::wstring key = Joined(visit.parentKey, NameKey(name));
    if (fault.empty()) fault = KindFault(entry);
    if (fault.empty() && out_->elements.count(key)) fault = L"a second element of the same name";
    if (!fault.empty()) {
      out_->damaged.push_back({path, std::move(fault)});
      out_->damagedEntries.push_back(static_cast<size_t>(entry.data() - file_.data()));
      return;
    }
    const bool storage = static_cast<unsigned char>(entry[0x42]) == kStorageKind;
    out_->elements[key] = {storage, path};
    if (storage) pending_.push_back({Word(entry, 0x4C), key, path});
  }

  std::string_view file_;
  const DirectoryEntries& entries_;
  SoundDirectory* out_;
  std::vector<Visit> pending_;
  std::set<std::uint32_t> seen_;
};

}  // namespace

HRESULT CheckDirectory(std::string_view file, SoundDirectory* out) {
  DirectoryEntries entries(file);
  if (!entries.Read()) return STG_E_DOCFILECORRUPT;
  return DirectoryWalk(file, entries, out).Run();
}

std::string WithDamagedEntriesEmptied(std::string_view file, const SoundDirectory& directory) {
  std::string emptied(file);
  auto put = [&](size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) emptied[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (size_t at : directory.damagedEntries) {
    const std::wstring name = L"/" + std::to_wstring((at / kEntrySize) % 1000000);
    for (size_t i = 0; i < kNameUnits; ++i) put(at + 2 * i, i < name.size() ? name[i] : 0, 2);
    put(at + 0x40, 2 * (name.size() + 1), 2);
    emptied[at + 0x42] = static_cast<char>(kStreamKind);
    put(at + 0x4C, kNoEntry, 4);
    put(at + 0x74, kEndOfChain, 4);
    put(at + 0x78, 0, 8);
  }
  return emptied;
}

}  // namespace storage::detail
