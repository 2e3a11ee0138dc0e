// Structured storage: a tree of named storages and byte streams, kept in memory while open,
// and compound files on disk read and written through libgsf.
//
// What holds:
// - Interfaces keep the object model's slot order; results are the documented STG_E_ codes.
// - Element names: 1 to 31 UTF-16 units, none of / \ : ! (else STG_E_INVALIDNAME); two names
//   are the same element when they are equal ignoring case. Enumeration lists a storage's
//   elements by name length, then by name ignoring case (the compound file's own order).
// - Access: a storage or stream opened for reading refuses every change with
//   STG_E_ACCESSDENIED and changes nothing; a child never gets more access than its parent.
// - Children (streams and sub-storages) must be opened STGM_SHARE_EXCLUSIVE (else
//   STG_E_INVALIDFLAG) and an element already open from its parent answers
//   STG_E_ACCESSDENIED. Roots on the same file within the process are checked against each
//   other's share flags (STG_E_SHAREVIOLATION); no share flag means STGM_SHARE_DENY_NONE.
// - STGM_TRANSACTED: a storage works on its own copy; Commit hands it to its parent (for a
//   root: writes the file), Revert drops it. A child's own uncommitted changes never go in
//   with its parent's Commit. A transacted root released without Commit writes nothing.
// - Direct mode: changes go straight into the parent; a direct root on a file writes the
//   file at Commit and at its last Release when changed.
// - Streams are always direct: Commit and Revert of a stream answer S_OK and do nothing.
//   Offsets and sizes stop at 4 GB - 1 (STG_E_MEDIUMFULL past it, STG_E_INVALIDFUNCTION for
//   a Seek before the start). LockRegion and UnlockRegion answer STG_E_INVALIDFUNCTION.
// - Files are written atomically: beside the target, flushed, then renamed over it. On
//   failure (STG_E_MEDIUMFULL, STG_E_WRITEFAULT, STG_E_ACCESSDENIED) the earlier file is left
//   as it was and no partial file remains. A target that is a directory, a link or a device
//   is refused (STG_E_ACCESSDENIED), and so is a read-only file (its owner's write bit clear,
//   whoever the process is), by StgCreateDocfile, by StgOpenStorage for writing and at
//   Commit. A replaced file keeps its mode; what a writer killed mid-write left beside the
//   file goes with the next write of it.
// - A file that is no compound file: StgOpenStorage answers STG_E_FILEALREADYEXISTS and
//   StgIsStorageFile S_FALSE; a damaged one answers STG_E_DOCFILECORRUPT (storage::OpenFault
//   says why). Nothing read from a file is allocated past a bound given by the file's size.
// - Bounds: a directory of more than 65536 elements, of entries linked more than 8192 deep
//   (a storage's elements are one chain of siblings) or of storages nested more than 64 deep,
//   streams claiming more bytes than the file has, and a file longer than its allocation
//   table reaches are refused as damaged before anything else of the file is read; a tree
//   past those bounds is not written (STG_E_CANTSAVE).
// - A file whose directory has damaged elements (a name length odd, missing or too long, a
//   name without its terminating NUL, an unknown kind, a stream marked as a storage) opened
//   for reading gives the sound elements alone and answers STG_S_PARTLYREAD;
//   storage::UnreadElements names what was left out. Opened for writing, or on the
//   clipboard, such a file answers STG_E_DOCFILECORRUPT: what could not be read is never
//   written back over it unseen.
// - StgCreateDocfile with no name makes a storage in memory only (Commit keeps it there).
// - Not kept in files: element times and state bits (the compound file writer keeps
//   neither); both hold in memory for as long as the storage is open.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/unknown.h"
#include "win/api.h"

// ---- Mode bits ---------------------------------------------------------------------
constexpr DWORD STGM_DIRECT = 0x00000000;
constexpr DWORD STGM_TRANSACTED = 0x00010000;
constexpr DWORD STGM_SIMPLE = 0x08000000;
constexpr DWORD STGM_READ = 0x00000000;
constexpr DWORD STGM_WRITE = 0x00000001;
constexpr DWORD STGM_READWRITE = 0x00000002;
constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_PRIORITY = 0x00040000;
constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;
constexpr DWORD STGM_NOSCRATCH = 0x00100000;
constexpr DWORD STGM_CREATE = 0x00001000;
constexpr DWORD STGM_CONVERT = 0x00020000;
constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
constexpr DWORD STGM_NOSNAPSHOT = 0x00200000;
constexpr DWORD STGM_DIRECT_SWMR = 0x00400000;

