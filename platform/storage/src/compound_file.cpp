#include "compound_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "directory_check.h"
#include "file_words.h"
namespace storage::detail {
namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
constexpr size_t kDirectoryEntrySize = 128;
constexpr gsize kReadPiece = 1 << 16;

// libgsf's reader meets much damage by logging a warning or a failed check and carrying on
// without the damaged entry or sector (a stream sized past the file's end, a directory
// entry seen twice, a block past the last), so a damaged file would open with elements
// silently missing. Its log is caught while a file is read, and anything it says there
// makes the file corrupt; elsewhere its messages go to the default handler.
thread_local int t_complaints = -1;  // counted while >= 0

void OnLibgsfLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  if (t_complaints >= 0) {
    ++t_complaints;
    return;
  }
  g_log_default_handler(domain, level, message, data);
}

class LibgsfComplaints {
 public:
  LibgsfComplaints() { t_complaints = 0; }
  ~LibgsfComplaints() { t_complaints = -1; }
  bool Any() const { return t_complaints > 0; }
};

void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
    for (const char* domain : {"libgsf:msole", "libgsf"}) g_log_set_handler(domain, levels, OnLibgsfLog, nullptr);
  });
}

template <class T>
struct GObjectRef {
  T* object = nullptr;
  explicit GObjectRef(T* o) : object(o) {}
  ~GObjectRef() {
    if (object) g_object_unref(object);
  }
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
};

// The header's counts and positions, checked against the file's size before libgsf sizes
// its tables by them: the reader would otherwise allocate what a damaged header claims.
bool HeaderFitsFile(std::string_view file) {
  if (file.size() < kHeaderSize || Half(file, 0x1C) != 0xFFFE) return false;
  const std::uint16_t sectorShift = Half(file, 0x1E);
  if ((sectorShift != 9 && sectorShift != 12) || Half(file, 0x20) != 6) return false;
  const std::uint64_t sectorSize = 1ull << sectorShift;
  const std::uint64_t sectors = (file.size() - std::min<std::uint64_t>(file.size(), sectorSize)) / sectorSize + 1;
  auto fits = [&](std::uint32_t count) { return count <= sectors; };
  auto names = [&](std::uint32_t sector) { return sector < sectors || sector >= 0xFFFFFFFAu; };
  return fits(Word(file, 0x2C)) && fits(Word(file, 0x40)) && fits(Word(file, 0x48)) && Word(file, 0x30) < sectors &&
         names(Word(file, 0x3C)) && names(Word(file, 0x44)) && Word(file, 0x38) == 4096;
}

// What the file may still claim: no more elements than its directory could hold and no more
// stream bytes than the file has, however its chains are damaged.
struct Budget {
  std::uint64_t entries;
  std::uint64_t bytes;
};

GUID GuidFromBytes(const guint8* b) {
  GUID id{};
  id.Data1 = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  id.Data2 = static_cast<std::uint16_t>(b[4] | (b[5] << 8));
  id.Data3 = static_cast<std::uint16_t>(b[6] | (b[7] << 8));
  std::memcpy(id.Data4, b + 8, 8);
  return id;
}

void GuidToBytes(const GUID& id, guint8* b) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<guint8>(id.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<guint8>(id.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<guint8>(id.Data3 >> (8 * i));
  std::memcpy(b + 8, id.Data4, 8);
}

bool WideName(const char* utf8, std::wstring* name) {
  if (!utf8 || !g_utf8_validate(utf8, -1, nullptr)) return false;
  glong count = 0;
  gunichar* chars = g_utf8_to_ucs4(utf8, -1, nullptr, &count, nullptr);
  if (!chars) return false;
  name->assign(chars, chars + count);
  g_free(chars);
  return true;
}

std::string Utf8Name(const std::wstring& name) {
  static_assert(sizeof(wchar_t) == sizeof(gunichar));
  gchar* utf8 = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(name.data()), static_cast<glong>(name.size()), nullptr,
                               nullptr, nullptr);
  std::string text = utf8 ? utf8 : "";
  g_free(utf8);
  return text;
}

