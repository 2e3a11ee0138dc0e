// Damaged compound files answer a documented error, never a crash, a hang or an allocation
// past what the file's size allows: targeted damage first, then a bounded mutation run.
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <unistd.h>

#include "storagefixture.h"

namespace storage::testing {
namespace {

std::uint32_t Word(const std::string& bytes, size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
void SetWord(std::string& bytes, size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
void SetHalf(std::string& bytes, size_t at, std::uint16_t value) { std::memcpy(bytes.data() + at, &value, 2); }

std::vector<std::wstring> Described(const std::vector<UnreadElement>& unread) {
  std::vector<std::wstring> lines;
  for (const UnreadElement& element : unread) lines.push_back(element.path + L": " + element.reason);
  return lines;
}

class StorageDamaged : public StorageFixture {
 protected:
  void SetUp() override {
    StorageFixture::SetUp();
    com::Ref<IStorage> root, sub;
    ASSERT_EQ(StgCreateDocfile(File("good.stg").c_str(),
                               STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, root.put()), S_OK);
    ASSERT_EQ(Put(root.get(), L"Small", "small stream"), S_OK);
    ASSERT_EQ(root->CreateStorage(L"Sub", kRW, 0, 0, sub.put()), S_OK);
    ASSERT_EQ(Put(sub.get(), L"Big", std::string(10000, 'b')), S_OK);
    sub.reset();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    good_ = ReadBytes(dir_ / "good.stg");
  }

  // The 128-byte directory entry whose name is name (UTF-16), or npos.
  size_t Entry(const std::u16string& name) const {
    std::string pattern(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    pattern.append(2, '\0');
    for (size_t at = good_.find(pattern); at != std::string::npos; at = good_.find(pattern, at + 1)) {
      if (at % 128 == 0) return at;
    }
    return std::string::npos;
  }

  // Opens the bytes as a file and reads everything it holds; the answer of the open.
  HRESULT OpenAll(const std::string& bytes) {
    WriteBytes(dir_ / "damaged.stg", bytes);
    com::Ref<IStorage> root;
    HRESULT hr =
        StgOpenStorage(File("damaged.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.put());
    if (SUCCEEDED(hr)) ReadTree(root.get());
    return hr;
  }
  void ReadTree(IStorage* storage) {
    for (const std::wstring& entry : Names(storage)) {
      const std::wstring name = entry.back() == L'/' ? entry.substr(0, entry.size() - 1) : entry;
      if (entry.back() == L'/') {
        com::Ref<IStorage> child;
        if (SUCCEEDED(storage->OpenStorage(name.c_str(), nullptr, kRead, nullptr, 0, child.put()))) ReadTree(child.get());
      } else {
        EXPECT_LE(Get(storage, name.c_str()).size(), good_.size() * 2) << "never more than the file held";
      }
    }
  }

  std::string good_;
};

TEST_F(StorageDamaged, TargetedDamageAnswersThatTheFileIsCorrupt) {
  ASSERT_EQ(OpenAll(good_), S_OK);
  const size_t sub = Entry(u"Sub"), big = Entry(u"Big");
  ASSERT_NE(sub, std::string::npos);
  ASSERT_NE(big, std::string::npos);
  const size_t firstFatSector = Word(good_, 0x4C);
  const size_t fat = (firstFatSector + 1) * 512;
  const std::uint32_t bigStart = Word(good_, big + 0x74);
  struct DamageCase {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const std::vector<DamageCase> cases = {
      {"truncated to half the header", [](std::string& b) { b.resize(256); }},
      {"truncated in the middle", [](std::string& b) { b.resize(b.size() / 2); }},
      {"a FAT sector count past the file", [](std::string& b) { SetWord(b, 0x2C, 0x00FFFFFF); }},
      {"a directory start past the file", [](std::string& b) { SetWord(b, 0x30, 0x7FFFFFF0); }},
      {"a DIFAT sector count past the file", [](std::string& b) { SetWord(b, 0x48, 0x40000000); }},
      {"a sector size the format lacks", [](std::string& b) { b[0x1E] = 20; }},
      {"a stream size past the file's end", [&](std::string& b) { SetWord(b, big + 0x78, 0x7FFFFFF0); }},
      {"a sector chain looping on itself", [&](std::string& b) { SetWord(b, fat + 4 * bigStart, bigStart); }},
      {"a directory cycle (a storage's child is the root)", [&](std::string& b) { SetWord(b, sub + 0x4C, 0); }},
      {"a directory cycle (an entry its own sibling)",
       [&](std::string& b) { SetWord(b, big + 0x44, static_cast<std::uint32_t>((big - sub) / 128 + Word(b, sub + 0x4C))); }},
  };
  for (const DamageCase& c : cases) {
    std::string bytes = good_;
    c.damage(bytes);
    EXPECT_EQ(OpenAll(bytes), STG_E_DOCFILECORRUPT) << c.what;
  }
}

// Directory entries that libgsf would read as something else than was saved (renamed,
// retyped or dropped): the file opens for reading with every sound element and names each
// one left out; for writing it is refused, so that nothing is written back over it unseen.
TEST_F(StorageDamaged, DamagedEntriesAreLeftOutAndNamedAndTheRestReads) {
  const size_t small = Entry(u"Small"), sub = Entry(u"Sub"), big = Entry(u"Big");
  ASSERT_NE(small, std::string::npos);
  struct DamageCase {
    const char* what;
    size_t entry;
    std::function<void(std::string&, size_t)> damage;
    std::vector<std::wstring> unread;
    std::vector<std::wstring> kept;  // the root's elements, then Sub's
  };
  auto nameLength = [](std::uint16_t length) {
    return [length](std::string& b, size_t at) { SetHalf(b, at + 0x40, length); };
  };
  auto kind = [](char value) { return [value](std::string& b, size_t at) { b[at + 0x42] = value; }; };
  const std::vector<DamageCase> cases = {
      {"an odd name length", small, nameLength(11), {L"Small: its name length is odd"}, {L"Sub/", L"Big"}},
      {"no name length", small, nameLength(0), {L"Small: its name length is missing"}, {L"Sub/", L"Big"}},
      {"a name length past the field", small, nameLength(66),
       {L"Small: its name length is past the 64 bytes a name has"}, {L"Sub/", L"Big"}},
      {"a name without its NUL", small, [](std::string& b, size_t at) { SetHalf(b, at + 10, u'X'); },
       {L"SmallX: its name has no terminating NUL"}, {L"Sub/", L"Big"}},
      {"a name cut by a NUL", small, [](std::string& b, size_t at) { SetHalf(b, at + 4, 0); },
       {L"Sm: its name is empty or cut by a NUL"}, {L"Sub/", L"Big"}},
      {"a name holding a separator", small, [](std::string& b, size_t at) { SetHalf(b, at + 2, u'/'); },
       {L"S/all: its name holds a \"/\""}, {L"Sub/", L"Big"}},
      {"a stream marked a storage", small, kind(1), {L"Small: it is marked a storage but holds stream data"},
       {L"Sub/", L"Big"}},
      {"an unknown kind", small, kind(3), {L"Small: its kind is unknown (3)"}, {L"Sub/", L"Big"}},
      {"an unused entry in the tree", small, kind(0), {L"Small: its kind is unknown (0)"}, {L"Sub/", L"Big"}},
      {"a storage marked a stream", sub, kind(2), {L"Sub: it is marked a stream but holds elements"}, {L"Small"}},
      {"a storage's name without its NUL", sub, [](std::string& b, size_t at) { SetHalf(b, at + 6, u'Y'); },
       {L"SubY: its name has no terminating NUL"}, {L"Small"}},
      {"a name inside a storage", big, nameLength(7), {L"Sub/Big: its name length is odd"}, {L"Sub/", L"Small"}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good_;
    c.damage(bytes, c.entry);
    WriteBytes(dir_ / "damaged.stg", bytes);
    com::Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(File("damaged.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                             root.put()),
              STG_S_PARTLYREAD);
    EXPECT_EQ(Described(UnreadElements(root.get())), c.unread);
    std::vector<std::wstring> kept = Names(root.get());
    com::Ref<IStorage> child;
    if (SUCCEEDED(root->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, child.put()))) {
      for (const std::wstring& name : Names(child.get())) kept.push_back(name);
    }
    EXPECT_EQ(kept, c.kept);
    if (std::find(kept.begin(), kept.end(), L"Small") != kept.end()) {
      EXPECT_EQ(Get(root.get(), L"Small"), "small stream");
    }
    if (std::find(kept.begin(), kept.end(), L"Big") != kept.end()) {
      EXPECT_EQ(Get(child.get(), L"Big"), std::string(10000, 'b'));
    }
    child.reset();
    root.reset();
    EXPECT_EQ(StgOpenStorage(File("damaged.stg").c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                             root.put()),
              STG_E_DOCFILECORRUPT);
    EXPECT_EQ(ReadBytes(dir_ / "damaged.stg"), bytes) << "left as it was";
  }
  com::Ref<IStorage> sound;
  ASSERT_EQ(StgOpenStorage(File("good.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                           sound.put()),
            S_OK);
  EXPECT_TRUE(UnreadElements(sound.get()).empty());
}

constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;

// A directory entry as a test writes it: a storage (kind 1) or an empty stream (kind 2).
struct RawEntry {
  std::u16string name;
  char kind;
  std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
};

// A compound file of 4096-byte sectors with the root entry and the given entries (numbered
// from 1) and nothing else: any directory shape, at any size, without the writer's bounds.
std::string CompoundFileOf(const std::vector<RawEntry>& entries, std::uint32_t rootChild) {
  constexpr size_t kSector = 4096, kPerSector = kSector / 128, kPerFatSector = kSector / 4;
  const size_t count = entries.size() + 1;
  const size_t directorySectors = (count + kPerSector - 1) / kPerSector;
  size_t fatSectors = 1;
  while (fatSectors * kPerFatSector < fatSectors + directorySectors) ++fatSectors;
  std::string file(kSector * (1 + fatSectors + directorySectors), '\0');
  const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  std::memcpy(file.data(), signature, 8);
  SetHalf(file, 0x18, 0x3E);
  SetHalf(file, 0x1A, 4);
  SetHalf(file, 0x1C, 0xFFFE);
  SetHalf(file, 0x1E, 12);
  SetHalf(file, 0x20, 6);
  SetWord(file, 0x28, static_cast<std::uint32_t>(directorySectors));
  SetWord(file, 0x2C, static_cast<std::uint32_t>(fatSectors));
  SetWord(file, 0x30, static_cast<std::uint32_t>(fatSectors));
  SetWord(file, 0x38, 4096);
  SetWord(file, 0x3C, kEndOfChain);
  SetWord(file, 0x44, kEndOfChain);
  for (size_t i = 0; i < 109; ++i) SetWord(file, 0x4C + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(i) : kNoEntry);
  const size_t fat = kSector;
  for (size_t i = 0; i < fatSectors * kPerFatSector; ++i) SetWord(file, fat + 4 * i, kNoEntry);
  for (size_t i = 0; i < fatSectors; ++i) SetWord(file, fat + 4 * i, 0xFFFFFFFD);
  for (size_t i = 0; i < directorySectors; ++i) {
    const size_t sector = fatSectors + i;
    SetWord(file, fat + 4 * sector, i + 1 < directorySectors ? static_cast<std::uint32_t>(sector + 1) : kEndOfChain);
  }
  const size_t directory = kSector * (1 + fatSectors);
  auto put = [&](size_t id, const RawEntry& entry) {
    const size_t at = directory + 128 * id;
    std::memcpy(file.data() + at, entry.name.data(), 2 * entry.name.size());
    SetHalf(file, at + 0x40, static_cast<std::uint16_t>(2 * (entry.name.size() + 1)));
    file[at + 0x42] = entry.kind;
    file[at + 0x43] = 1;
    SetWord(file, at + 0x44, entry.left);
    SetWord(file, at + 0x48, entry.right);
    SetWord(file, at + 0x4C, entry.child);
    SetWord(file, at + 0x74, kEndOfChain);
  };
  put(0, {u"Root Entry", 5, kNoEntry, kNoEntry, rootChild});
  for (size_t id = 1; id < count; ++id) put(id, entries[id - 1]);
  for (size_t id = count; id < directorySectors * kPerSector; ++id) {
    for (size_t link : {0x44, 0x48, 0x4C}) SetWord(file, directory + 128 * id + link, kNoEntry);
  }
  return file;
}

// Storages nested depth deep, one in the other, the innermost holding a stream.
std::string NestedStorages(size_t depth) {
  std::vector<RawEntry> entries;
  for (size_t i = 1; i <= depth; ++i) entries.push_back({u"S", 1, kNoEntry, kNoEntry, static_cast<std::uint32_t>(i + 1)});
  entries.push_back({u"Inner", 2});
  return CompoundFileOf(entries, 1);
}

// count streams as a balanced tree of siblings: entry i has entries 2i and 2i + 1 beside it.
std::string SiblingTree(size_t count) {
  std::vector<RawEntry> entries;
  auto link = [&](size_t id) { return id <= count ? static_cast<std::uint32_t>(id) : kNoEntry; };
  for (size_t i = 1; i <= count; ++i) {
    const std::string name = "E" + std::to_string(i);
    entries.push_back({std::u16string(name.begin(), name.end()), 2, link(2 * i), link(2 * i + 1)});
  }
  return CompoundFileOf(entries, 1);
}

// count streams in one chain of right siblings, as the writer links a storage's elements.
std::string SiblingChain(size_t count) {
  std::vector<RawEntry> entries;
  for (size_t i = 1; i <= count; ++i) {
    const std::string name = "E" + std::to_string(i);
    entries.push_back({std::u16string(name.begin(), name.end()), 2, kNoEntry,
                       i < count ? static_cast<std::uint32_t>(i + 1) : kNoEntry});
  }
  return CompoundFileOf(entries, 1);
}

// A directory nested or linked past its bounds, one of more elements than its bound, and
// streams claiming more than the file has are refused whole, with the reason; within the
// bounds the same shapes open. libgsf would read the nesting and the links recursively (a
// stack overflow at some depth) and the streams at the size claimed.
TEST_F(StorageDamaged, DirectoriesPastTheirBoundsAreRefusedWithTheReason) {
  struct BoundCase {
    const char* what;
    std::string bytes;
    HRESULT answer;
    std::wstring fault;
  };
  std::string claims = good_;
  SetWord(claims, Entry(u"Small") + 0x78, static_cast<std::uint32_t>(good_.size() * 2 / 3));
  SetWord(claims, Entry(u"Big") + 0x78, static_cast<std::uint32_t>(good_.size() * 2 / 3));
  const std::vector<BoundCase> cases = {
      {"storages nested as deep as the bound", NestedStorages(63), S_OK, L""},
      {"storages nested past the bound", NestedStorages(64), STG_E_DOCFILECORRUPT,
       L"its storages nest more than 64 deep"},
      {"storages nested a thousand deep", NestedStorages(1000), STG_E_DOCFILECORRUPT,
       L"its storages nest more than 64 deep"},
      {"a chain of a hundred siblings", SiblingChain(100), S_OK, L""},
      {"a chain of twenty thousand siblings", SiblingChain(20000), STG_E_DOCFILECORRUPT,
       L"its entries are linked more than 8192 deep"},
      {"seventy thousand siblings, balanced", SiblingTree(70000), STG_E_DOCFILECORRUPT,
       L"its directory holds more than 65536 elements"},
      {"two streams claiming more than the file together", claims, STG_E_DOCFILECORRUPT,
       L"its streams claim " + std::to_wstring(good_.size() * 2 / 3 * 2) + L" bytes up to \"Small\", more than the "
       L"file's " + std::to_wstring(good_.size()) + L" hold"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenAll(c.bytes), c.answer);
    EXPECT_EQ(OpenFault(), c.fault);
  }
  ASSERT_EQ(OpenAll(NestedStorages(63)), S_OK);
  com::Ref<IStorage> root;
  ASSERT_EQ(StgOpenStorage(File("damaged.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                           root.put()), S_OK);
  for (int level = 0; level < 63; ++level) {
    com::Ref<IStorage> inner;
    ASSERT_EQ(root->OpenStorage(L"S", nullptr, kRead, nullptr, 0, inner.put()), S_OK) << level;
    root = std::move(inner);
  }
  EXPECT_EQ(Names(root.get()), std::vector<std::wstring>{L"Inner"});
}

// A sound file made longer than its allocation table reaches (here by a sparse extension,
// which costs the disk nothing) is refused from its header alone, before it is read whole.
TEST_F(StorageDamaged, AFileLongerThanItsTableReachesIsRefusedFromItsHeader) {
  WriteBytes(dir_ / "long.stg", good_);
  ASSERT_EQ(::truncate((dir_ / "long.stg").c_str(), 64 << 20), 0);
  com::Ref<IStorage> root;
  EXPECT_EQ(StgOpenStorage(File("long.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                           root.put()), STG_E_DOCFILECORRUPT);
  const std::uint32_t fatSectors = Word(good_, 0x2C);
  EXPECT_EQ(OpenFault(), L"it is " + std::to_wstring(64 << 20) + L" bytes long, past the " +
                             std::to_wstring((1 + fatSectors * 128) * 512) + L" its allocation table reaches");
  EXPECT_EQ(OpenAll(good_), S_OK);
  EXPECT_EQ(OpenFault(), L"");
}

// The writer keeps within the reader's bounds: a tree nested or linked past them is not
// written, and the file keeps what it held.
TEST_F(StorageDamaged, ATreePastTheReadersBoundsIsNotWritten) {
  com::Ref<IStorage> root;
  ASSERT_EQ(StgOpenStorage(File("good.stg").c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                           nullptr, 0, root.put()), S_OK);
  std::vector<com::Ref<IStorage>> nested{root};
  for (int level = 0; level < 64; ++level) {
    com::Ref<IStorage> inner;
    ASSERT_EQ(nested.back()->CreateStorage(L"S", kRW, 0, 0, inner.put()), S_OK);
    nested.push_back(std::move(inner));
  }
  ASSERT_EQ(Put(nested.back().get(), L"Inner", "deep"), S_OK);
  nested.resize(1);
  EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_CANTSAVE);
  EXPECT_EQ(ReadBytes(dir_ / "good.stg"), good_);
  ASSERT_EQ(root->DestroyElement(L"S"), S_OK);
  EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  const std::string sound = ReadBytes(dir_ / "good.stg");

  // A storage of more elements than one chain of siblings may link.
  com::Ref<IStorage> wide;
  ASSERT_EQ(root->CreateStorage(L"Wide", kRW, 0, 0, wide.put()), S_OK);
  for (int i = 0; i < 8192; ++i) ASSERT_EQ(Put(wide.get(), (L"E" + std::to_wstring(i)).c_str(), ""), S_OK);
  EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_CANTSAVE);
  EXPECT_EQ(ReadBytes(dir_ / "good.stg"), sound);
  ASSERT_EQ(wide->DestroyElement(L"E0"), S_OK);
  ASSERT_EQ(wide->DestroyElement(L"E1"), S_OK);
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK) << "Wide, second in the root's chain, and its 8190 link 8192 deep";
  root.reset();
  EXPECT_EQ(OpenAll(ReadBytes(dir_ / "good.stg")), S_OK) << "what is written at the bound opens";
}

// Random damage: bytes flipped, words set to extreme values, the file cut short. A fixed seed
// keeps the run the same each time; its length bounds it to a few seconds under the sanitizers.
TEST_F(StorageDamaged, MutatedAndTruncatedFilesOpenOrAnswerADocumentedError) {
  std::mt19937 random(46);
  const std::set<HRESULT> allowed = {S_OK, STG_S_PARTLYREAD, STG_E_DOCFILECORRUPT, STG_E_FILEALREADYEXISTS};
  const std::uint32_t extremes[] = {0, 1, 0x7F, 0xFFFFFFFA, 0xFFFFFFFE, 0xFFFFFFFF, 0x7FFFFFFF, 0x10000};
  std::map<HRESULT, int> answers;
  for (int round = 0; round < 600; ++round) {
    std::string bytes = good_;
    const int kind = static_cast<int>(random() % 3);
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // Mostly the header, the FAT and the directory, where the damage matters.
      const size_t span = random() % 4 ? std::min<size_t>(bytes.size(), 2048) : bytes.size();
      const size_t at = random() % span;
      if (kind == 0) bytes[at] = static_cast<char>(random());
      if (kind == 1 && at + 4 <= bytes.size()) SetWord(bytes, at & ~size_t{3}, extremes[random() % std::size(extremes)]);
    }
    if (kind == 2) bytes.resize(random() % bytes.size());
    const HRESULT hr = OpenAll(bytes);
    EXPECT_TRUE(allowed.count(hr)) << "round " << round << ": " << std::hex << hr;
    ++answers[hr];
  }
  EXPECT_GT(answers[STG_E_DOCFILECORRUPT], 0);
  EXPECT_GT(answers[S_OK], 0) << "some damage leaves a file that still reads";
}

}  // namespace
}  // namespace storage::testing