// ---- Results -----------------------------------------------------------------------
// This platform's own: a file opened for reading without its damaged elements.
constexpr HRESULT STG_S_PARTLYREAD = static_cast<HRESULT>(0x00030210);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003);
constexpr HRESULT STG_E_TOOMANYOPENFILES = static_cast<HRESULT>(0x80030004);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);
constexpr HRESULT STG_E_INVALIDHANDLE = static_cast<HRESULT>(0x80030006);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
constexpr HRESULT STG_E_NOMOREFILES = static_cast<HRESULT>(0x80030012);
constexpr HRESULT STG_E_DISKISWRITEPROTECTED = static_cast<HRESULT>(0x80030013);
constexpr HRESULT STG_E_SEEKERROR = static_cast<HRESULT>(0x80030019);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001D);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001E);
constexpr HRESULT STG_E_SHAREVIOLATION = static_cast<HRESULT>(0x80030020);
constexpr HRESULT STG_E_LOCKVIOLATION = static_cast<HRESULT>(0x80030021);
constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050);
constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070);
constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FB);
constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FC);
constexpr HRESULT STG_E_UNKNOWN = static_cast<HRESULT>(0x800300FD);
constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = static_cast<HRESULT>(0x800300FE);
constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FF);
constexpr HRESULT STG_E_INUSE = static_cast<HRESULT>(0x80030100);
constexpr HRESULT STG_E_NOTCURRENT = static_cast<HRESULT>(0x80030101);
constexpr HRESULT STG_E_REVERTED = static_cast<HRESULT>(0x80030102);
constexpr HRESULT STG_E_CANTSAVE = static_cast<HRESULT>(0x80030103);
constexpr HRESULT STG_E_DOCFILECORRUPT = static_cast<HRESULT>(0x80030109);
constexpr HRESULT STG_E_DOCFILETOOLARGE = static_cast<HRESULT>(0x80030111);

// ---- Argument values ---------------------------------------------------------------
enum STGTY : DWORD { STGTY_STORAGE = 1, STGTY_STREAM = 2, STGTY_LOCKBYTES = 3, STGTY_PROPERTY = 4 };
enum STREAM_SEEK : DWORD { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
enum STATFLAG : DWORD { STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1, STATFLAG_NOOPEN = 2 };
enum STGC : DWORD {
  STGC_DEFAULT = 0,
  STGC_OVERWRITE = 1,
  STGC_ONLYIFCURRENT = 2,
  STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4,
  STGC_CONSOLIDATE = 8,
};
enum STGMOVE : DWORD { STGMOVE_MOVE = 0, STGMOVE_COPY = 1, STGMOVE_SHALLOWCOPY = 2 };
#undef LOCK_WRITE  // <fcntl.h> has a lock mode of that name; the object model's is this one
enum LOCKTYPE : DWORD { LOCK_WRITE = 1, LOCK_EXCLUSIVE = 2, LOCK_ONLYONCE = 4 };
enum TYMED : DWORD {
  TYMED_NULL = 0,
  TYMED_HGLOBAL = 1,
  TYMED_FILE = 2,
  TYMED_ISTREAM = 4,
  TYMED_ISTORAGE = 8,
  TYMED_GDI = 16,
  TYMED_MFPICT = 32,
  TYMED_ENHMF = 64,
};

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};

// What Stat and the enumerator tell of an element. pwcsName is task memory (CoTaskMemFree)
// unless STATFLAG_NONAME was asked for.
struct STATSTG {
  LPOLESTR pwcsName;
  DWORD type;  // STGTY_
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

// A list of names ended by a null entry.
using SNB = LPOLESTR*;

VEX_DEFINE_GUID(IID_ISequentialStream, 0x0c733a30, 0x2a1c, 0x11ce, 0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d);
VEX_DEFINE_GUID(IID_IStream, 0x0000000c, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IStorage, 0x0000000b, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IEnumSTATSTG, 0x0000000d, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

class ISequentialStream : public IUnknown {
 public:
  // Reads up to count bytes from the seek pointer; fewer (S_OK) at the end.
  virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) = 0;
  // Writes count bytes at the seek pointer, growing the stream as needed.
  virtual HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* written) = 0;
};

class IStream : public ISequentialStream {
 public:
  virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) = 0;
  // Copies count bytes from this stream's seek pointer to target's.
  virtual HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                           ULARGE_INTEGER* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE Commit(DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Revert() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) = 0;
  // A second seek pointer on the same bytes.
  virtual HRESULT STDMETHODCALLTYPE Clone(IStream** out) = 0;
};
using LPSTREAM = IStream*;

class IEnumSTATSTG : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, STATSTG* items, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumSTATSTG** out) = 0;
};