// The file being read, with what holds its bytes when streams may be read in place.
struct FileBytes {
  std::string_view bytes;
  std::shared_ptr<const void> owner;  // null: every stream is copied
  bool Holds(const guint8* at, size_t count) const {
    const auto* first = reinterpret_cast<const guint8*>(bytes.data());
    return at >= first && count <= bytes.size() && at - first <= static_cast<std::ptrdiff_t>(bytes.size() - count);
  }
};

// A stream read in place keeps the whole file: only one of at least this share of it is.
constexpr size_t kInPlaceShare = 4;

// A read of the elements the directory check found sound, and of those alone.
struct SoundRead {
  Budget budget;
  const SoundDirectory& directory;
  std::vector<bool> read;  // by the directory's index
  FileBytes file;
};

// The rest of the stream from done on, into bytes sized for it whole.
HRESULT CopyStream(GsfInput* input, Bytes& bytes, size_t done) {
  while (done < bytes.size()) {
    const gsize n = std::min<gsize>(kReadPiece, bytes.size() - done);
    if (!gsf_input_read(input, n, bytes.data() + done)) return STG_E_DOCFILECORRUPT;
    done += n;
  }
  return S_OK;
}

// The stream's bytes where they lie in the file, when they lie there in one run: libgsf reads
// each piece without a buffer, handing back where it lies. Once the run breaks (the stream's
// sectors are not in a row), what was read is copied and the rest read into bytes of its own.
HRESULT ReadStreamInPlace(GsfInput* input, size_t count, Node& node, const FileBytes& file) {
  const guint8* first = nullptr;
  for (size_t done = 0; done < count;) {
    const size_t n = std::min<size_t>(kReadPiece, count - done);
    const guint8* piece = gsf_input_read(input, n, nullptr);
    if (!piece) return STG_E_DOCFILECORRUPT;
    if (done == 0) first = piece;
    if (piece != first + done || !file.Holds(piece, n)) {
      Bytes& bytes = node.MutableBytes();
      bytes.resize(count);
      if (done > 0) std::memcpy(bytes.data(), first, done);
      std::memcpy(bytes.data() + done, piece, n);
      return CopyStream(input, bytes, done + n);
    }
    done += n;
  }
  node.bytes = nullptr;
  node.inPlace = std::span<const BYTE>(first, count);
  node.inPlaceOwner = file.owner;
  return S_OK;
}

HRESULT ReadStream(GsfInput* input, Node& node, SoundRead& reading) {
  const gsf_off_t size = gsf_input_size(input);
  Budget& budget = reading.budget;
  if (size < 0 || static_cast<std::uint64_t>(size) > budget.bytes) return STG_E_DOCFILECORRUPT;
  budget.bytes -= static_cast<std::uint64_t>(size);
  const auto count = static_cast<size_t>(size);
  if (reading.file.owner && count > 0 && count >= reading.file.bytes.size() / kInPlaceShare)
    return ReadStreamInPlace(input, count, node, reading.file);
  Bytes& bytes = node.MutableBytes();
  bytes.resize(count);
  return CopyStream(input, bytes, 0);
}

HRESULT ReadChildren(GsfInfile* folder, size_t folderIndex, Node& into, SoundRead& reading);

// A child libgsf shows that is no sound element of the directory (one it read from a damaged
// entry) is passed over: the check has named what it was.
HRESULT ReadChild(GsfInfile* folder, int index, size_t folderIndex, Node& into, SoundRead& reading) {
  std::wstring name;
  if (!WideName(gsf_infile_name_by_index(folder, index), &name) || name.empty()) return S_OK;
  std::wstring key = NameKey(name);
  const size_t sound = reading.directory.Find(folderIndex, name);
  if (sound == SoundDirectory::kNone || into.children.count(key)) return S_OK;
  GObjectRef<GsfInput> child(gsf_infile_child_by_index(folder, index));
  if (!child.object) return S_OK;
  const bool isStorage = GSF_IS_INFILE(child.object) && gsf_infile_num_children(GSF_INFILE(child.object)) >= 0;
  if (isStorage != reading.directory.elements[sound].storage) return S_OK;
  auto node = isStorage ? Node::NewStorage(name) : Node::NewStream(name);
  HRESULT hr = S_OK;
  if (isStorage) {
    guint8 clsid[16] = {};
    if (GSF_IS_INFILE_MSOLE(child.object) && gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.object), clsid)) {
      node->clsid = GuidFromBytes(clsid);
    }
    hr = ReadChildren(GSF_INFILE(child.object), sound, *node, reading);
  } else {
    hr = ReadStream(child.object, *node, reading);
  }
  if (FAILED(hr)) return hr;
  reading.read[sound] = true;
  into.children.emplace(std::move(key), std::move(node));
  return S_OK;
}

