/*
 * Builds and reads the memory block that carries dropped file names: a DROPFILES header followed
 * by null-ended wide names and one more null. MakeDropFiles writes that layout, and DragQueryFile
 * has DropNames parse the whole block again on each call, so no state is kept between calls.
 */
#include <algorithm>
#include <cstring>

#include "win/api.h"
#include "win/shellapi.h"

namespace {

// The names of a drop, or false when the block is no wide CF_HDROP block.
bool DropNames(HDROP drop, std::vector<std::wstring>* names) {
  const SIZE_T size = GlobalSize(drop);
  if (size < sizeof(DROPFILES)) return false;
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(drop));
  if (!bytes) return false;
  DROPFILES header;
  std::memcpy(&header, bytes, sizeof header);
  // The offset comes from the block itself, so it is checked before the loop uses it; a false
  // result also keeps the loop from starting.
  bool ok = header.fWide && header.pFiles >= sizeof(DROPFILES) && header.pFiles <= size;
  std::wstring name;
  for (SIZE_T at = header.pFiles; ok && at + sizeof(wchar_t) <= size; at += sizeof(wchar_t)) {
    wchar_t unit;
    // Copied bytewise because the offset may be odd, which would make a direct wchar_t read
    // misaligned.
    std::memcpy(&unit, bytes + at, sizeof unit);
    if (unit != L'\0') {
      name += unit;
    } else if (name.empty()) {
      // An empty name is the second null in a row and ends the list. A name cut off by the block's
      // end, without its null, is not added.
      break;
    } else {
      names->push_back(std::move(name));
      // A moved-from string has no specified content, so it is cleared before the next name.
      name.clear();
    }
  }
  GlobalUnlock(drop);
  return ok;
}

}  // namespace

// The names "a" and "bc" become a, 0, b, c, 0, 0. Each name must be non-empty, since an empty one
// reads as the end of the list. The caller owns the returned block.
HDROP MakeDropFiles(const std::vector<std::wstring>& files) {
  std::wstring list;
  for (const std::wstring& file : files) list += file + L'\0';
  list += L'\0';
  const SIZE_T size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GHND, size);
  auto* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  const DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + sizeof header, list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(block);
  return block;
}

UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
  std::vector<std::wstring> names;
  if (!DropNames(drop, &names)) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::wstring& name = names[index];
  if (buffer && size > 0) {
    const size_t copied = std::min<size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), copied * sizeof(wchar_t));
    buffer[copied] = L'\0';
  }
  // The full length is returned even when the copy was cut: a name of 10 characters with size 4
  // copies 3 and a null, and returns 10.
  return static_cast<UINT>(name.size());
}
