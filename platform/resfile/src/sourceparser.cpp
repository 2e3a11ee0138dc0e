/*
 * Reads the text form of resources and adds what it defines to a ResourceTable. Split first turns
 * the text into tokenized lines; Parse then calls Statement for one statement at a time, which
 * picks a method by the first word. Block statements walk on through the lines with EnterBlockLine
 * until their 'end'. pos_ is the cursor they share: each successful statement leaves it on its own
 * last line, and Parse steps on from there. Failure travels up to Parse as false, with the message
 * kept in error_.
 */
#include "sourceparser.h"

#include <array>
#include <utility>

#include "resfile/utf8.h"
#include "tablelimits.h"

namespace resfile {
namespace {

constexpr long long kMaxCoordinate = 32767;

struct NamedKey {
  std::string_view name;
  int code;
};
// Holds the Windows virtual-key codes of keys that go by a name; VirtualKey works out letters,
// digits and F1 to F24 itself.
constexpr std::array<NamedKey, 20> kVirtualKeys = {{{"BACK", 0x08},   {"TAB", 0x09},    {"RETURN", 0x0D},
                                                    {"ESCAPE", 0x1B}, {"SPACE", 0x20},  {"PRIOR", 0x21},
                                                    {"NEXT", 0x22},   {"END", 0x23},    {"HOME", 0x24},
                                                    {"LEFT", 0x25},   {"UP", 0x26},     {"RIGHT", 0x27},
                                                    {"DOWN", 0x28},   {"INSERT", 0x2D}, {"DELETE", 0x2E},
                                                    {"ADD", 0x6B},    {"SUBTRACT", 0x6D}, {"MULTIPLY", 0x6A},
                                                    {"DIVIDE", 0x6F}, {"PAUSE", 0x13}}};

std::string Narrow(const std::wstring& text) {
  std::string utf8;
  WideToUtf8(text, utf8);  // parsed texts came from valid UTF-8
  return utf8;
}

}  // namespace

SourceParser::SourceParser(std::string_view text, std::string sourceName)
    : sourceName_(std::move(sourceName)), text_(text) {}

// Works on a copy, so the caller's table changes only when the whole source is good. Because the
// copy starts with the existing entries, an id that is already in the table counts as defined
// twice. An instance serves one call: Split appends to lines_, and table_ is moved out at the end.
bool SourceParser::Parse(ResourceTable& table, std::string& error) {
  table_ = table;
  bool ok = Split();
  for (pos_ = 0; ok && pos_ < lines_.size(); ++pos_) ok = Statement();
  if (!ok) {
    error = error_;
    return false;
  }
  table = std::move(table_);
  return true;
}

// Tokenizes every line and keeps those that say something.
bool SourceParser::Split() {
  std::string_view rest = text_;
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  // number counts every line of the text, blank ones too, while lines_ keeps only lines with
  // tokens. An index into lines_ is therefore not a line number, and each Line carries its own.
  for (int number = 1; !rest.empty(); ++number) {
    size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    // The last line may lack its newline; npos + 1 would wrap to 0, nothing would be removed and
    // the loop would never end.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    Line line{number, {}};
    std::string message;
    if (!Tokenizer::Split(text, line.tokens, message)) return FailAt(number, message);
    if (!line.tokens.empty()) lines_.push_back(std::move(line));
  }
  return true;
}

bool SourceParser::FailAt(int line, const std::string& message) {
  error_ = sourceName_ + ":" + std::to_string(line) + ": " + message;
  return false;
}

// Needs pos_ to be a valid index into lines_. Split, which runs before there is a current line,
// calls FailAt instead.
bool SourceParser::Fail(const std::string& message) { return FailAt(lines_[pos_].number, message); }

// Moves to the next line inside a block that opened at line index openedAt.
bool SourceParser::EnterBlockLine(size_t openedAt, const char* what) {
  // Past the last line pos_ is no longer a valid index, so it goes back to the opening line, which
  // is also where the missing 'end' is reported.
  if (++pos_ < lines_.size()) return true;
  pos_ = openedAt;
  return Fail(std::string(what) + " has no 'end'");
}

bool SourceParser::Statement() {
  if (IsWord(0, "string")) return StringEntry();
  if (IsWord(0, "dialog")) return DialogBlock();
  if (IsWord(0, "menu")) return MenuBlock();
  if (IsWord(0, "accelerators")) return AcceleratorBlock();
  if (IsWord(0, "bitmap")) return ImageBlock("bitmap", table_.bitmaps);
  if (IsWord(0, "cursor")) return ImageBlock("cursor", table_.cursors);
  if (AtEnd()) return Fail("'end' without a block");
  return Fail("unknown statement; expected string, dialog, menu, accelerators, bitmap or cursor");
}

bool SourceParser::StringEntry() {
  int id = 0;
  std::wstring text;
  // Count must come first: Int and Text index the tokens without a bounds check, and || stops at
  // the first failure.
  if (!Count(3, 3, "string ID \"TEXT\"") || !Int(1, "string id", 1, kMaxId, id) || !Text(2, "string text", text))
    return false;
  if (!table_.strings.emplace(id, std::move(text)).second) return Fail("string " + std::to_string(id) + " is defined twice");
  return true;
}

bool SourceParser::DialogBlock() {
  Dialog dialog;
  const char* usage = "dialog ID \"CAPTION\" X Y CX CY [style N]";
  if (!Count(7, 9, usage) || !Int(1, "dialog id", 1, kMaxId, dialog.id) || !Text(2, "dialog caption", dialog.caption) ||
      !Position(3, dialog.x, dialog.y, dialog.cx, dialog.cy))
    return false;
  // Count also lets 8 tokens through, which would be a style without its number; only 7 or 9 are
  // valid.
  if (Tokens().size() > 7 && (Tokens().size() != 9 || !Style(7, dialog.style))) return Fail(std::string("usage: ") + usage);
  // Tested before the block is read, while pos_ is still on the opening line, so that the message
  // points there.
  if (table_.dialogs.count(dialog.id)) return Fail("dialog " + std::to_string(dialog.id) + " is defined twice");
  size_t openedAt = pos_;
  while (EnterBlockLine(openedAt, "dialog")) {
    if (AtEnd()) {
      table_.dialogs.emplace(dialog.id, std::move(dialog));
      return true;
    }
    if (!IsWord(0, "control")) return Fail("expected 'control' or 'end' in a dialog");
    Control control;
    if (!ControlEntry(control)) return false;
    // Only ids above 0 have to be unique within a dialog; 0 and -1 may be shared by several
    // controls.
    for (const Control& other : dialog.controls)
      if (other.id == control.id && control.id > 0) return Fail("control " + std::to_string(control.id) + " is defined twice");
    dialog.controls.push_back(std::move(control));
  }
  return false;
}

bool SourceParser::ControlEntry(Control& control) {
  const char* usage = "control ID KIND \"TEXT\" X Y CX CY [style N] [class \"CLASS\"]";
  if (!Count(8, 12, usage) || !Int(1, "control id", -1, kMaxId, control.id)) return false;
  if (Tokens()[2].kind != Token::Kind::Word || !IsControlKind(Tokens()[2].word))
    return Fail("unknown control kind; expected edit, button, defbutton, checkbox, radio, combobox, listbox, "
                "static, group or custom");
  control.kind = Tokens()[2].word;
  if (!Text(3, "control text", control.text) || !Position(4, control.x, control.y, control.cx, control.cy)) return false;
  // Options come in pairs after the 8 fixed tokens, in either order. With 9 or 11 tokens the last
  // option lacks its value, and the size test catches this before token i + 1 is read.
  for (size_t i = 8; i < Tokens().size(); i += 2) {
    std::wstring className;
    if (i + 1 >= Tokens().size()) return Fail(std::string("usage: ") + usage);
    if (IsWord(i, "style")) {
      if (!Style(i, control.style)) return false;
    } else if (IsWord(i, "class")) {
      if (!Text(i + 1, "control class", className)) return false;
      control.className = Narrow(className);
    } else {
      return Fail(std::string("usage: ") + usage);
    }
  }
  // Both sides are truth values, so != refuses both mismatches: 'custom' without a class, and for
  // instance 'edit' with one. An empty class text counts as none.
  if ((control.kind == "custom") != !control.className.empty())
    return Fail("a custom control, and only a custom control, names its window class");
  return true;
}

bool SourceParser::MenuBlock() {
  Menu menu;
  if (!Count(2, 2, "menu ID") || !Int(1, "menu id", 1, kMaxId, menu.id)) return false;
  if (table_.menus.count(menu.id)) return Fail("menu " + std::to_string(menu.id) + " is defined twice");
  if (!MenuItems(menu.items, pos_, 1)) return false;
  table_.menus.emplace(menu.id, std::move(menu));
  return true;
}

// Reads one level up to its 'end' and calls itself for a popup. The inner call returns with pos_
// on the popup's 'end', and the outer loop steps past it. openedAt is the line that opened this
// level, for the message about a missing 'end'.
bool SourceParser::MenuItems(std::vector<MenuItem>& items, size_t openedAt, int depth) {
  while (EnterBlockLine(openedAt, depth == 1 ? "menu" : "popup")) {
    MenuItem item;
    if (AtEnd()) {
      return true;
    } else if (IsWord(0, "separator")) {
      if (!Count(1, 1, "separator")) return false;
      item.separator = true;
    } else if (IsWord(0, "item")) {
      if (!Count(3, 3, "item ID \"TEXT\"") || !Int(1, "command id", 1, kMaxId, item.id) || !Text(2, "item text", item.text))
        return false;
    } else if (IsWord(0, "popup")) {
      if (!Count(2, 2, "popup \"TEXT\"") || !Text(1, "popup text", item.text)) return false;
      // A popup at the deepest level would need a list one level deeper than LibraryCodec::Check
      // accepts.
      if (depth == kMaxMenuDepth) return Fail("popups nest too deeply");
      size_t popupAt = pos_;
      if (!MenuItems(item.children, popupAt, depth + 1)) return false;
      if (item.children.empty()) {
        // pos_ now stands on the popup's 'end'; moving it back makes the message name the popup's
        // own line.
        pos_ = popupAt;
        return Fail("a popup needs at least one entry");
      }
    } else {
      return Fail("expected item, separator, popup or end in a menu");
    }
    items.push_back(std::move(item));
  }
  return false;
}

bool SourceParser::AcceleratorBlock() {
  AcceleratorTable accelerators;
  if (!Count(2, 2, "accelerators ID") || !Int(1, "accelerator table id", 1, kMaxId, accelerators.id)) return false;
  if (table_.accelerators.count(accelerators.id))
    return Fail("accelerator table " + std::to_string(accelerators.id) + " is defined twice");
  size_t openedAt = pos_;
  while (EnterBlockLine(openedAt, "accelerators")) {
    if (AtEnd()) {
      table_.accelerators.emplace(accelerators.id, std::move(accelerators));
      return true;
    }
    Accelerator entry;
    if (!AcceleratorEntry(entry)) return false;
    accelerators.entries.push_back(entry);
  }
  return false;
}

bool SourceParser::AcceleratorEntry(Accelerator& entry) {
  const char* usage = "key \"C\" COMMAND [shift] [ctrl] [alt]  or  vkey NAME|CODE COMMAND [shift] [ctrl] [alt]";
  if (!Count(3, 6, usage)) return false;
  if (IsWord(0, "key")) {
    std::wstring key;
    if (!Text(1, "key", key)) return false;
    if (key.size() != 1) return Fail("a key is one character");
    // Stores the character's own code, so case matters: "a" gives 97 and "A" gives 65.
    entry.key = static_cast<int>(key[0]);
  } else if (IsWord(0, "vkey")) {
    entry.virtualKey = true;
    if (!VirtualKey(1, entry.key)) return false;
  } else {
    return Fail(std::string("usage: ") + usage);
  }
  if (!Int(2, "command id", 1, kMaxId, entry.command)) return false;
  for (size_t i = 3; i < Tokens().size(); ++i) {
    // modifier points at the flag inside entry, so a flag that is already set reveals a repeated
    // word: 'ctrl alt ctrl' fails at the third.
    bool* modifier = IsWord(i, "shift") ? &entry.shift : IsWord(i, "ctrl") ? &entry.control : IsWord(i, "alt") ? &entry.alt : nullptr;
    if (!modifier || *modifier) return Fail("expected each of shift, ctrl and alt at most once after the command");
    *modifier = true;
  }
  return true;
}

bool SourceParser::ImageBlock(const std::string& kind, std::map<std::wstring, Image>& images) {
  Image image;
  image.kind = kind;
  bool cursor = kind == "cursor";
  const char* usage = cursor ? "cursor NAME WIDTH HEIGHT [hotspot X Y]" : "bitmap NAME WIDTH HEIGHT";
  if (!Count(4, cursor ? 7 : 4, usage) || !ImageName(1, image.name) ||
      !Int(2, "width", 1, kMaxImageSide, image.width) || !Int(3, "height", 1, kMaxImageSide, image.height))
    return false;
  // 5 and 6 tokens pass Count for a cursor and are refused here. The hot spot's range relies on
  // the width and height read above: at width 32, x may be 0 to 31.
  if (Tokens().size() > 4) {
    if (Tokens().size() != 7 || !IsWord(4, "hotspot")) return Fail(std::string("usage: ") + usage);
    if (!Int(5, "hotspot x", 0, image.width - 1, image.hotX) || !Int(6, "hotspot y", 0, image.height - 1, image.hotY))
      return false;
  }
  if (images.count(image.name)) return Fail(kind + " '" + Narrow(image.name) + "' is defined twice");
  if (!ImageBody(image, pos_)) return false;
  images.emplace(image.name, std::move(image));
  return true;
}

// A colour must be defined before the rows that use it, since pixels are looked up as each row is
// read; redefining a character affects later rows only.
bool SourceParser::ImageBody(Image& image, size_t openedAt) {
  std::map<wchar_t, std::uint32_t> palette;
  int rows = 0;
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  while (EnterBlockLine(openedAt, image.kind.c_str())) {
    if (AtEnd()) {
      if (rows != 0 && rows != image.height) return Fail("expected " + std::to_string(image.height) + " rows");
      // Without any row this fills the image with pixels of value 0; with all rows read it changes
      // nothing.
      image.pixels.resize(static_cast<size_t>(image.width) * image.height, 0);
      return true;
    }
    std::wstring text;
    if (IsWord(0, "color")) {
      int colour = 0;
      if (!Count(3, 3, "color \"C\" 0xAARRGGBB") || !Text(1, "colour character", text)) return false;
      if (text.size() != 1) return Fail("a colour is named by one character");
      if (!Int(2, "colour", 0, 0xFFFFFFFFLL, colour)) return false;
      // A value above 0x7FFFFFFF passes through the int as a negative number: 0xFF000000 becomes
      // -16777216, and the cast brings back the same 32 bits.
      palette[text[0]] = static_cast<std::uint32_t>(colour);
    } else if (IsWord(0, "row")) {
      if (!Count(2, 2, "row \"PIXELS\"") || !Text(1, "row", text)) return false;
      if (rows == image.height) return Fail("more rows than the height");
      if (static_cast<int>(text.size()) != image.width) return Fail("a row holds " + std::to_string(image.width) + " pixels");
      for (wchar_t c : text) {
        auto colour = palette.find(c);
        if (colour == palette.end()) return Fail("pixel character '" + Narrow(std::wstring(1, c)) + "' has no colour");
        image.pixels.push_back(colour->second);
      }
      ++rows;
    } else {
      return Fail("expected color, row or end in an image");
    }
  }
  return false;
}

bool SourceParser::Count(size_t min, size_t max, const char* usage) {
  if (Tokens().size() >= min && Tokens().size() <= max) return true;
  return Fail(std::string("usage: ") + usage);
}

// Checks the index itself, so callers may probe optional tokens. A quoted text never matches, even
// if it spells the word.
bool SourceParser::IsWord(size_t index, std::string_view word) const {
  return index < Tokens().size() && Tokens()[index].kind == Token::Kind::Word && Tokens()[index].word == word;
}

bool SourceParser::Int(size_t index, const char* what, long long lo, long long hi, int& out) {
  const Token& token = Tokens()[index];
  if (token.kind != Token::Kind::Number) return Fail(std::string(what) + " must be a number");
  if (token.number < lo || token.number > hi)
    return Fail(std::string(what) + " must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
  // The range was tested on the wide value; going through uint32_t keeps its low 32 bits, so -1
  // stays -1 and a style or colour up to 0xFFFFFFFF still fits.
  out = static_cast<int>(static_cast<std::uint32_t>(token.number));
  return true;
}

bool SourceParser::Text(size_t index, const char* what, std::wstring& out) {
  const Token& token = Tokens()[index];
  if (token.kind != Token::Kind::Text) return Fail(std::string(what) + " must be a quoted text");
  out = token.text;
  return true;
}

bool SourceParser::Style(size_t index, std::uint32_t& style) {
  int value = 0;
  if (!IsWord(index, "style")) return Fail("expected 'style N'");
  if (!Int(index + 1, "style", 0, 0xFFFFFFFFLL, value)) return false;
  style = static_cast<std::uint32_t>(value);
  return true;
}

bool SourceParser::Position(size_t index, int& x, int& y, int& cx, int& cy) {
  return Int(index, "x", -kMaxCoordinate, kMaxCoordinate, x) && Int(index + 1, "y", -kMaxCoordinate, kMaxCoordinate, y) &&
         Int(index + 2, "width", 0, kMaxCoordinate, cx) && Int(index + 3, "height", 0, kMaxCoordinate, cy);
}

// A numbered image is named by its id in decimal, so "007" and "7" are the same image.
bool SourceParser::ImageName(size_t index, std::wstring& name) {
  const Token& token = Tokens()[index];
  if (token.kind == Token::Kind::Number) {
    int id = 0;
    if (!Int(index, "image id", 1, kMaxId, id)) return false;
    std::string digits = std::to_string(id);
    name.assign(digits.begin(), digits.end());
  } else if (token.kind == Token::Kind::Word) {
    name.assign(token.word.begin(), token.word.end());
  } else {
    // A quoted name is kept as written: "7" in quotes names the same image as the number 7, but
    // "007" in quotes is a different one.
    if (token.text.empty()) return Fail("an image name is not empty");
    name = token.text;
  }
  return true;
}

bool SourceParser::VirtualKey(size_t index, int& key) {
  const Token& token = Tokens()[index];
  // A number is the code itself, so 65 means the same key as the letter A.
  if (token.kind == Token::Kind::Number) return Int(index, "virtual key", 1, 0xFE, key);
  if (token.kind == Token::Kind::Word) {
    const std::string& word = token.word;
    if (word.size() == 1 && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= '0' && word[0] <= '9'))) {
      key = word[0];
      return true;
    }
    // The length limit and the digit test let only one or two digits reach stoi, so it can neither
    // throw nor overflow. A lone F was taken above as a letter.
    if (word.size() >= 2 && word.size() <= 3 && word[0] == 'F' && word.find_first_not_of("0123456789", 1) == std::string::npos) {
      int n = std::stoi(word.substr(1));
      if (n >= 1 && n <= 24) {
        // F1 is 0x70, F5 is 0x74 and F24 is 0x87; F0 and F25 match nothing in the table below
        // either and end in the error.
        key = 0x70 + n - 1;
        return true;
      }
    }
    for (const NamedKey& named : kVirtualKeys)
      if (named.name == word) {
        key = named.code;
        return true;
      }
  }
  return Fail("unknown virtual key; use a letter, a digit, F1..F24, a key name such as ESCAPE, or a code");
}

}  // namespace resfile
