// Compound files written here read alike in libgsf's own tool, and files written by libgsf's
// writer (driven directly, an independent writer of the format) read alike here.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <map>

#include "storagefixture.h"

namespace storage::testing {
namespace {

VEX_DEFINE_GUID(kDrawing, 0x0A1CF23D, 0x6DCA, 0x11D2, 0xBD, 0xA6, 0x08, 0x00, 0x36, 0x9B, 0xD0, 0x02);

// Gives the command's standard output, or an empty string when the pipe cannot be opened. Bytes
// are appended by count, so zeros in a stream's content survive for the comparison.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

std::string Pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  // The i >> 8 term shifts each 256-byte block by one, so a misplaced sector shows: with seed 1,
  // byte 0 is 7 and byte 256 is 8. The seed sets the streams apart.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
  return bytes;
}

// Paths of streams ("Sub/Big") with their bytes, as a storage holds them.
using Contents = std::map<std::string, std::string>;

// Walks the storage depth first and adds to contents. A failed assertion leaves only the current
// level, and the incomplete map then fails the caller's comparison.
void Collect(IStorage* storage, const std::string& prefix, Contents* contents) {
  for (const std::wstring& entry : StorageFixture::Names(storage)) {
    // The trailing slash marks a storage. It is cut off to open the child but kept in the key, so
    // that an empty storage is compared too.
    const bool isStorage = entry.back() == L'/';
    const std::wstring name = isStorage ? entry.substr(0, entry.size() - 1) : entry;
    // Narrowing character by character is enough because the sample's names are plain ASCII.
    const std::string path = prefix + std::string(name.begin(), name.end());
    if (isStorage) {
      com::Ref<IStorage> child;
      ASSERT_EQ(storage->OpenStorage(name.c_str(), nullptr, kRead, nullptr, 0, child.put()), S_OK);
      (*contents)[path + "/"] = "";
      Collect(child.get(), path + "/", contents);
    } else {
      (*contents)[path] = StorageFixture::Get(storage, name.c_str());
    }
  }
}

// Small (in the mini stream), empty and large streams, nested storages.
const Contents kSample = {
    {"DocVersion2", std::string("\x02\x00\x00\x00\x07\x00\x00\x00\x01\x00\x00\x00", 12)},
    {"Empty", ""},
    {"Large", Pattern(200000, 1)},
    {"Sub/", ""},
    {"Sub/Mini", Pattern(4095, 2)},
    {"Sub/Edge", Pattern(4096, 3)},
    {"Sub/Deeper/", ""},
    {"Sub/Deeper/Leaf", Pattern(70000, 4)},
};

class StorageCompoundFile : public StorageFixture {};

TEST_F(StorageCompoundFile, AFileWrittenHereListsAndReadsAlikeInLibgsfsTool) {
  // A missing tool fails the test instead of skipping it.
  ASSERT_EQ(std::system("command -v gsf >/dev/null"), 0) << "the gsf tool (libgsf-bin) is missing: scripts/setup.sh";
  const std::wstring file = File("here.stg");
  {
    com::Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE | STGM_CREATE, 0,
                               root.put()), S_OK);
    ASSERT_EQ(WriteClassStg(root.get(), kDrawing), S_OK);
    // Open storages by path, with the root under the empty path.
    std::map<std::string, com::Ref<IStorage>> storages{{"", root}};
    // A parent's path is a prefix of its children's, so the map's order creates each storage
    // before anything goes into it.
    for (const auto& [path, bytes] : kSample) {
      // The search starts before a trailing slash. For "Sub/Deeper/", 11 characters, it starts at
      // 9 and finds the slash at 3, so the parent is "Sub/" and the leaf has 11 - 4 - 1 = 6
      // characters, "Deeper". "Sub/" finds none and belongs to the root.
      const size_t slash = path.find_last_of('/', path.size() - 2);
      const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash + 1);
      const std::string leaf = path.substr(parent.size(), path.size() - parent.size() - (path.back() == '/'));
      const std::wstring name(leaf.begin(), leaf.end());
      if (path.back() == '/') {
        ASSERT_EQ(storages[parent]->CreateStorage(name.c_str(), kRW, 0, 0, storages[path].put()), S_OK);
      } else {
        ASSERT_EQ(Put(storages[parent].get(), name.c_str(), bytes), S_OK);
      }
    }
    for (auto& [path, storage] : storages) {
      if (!path.empty()) {
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
      }
    }
    // Lets go of the children before the root commits; root itself still holds the root storage.
    storages.clear();
    // The root is transacted, so the sample reaches the file only with this call. The block then
    // ends and closes the root before the tool reads the file.
    ASSERT_EQ(root->Commit(STGC_OVERWRITE), S_OK);
  }
  const std::string path = (dir_ / "here.stg").string();
  const std::string listing = Output("gsf list '" + path + "'");
  for (const auto& [name, bytes] : kSample) {
    if (name.back() == '/') {
      // The newline pins the end of the name, so the line of "Sub/Mini" cannot pass for that of
      // "Sub".
      EXPECT_NE(listing.find("d                                0 " + name.substr(0, name.size() - 1) + "\n"), std::string::npos)
          << name << " in\n" << listing;
      continue;
    }
    char line[128];
    // The size is part of the expected line, so the listing checks the recorded length and the cat
    // below checks the bytes.
    std::snprintf(line, sizeof line, "f %32zu %s\n", bytes.size(), name.c_str());
    EXPECT_NE(listing.find(line), std::string::npos) << name << " in\n" << listing;
    EXPECT_EQ(Output("gsf cat '" + path + "' '" + name + "'"), bytes) << name;
  }
}

