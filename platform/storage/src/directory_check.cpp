/*
 * Reads a compound file's directory and sorts its entries into sound and damaged ones.
 * DirectoryEntries follows the allocation table and keeps each entry as a view into the file;
 * DirectoryWalk then goes from the root link by link, filling the SoundDirectory. A fault within
 * one entry is recorded and the walk goes on, while a fault in the links, bounds or claimed sizes
 * ends it with STG_E_DOCFILECORRUPT. WithDamagedEntriesEmptied takes the file offsets the walk
 * recorded, so it needs the same file bytes and runs after it.
 */
#include "directory_check.h"

#include <cstdint>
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
// The header's list starts at 0x4C and ends with the header: 0x4C + 4 * 109 = 512.
constexpr size_t kHeaderFatSectors = 109;
constexpr unsigned char kStorageKind = 1, kStreamKind = 2, kRootKind = 5;

// The directory's entries in order, read through the file's own allocation table.
class DirectoryEntries {
 public:
  // The shift is used unchecked, so the header must have been checked first. sectorSize_ is
  // computed from shift_, which therefore has to stay declared before it.
  explicit DirectoryEntries(std::string_view file)
      : file_(file), shift_(Half(file, 0x1E)), sectorSize_(size_t{1} << shift_) {}

  // The table comes first: ReadEntries follows the directory's chain through table_.
  bool Read() { return ReadTable() && ReadEntries(); }
  size_t Count() const { return entries_.size(); }
  std::string_view At(size_t id) const { return entries_[id]; }

