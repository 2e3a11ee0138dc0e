/*
 * Scans one line of source text from left to right into typed tokens, without backtracking. Split
 * skips blanks and hands the position to ReadToken, which picks a reader by the first character;
 * the reader moves that shared position past its token, so the next round starts there. A reader
 * succeeds only if EndsToken holds after its token, so two tokens cannot run together. The first
 * failure ends the line with a message.
 */
#include "tokenizer.h"

#include <charconv>

#include "fail.h"
#include "resfile/utf8.h"

namespace resfile {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsWordPart(char c) { return IsWordStart(c) || IsDigit(c); }
// The end of the line is tested first, so line[pos] is not read beyond it. A '#' ends a token too:
// 12#note is the number 12 and a comment.
bool EndsToken(std::string_view line, size_t pos) {
  return pos == line.size() || IsSpace(line[pos]) || line[pos] == '#';
}

}  // namespace

bool Tokenizer::Split(std::string_view line, std::vector<Token>& tokens, std::string& message) {
  tokens.clear();
  size_t pos = 0;
  for (;;) {
    while (pos < line.size() && IsSpace(line[pos])) ++pos;
    if (pos == line.size() || line[pos] == '#') return true;
    Token token;
    if (!ReadToken(line, pos, token, message)) return false;
    tokens.push_back(std::move(token));
  }
}

bool Tokenizer::ReadToken(std::string_view line, size_t& pos, Token& token, std::string& message) {
  char c = line[pos];
  if (c == '"') return ReadText(line, pos, token, message);
  if (IsDigit(c) || c == '-') return ReadNumber(line, pos, token, message);
  if (IsWordStart(c)) return ReadWord(line, pos, token, message);
  return Fail(message, std::string("unexpected character '") + c + "'");
}

bool Tokenizer::ReadText(std::string_view line, size_t& pos, Token& token, std::string& message) {
  std::string utf8;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      token.kind = Token::Kind::Text;
      if (!Utf8ToWide(utf8, token.text)) return Fail(message, "text is not valid UTF-8");
      if (!EndsToken(line, pos)) return Fail(message, "missing space after quoted text");
      return true;
    }
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    // A backslash as the last character leaves the loop and is reported as unterminated text.
    if (++pos == line.size()) break;
    switch (line[pos]) {
      case '"': utf8 += '"'; break;
      case '\\': utf8 += '\\'; break;
      case 'n': utf8 += '\n'; break;
      case 't': utf8 += '\t'; break;
      default: return Fail(message, std::string("unknown escape '\\") + line[pos] + "'");
    }
  }
  return Fail(message, "unterminated quoted text");
}

bool Tokenizer::ReadNumber(std::string_view line, size_t& pos, Token& token, std::string& message) {
  size_t start = pos;
  bool negative = line[pos] == '-';
  if (negative) ++pos;
  int base = 10;
  if (line.substr(pos, 2) == "0x" || line.substr(pos, 2) == "0X") {
    base = 16;
    pos += 2;
  }
  unsigned long long magnitude = 0;
  const char* first = line.data() + pos;
  // from_chars accepts neither a 0x prefix nor, for an unsigned type, a minus sign, so both were
  // stepped over above. A bare 0x or --5 therefore yields no digits and counts as malformed.
  auto [end, error] = std::from_chars(first, line.data() + line.size(), magnitude, base);
  pos += static_cast<size_t>(end - first);
  // For 12a the digits stop at the a; moving on to the token's end puts all of 12a into the
  // message.
  if (end == first || !EndsToken(line, pos)) {
    while (!EndsToken(line, pos)) ++pos;
    return Fail(message, "malformed number '" + std::string(line.substr(start, pos - start)) + "'");
  }
  // The bound of 2^62 fits long long, so the cast and the negation below cannot overflow.
  if (error == std::errc::result_out_of_range || magnitude > (1ULL << 62)) {
    return Fail(message, "number out of range '" + std::string(line.substr(start, pos - start)) + "'");
  }
  token.kind = Token::Kind::Number;
  token.number = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return true;
}

bool Tokenizer::ReadWord(std::string_view line, size_t& pos, Token& token, std::string& message) {
  size_t start = pos;
  while (pos < line.size() && IsWordPart(line[pos])) ++pos;
  // EndsToken holds at the end of the line, so line[pos] exists whenever this fails.
  if (!EndsToken(line, pos)) return Fail(message, std::string("unexpected character '") + line[pos] + "'");
  token.kind = Token::Kind::Word;
  token.word = std::string(line.substr(start, pos - start));
  return true;
}

}  // namespace resfile
