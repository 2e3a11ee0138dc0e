// Reads the text form of a resource library into a table. The format is line oriented:
//
//   # comment                    (anywhere outside quotes)
//   string ID "TEXT"
//   dialog ID "CAPTION" X Y CX CY [style N]
//     control ID KIND "TEXT" X Y CX CY [style N] [class "CLASS"]   (class only for custom)
//   end
//   menu ID
//     item ID "TEXT"
//     separator
//     popup "TEXT"
//       ...items...
//     end
//   end
//   accelerators ID
//     key "C" COMMAND [shift] [ctrl] [alt]        (a character)
//     vkey F1|ESCAPE|...|CODE COMMAND [mods]     (a virtual key by name or number)
//   end
//   bitmap NAME WIDTH HEIGHT                     (NAME: a word, a quoted text or an id)
//   cursor NAME WIDTH HEIGHT [hotspot X Y]
//     color "C" 0xAARRGGBB                       (a pixel-art character and its colour)
//     row "...."                                 (HEIGHT rows of WIDTH characters, or none:
//   end                                           then every pixel is transparent)
//
// Texts are UTF-8 with the escapes \" \\ \n \t; numbers are decimal or 0x hexadecimal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "resfile/resfile.h"
#include "tokenizer.h"

namespace resfile {

class SourceParser {
 public:
  SourceParser(std::string_view text, std::string sourceName);
  // Adds the source's entries to table; on failure table is unchanged and error holds
  // "file:line: message".
  bool Parse(ResourceTable& table, std::string& error);

 private:
  struct Line {
    int number = 0;
    std::vector<Token> tokens;
  };

  bool Split();
  bool FailAt(int line, const std::string& message);
  bool Fail(const std::string& message);
  const std::vector<Token>& Tokens() const { return lines_[pos_].tokens; }
  bool EnterBlockLine(size_t openedAt, const char* what);
  bool AtEnd() const { return IsWord(0, "end") && Tokens().size() == 1; }

  bool Statement();
  bool StringEntry();
  bool DialogBlock();
  bool ControlEntry(Control& control);
  bool MenuBlock();
  bool MenuItems(std::vector<MenuItem>& items, size_t openedAt, int depth);
  bool AcceleratorBlock();
  bool AcceleratorEntry(Accelerator& entry);
  bool ImageBlock(const std::string& kind, std::map<std::wstring, Image>& images);
  bool ImageBody(Image& image, size_t openedAt);

  bool Count(size_t min, size_t max, const char* usage);
  bool IsWord(size_t index, std::string_view word) const;
  bool Int(size_t index, const char* what, long long lo, long long hi, int& out);
  bool Text(size_t index, const char* what, std::wstring& out);
  bool Style(size_t index, std::uint32_t& style);
  bool Position(size_t index, int& x, int& y, int& cx, int& cy);
  bool ImageName(size_t index, std::wstring& name);
  bool VirtualKey(size_t index, int& key);

  std::string sourceName_;
  std::string_view text_;
  std::vector<Line> lines_;
  size_t pos_ = 0;
  ResourceTable table_;
  std::string error_;
};

}  // namespace resfile
