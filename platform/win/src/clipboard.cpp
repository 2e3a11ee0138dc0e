/*
 * Keeps one global-heap block per format and owns it for as long as it is listed. Open admits one
 * owner at a time, and emptying, setting, reading and enumerating fail until it has succeeded;
 * availability, count and sequence number can be asked at any time. Setting a block marks it as
 * owned, which stops callers from freeing or resizing it through the global memory calls. It is
 * freed when its format is set again, when the clipboard is emptied or when the clipboard goes.
 */
#include "clipboard.h"

#include <algorithm>

#include "globalheap.h"
#include "lasterror.h"

namespace win::detail {

Clipboard::~Clipboard() {
  for (auto& [format, block] : formats_) Release(block);
}

bool Clipboard::Open(HWND owner) {
  // The same owner may open again, but openings are not counted: one Close ends them all.
  if (open_ && openedBy_ != owner) return Fail(ERROR_ACCESS_DENIED, false);
  open_ = true;
  openedBy_ = owner;
  return true;
}

bool Clipboard::Close() {
  if (!open_) return Fail(ERROR_CLIPBOARD_NOT_OPEN, false);
  open_ = false;
  openedBy_ = nullptr;
  return true;
}

bool Clipboard::Empty() {
  if (!open_) return Fail(ERROR_CLIPBOARD_NOT_OPEN, false);
  for (auto& [format, block] : formats_) Release(block);
  formats_.clear();
  sequence_ = NextSequence();
  return true;
}

HANDLE Clipboard::Set(UINT format, HANDLE block) {
  if (!open_) return Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE{});
  GlobalBlock* data = GlobalHeap::Instance().Find(block);
  // A block already owned is refused, since two entries would free it twice. This also covers
  // setting a format's current block again, which the release below would otherwise free just
  // before storing it.
  if (format == 0 || !data || data->ownedByClipboard) return Fail(ERROR_INVALID_PARAMETER, HANDLE{});
  data->ownedByClipboard = true;
  auto same = std::find_if(formats_.begin(), formats_.end(), [&](const auto& entry) { return entry.first == format; });
  if (same == formats_.end()) {
    formats_.emplace_back(format, block);
  } else {
    Release(same->second);
    // Replaced in place, so the format keeps its position in the enumeration.
    same->second = block;
  }
  sequence_ = NextSequence();
  return block;
}

HANDLE Clipboard::Get(UINT format) const {
  if (!open_) return Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE{});
  auto same = std::find_if(formats_.begin(), formats_.end(), [&](const auto& entry) { return entry.first == format; });
  return same == formats_.end() ? Fail(ERROR_NOT_FOUND, HANDLE{}) : same->second;
}

bool Clipboard::Available(UINT format) const {
  return std::any_of(formats_.begin(), formats_.end(), [&](const auto& entry) { return entry.first == format; });
}

UINT Clipboard::Next(UINT format) const {
  // The enumeration also ends with 0, so past this check the last error is cleared to tell the end
  // from a failure.
  if (!open_) return Fail(ERROR_CLIPBOARD_NOT_OPEN, 0u);
  ::SetLastError(ERROR_SUCCESS);
  if (format == 0) return formats_.empty() ? 0 : formats_.front().first;
  auto same = std::find_if(formats_.begin(), formats_.end(), [&](const auto& entry) { return entry.first == format; });
  // The second test steps on to the following entry; it runs only when the format was found, so
  // the end is never stepped past.
  if (same == formats_.end() || ++same == formats_.end()) return 0;
  return same->first;
}

void Clipboard::Release(HANDLE block) { GlobalHeap::Instance().Free(block); }

DWORD Clipboard::NextSequence() {
  static DWORD counter = 0;
  return ++counter;
}

}  // namespace win::detail
