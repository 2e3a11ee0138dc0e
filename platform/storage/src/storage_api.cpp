// The storage functions of the object model: roots on files or in memory, class ids in
// storages and streams, streams on global memory and the release of transfer media.
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "com/runtime.h"
#include "compound_file.h"
#include "element_name.h"
#include "global_bytes.h"
#include "large_bytes.h"
#include "storage/storage.h"
#include "storage_mode.h"
#include "storage_object.h"
#include "stream_object.h"
#include "win/file_replacement.h"
#include "win/file_target.h"

using storage::detail::CheckAccessAndCreation;
using storage::detail::Node;
using storage::detail::ShareOf;
using storage::detail::StorageObject;
using storage::detail::WantsWrite;

namespace {

// A root's mode: one access, a known share value, and in direct mode the sharing that keeps
// other opens from seeing half a change (deny-write to read, exclusive to write).
HRESULT CheckRootMode(DWORD mode) {
  if (HRESULT hr = CheckAccessAndCreation(mode); FAILED(hr)) return hr;
  const DWORD share = ShareOf(mode);
  // Lets through the multiples of 16 up to STGM_SHARE_DENY_NONE (0x40). Zero passes as well, but
  // the direct-mode check below refuses it, so only a transacted root can leave the sharing out.
  if (share > STGM_SHARE_DENY_NONE || (share & 0x0F)) return STG_E_INVALIDFLAG;
  if (!(mode & STGM_TRANSACTED)) {
    const bool sharedRead = share == STGM_SHARE_DENY_WRITE || share == STGM_SHARE_EXCLUSIVE;
    if (WantsWrite(mode) ? share != STGM_SHARE_EXCLUSIVE : !sharedRead) return STG_E_INVALIDFLAG;
  }
  return S_OK;
}

HRESULT ErrorOfOpen(int number, const std::filesystem::path& file) {
  // ENOENT comes both for a missing file and for a missing folder, so the folder is looked at to
  // tell them apart. A bare file name has no parent path and counts as lying in an existing
  // folder.
  if (number == ENOENT) {
    std::error_code ec;
    const auto folder = file.parent_path();
    return folder.empty() || std::filesystem::is_directory(folder, ec) ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND;
  }
  if (number == ENOTDIR) return STG_E_PATHNOTFOUND;
  if (number == EMFILE || number == ENFILE) return STG_E_TOOMANYOPENFILES;
  return STG_E_ACCESSDENIED;
}

// Text that the length check and ReadCompoundFile may leave about a file. StgOpenStorage clears it
// first and OpenFault hands it out; with one per thread, opens on other threads do not overwrite
// it.
thread_local std::wstring t_openFault;

// A compound file's length against what its header can reach, before the file is read whole.
HRESULT CheckLengthOfFile(int fd, std::uint64_t length) {
  char head[512];
  // pread leaves the file position at 0, where the read loop of ReadWholeFile starts. A file
  // shorter than 512 bytes gives a smaller n, and only those bytes are passed on.
  const ssize_t n = ::pread(fd, head, sizeof head, 0);
  if (n < 0) return STG_E_READFAULT;
  return storage::detail::CheckFileLength(std::string_view(head, static_cast<size_t>(n)), length, &t_openFault);
}

// The whole file, read from a regular file only (a folder, pipe or device is refused).
HRESULT ReadWholeFile(const std::filesystem::path& file, storage::detail::LargeBytes* bytes) {
  // Without O_NONBLOCK, opening a pipe for reading would wait for a writer before fstat could
  // refuse it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrorOfOpen(errno, file);
  struct stat info {};
  HRESULT hr = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? S_OK : STG_E_ACCESSDENIED;
  // Checked before the resize, so a file whose length is refused costs no memory for its bytes.
  if (SUCCEEDED(hr)) hr = CheckLengthOfFile(fd, static_cast<std::uint64_t>(info.st_size));
  if (SUCCEEDED(hr)) {
    try {
      bytes->resize(static_cast<size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
      hr = STG_E_INSUFFICIENTMEMORY;
    }
  }
  // The resize leaves the bytes unwritten, so the loop must fill them all or fail. A read may give
  // less than asked, and the next one goes on from done; a read of 0 means the file has become
  // shorter since fstat, and counts as a fault.
  for (size_t done = 0; SUCCEEDED(hr) && done < bytes->size();) {
    const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) hr = STG_E_READFAULT;
    else done += static_cast<size_t>(n);
  }
  ::close(fd);
  return hr;
}

// Refuses a target that a file written beside it and renamed over it would not replace
// as the same kind of thing (a link, a folder, a pipe or a device), or would replace
// although it is read-only.
HRESULT CheckWritableTarget(const std::filesystem::path& file) {
  if (!win::RefusedFileTarget(file).empty() || win::IsReadOnlyFile(file)) return STG_E_ACCESSDENIED;
  std::error_code ec;
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) return STG_E_PATHNOTFOUND;
  return ::access(folder.c_str(), W_OK) == 0 ? S_OK : STG_E_ACCESSDENIED;
}

