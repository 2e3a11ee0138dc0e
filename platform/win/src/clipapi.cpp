// The clipboard and global memory calls.
#include <algorithm>
#include <string>

#include "globalheap.h"
#include "resfile/utf8.h"
#include "win/atoms.h"
#include "win/host.h"
#include "lasterror.h"
#include "state.h"
#include "text.h"

using namespace win::detail;

UINT RegisterClipboardFormat(LPCWSTR name) { return Session().atoms.Register(View(name)); }

UINT RegisterClipboardFormatA(LPCSTR name) {
  // Null is passed on as null, so the wide form decides what it means.
  if (!name) return RegisterClipboardFormat(nullptr);
  const std::wstring wide = resfile::Utf8ToWideLossy(name);
  return RegisterClipboardFormat(wide.c_str());
}

// Gives the name in its folded form, as the table keeps it, so its case may differ from the one
// registered. An unknown number yields an empty string and 0.
int GetClipboardFormatName(UINT format, LPWSTR name, int maxCount) {
  if (!name || maxCount < 1) return 0;
  const std::wstring registered = Session().atoms.Name(format);
  // Leaves room for the terminator: maxCount 5 copies at most 4 characters.
  const size_t length = std::min(registered.size(), static_cast<size_t>(maxCount - 1));
  registered.copy(name, length);
  name[length] = L'\0';
  return static_cast<int>(length);
}

BOOL OpenClipboard(HWND owner) { return Session().clipboard.Open(owner); }

BOOL EmptyClipboard() { return Session().clipboard.Empty(); }

HANDLE SetClipboardData(UINT format, HANDLE block) { return Session().clipboard.Set(format, block); }

HANDLE GetClipboardData(UINT format) { return Session().clipboard.Get(format); }

BOOL IsClipboardFormatAvailable(UINT format) { return Session().clipboard.Available(format); }

int CountClipboardFormats() { return Session().clipboard.Count(); }

UINT EnumClipboardFormats(UINT format) { return Session().clipboard.Next(format); }

BOOL CloseClipboard() { return Session().clipboard.Close(); }

DWORD GetClipboardSequenceNumber() { return Session().clipboard.Sequence(); }

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return GlobalHeap::Instance().Alloc(flags, bytes); }

// Counts the lock and hands out the block's own bytes. While the count is above zero GlobalReAlloc
// refuses any growth that would move them, so the pointer holds until the matching unlock.
LPVOID GlobalLock(HGLOBAL block) {
  GlobalBlock* data = GlobalHeap::Instance().Find(block);
  if (!data) return Fail(ERROR_INVALID_HANDLE, LPVOID{});
  ++data->locks;
  return data->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  GlobalBlock* data = GlobalHeap::Instance().Find(block);
  if (!data) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (data->locks > 0) --data->locks;
  // FALSE means both a failure and the last lock gone; clearing the error lets the caller tell the
  // two apart.
  SetLastError(ERROR_SUCCESS);
  return data->locks > 0;
}

// The size last asked for, which after a shrink is less than the bytes still held.
SIZE_T GlobalSize(HGLOBAL block) {
  GlobalBlock* data = GlobalHeap::Instance().Find(block);
  return data ? data->size : Fail(ERROR_INVALID_HANDLE, SIZE_T{0});
}

HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT /*flags*/) {
  GlobalBlock* data = GlobalHeap::Instance().Find(block);
  // A block given to the clipboard belongs to it, so callers can neither resize nor free it.
  if (!data || data->ownedByClipboard) return Fail(ERROR_INVALID_HANDLE, HGLOBAL{});
  // A locked block's bytes are in use where they stand, so it cannot move to grow.
  if (data->locks > 0 && bytes > data->bytes.size()) return Fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{});
  // The storage never shrinks here, so growing again within it works in place, even for a locked
  // block. With 100 bytes held and size 40, a call for 80 skips this resize and the next line
  // zeroes bytes 40 to 79, so old contents do not reappear.
  if (bytes > data->bytes.size()) data->bytes.resize(bytes, 0);
  if (bytes > data->size) std::fill(data->bytes.begin() + data->size, data->bytes.begin() + bytes, 0);
  data->size = bytes;
  return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  // Success returns null and failure returns the handle itself; freeing null counts as success.
  if (!block) return nullptr;
  GlobalBlock* data = GlobalHeap::Instance().Find(block);
  if (!data || data->ownedByClipboard) return Fail(ERROR_INVALID_HANDLE, block);
  GlobalHeap::Instance().Free(block);
  return nullptr;
}

// Copies out every format in the order set, without the clipboard having to be open. A format
// whose block is not found is still listed, with no bytes.
std::vector<win::ClipboardEntry> win::ClipboardContents() {
  std::vector<ClipboardEntry> contents;
  for (const auto& [format, block] : Session().clipboard.Formats()) {
    ClipboardEntry entry{format, {}};
    // Copies up to size rather than all the storage, which may hold leftovers from before a
    // shrink.
    if (const GlobalBlock* data = GlobalHeap::Instance().Find(block))
      entry.bytes.assign(data->bytes.begin(), data->bytes.begin() + static_cast<std::ptrdiff_t>(data->size));
    contents.push_back(std::move(entry));
  }
  return contents;
}
