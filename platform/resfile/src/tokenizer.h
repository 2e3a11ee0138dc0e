// Splits one line of a resource source into words, numbers and quoted texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace resfile {

struct Token {
  enum class Kind { Word, Number, Text };
  Kind kind = Kind::Word;
  std::string word;      // Word: as written
  long long number = 0;  // Number: decimal or 0x hexadecimal, optionally negative
  std::wstring text;     // Text: the quoted text with its escapes resolved
};

class Tokenizer {
 public:
  // Everything after a '#' outside quotes is a comment. False with a message on a
  // malformed token (unterminated text, unknown escape, invalid UTF-8, bad number).
  static bool Split(std::string_view line, std::vector<Token>& tokens, std::string& message);

 private:
  static bool ReadToken(std::string_view line, size_t& pos, Token& token, std::string& message);
  static bool ReadText(std::string_view line, size_t& pos, Token& token, std::string& message);
  static bool ReadNumber(std::string_view line, size_t& pos, Token& token, std::string& message);
  static bool ReadWord(std::string_view line, size_t& pos, Token& token, std::string& message);
};

}  // namespace resfile