 private:
  bool Sector(std::uint32_t id, std::string_view* out) const {
    // The header takes the place of one sector, hence the + 1: with a shift of 9, sector 0 starts
    // at byte 512 and sector 3 at 2048. The 64-bit sum keeps a large id from wrapping back into
    // the file.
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
    // The header's count of index sectors bounds the loop, so a chain that runs in a circle still
    // ends.
    for (std::uint32_t left = Word(file_, 0x48); left > 0 && ids->size() < count; --left) {
      std::string_view sector;
      if (!Sector(next, &sector)) return false;
      // The last word of an index sector is the link to the next one, not a table sector: 512
      // bytes give 127 ids and the link at 508.
      for (size_t at = 0; at + 4 < sectorSize_ && ids->size() < count; at += 4) ids->push_back(Word(sector, at));
      next = Word(sector, sectorSize_ - 4);
    }
    // False when the lists ran out before giving the number of sectors the header promises.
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
      // A chain without a loop visits no sector twice, so more steps than the table has sectors
      // means a circle. The test of id against the table also guards the lookup of the next link
      // below.
      if (steps >= table_.size() || id >= table_.size() || !Sector(id, &sector)) return false;
      // Views, not copies: Look subtracts file_.data() from an entry's data() to get its place in
      // the file.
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
  // NameText stops at the first NUL, so a NUL inside the name makes the text shorter than the
  // length says.
  if (Utf16Length(name) != units - 1) return L"its name is empty or cut by a NUL";
  // "/" separates the names in PathOf and marks the entries that WithDamagedEntriesEmptied
  // renames, so no sound name may hold one.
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

// An entry to look at, with the storage it was reached from, how deep that storage is and how
// many links lead to the entry from the root.
struct Visit {
  std::uint32_t id;
  size_t parent;
  size_t nesting;
  size_t links;
};

// Walks depth first with pending_ as its stack. Holds references to the caller's entries, result
// and fault text, which must outlive it.
class DirectoryWalk {
 public:
  DirectoryWalk(std::string_view file, const DirectoryEntries& entries, SoundDirectory* out, std::wstring* fault)
      : file_(file), entries_(entries), out_(out), fault_(fault), seen_(entries.Count(), false),
        wideSizes_(Half(file, 0x1E) != 9) {}

  // Entry 0 exists, since Read fails for a directory without entries. Elements directly below the
  // root have nesting 1 and links 1.
  HRESULT Run() {
    if (static_cast<unsigned char>(entries_.At(0)[0x42]) != kRootKind) return Refuse(L"its directory has no root entry");
    if (Size(entries_.At(0)) > file_.size()) return Refuse(L"its root claims more bytes than the file has");
    out_->elements.push_back({true, 0, L""});
    pending_.push_back({Word(entries_.At(0), 0x4C), 0, 1, 1});
    size_t looked = 0;
    while (!pending_.empty()) {
      const Visit visit = pending_.back();
      pending_.pop_back();
      // Stands before the bounds: an empty storage at the deepest nesting pushes a missing child
      // one level deeper, which must not count.
      if (visit.id == kNoEntry) continue;
      // Refusing an entry already seen ends any circle of links and gives each entry a single
      // parent. Entry 0 is the root, which nothing may link to.
      if (visit.id == 0 || visit.id >= entries_.Count() || seen_[visit.id])
        return Refuse(L"its directory links an entry twice or past its end");
      seen_[visit.id] = true;
      // Counts damaged entries too, as they stay in the directory that libgsf reads.
      if (++looked > kMaxElements)
        return Refuse(L"its directory holds more than " + std::to_wstring(kMaxElements) + L" elements");
      if (visit.nesting > kMaxNesting)
        return Refuse(L"its storages nest more than " + std::to_wstring(kMaxNesting) + L" deep");
      if (visit.links > kMaxLinkDepth)
        return Refuse(L"its entries are linked more than " + std::to_wstring(kMaxLinkDepth) + L" deep");
      if (HRESULT hr = Look(visit); FAILED(hr)) return hr;
    }
    return S_OK;
  }

 private:
  HRESULT Refuse(std::wstring why) {
    *fault_ = std::move(why);
    return STG_E_DOCFILECORRUPT;
  }

  // A stream's size; files of 512-byte sectors keep only its low word.
  std::uint64_t Size(std::string_view entry) const {
    return Word(entry, 0x78) | (wideSizes_ ? std::uint64_t{Word(entry, 0x7C)} << 32 : 0);
  }

  std::wstring PathIn(size_t parent, const std::wstring& name) const {
    const std::wstring above = out_->PathOf(parent);
    return above.empty() ? name : above + L"/" + name;
  }

  // Judges one entry, pushing its links for Run to visit. Returns S_OK for a damaged entry as
  // well, and fails only when the whole file is refused.
  HRESULT Look(const Visit& visit) {
    const std::string_view entry = entries_.At(visit.id);
    // Both siblings are pushed before the entry is judged, so a damaged entry does not hide its
    // neighbours. A damaged storage's child link is never pushed, so what it holds is left out
    // with it.
    pending_.push_back({Word(entry, 0x44), visit.parent, visit.nesting, visit.links + 1});
    pending_.push_back({Word(entry, 0x48), visit.parent, visit.nesting, visit.links + 1});
    std::wstring fault = NameFault(entry);
    // With a faulty name the length can't be relied on, so the whole field is read up to its first
    // NUL.
    const size_t units = fault.empty() ? Half(entry, 0x40) / 2 : kNameUnits;
    std::wstring name = NameText(entry, units);
    std::wstring key = NameKey(name);
    if (fault.empty()) fault = KindFault(entry);
    // Keys ignore case, so "Data" and "DATA" in one storage clash; the one visited first stays
    // sound.
    if (fault.empty() && out_->byKey.count({visit.parent, key})) fault = L"a second element of the same name";
    if (!fault.empty()) {
      // An entry whose name gives no text is listed by its number, such as "#7".
      out_->damaged.push_back({PathIn(visit.parent, name.empty() ? L"#" + std::to_wstring(visit.id) : name),
                               std::move(fault)});
      out_->damagedEntries.push_back(static_cast<size_t>(entry.data() - file_.data()));
      return S_OK;
    }
    const bool storage = static_cast<unsigned char>(entry[0x42]) == kStorageKind;
    const size_t index = out_->elements.size();
    if (!storage) {
      const std::uint64_t size = Size(entry);
      claimed_ += size;
      const std::wstring past = L", more than the file's " + std::to_wstring(file_.size()) + L" hold";
      // Each size is tested alone before the sum, so the sum compared below is at most twice the
      // file's size and can't have wrapped. In a file of 1000 bytes, streams of 600 and 500 each
      // pass here, but their 1100 together are refused.
      if (size > file_.size())
        return Refuse(L"its stream \"" + PathIn(visit.parent, name) + L"\" claims " + std::to_wstring(size) +
                      L" bytes" + past);
      if (claimed_ > file_.size())
        return Refuse(L"its streams claim " + std::to_wstring(claimed_) + L" bytes up to \"" +
                      PathIn(visit.parent, name) + L"\"" + past);
    }
    out_->elements.push_back({storage, visit.parent, std::move(name)});
    out_->byKey.emplace(std::make_pair(visit.parent, std::move(key)), index);
    // index is the place the storage has just taken in elements, so its children name it as their
    // parent. Going down adds to both nesting and links; going to a sibling adds to links only.
    if (storage) pending_.push_back({Word(entry, 0x4C), index, visit.nesting + 1, visit.links + 1});
    return S_OK;
  }

  std::string_view file_;
  const DirectoryEntries& entries_;
  SoundDirectory* out_;
  std::wstring* fault_;
  std::vector<Visit> pending_;
  std::vector<bool> seen_;
  bool wideSizes_;
  std::uint64_t claimed_ = 0;  // by the sound streams so far
};

}  // namespace

size_t SoundDirectory::Find(size_t parent, const std::wstring& name) const {
  const auto found = byKey.find({parent, NameKey(name)});
  return found == byKey.end() ? kNone : found->second;
}

// Climbs from the element to the root, whose index 0 ends the loop, then joins the names in
// reverse. The root's own path is empty.
std::wstring SoundDirectory::PathOf(size_t index) const {
  std::vector<const std::wstring*> names;
  for (size_t at = index; at != 0; at = elements[at].parent) names.push_back(&elements[at].name);
  std::wstring path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) path += (path.empty() ? L"" : L"/") + **name;
  return path;
}

