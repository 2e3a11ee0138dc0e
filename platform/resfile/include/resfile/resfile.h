// Resource libraries: the texts, dialog templates, menus, accelerator tables, bitmaps and
// cursors of a module, compiled from a small text source into a checked binary file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace resfile {

struct Control {
  int id = 0;
  std::string kind;       // "edit", "button", "defbutton", "checkbox", "radio", "combobox",
                          // "listbox", "static", "group", "custom"
  std::wstring text;
  std::string className;  // the window class of a "custom" control
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = 0;
  bool operator==(const Control&) const = default;
};

struct Dialog {
  int id = 0;
  std::wstring caption;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = 0;
  std::vector<Control> controls;
  bool operator==(const Dialog&) const = default;
};

struct MenuItem {
  int id = 0;
  std::wstring text;
  bool separator = false;
  std::vector<MenuItem> children;  // a popup when not empty
  bool operator==(const MenuItem&) const = default;
};

struct Menu {
  int id = 0;
  std::vector<MenuItem> items;
  bool operator==(const Menu&) const = default;
};

struct Accelerator {
  int key = 0;  // a character, or a virtual-key code when virtualKey is set
  bool virtualKey = false, shift = false, control = false, alt = false;
  int command = 0;
  bool operator==(const Accelerator&) const = default;
};

struct AcceleratorTable {
  int id = 0;
  std::vector<Accelerator> entries;
  bool operator==(const AcceleratorTable&) const = default;
};

struct Image {
  std::string kind;   // "bitmap" or "cursor"
  std::wstring name;  // named resources; numbered ones carry their decimal id as name
  int width = 0, height = 0, hotX = 0, hotY = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row-major
  bool operator==(const Image&) const = default;
};

struct ResourceTable {
  std::map<int, std::wstring> strings;
  std::map<int, Dialog> dialogs;
  std::map<int, Menu> menus;
  std::map<int, AcceleratorTable> accelerators;
  std::map<std::wstring, Image> bitmaps, cursors;
  bool operator==(const ResourceTable&) const = default;
};

// Source text -> table; false with "file:line: message" in error on any malformed line.
// The source format (strings, dialogs, menus, accelerators, bitmaps, cursors) is described
// in src/sourceparser.h.
// Entries are added to out; a failed parse leaves out unchanged.
bool ParseSource(std::string_view text, const std::string& sourceName, ResourceTable& out,
               std::string& error);

// Binary library file (magic, version, length-prefixed sections, checksum); written
// atomically: a reader sees the old file or the whole new one.
bool WriteLibrary(const ResourceTable& table, const std::filesystem::path& file, std::string& error);

// False (never a crash, never a partial table) on a missing, truncated or malformed file.
bool ReadLibrary(const std::filesystem::path& file, ResourceTable& out, std::string& error);

}  // namespace resfile
