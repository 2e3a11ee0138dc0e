// Object descriptors to and from their little-endian byte layout.
#include "storage/object_descriptor.h"

#include <cstring>
#include <span>
#include <vector>

namespace storage {
namespace {

void PutU16(std::vector<BYTE>& bytes, unsigned value) {
  bytes.push_back(static_cast<BYTE>(value & 0xFF));
  bytes.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

// Low half first: 0x12345678 goes out as 78 56 34 12.
void PutU32(std::vector<BYTE>& bytes, DWORD value) {
  PutU16(bytes, value & 0xFFFF);
  PutU16(bytes, value >> 16);
}

unsigned GetU16(const BYTE* at) { return at[0] | (at[1] << 8); }

DWORD GetU32(const BYTE* at) { return GetU16(at) | (static_cast<DWORD>(GetU16(at + 2)) << 16); }

// The name as UTF-16 units with its zero (code points past 0xFFFF as surrogate pairs).
void PutName(std::vector<BYTE>& bytes, const std::wstring& name) {
  // One wchar_t may hold a whole code point. U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D,
  // give 0xD83D and its low ten bits, 0x200, give 0xDE00.
  for (const wchar_t c : name) {
    const auto point = static_cast<DWORD>(c);
    if (point < 0x10000) {
      PutU16(bytes, point);
    } else {
      PutU16(bytes, 0xD800 + ((point - 0x10000) >> 10));
      PutU16(bytes, 0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  PutU16(bytes, 0);
}

// The zero-ended name at offset; false when it does not end inside the block.
bool GetName(std::span<const BYTE> block, DWORD offset, std::wstring* name) {
  name->clear();
  // PackObjectDescriptor writes offset 0 for an empty name, so it reads back as empty and not as
  // an error.
  if (offset == 0) return true;
  if (offset < kObjectDescriptorHeaderSize) return false;
  for (size_t at = offset; at + 2 <= block.size(); at += 2) {
    DWORD unit = GetU16(block.data() + at);
    if (unit == 0) return true;
    // A high surrogate with no low one after it is kept as it is, and the next unit is read on its
    // own.
    if (unit >= 0xD800 && unit < 0xDC00 && at + 4 <= block.size()) {
      const DWORD low = GetU16(block.data() + at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        // Steps over the low half; the loop's own step passes the high one.
        at += 2;
      }
    }
    name->push_back(static_cast<wchar_t>(unit));
  }
  return false;
}

}  // namespace

// The names are laid out first, since the header in front of them holds the total size and both
// offsets. A type name of two letters below 0x10000 takes 6 bytes with its zero, so the source
// name then starts at kObjectDescriptorHeaderSize + 6. The caller owns the block; null means that
// GlobalAlloc gave none.
HGLOBAL PackObjectDescriptor(const ObjectDescriptor& descriptor) {
  std::vector<BYTE> names;
  DWORD typeOffset = 0;
  DWORD sourceOffset = 0;
  if (!descriptor.fullUserTypeName.empty()) {
    typeOffset = static_cast<DWORD>(kObjectDescriptorHeaderSize + names.size());
    PutName(names, descriptor.fullUserTypeName);
  }
  if (!descriptor.sourceOfCopy.empty()) {
    sourceOffset = static_cast<DWORD>(kObjectDescriptorHeaderSize + names.size());
    PutName(names, descriptor.sourceOfCopy);
  }
  std::vector<BYTE> bytes;
  const CLSID& id = descriptor.clsid;
  PutU32(bytes, static_cast<DWORD>(kObjectDescriptorHeaderSize + names.size()));
  PutU32(bytes, id.Data1);
  PutU16(bytes, id.Data2);
  PutU16(bytes, id.Data3);
  bytes.insert(bytes.end(), id.Data4, id.Data4 + 8);
  // Size, class id and these eight fields come to 4 + 16 + 32 = 52 bytes. The name offsets hold
  // only while kObjectDescriptorHeaderSize agrees with that, and UnpackObjectDescriptor reads the
  // fields in the same order.
  for (const DWORD field : {descriptor.drawAspect, static_cast<DWORD>(descriptor.width),
                            static_cast<DWORD>(descriptor.height), static_cast<DWORD>(descriptor.pointX),
                            static_cast<DWORD>(descriptor.pointY), descriptor.status, typeOffset, sourceOffset})
    PutU32(bytes, field);
  bytes.insert(bytes.end(), names.begin(), names.end());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

HRESULT UnpackObjectDescriptor(HGLOBAL block, ObjectDescriptor* descriptor) {
  if (!descriptor) return E_POINTER;
  const auto* data = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
  if (!data) return E_INVALIDARG;
  const std::span<const BYTE> whole(data, GlobalSize(block));
  HRESULT hr = DV_E_FORMATETC;
  // The block may be larger than the descriptor, so the first field gives the length; it must
  // cover the header and stay inside the block. Names are then looked for within that length only.
  if (whole.size() >= kObjectDescriptorHeaderSize && GetU32(data) >= kObjectDescriptorHeaderSize &&
      GetU32(data) <= whole.size()) {
    const std::span<const BYTE> bytes = whole.first(GetU32(data));
    // Filled apart and moved over once both names are read, so a failure leaves the caller's
    // descriptor untouched.
    ObjectDescriptor read;
    read.clsid.Data1 = GetU32(data + 4);
    read.clsid.Data2 = static_cast<WORD>(GetU16(data + 8));
    read.clsid.Data3 = static_cast<WORD>(GetU16(data + 10));
    std::memcpy(read.clsid.Data4, data + 12, 8);
    read.drawAspect = GetU32(data + 20);
    read.width = static_cast<LONG>(GetU32(data + 24));
    read.height = static_cast<LONG>(GetU32(data + 28));
    read.pointX = static_cast<LONG>(GetU32(data + 32));
    read.pointY = static_cast<LONG>(GetU32(data + 36));
    read.status = GetU32(data + 40);
    if (GetName(bytes, GetU32(data + 44), &read.fullUserTypeName) &&
        GetName(bytes, GetU32(data + 48), &read.sourceOfCopy)) {
      *descriptor = std::move(read);
      hr = S_OK;
    }
  }
  GlobalUnlock(block);
  return hr;
}

}  // namespace storage
