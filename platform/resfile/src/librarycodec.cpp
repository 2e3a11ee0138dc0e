/*
 * Turns a ResourceTable into the bytes of a library file and back. Encode checks the table, writes
 * one tagged section per resource kind through the Put methods and closes with a CRC-32. Decode
 * tests magic, version and checksum, hands each section to its Get method, and runs the same Check
 * before it replaces the caller's table. Put and Get methods mirror each other field by field, so
 * a change in one needs the same change in the other. A Get method reports trouble by failing the
 * reader it was given, which its callers test.
 */
#include "librarycodec.h"

#include <algorithm>
#include <set>

#include "resfile/crc32.h"
#include "fail.h"
#include "resfile/utf8.h"
#include "tablelimits.h"

namespace resfile {
namespace {

constexpr std::string_view kMagic = "VXRL";
constexpr size_t kHeaderSize = 12;
constexpr size_t kChecksumSize = 4;

// The numbers are stored in the file, so a new section goes at the end; reordering would make
// existing libraries read as the wrong kind.
enum Section : std::uint32_t { kStrings = 1, kDialogs, kMenus, kAccelerators, kBitmaps, kCursors };

// One bit each, combined in a single byte: a virtual key with shift and control is 1 + 2 + 4 = 7.
enum AcceleratorFlag : std::uint8_t { kVirtualKey = 1, kShift = 2, kControl = 4, kAlt = 8 };

void PutRect(ByteWriter& out, int x, int y, int cx, int cy) {
  out.I32(x);
  out.I32(y);
  out.I32(cx);
  out.I32(cy);
}

// Separate statements fix the order of the reads to the order of the bytes. Images use the same
// four slots for width, height and hot spot.
void GetRect(ByteReader& in, int& x, int& y, int& cx, int& cy) {
  x = in.I32();
  y = in.I32();
  cx = in.I32();
  cy = in.I32();
}

// An empty list has depth 0, so a plain item and a popup without children count alike: a menu of
// plain items has depth 1, one with a popup that holds items has depth 2.
int MenuDepth(const std::vector<MenuItem>& items) {
  int deepest = 0;
  for (const MenuItem& item : items) deepest = std::max(deepest, MenuDepth(item.children));
  return items.empty() ? 0 : deepest + 1;
}

std::string Utf8Name(const std::wstring& name) {
  std::string utf8;
  return WideToUtf8(name, utf8) ? utf8 : "?";
}

// A hot spot lies on a pixel; an image without pixels has it at 0.
bool OnPixelOrOrigin(int at, int size) { return at == 0 || (at > 0 && at < size); }

bool CheckImages(const std::map<std::wstring, Image>& images, const std::string& kind, std::string& error) {
  for (const auto& [name, image] : images) {
    std::string what = kind + " '" + Utf8Name(name) + "'";
    if (image.kind != kind || image.name != name) return Fail(error, what + " is filed under another kind or name");
    // Must come before the pixel count: a negative side cast to size_t would become a huge number.
    if (image.width < 0 || image.height < 0 || image.width > kMaxImageSide || image.height > kMaxImageSide)
      return Fail(error, what + " has an impossible size");
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height)
      return Fail(error, what + " has " + std::to_string(image.pixels.size()) + " pixels for its size");
    if (!OnPixelOrOrigin(image.hotX, image.width) || !OnPixelOrOrigin(image.hotY, image.height)) return Fail(error, what + " has its hot spot outside");
  }
  return true;
}

}  // namespace

