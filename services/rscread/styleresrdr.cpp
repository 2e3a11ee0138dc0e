/*
 * Reads a style resource file through one open handle with a single file position, so every read
 * is preceded by a Seek or follows on from the read before it. Open fills types_; LoadIds adds a
 * type's id table to its entry, and LoadData a resource's bytes to its table entry. Handles given
 * out are pointers to these table entries, which makes them valid only until Close. Tables are
 * built in local vectors and moved into place when complete, so a failed read leaves no partial
 * table behind.
 */
#include "rscread/styleresrdr.h"

#include <climits>
#include <cstring>
#include <new>

#include "basekit/usertext.h"
#include "win/textapi.h"

namespace {

constexpr long kVersionOffset = 65;
constexpr long kDirectoryOffset = 76;
constexpr std::uint64_t kTypeEntrySize = 24;
constexpr std::uint64_t kIdEntrySize = 32;
constexpr DWORD kDataRoom = 10;
constexpr int kPathBytes = 521;
constexpr signed char kOldestUnreadVersion = 4;

// Puts the bytes together by position, so the result does not depend on the machine's byte order:
// 4D 4E 73 6C gives 0x6C734E4D. The casts come before the shifts because a byte of 0x80 or more
// shifted by 24 does not fit a signed int.
DWORD WordAt(const BYTE* bytes) {
  return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
         static_cast<DWORD>(bytes[3]) << 24;
}

}  // namespace

StyleResourceReader::~StyleResourceReader() { Close(); }

// Divides the remaining room instead of multiplying count by size, so no product can overflow.
// With a length of 1000 and an offset of 904, 96 bytes remain and 96 / 24 = 4 directory entries
// fit, but not 5. An offset equal to the length passes for an empty table, and size 0 is taken out
// before the division.
bool StyleResourceReader::Fits(std::uint64_t offset, std::uint64_t count, std::uint64_t size) const {
  if (offset > length_) return false;
  const std::uint64_t room = length_ - offset;
  return size == 0 || count <= room / size;
}

HRESULT StyleResourceReader::Open(const wchar_t* path, BOOL writable) {
  // Reopening drops the earlier file, its tables and every handle into them. The E_FAIL for a
  // reader that was not open does not matter here.
  Close();
  char narrow[kPathBytes] = {};
  if (!path || WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, kPathBytes, nullptr, nullptr) <= 0) return E_FAIL;
  file_ = std::fopen(narrow, writable ? "r+b" : "rb");
  if (!file_) return E_FAIL;
  HRESULT hr = std::fseek(file_, 0, SEEK_END) == 0 ? S_OK : E_FAIL;
  const long end = SUCCEEDED(hr) ? std::ftell(file_) : -1;
  if (end < 0) hr = E_FAIL;
  // Must be set before the first Seek, which refuses any offset beyond length_, and length_ is 0
  // after Close.
  length_ = end < 0 ? 0 : static_cast<std::uint64_t>(end);
  signed char version = 0;
  DWORD read = 0;
  if (SUCCEEDED(hr)) hr = Seek(kVersionOffset);
  if (SUCCEEDED(hr)) hr = Read(&version, &read, 1, 1);
  // Compares with S_OK and not through SUCCEEDED, because kEndOfFile is a positive code that
  // SUCCEEDED would let through with no version read.
  if (hr == S_OK && version <= kOldestUnreadVersion) hr = E_NOTIMPL;
  if (hr == S_OK) hr = LoadDirectory();
  if (hr != S_OK) {
    Close();
    // Turns a positive kEndOfFile into E_FAIL, so a file that is too short counts as a failure for
    // callers that test with FAILED.
    return FAILED(hr) ? hr : E_FAIL;
  }
  return S_OK;
}

HRESULT StyleResourceReader::Close() {
  // Destroying the entries also frees loaded data whose references were never released. The tables
  // are cleared even when no file is open.
  types_.clear();
  types_.shrink_to_fit();
  loaded_ = false;
  if (!file_) return E_FAIL;
  std::fclose(file_);
  file_ = nullptr;
  length_ = 0;
  return S_OK;
}

HRESULT StyleResourceReader::ReadWord(DWORD* value) {
  BYTE bytes[4];
  DWORD read = 0;
  HRESULT hr = Read(bytes, &read, 4, 1);
  if (hr == S_OK) *value = WordAt(bytes);
  return hr;
}