HRESULT WriteEmptyFile(const std::filesystem::path& file) {
  win::FileReplacement replacement(file);
  if (!replacement.Begin()) return STG_E_ACCESSDENIED;
  return storage::detail::WriteCompoundFile(*Node::NewStorage(L"Root Entry"), [&](std::string_view bytes) {
    if (replacement.Write(bytes) && replacement.Finish()) return S_OK;
    return replacement.Error() == win::ReplaceError::NoSpace ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
  });
}

HRESULT CreateFileRoot(const std::filesystem::path& file, DWORD mode, IStorage** out) {
  if (HRESULT hr = CheckWritableTarget(file); FAILED(hr)) return hr;
  std::error_code ec;
  if (std::filesystem::exists(file, ec) && !(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
  StorageObject::RootFile root{file, nullptr, {}};
  // Registered before anything is written, so a file that another root holds with a conflicting
  // mode is refused before an empty one replaces it. If WriteEmptyFile then fails, the destruction
  // of root ends the registration.
  if (HRESULT hr = storage::detail::ShareTable::Register(file, mode, &root.share); FAILED(hr)) return hr;
  // Direct mode writes through from the start; a transaction leaves the disk alone until Commit.
  if (!(mode & STGM_TRANSACTED)) {
    if (HRESULT hr = WriteEmptyFile(file); FAILED(hr)) return hr;
  }
  StorageObject* storage = StorageObject::CreateRoot(Node::NewStorage(L"Root Entry"), mode, std::move(root));
  if (!storage) return STG_E_INSUFFICIENTMEMORY;
  *out = storage;
  return S_OK;
}

}  // namespace

HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD, IStorage** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (HRESULT hr = CheckRootMode(mode); FAILED(hr)) return hr;
  if (!WantsWrite(mode) || (mode & STGM_CONVERT)) return STG_E_INVALIDFLAG;
  if (name) return CreateFileRoot(std::filesystem::path(name), mode, out);
  StorageObject* storage = StorageObject::CreateRoot(Node::NewStorage(L"Root Entry"), mode, {});
  if (!storage) return STG_E_INSUFFICIENTMEMORY;
  *out = storage;
  return S_OK;
}

HRESULT StgOpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD, IStorage** out) {
  // Cleared ahead of the argument checks, so a call refused by them leaves no text from an earlier
  // open.
  t_openFault.clear();
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (!name || !*name) return STG_E_INVALIDNAME;
  if (priority || exclude) return STG_E_INVALIDPARAMETER;
  if (mode & (STGM_CREATE | STGM_CONVERT)) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckRootMode(mode); FAILED(hr)) return hr;
  const std::filesystem::path file(name);
  if (WantsWrite(mode)) {
    if (HRESULT hr = CheckWritableTarget(file); FAILED(hr)) return hr;
    if (::access(file.c_str(), W_OK) != 0) return ErrorOfOpen(errno, file);
  }
  StorageObject::RootFile root{file, nullptr, {}};
  if (HRESULT hr = storage::detail::ShareTable::Register(file, mode, &root.share); FAILED(hr)) return hr;
  // Read once: the large streams keep their bytes where they lie in it.
  auto bytes = std::make_shared<storage::detail::LargeBytes>();
  if (HRESULT hr = ReadWholeFile(file, bytes.get()); FAILED(hr)) return hr;
  std::shared_ptr<Node> tree;
  // The view stays good although bytes is moved into the call below: the move hands on the
  // pointer, and the vector it points to stays where it is.
  const std::string_view whole(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const HRESULT opened = storage::detail::ReadCompoundFile(whole, &tree, WantsWrite(mode) ? nullptr : &root.unread,
                                                           &t_openFault, std::move(bytes));
  if (FAILED(opened)) return opened;
  StorageObject* storage = StorageObject::CreateRoot(std::move(tree), mode, std::move(root));
  if (!storage) return STG_E_INSUFFICIENTMEMORY;
  *out = storage;
  // Not simply S_OK: a success code of ReadCompoundFile that says more reaches the caller.
  return opened;
}