class IStorage : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                                 IStream** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2,
                                               IStream** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                                  IStorage** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude,
                                                DWORD reserved, IStorage** out) = 0;
  // Copies every element except those excluded (by interface: IID_IStream, IID_IStorage;
  // by name: the top-level names of exclude) and the class id; same-named streams of the
  // target are replaced, same-named storages merged.
  virtual HRESULT STDMETHODCALLTYPE CopyTo(DWORD excludeCount, const IID* excludeIids, SNB exclude,
                                           IStorage* target) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName,
                                                  DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Commit(DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Revert() = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                                 IEnumSTATSTG** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE DestroyElement(LPCOLESTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE RenameElement(LPCOLESTR oldName, LPCOLESTR newName) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetElementTimes(LPCOLESTR name, const FILETIME* created,
                                                    const FILETIME* accessed, const FILETIME* modified) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetClass(REFCLSID clsid) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetStateBits(DWORD bits, DWORD mask) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) = 0;
};
using LPSTORAGE = IStorage*;

// A medium of data transfer: what tymed says holds the data; pUnkForRelease, when set, is
// released instead of the medium being freed.
struct STGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    void* hMetaFilePict;
    void* hEnhMetaFile;
    HGLOBAL hGlobal;
    LPOLESTR lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease;
};

// ---- Functions ---------------------------------------------------------------------
// Creates a compound file (STGM_CREATE replaces one that is there; without it an existing
// file answers STG_E_FILEALREADYEXISTS). A null name makes a storage in memory only.
HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD reserved, IStorage** out);
// Opens a compound file; priority and exclude must be null.
HRESULT StgOpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** out);
// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND when there is none.
HRESULT StgIsStorageFile(LPCOLESTR name);

HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid);
HRESULT ReadClassStg(IStorage* storage, CLSID* clsid);
// The class id as 16 bytes at the stream's seek pointer (STG_E_READFAULT when fewer remain).
HRESULT WriteClassStm(IStream* stream, REFCLSID clsid);
HRESULT ReadClassStm(IStream* stream, CLSID* clsid);

// A stream on a global memory block (a new one for a null block) whose size follows the
// stream's; deleteOnRelease frees the block with the stream's last reference.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out);
// The block of a stream made by CreateStreamOnHGlobal (E_INVALIDARG for any other stream).
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);

// A storage in memory read from the compound file image a global memory block holds
// (STG_E_FILEALREADYEXISTS when it holds none, STG_E_DOCFILECORRUPT for a damaged one); the
// block is left as it was. This is how a storage travels on the clipboard.
HRESULT StgOpenStorageOnHGlobal(HGLOBAL block, DWORD mode, IStorage** out);
// A new global memory block holding the compound file image of the storage (its elements
// and class id), for the caller to free or hand on.
HRESULT StgSaveStorageToHGlobal(IStorage* storage, HGLOBAL* out);
// True when the block's bytes start as a compound file does.
bool StgIsStorageHGlobal(HGLOBAL block);

// Frees what the medium holds (or releases pUnkForRelease) and leaves it TYMED_NULL.
void ReleaseStgMedium(STGMEDIUM* medium);

namespace storage {

// An element of a compound file left out of what was read: its names from the root, "/"
// between them, as far as the damaged directory tells them ("#N" for a name that does not
// read at all, N the entry's number), and why.
struct UnreadElement {
  std::wstring path;
  std::wstring reason;
};

// What StgOpenStorage left out of the root's file (it answered STG_S_PARTLYREAD); empty for
// any other storage.
std::vector<UnreadElement> UnreadElements(IStorage* root);

// Whether two names name the same element of a storage: equal after the storage's own case
// folding (the whole character set, whatever the process's locale). Whoever lists a storage's
// elements under names of its own refuses a new name with it, as the storage would take it.
bool SameElementName(std::wstring_view first, std::wstring_view second);

// The bytes of a stream opened from a storage, shared with it rather than copied (a reader of
// a large stream needs no copy of its own). They stay as they are for as long as `owner` is
// held, whatever is done to the stream meanwhile (a write goes to a copy of them).
struct SharedStreamBytes {
  std::shared_ptr<const void> owner;  // null: the stream does not share its bytes
  std::string_view bytes;
};

// The bytes of stream from its start, whatever its seek pointer; none (a null owner) for a
// stream that is not readable, has gone with its storage, lives in global memory or is not
// this platform's: read such a stream through IStream::Read.
SharedStreamBytes ShareStreamBytes(IStream* stream);

// Why the last StgOpenStorage on this thread refused its file as damaged
// (STG_E_DOCFILECORRUPT), in words ("its storages nest more than 64 deep"); empty after any
// other answer.
std::wstring OpenFault();

}  // namespace storage