// Check runs first because dialogs, menus and accelerator tables are written with the id inside
// the entry and not with their map key; if the two differed, the key would be lost. bytes is
// assigned only at the end, so it keeps its old content on failure.
bool LibraryCodec::Encode(const ResourceTable& table, std::string& bytes, std::string& error) {
  if (!Check(table, error)) return false;
  ByteWriter file;
  for (char c : kMagic) file.U8(static_cast<std::uint8_t>(c));
  file.U32(kVersion);
  file.U32(6);
  // Each body gets a writer of its own because its length precedes it in the file. An empty table
  // gives six bodies that hold just a 4-byte count, so the file is 12 + 6 * (8 + 4) + 4 = 88
  // bytes.
  auto section = [&file](Section tag, auto put) {
    ByteWriter body;
    put(body);
    file.U32(tag);
    file.Narrow(body.Bytes());
    return body.Ok();
  };
  bool ok = section(kStrings, [&](ByteWriter& w) { PutStrings(w, table); }) &&
            section(kDialogs, [&](ByteWriter& w) { PutDialogs(w, table); }) &&
            section(kMenus, [&](ByteWriter& w) { PutMenus(w, table); }) &&
            section(kAccelerators, [&](ByteWriter& w) { PutAccelerators(w, table); }) &&
            section(kBitmaps, [&](ByteWriter& w) { PutImages(w, table.bitmaps); }) &&
            section(kCursors, [&](ByteWriter& w) { PutImages(w, table.cursors); });
  if (!ok) {
    error = "a text of the table is not valid Unicode";
    return false;
  }
  file.U32(Crc32(file.Bytes()));
  bytes = file.Bytes();
  return true;
}

void LibraryCodec::PutStrings(ByteWriter& out, const ResourceTable& table) {
  out.U32(static_cast<std::uint32_t>(table.strings.size()));
  for (const auto& [id, text] : table.strings) {
    out.I32(id);
    out.Wide(text);
  }
}

void LibraryCodec::PutDialogs(ByteWriter& out, const ResourceTable& table) {
  out.U32(static_cast<std::uint32_t>(table.dialogs.size()));
  for (const auto& [id, dialog] : table.dialogs) {
    out.I32(dialog.id);
    out.Wide(dialog.caption);
    PutRect(out, dialog.x, dialog.y, dialog.cx, dialog.cy);
    out.U32(dialog.style);
    out.U32(static_cast<std::uint32_t>(dialog.controls.size()));
    for (const Control& control : dialog.controls) {
      out.I32(control.id);
      out.Narrow(control.kind);
      out.Wide(control.text);
      out.Narrow(control.className);
      PutRect(out, control.x, control.y, control.cx, control.cy);
      out.U32(control.style);
    }
  }
}

void LibraryCodec::PutMenuItems(ByteWriter& out, const std::vector<MenuItem>& items) {
  out.U32(static_cast<std::uint32_t>(items.size()));
  for (const MenuItem& item : items) {
    out.I32(item.id);
    out.Wide(item.text);
    out.U8(item.separator ? 1 : 0);
    PutMenuItems(out, item.children);
  }
}

void LibraryCodec::PutMenus(ByteWriter& out, const ResourceTable& table) {
  out.U32(static_cast<std::uint32_t>(table.menus.size()));
  for (const auto& [id, menu] : table.menus) {
    out.I32(menu.id);
    PutMenuItems(out, menu.items);
  }
}

void LibraryCodec::PutAccelerators(ByteWriter& out, const ResourceTable& table) {
  out.U32(static_cast<std::uint32_t>(table.accelerators.size()));
  for (const auto& [id, accelerators] : table.accelerators) {
    out.I32(accelerators.id);
    out.U32(static_cast<std::uint32_t>(accelerators.entries.size()));
    for (const Accelerator& entry : accelerators.entries) {
      out.I32(entry.key);
      out.U8((entry.virtualKey ? kVirtualKey : 0) | (entry.shift ? kShift : 0) | (entry.control ? kControl : 0) |
             (entry.alt ? kAlt : 0));
      out.I32(entry.command);
    }
  }
}

void LibraryCodec::PutImages(ByteWriter& out, const std::map<std::wstring, Image>& images) {
  out.U32(static_cast<std::uint32_t>(images.size()));
  for (const auto& [name, image] : images) {
    out.Wide(image.name);
    PutRect(out, image.width, image.height, image.hotX, image.hotY);
    for (std::uint32_t pixel : image.pixels) out.U32(pixel);
  }
}