HRESULT StyleResourceReader::LoadDirectory() {
  DWORD offset = 0, count = 0;
  HRESULT hr = Seek(kDirectoryOffset);
  if (hr == S_OK) hr = ReadWord(&offset);
  if (hr == S_OK) hr = ReadWord(&count);
  // Must come before the resize below, so that a count from the file reserves no more entries than
  // the file has bytes for.
  if (hr == S_OK && !Fits(offset, count, kTypeEntrySize)) hr = E_FAIL;
  std::vector<TypeEntry> types;
  if (hr == S_OK) {
    try {
      types.resize(count);
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    }
  }
  if (hr == S_OK) hr = Seek(offset);
  for (TypeEntry& type : types) {
    BYTE bytes[kTypeEntrySize];
    DWORD read = 0;
    if (hr == S_OK) hr = Read(bytes, &read, kTypeEntrySize, 1);
    if (hr != S_OK) break;
    type.first = WordAt(bytes);
    type.type = WordAt(bytes + 4);
    type.count = WordAt(bytes + 8);
    type.offset = WordAt(bytes + 12);
    type.further[0] = WordAt(bytes + 16);
    type.further[1] = WordAt(bytes + 20);
  }
  if (hr != S_OK) return hr;
  types_ = std::move(types);
  loaded_ = true;
  return S_OK;
}

HRESULT StyleResourceReader::Seek(std::uint64_t offset) {
  // fseek takes a long, which has only 32 bits on some platforms, so a larger offset must be
  // refused before the cast. An offset equal to the length is allowed, as an empty table may lie
  // at the end.
  if (!file_ || offset > length_ || offset > static_cast<std::uint64_t>(LONG_MAX)) return E_FAIL;
  return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 ? S_OK : E_FAIL;
}

HRESULT StyleResourceReader::Read(void* buffer, DWORD* read, DWORD size, DWORD count) {
  if (!file_ || !buffer) return E_FAIL;
  // Widened first, since the product of two 32-bit numbers always fits 64 bits.
  const std::uint64_t wanted = static_cast<std::uint64_t>(size) * count;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(wanted), file_);
  if (read) *read = static_cast<DWORD>(got);
  if (got == wanted) return S_OK;
  return std::feof(file_) ? kEndOfFile : E_FAIL;
}

// When the directory repeats a type, the first entry wins. The pointer stays valid until Close.
StyleResourceReader::TypeEntry* StyleResourceReader::FindType(DWORD type) {
  for (TypeEntry& entry : types_)
    if (entry.type == type) return &entry;
  return nullptr;
}

HRESULT StyleResourceReader::HasType(DWORD type) { return FindType(type) ? S_OK : S_FALSE; }