HRESULT ReadChildren(GsfInfile* folder, size_t folderIndex, Node& into, SoundRead& reading) {
  const int count = gsf_infile_num_children(folder);
  if (count < 0 || static_cast<std::uint64_t>(count) > reading.budget.entries) return STG_E_DOCFILECORRUPT;
  reading.budget.entries -= static_cast<std::uint64_t>(count);
  for (int i = 0; i < count; ++i) {
    if (HRESULT hr = ReadChild(folder, i, folderIndex, into, reading); FAILED(hr)) return hr;
  }
  return S_OK;
}

// The damaged elements, then the sound ones libgsf did not give.
std::vector<UnreadElement> Unread(const SoundRead& reading) {
  std::vector<UnreadElement> unread = reading.directory.damaged;
  for (size_t index = 1; index < reading.directory.elements.size(); ++index)
    if (!reading.read[index]) unread.push_back({reading.directory.PathOf(index), L"it did not read"});
  return unread;
}

// ReadCompoundFile, with why a damaged file is refused in *fault.
HRESULT ReadTree(std::string_view file, std::shared_ptr<const void> owner, std::shared_ptr<Node>* tree,
                 std::vector<UnreadElement>* unread, std::wstring* fault) {
  auto refuse = [&](std::wstring why) {
    *fault = std::move(why);
    return STG_E_DOCFILECORRUPT;
  };
  if (!HasCompoundSignature(file)) return STG_E_FILEALREADYEXISTS;
  if (!HeaderFitsFile(file)) return refuse(L"its header does not fit its length");
  SoundDirectory directory;
  if (HRESULT hr = CheckDirectory(file, &directory, fault); FAILED(hr)) return hr;
  if (!directory.damaged.empty() && !unread)
    return refuse(directory.damaged[0].path + L": " + directory.damaged[0].reason);
  const std::string emptied = directory.damaged.empty() ? std::string() : WithDamagedEntriesEmptied(file, directory);
  const std::string_view readable = directory.damaged.empty() ? file : std::string_view(emptied);
  InitGsf();
  LibgsfComplaints complaints;
  GObjectRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(readable.data()),
                                                  static_cast<gsf_off_t>(readable.size()), FALSE));
  GError* error = nullptr;
  GObjectRef<GsfInfile> ole(gsf_infile_msole_new(input.object, &error));
  if (error) g_error_free(error);
  if (!ole.object || complaints.Any()) return refuse(L"its sectors do not read");
  auto root = Node::NewStorage(L"Root Entry");
  guint8 clsid[16] = {};
  if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.object), clsid)) root->clsid = GuidFromBytes(clsid);
  // Streams are read in place only from the file as it is, not from a copy with damage emptied.
  SoundRead reading{{file.size() / kDirectoryEntrySize, file.size()},
                    directory,
                    std::vector<bool>(directory.elements.size(), false),
                    {readable, directory.damaged.empty() ? std::move(owner) : nullptr}};
  if (HRESULT hr = ReadChildren(ole.object, 0, *root, reading); FAILED(hr)) return refuse(L"its streams do not read");
  if (complaints.Any()) return refuse(L"its streams do not read");
  std::vector<UnreadElement> lost = Unread(reading);
  if (!lost.empty() && !unread) return refuse(lost[0].path + L": " + lost[0].reason);
  *tree = std::move(root);
  if (lost.empty()) return S_OK;
  *unread = std::move(lost);
  return STG_S_PARTLYREAD;
}

