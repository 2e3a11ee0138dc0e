// The bytes of a library file:
//
//   "VXRL"  u32 version  u32 sectionCount
//   sectionCount x { u32 tag  u32 length  length bytes }
//   u32 CRC-32 of every byte before it
//
// Integers are little endian; texts are a u32 byte count and UTF-8. Sections: 1 strings,
// 2 dialogs, 3 menus, 4 accelerator tables, 5 bitmaps, 6 cursors. A reader skips a section
// tag it does not know, so later versions may add sections.
#pragma once

#include <string>
#include <string_view>

#include "bytereader.h"
#include "bytewriter.h"
#include "resfile/resfile.h"

namespace resfile {

class LibraryCodec {
 public:
  static constexpr std::uint32_t kVersion = 1;

  // False with a message when the table is inconsistent (a key that differs from its
  // entry's id, an image whose pixels do not fill it, a text that is not Unicode, ...).
  static bool Encode(const ResourceTable& table, std::string& bytes, std::string& error);
  // False with a message on anything truncated, altered or inconsistent; table is then
  // untouched.
  static bool Decode(std::string_view bytes, ResourceTable& table, std::string& error);

 private:
  static void PutStrings(ByteWriter& out, const ResourceTable& table);
  static void PutDialogs(ByteWriter& out, const ResourceTable& table);
  static void PutMenuItems(ByteWriter& out, const std::vector<MenuItem>& items);
  static void PutMenus(ByteWriter& out, const ResourceTable& table);
  static void PutAccelerators(ByteWriter& out, const ResourceTable& table);
  static void PutImages(ByteWriter& out, const std::map<std::wstring, Image>& images);

  static bool GetSection(std::uint32_t tag, ByteReader& in, ResourceTable& table);
  static void GetStrings(ByteReader& in, ResourceTable& table);
  static void GetDialogs(ByteReader& in, ResourceTable& table);
  static Control GetControl(ByteReader& in);
  static std::vector<MenuItem> GetMenuItems(ByteReader& in, int depth);
  static void GetMenus(ByteReader& in, ResourceTable& table);
  static void GetAccelerators(ByteReader& in, ResourceTable& table);
  static void GetImages(ByteReader& in, const char* kind, std::map<std::wstring, Image>& images);

  static bool Check(const ResourceTable& table, std::string& error);
};

}  // namespace resfile