// S_FALSE answers for what could be opened but does not qualify: a folder, a file under 8 bytes, a
// failed read. Error codes are left to names that are missing or cannot be opened.
HRESULT StgIsStorageFile(LPCOLESTR name) {
  if (!name || !*name) return STG_E_INVALIDNAME;
  const std::filesystem::path file(name);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrorOfOpen(errno, file);
  struct stat info {};
  char head[8] = {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const ssize_t n = regular ? ::read(fd, head, sizeof head) : 0;
  ::close(fd);
  return n == sizeof head && storage::detail::HasCompoundSignature(std::string_view(head, sizeof head)) ? S_OK : S_FALSE;
}

HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid) {
  return storage ? storage->SetClass(clsid) : STG_E_INVALIDPOINTER;
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid) {
  if (!storage || !clsid) return STG_E_INVALIDPOINTER;
  STATSTG stat{};
  // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
  HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME);
  *clsid = SUCCEEDED(hr) ? stat.clsid : CLSID_NULL;
  return hr;
}

// Writes the three numbers low byte first and Data4 in its own order, 16 bytes in all, whatever
// the machine's byte order: a Data1 of 0x12345678 goes out as 78 56 34 12. ReadClassStm reverses
// it.
HRESULT WriteClassStm(IStream* stream, REFCLSID clsid) {
  if (!stream) return STG_E_INVALIDPOINTER;
  BYTE bytes[16];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(clsid.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<BYTE>(clsid.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<BYTE>(clsid.Data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) bytes[8 + i] = clsid.Data4[i];
  return stream->Write(bytes, sizeof bytes, nullptr);
}

HRESULT ReadClassStm(IStream* stream, CLSID* clsid) {
  if (!stream || !clsid) return STG_E_INVALIDPOINTER;
  BYTE b[16] = {};
  ULONG read = 0;
  if (HRESULT hr = stream->Read(b, sizeof b, &read); FAILED(hr)) return hr;
  // A stream that ends early can succeed with fewer bytes; clsid is then left as it was.
  if (read != sizeof b) return STG_E_READFAULT;
  // The top byte is widened to DWORD first: as an int, 0x80 or more shifted by 24 would run into
  // the sign bit.
  clsid->Data1 = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<DWORD>(b[3]) << 24);
  clsid->Data2 = static_cast<WORD>(b[4] | (b[5] << 8));
  clsid->Data3 = static_cast<WORD>(b[6] | (b[7] << 8));
  for (int i = 0; i < 8; ++i) clsid->Data4[i] = b[8 + i];
  return S_OK;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (block && !GlobalLock(block)) return E_INVALIDARG;
  if (block) GlobalUnlock(block);
  if (!block) {
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block) return E_OUTOFMEMORY;
  }
  auto bytes = std::make_shared<storage::detail::GlobalBytes>(block, deleteOnRelease != FALSE);
  auto* stream = storage::detail::StreamObject::Create(std::move(bytes), STGM_READWRITE);
  if (!stream) return E_OUTOFMEMORY;
  *out = stream;
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!block) return E_INVALIDARG;
  *block = nullptr;
  // The cast gives null for a null stream or one of another implementation, and a stream without a
  // global block is refused alike. The handle is passed on without a copy being made here.
  auto* own = dynamic_cast<storage::detail::StreamObject*>(stream);
  if (!own || !own->GlobalBlock()) return E_INVALIDARG;
  *block = own->GlobalBlock();
  return S_OK;
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // A pUnkForRelease takes over the freeing of global memory and of the file name. Stream and
  // storage pointers are references the medium holds itself, so they are released in both cases.
  const bool owned = medium->pUnkForRelease == nullptr;
  switch (medium->tymed) {
    case TYMED_HGLOBAL:
      // hGlobal is null when a caller such as RenderedBlock has taken the block for itself.
      if (owned && medium->hGlobal) GlobalFree(medium->hGlobal);
      break;
    case TYMED_ISTREAM:
      if (medium->pstm) medium->pstm->Release();
      break;
    case TYMED_ISTORAGE:
      if (medium->pstg) medium->pstg->Release();
      break;
    case TYMED_FILE:
      if (owned) CoTaskMemFree(medium->lpszFileName);
      break;
    default: break;
  }
  if (medium->pUnkForRelease) medium->pUnkForRelease->Release();
  // Emptied so that a second call releases nothing.
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

namespace storage {

std::vector<UnreadElement> UnreadElements(IStorage* root) {
  // A null root or one of another implementation gives an empty list, not an error.
  const auto* own = dynamic_cast<const StorageObject*>(root);
  return own ? own->Unread() : std::vector<UnreadElement>();
}

SharedStreamBytes ShareStreamBytes(IStream* stream) {
  const auto* own = dynamic_cast<const detail::StreamObject*>(stream);
  return own ? own->Share() : SharedStreamBytes();
}

// Node::Child looks children up by the same NameKey, so two names that are equal here reach the
// same child.
bool SameElementName(std::wstring_view first, std::wstring_view second) {
  return detail::NameKey(first) == detail::NameKey(second);
}

std::wstring OpenFault() { return t_openFault; }

}  // namespace storage