HRESULT CheckDirectory(std::string_view file, SoundDirectory* out, std::wstring* fault) {
  DirectoryEntries entries(file);
  if (!entries.Read()) {
    *fault = L"its directory does not read";
    return STG_E_DOCFILECORRUPT;
  }
  // The result keeps names and offsets, no views, so entries may go when this returns.
  return DirectoryWalk(file, entries, out, fault).Run();
}

std::string WithDamagedEntriesEmptied(std::string_view file, const SoundDirectory& directory) {
  std::string emptied(file);
  auto put = [&](size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) emptied[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (size_t at : directory.damagedEntries) {
    // The number is the entry's place in the file: offset 1408 gives "/11", whose length field
    // becomes 2 * (3 + 1) = 8. Six digits at most keep the name well inside the 32 units.
    const std::wstring name = L"/" + std::to_wstring((at / kEntrySize) % 1000000);
    for (size_t i = 0; i < kNameUnits; ++i) put(at + 2 * i, i < name.size() ? name[i] : 0, 2);
    put(at + 0x40, 2 * (name.size() + 1), 2);
    emptied[at + 0x42] = static_cast<char>(kStreamKind);
    // No child, no sectors and no size: the entry passes as an empty stream. The sibling links at
    // 0x44 and 0x48 are left alone, since sound elements may hang from them.
    put(at + 0x4C, kNoEntry, 4);
    put(at + 0x74, kEndOfChain, 4);
    put(at + 0x78, 0, 8);
  }
  return emptied;
}

}  // namespace storage::detail