HRESULT StyleResourceReader::CheckType(DWORD type) {
  if (!loaded_) return E_FAIL;
  TypeEntry* entry = FindType(type);
  if (!entry) return S_FALSE;
  if (HRESULT hr = LoadIds(*entry); hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  for (const IdEntry& resource : *entry->ids)
    if (!Fits(resource.offset, 1, resource.size)) return E_FAIL;
  return S_OK;
}

HRESULT StyleResourceReader::GetTypeCount(LONG* count) {
  if (!loaded_ || !count) return E_FAIL;
  *count = static_cast<LONG>(types_.size());
  return S_OK;
}

LONG StyleResourceReader::EnumTypes(TypeCallback callback, void* user) {
  // The first non-zero answer of the callback ends the walk and becomes the result. The callback
  // must not close or reopen the reader, because the loop runs over types_ itself.
  if (!loaded_ || !callback) return E_FAIL;
  for (const TypeEntry& entry : types_)
    if (LONG stop = callback(this, entry.type, user)) return stop;
  return 0;
}

HRESULT StyleResourceReader::GetTypeInfo(DWORD type, DWORD* first, DWORD* count, DWORD* offset) {
  if (!loaded_) return E_FAIL;
  const TypeEntry* entry = FindType(type);
  if (!entry) return S_FALSE;
  if (first) *first = entry->first;
  if (count) *count = entry->count;
  if (offset) *offset = entry->offset;
  return S_OK;
}

HRESULT StyleResourceReader::LoadIds(TypeEntry& type) {
  // An optional tells a table not yet read from an empty one, so a type with count 0 is not read
  // again.
  if (type.ids) return S_OK;
  if (!Fits(type.offset, type.count, kIdEntrySize)) return E_FAIL;
  std::vector<IdEntry> ids;
  try {
    ids.resize(type.count);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  HRESULT hr = Seek(type.offset);
  for (IdEntry& entry : ids) {
    BYTE bytes[kIdEntrySize];
    DWORD read = 0;
    if (hr == S_OK) hr = Read(bytes, &read, kIdEntrySize, 1);
    if (hr != S_OK) return hr;
    entry.id = WordAt(bytes + 4);
    entry.offset = WordAt(bytes + 8);
    entry.size = WordAt(bytes + 12);
  }
  if (hr != S_OK) return hr;
  // From here on the vector is not resized, which is what keeps pointers to its entries usable as
  // handles.
  type.ids = std::move(ids);
  return S_OK;
}

LONG StyleResourceReader::EnumIds(DWORD type, IdCallback callback, void* user) {
  if (!loaded_ || !callback) return E_FAIL;
  TypeEntry* entry = FindType(type);
  if (!entry) return S_FALSE;
  if (HRESULT hr = LoadIds(*entry); hr != S_OK) return hr;
  for (const IdEntry& id : *entry->ids)
    if (LONG stop = callback(this, type, id.id, user)) return stop;
  return 0;
}

HRESULT StyleResourceReader::FindResource(DWORD type, DWORD id, IdEntry** found) {
  *found = nullptr;
  if (!loaded_) return E_FAIL;
  TypeEntry* entry = FindType(type);
  if (!entry) return S_FALSE;
  if (HRESULT hr = LoadIds(*entry); hr != S_OK) return hr;
  for (IdEntry& resource : *entry->ids)
    if (resource.id == id) {
      *found = &resource;
      return S_OK;
    }
  return S_FALSE;
}

HRESULT StyleResourceReader::LoadData(IdEntry& resource) {
  // Non-null data marks a loaded resource, so a further load only counts one more reference and
  // reads nothing.
  if (resource.data) {
    ++resource.references;
    return S_OK;
  }
  if (!Fits(resource.offset, 1, resource.size)) return E_FAIL;
  // The parentheses zero the buffer, so the 10 bytes after the data read as zero. An empty
  // resource still gets a buffer and thereby counts as loaded.
  std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[static_cast<size_t>(resource.size) + kDataRoom]());
  if (!data) return E_OUTOFMEMORY;
  DWORD read = 0;
  HRESULT hr = Seek(resource.offset);
  if (hr == S_OK && resource.size) hr = Read(data.get(), &read, resource.size, 1);
  if (hr != S_OK) return hr;
  resource.data = std::move(data);
  ++resource.references;
  return S_OK;
}

StyleResourceReader::Handle StyleResourceReader::LoadResource(DWORD type, DWORD id) {
  IdEntry* resource = nullptr;
  if (FindResource(type, id, &resource) != S_OK || LoadData(*resource) != S_OK) return nullptr;
  // Each handle obtained here needs its own ReleaseResource.
  return resource;
}

HRESULT StyleResourceReader::GetResourceData(Handle handle, const BYTE** data, DWORD* size) {
  auto* resource = static_cast<IdEntry*>(handle);
  if (!resource || !data || !size) return E_FAIL;
  *data = resource->data.get();
  *size = resource->size;
  return S_OK;
}

HRESULT StyleResourceReader::ReleaseResource(Handle handle) {
  auto* resource = static_cast<IdEntry*>(handle);
  if (!resource || resource->references <= 0) return E_FAIL;
  // Only the data goes with the last reference; the table entry stays, so the resource can be
  // loaded again.
  if (--resource->references == 0) resource->data.reset();
  return S_OK;
}

HRESULT StyleResourceReader::GetResourceInfo(DWORD type, DWORD id, const BYTE** data, LONG* references, DWORD* offset,
                                            DWORD* size) {
  IdEntry* resource = nullptr;
  HRESULT hr = FindResource(type, id, &resource);
  if (hr != S_OK) return hr;
  // Nothing is loaded and no reference is added here, so the data pointer is null unless the
  // resource is already loaded.
  if (data) *data = resource->data.get();
  if (references) *references = resource->references;
  if (offset) *offset = resource->offset;
  if (size) *size = resource->size;
  return S_OK;
}

std::uint64_t StyleResourceReader::ReservedBytes() const {
  // Counts capacity, not size, because that is what the vectors hold. A loaded resource of 100
  // bytes adds 110.
  std::uint64_t bytes = types_.capacity() * sizeof(TypeEntry);
  for (const TypeEntry& type : types_) {
    if (!type.ids) continue;
    bytes += type.ids->capacity() * sizeof(IdEntry);
    for (const IdEntry& id : *type.ids)
      if (id.data) bytes += id.size + kDataRoom;
  }
  return bytes;
}