bool LibraryCodec::Decode(std::string_view bytes, ResourceTable& table, std::string& error) {
  if (bytes.size() < kHeaderSize + kChecksumSize || bytes.substr(0, kMagic.size()) != kMagic)
    return Fail(error, "not a resource library");
  std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
  ByteReader in(bytes.substr(kMagic.size()));
  std::uint32_t version = in.U32();
  // Judged before the checksum, so a file of another version is reported as such even if its
  // checksum would not match.
  if (version != kVersion) return Fail(error, "unsupported resource library version " + std::to_string(version));
  ByteReader checksum(bytes.substr(body.size()));
  if (checksum.U32() != Crc32(body)) return Fail(error, "resource library is damaged (checksum mismatch)");

  ResourceTable decoded;
  std::set<std::uint32_t> seen;
  // The figure passed to Count, here and in the Get methods, is the smallest encoding of one
  // entry: a section has at least its tag and its length, 4 + 4 = 8 bytes.
  std::uint32_t sections = in.Count(8);
  for (std::uint32_t i = 0; i < sections && in.Ok(); ++i) {
    std::uint32_t tag = in.U32();
    ByteReader part(in.Take(in.U32()));
    // A tag may occur once, and its body must be used up to the last byte. If the outer reader
    // itself has failed, the loop ends and the test after it reports the error. A section that
    // does not occur leaves its part of the table empty.
    if (in.Ok() && (!seen.insert(tag).second || !GetSection(tag, part, decoded) || !part.Ok() || part.Remaining() != 0))
      return Fail(error, "resource library section " + std::to_string(tag) + " is malformed");
  }
  if (!in.Ok() || in.Remaining() != kChecksumSize) return Fail(error, "resource library is malformed");
  if (!Check(decoded, error)) return false;
  table = std::move(decoded);
  return true;
}

bool LibraryCodec::GetSection(std::uint32_t tag, ByteReader& in, ResourceTable& table) {
  switch (tag) {
    case kStrings: GetStrings(in, table); break;
    case kDialogs: GetDialogs(in, table); break;
    case kMenus: GetMenus(in, table); break;
    case kAccelerators: GetAccelerators(in, table); break;
    case kBitmaps: GetImages(in, "bitmap", table.bitmaps); break;
    case kCursors: GetImages(in, "cursor", table.cursors); break;
    // Using up the unknown body keeps Decode's test for leftover bytes from refusing it.
    default: in.Take(in.Remaining()); break;  // a later version's section
  }
  return in.Ok();
}

void LibraryCodec::GetStrings(ByteReader& in, ResourceTable& table) {
  for (std::uint32_t n = in.Count(8); n > 0 && in.Ok(); --n) {
    // Read in a statement of its own because C++ does not fix the order in which function
    // arguments are evaluated, and the id precedes the text in the file.
    int id = in.I32();
    if (!table.strings.emplace(id, in.Wide()).second) in.Fail();
  }
}

void LibraryCodec::GetDialogs(ByteReader& in, ResourceTable& table) {
  // 32 is 4 for the id, 4 for the length of an empty caption, 16 for the rectangle, 4 for the
  // style and 4 for the control count.
  for (std::uint32_t n = in.Count(32); n > 0 && in.Ok(); --n) {
    Dialog dialog;
    dialog.id = in.I32();
    dialog.caption = in.Wide();
    GetRect(in, dialog.x, dialog.y, dialog.cx, dialog.cy);
    dialog.style = in.U32();
    for (std::uint32_t c = in.Count(36); c > 0 && in.Ok(); --c) dialog.controls.push_back(GetControl(in));
    // The key is copied before the dialog is moved from. A repeated id fails the reader, so no
    // entry silently replaces another.
    if (!table.dialogs.emplace(dialog.id, std::move(dialog)).second) in.Fail();
  }
}

Control LibraryCodec::GetControl(ByteReader& in) {
  Control control;
  control.id = in.I32();
  control.kind = in.Narrow();
  control.text = in.Wide();
  control.className = in.Narrow();
  GetRect(in, control.x, control.y, control.cx, control.cy);
  control.style = in.U32();
  return control;
}

