// StyleResourceReader: reads the binary style resource file format (".rsc"). All numbers are
// little-endian and every offset is a position from the start of the file.
//
//   header       offset 65: format version (signed byte; only versions above 4 are read),
//                offset 76: the type directory's offset, offset 80: its number of entries
//   directory    24 bytes per type: first word, type code (four characters as a 32-bit
//                number; style resources 0x6C734E4D, "MNsl"), resource count, id table
//                offset, two further words
//   id table     32 bytes per resource: a word, the resource id, the data offset, the data
//                size, four further words
//
// A file is a user's choice and may be damaged or made to harm: before anything is reserved or
// read, every count, offset and size is checked against the file's length in 64-bit
// arithmetic, so a count, offset or size that points past the end fails the read (E_FAIL)
// instead of reserving or reading what the file does not hold. Opening reads the header and
// the directory only; an id table is read when first used and a resource's data when loaded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "win/types.h"

class StyleResourceReader {
 public:
  static constexpr DWORD kStyleResourceType = 0x6C734E4D;
  // Read answers this when the file ended before the record did.
  static constexpr HRESULT kEndOfFile = 38;

  using Handle = void*;
  using TypeCallback = LONG (*)(StyleResourceReader* reader, DWORD type, void* user);
  using IdCallback = LONG (*)(StyleResourceReader* reader, DWORD type, DWORD id, void* user);

  StyleResourceReader() = default;
  ~StyleResourceReader();
  StyleResourceReader(const StyleResourceReader&) = delete;
  StyleResourceReader& operator=(const StyleResourceReader&) = delete;

  // 0 when the file opened with its directory; E_NOTIMPL for a version of 4 or less; E_FAIL
  // for a path that does not convert or a file that does not open or whose directory does not
  // fit it. Any failure leaves the reader closed.
  HRESULT Open(const wchar_t* path, BOOL writable);
  HRESULT Close();  // E_FAIL when no file is open
  // 0 when the directory holds the type, 1 when it does not (or no directory is loaded).
  HRESULT HasType(DWORD type);
  // 0 when the type's id table reads and every resource's data lies in the file (no data is
  // loaded); 1 when the type is missing; E_FAIL (or the read's failure) for a damaged table.
  HRESULT CheckType(DWORD type);
  HRESULT GetTypeCount(LONG* count);
  LONG EnumTypes(TypeCallback callback, void* user);
  // First word, resource count and id table offset of a type (each optional); 1 when the type
  // is missing.
  HRESULT GetTypeInfo(DWORD type, DWORD* first, DWORD* count, DWORD* offset);
  LONG EnumIds(DWORD type, IdCallback callback, void* user);
  // The resource with its data loaded (one more reference), or null.
  Handle LoadResource(DWORD type, DWORD id);
  HRESULT GetResourceData(Handle resource, const BYTE** data, DWORD* size);
  HRESULT ReleaseResource(Handle resource);
  HRESULT GetResourceInfo(DWORD type, DWORD id, const BYTE** data, LONG* references, DWORD* offset, DWORD* size);
  // Raw positioning from the start of the file, and raw reading of size times count bytes as
  // one whole record (*read: the bytes read).
  HRESULT Seek(std::uint64_t offset);
  HRESULT Read(void* buffer, DWORD* read, DWORD size, DWORD count);

  // The bytes reserved for tables and loaded data, for the tests of what a file may make it
  // reserve.
  std::uint64_t ReservedBytes() const;

 private:
  struct IdEntry {
    std::unique_ptr<BYTE[]> data;  // the data size plus 10 bytes, while loaded
    LONG references = 0;
    DWORD id = 0;
    DWORD offset = 0;
    DWORD size = 0;
  };
  struct TypeEntry {
    DWORD first = 0;
    DWORD type = 0;
    DWORD count = 0;
    DWORD offset = 0;
    DWORD further[2] = {};
    std::optional<std::vector<IdEntry>> ids;
  };

  HRESULT LoadDirectory();
  HRESULT LoadIds(TypeEntry& type);
  HRESULT LoadData(IdEntry& resource);
  TypeEntry* FindType(DWORD type);
  HRESULT FindResource(DWORD type, DWORD id, IdEntry** found);
  HRESULT ReadWord(DWORD* value);
  // Whether count records of size bytes lie in the file from offset on.
  bool Fits(std::uint64_t offset, std::uint64_t count, std::uint64_t size) const;

  std::FILE* file_ = nullptr;
  std::uint64_t length_ = 0;
  std::vector<TypeEntry> types_;
  bool loaded_ = false;
};
