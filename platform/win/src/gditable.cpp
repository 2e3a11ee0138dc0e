/*
 * Hands out made-up handles for images and keeps a copy of each image under its handle. Bitmaps,
 * masks and cursors share one map and one counter, so a handle names one object whatever its kind;
 * the kind string stored with the image is what tells them apart, and bitmap lookups and deletes
 * turn away "cursor". Cursors pass through a second map that remembers the handle given to each
 * module and name.
 */
#include "gditable.h"

namespace win::detail {

namespace {
std::uintptr_t Key(HGDIOBJ object) { return reinterpret_cast<std::uintptr_t>(object); }

constexpr int kSystemCursorSize = 32;
}  // namespace

HGDIOBJ GdiTable::Add(const resfile::Image& image) {
  const std::uintptr_t handle = nextHandle_;
  // The counter only moves on, so the handles run 0x20000, 0x20004, 0x20008 and a deleted one is
  // not given out again: a stale handle finds nothing.
  nextHandle_ += 4;
  objects_.emplace(handle, image);
  return reinterpret_cast<HGDIOBJ>(handle);
}

HBITMAP GdiTable::AddBitmap(const resfile::Image& image) {
  resfile::Image bitmap = image;
  // The copy's kind is overwritten so that FindBitmap and DeleteBitmap accept the handle whatever
  // kind the source image had.
  bitmap.kind = "bitmap";
  return static_cast<HBITMAP>(Add(bitmap));
}

HBITMAP GdiTable::AddMonochrome(const resfile::Image& image) {
  resfile::Image bitmap = image;
  bitmap.kind = "mask";
  return static_cast<HBITMAP>(Add(bitmap));
}

HCURSOR GdiTable::Cursor(HMODULE module, const std::wstring& name, const resfile::Image& image) {
  // A new key gets a null entry that the next line fills; for a known key the image passed in is
  // ignored.
  auto [at, inserted] = cursors_.try_emplace({module, name});
  if (inserted) at->second = static_cast<HCURSOR>(Add(image));
  return at->second;
}

HCURSOR GdiTable::SystemCursor(WORD id) {
  resfile::Image image;
  image.kind = "cursor";
  image.name = std::to_wstring(id);
  image.width = image.height = kSystemCursorSize;
  // For example, 32512 gets its hot spot at (0, 0), while 32513 gets (16, 16), the middle of 32 by
  // 32.
  const bool centred = id != 32512 && id != 32649 && id != 32650 && id != 32651;  // arrows point from the corner
  image.hotX = image.hotY = centred ? kSystemCursorSize / 2 : 0;
  return Cursor(nullptr, image.name, image);
}

const resfile::Image* GdiTable::Find(HGDIOBJ object) const {
  auto at = objects_.find(Key(object));
  return at == objects_.end() ? nullptr : &at->second;
}

resfile::Image* GdiTable::FindBitmap(HGDIOBJ object) {
  auto at = objects_.find(Key(object));
  return at == objects_.end() || at->second.kind == "cursor" ? nullptr : &at->second;
}

bool GdiTable::DeleteBitmap(HGDIOBJ object) {
  auto at = objects_.find(Key(object));
  if (at == objects_.end() || at->second.kind == "cursor") return false;
  objects_.erase(at);
  return true;
}

}  // namespace win::detail