// Whether the tree keeps within what the reader takes (directory_check.h), its storages'
// elements linked as one chain each, as libgsf writes them: a file past it would be written
// only to be refused when opened.
bool WithinReadableBounds(const Node& tree) {
  struct Step {
    const Node* storage;
    size_t nesting;
    size_t links;  // leading to the storage's entry
  };
  std::vector<Step> pending{{&tree, 0, 0}};
  size_t elements = 0;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const size_t children = step.storage->children.size();
    elements += children;
    if (children == 0) continue;
    if (elements > kMaxElements || step.nesting + 1 > kMaxNesting || step.links + children > kMaxLinkDepth)
      return false;
    size_t links = step.links;
    for (const auto& [key, child] : step.storage->children) {
      ++links;
      if (child->storage) pending.push_back({child.get(), step.nesting + 1, links});
    }
  }
  return true;
}

HRESULT WriteChildren(GsfOutfile* folder, const Node& from);

HRESULT WriteChild(GsfOutfile* folder, const Node& node) {
  std::string name = Utf8Name(node.name);
  if (name.empty()) return STG_E_INVALIDNAME;
  GObjectRef<GsfOutput> child(gsf_outfile_new_child(folder, name.c_str(), node.storage ? TRUE : FALSE));
  if (!child.object) return STG_E_WRITEFAULT;
  HRESULT hr = S_OK;
  if (node.storage) {
    guint8 clsid[16];
    GuidToBytes(node.clsid, clsid);
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child.object), clsid);
    hr = WriteChildren(GSF_OUTFILE(child.object), node);
  } else if (node.Size() > 0 && !gsf_output_write(child.object, node.Size(), node.Data())) {
    hr = STG_E_WRITEFAULT;
  }
  if (!gsf_output_close(child.object) && SUCCEEDED(hr)) hr = STG_E_WRITEFAULT;
  return hr;
}

HRESULT WriteChildren(GsfOutfile* folder, const Node& from) {
  for (const auto& [key, child] : from.children) {
    if (HRESULT hr = WriteChild(folder, *child); FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

bool HasCompoundSignature(std::string_view file) {
  return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

HRESULT ReadCompoundFile(std::string_view file, std::shared_ptr<Node>* tree, std::vector<UnreadElement>* unread,
                         std::wstring* fault, std::shared_ptr<const void> owner) {
  std::wstring refusal;
  const HRESULT hr = ReadTree(file, std::move(owner), tree, unread, &refusal);
  if (fault) *fault = hr == STG_E_DOCFILECORRUPT ? std::move(refusal) : std::wstring();
  return hr;
}

HRESULT CheckFileLength(std::string_view head, std::uint64_t length, std::wstring* fault) {
  if (head.size() < kHeaderSize || !HasCompoundSignature(head) || Half(head, 0x1C) != 0xFFFE) return S_OK;
  const std::uint16_t sectorShift = Half(head, 0x1E);
  if (sectorShift != 9 && sectorShift != 12) return S_OK;
  const std::uint64_t reach = (1 + std::uint64_t{Word(head, 0x2C)} * ((1u << sectorShift) / 4)) << sectorShift;
  if (length <= reach) return S_OK;
  *fault = L"it is " + std::to_wstring(length) + L" bytes long, past the " + std::to_wstring(reach) +
           L" its allocation table reaches";
  return STG_E_DOCFILECORRUPT;
}

HRESULT WriteCompoundFile(const Node& tree, const std::function<HRESULT(std::string_view)>& sink) {
  if (!WithinReadableBounds(tree)) return STG_E_CANTSAVE;
  InitGsf();
  GObjectRef<GsfOutput> memory(gsf_output_memory_new());
  HRESULT hr = S_OK;
  {
    GObjectRef<GsfOutfile> ole(gsf_outfile_msole_new(memory.object));
    if (!ole.object) return STG_E_WRITEFAULT;
    guint8 clsid[16];
    GuidToBytes(tree.clsid, clsid);
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.object), clsid);
    hr = WriteChildren(ole.object, tree);
    if (!gsf_output_close(GSF_OUTPUT(ole.object)) && SUCCEEDED(hr)) hr = STG_E_WRITEFAULT;
  }
  if (FAILED(hr)) return hr;
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.object));
  const gsf_off_t size = gsf_output_size(memory.object);
  if (!bytes || size < 0) return STG_E_WRITEFAULT;
  return sink(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
}

}  // namespace storage::detail