// The top list has depth 1. Each item, even a leaf, is followed by a child list, so an empty list
// one level past the limit has to pass and only a filled one fails; MenuDepth counts the same way.
// The 13 bytes are id 4, text length 4, separator flag 1 and child count 4.
std::vector<MenuItem> LibraryCodec::GetMenuItems(ByteReader& in, int depth) {
  std::vector<MenuItem> items;
  std::uint32_t n = in.Count(13);
  if (n > 0 && depth > kMaxMenuDepth) in.Fail();  // bounds the recursion on a forged file
  for (; n > 0 && in.Ok(); --n) {
    MenuItem item;
    item.id = in.I32();
    item.text = in.Wide();
    std::uint8_t separator = in.U8();
    if (separator > 1) in.Fail();
    item.separator = separator == 1;
    item.children = GetMenuItems(in, depth + 1);
    items.push_back(std::move(item));
  }
  return items;
}

void LibraryCodec::GetMenus(ByteReader& in, ResourceTable& table) {
  for (std::uint32_t n = in.Count(8); n > 0 && in.Ok(); --n) {
    Menu menu;
    menu.id = in.I32();
    menu.items = GetMenuItems(in, 1);
    if (!table.menus.emplace(menu.id, std::move(menu)).second) in.Fail();
  }
}

void LibraryCodec::GetAccelerators(ByteReader& in, ResourceTable& table) {
  for (std::uint32_t n = in.Count(8); n > 0 && in.Ok(); --n) {
    AcceleratorTable accelerators;
    accelerators.id = in.I32();
    for (std::uint32_t e = in.Count(9); e > 0 && in.Ok(); --e) {
      Accelerator entry;
      entry.key = in.I32();
      std::uint8_t flags = in.U8();
      if (flags & ~(kVirtualKey | kShift | kControl | kAlt)) in.Fail();
      entry.virtualKey = flags & kVirtualKey;
      entry.shift = flags & kShift;
      entry.control = flags & kControl;
      entry.alt = flags & kAlt;
      entry.command = in.I32();
      accelerators.entries.push_back(entry);
    }
    if (!table.accelerators.emplace(accelerators.id, std::move(accelerators)).second) in.Fail();
  }
}

void LibraryCodec::GetImages(ByteReader& in, const char* kind, std::map<std::wstring, Image>& images) {
  for (std::uint32_t n = in.Count(20); n > 0 && in.Ok(); --n) {
    Image image;
    // The kind is not stored in the file; it follows from the section, and CheckImages demands
    // that it match.
    image.kind = kind;
    image.name = in.Wide();
    GetRect(in, image.width, image.height, image.hotX, image.hotY);
    // Bounds both sides before they are multiplied into a byte count: 16 by 16 pixels of 4 bytes
    // ask for 1024 bytes.
    if (image.width < 0 || image.height < 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
      in.Fail();
      return;
    }
    std::string_view pixels = in.Take(static_cast<size_t>(image.width) * image.height * 4);
    ByteReader pixelReader(pixels);
    image.pixels.resize(pixels.size() / 4);
    for (std::uint32_t& pixel : image.pixels) pixel = pixelReader.U32();
    if (!images.emplace(image.name, std::move(image)).second) in.Fail();
  }
}

// Holds the rules that both directions share. Strings are absent because they are bare texts, with
// no id of their own that could disagree with the key.
bool LibraryCodec::Check(const ResourceTable& table, std::string& error) {
  for (const auto& [id, dialog] : table.dialogs) {
    if (dialog.id != id) return Fail(error, "dialog " + std::to_string(id) + " is filed under another id");
    for (const Control& control : dialog.controls)
      if (!IsControlKind(control.kind))
        return Fail(error, "dialog " + std::to_string(id) + " has a control of unknown kind '" + control.kind + "'");
  }
  for (const auto& [id, menu] : table.menus) {
    if (menu.id != id) return Fail(error, "menu " + std::to_string(id) + " is filed under another id");
    if (MenuDepth(menu.items) > kMaxMenuDepth) return Fail(error, "menu " + std::to_string(id) + " nests too deeply");
  }
  for (const auto& [id, accelerators] : table.accelerators)
    if (accelerators.id != id) return Fail(error, "accelerator table " + std::to_string(id) + " is filed under another id");
  return CheckImages(table.bitmaps, "bitmap", error) && CheckImages(table.cursors, "cursor", error);
}

}  // namespace resfile