// Written with libgsf's own writer, straight from the test.
void WriteWithLibgsf(const std::filesystem::path& file) {
  gsf_init();
  GError* error = nullptr;
  GsfOutput* sink = gsf_output_stdio_new(file.c_str(), &error);
  ASSERT_NE(sink, nullptr);
  GsfOutfile* ole = gsf_outfile_msole_new(sink);
  // The outfile keeps its own reference to the sink, so this one can go.
  g_object_unref(sink);
  // The same id as kDrawing in its stored layout: the first three fields are little-endian, so
  // 0x0A1CF23D becomes 3D F2 1C 0A and 0x6DCA becomes CA 6D, while the last eight bytes keep their
  // order.
  const guint8 clsid[16] = {0x3D, 0xF2, 0x1C, 0x0A, 0xCA, 0x6D, 0xD2, 0x11, 0xBD, 0xA6, 0x08, 0x00, 0x36, 0x9B, 0xD0, 0x02};
  gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole), clsid);
  std::map<std::string, GsfOutfile*> folders{{"", ole}};
  for (const auto& [path, bytes] : kSample) {
    const size_t slash = path.find_last_of('/', path.size() - 2);
    const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string leaf = path.substr(parent.size(), path.size() - parent.size() - (path.back() == '/'));
    GsfOutput* child = gsf_outfile_new_child(folders[parent], leaf.c_str(), path.back() == '/');
    if (path.back() == '/') {
      // Folders stay open because later entries are created in them; streams are closed as soon as
      // they are written.
      folders[path] = GSF_OUTFILE(child);
      continue;
    }
    gsf_output_write(child, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    gsf_output_close(child);
    g_object_unref(child);
  }
  // The reversed map gives "Sub/Deeper/", then "Sub/", then the root, whose close completes the
  // file.
  for (auto at = folders.rbegin(); at != folders.rend(); ++at) {  // children before their parents
    gsf_output_close(GSF_OUTPUT(at->second));
    g_object_unref(at->second);
  }
}

TEST_F(StorageCompoundFile, AFileWrittenByLibgsfsWriterReadsHereWithTheSameStreamsBytesAndClass) {
  WriteWithLibgsf(dir_ / "libgsf.stg");
  const std::wstring file = File("libgsf.stg");
  EXPECT_EQ(StgIsStorageFile(file.c_str()), S_OK);
  com::Ref<IStorage> root;
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.put()), S_OK);
  Contents read;
  Collect(root.get(), "", &read);
  // Comparing whole maps catches missing, extra and altered elements at once.
  EXPECT_EQ(read, kSample);
  CLSID clsid{};
  ASSERT_EQ(ReadClassStg(root.get(), &clsid), S_OK);
  EXPECT_EQ(clsid, kDrawing);
}

TEST_F(StorageCompoundFile, SavedOpenedAndSavedAgainGivesTheSameStreamsAndClasses) {
  WriteWithLibgsf(dir_ / "first.stg");
  const DWORD txn = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  {
    com::Ref<IStorage> source, copy;
    ASSERT_EQ(StgOpenStorage(File("first.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                             source.put()), S_OK);
    ASSERT_EQ(StgCreateDocfile(File("second.stg").c_str(), txn | STGM_CREATE, 0, copy.put()), S_OK);
    ASSERT_EQ(source->CopyTo(0, nullptr, nullptr, copy.get()), S_OK);
    com::Ref<IStorage> sub;
    ASSERT_EQ(copy->OpenStorage(L"Sub", nullptr, kRW, nullptr, 0, sub.put()), S_OK);
    ASSERT_EQ(WriteClassStg(sub.get(), kDrawing), S_OK);
    // The child is closed before the commit, so the class id has to reach the file through the
    // root's tree alone.
    sub.reset();
    ASSERT_EQ(copy->Commit(STGC_DEFAULT), S_OK);
  }
  com::Ref<IStorage> second;
  // The handles from the block above are gone by now, which matters because second.stg was opened
  // for exclusive use.
  ASSERT_EQ(StgOpenStorage(File("second.stg").c_str(), nullptr, txn, nullptr, 0, second.put()), S_OK);
  Contents read;
  Collect(second.get(), "", &read);
  EXPECT_EQ(read, kSample);
  com::Ref<IStorage> sub;
  ASSERT_EQ(second->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, sub.put()), S_OK);
  CLSID clsid{};
  ASSERT_EQ(ReadClassStg(sub.get(), &clsid), S_OK);
  EXPECT_EQ(clsid, kDrawing) << "a sub-storage's class id survives the file";
  sub.reset();
  const std::string before = ReadBytes(dir_ / "second.stg");
  // Commit writes a root's file even when nothing changed, so equal bytes show that the same tree
  // gives the same layout each time.
  ASSERT_EQ(second->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(ReadBytes(dir_ / "second.stg"), before) << "an unchanged tree writes the same file";
}

}  // namespace
}  // namespace storage::testing
