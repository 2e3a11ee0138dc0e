/*
 * Writes JSON text step by step into out_, which can be drained in chunks as it grows. levels_ is
 * the stack of open containers with the number of entries in each, and that count decides commas
 * and line breaks. Every value passes through BeforeValue, which either completes a key just
 * written or starts a new array element. Each Begin call needs its matching End, since Close ends
 * whatever level is on top.
 */
#include "drawcore/json_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace drawcore {

JsonWriter& JsonWriter::BeginObject() { return Open('{', true); }

JsonWriter& JsonWriter::EndObject() { return Close('}'); }

JsonWriter& JsonWriter::BeginArray() { return Open('[', false); }

JsonWriter& JsonWriter::EndArray() { return Close(']'); }

JsonWriter& JsonWriter::Open(char bracket, bool object) {
  BeforeValue();
  out_ += bracket;
  levels_.push_back(Level{object, 0, {}});
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  // An empty container closes on the spot, as {} or []; otherwise the bracket gets its own line at
  // the parent's depth.
  const bool empty = levels_.back().count == 0;
  levels_.pop_back();
  if (!empty) NewLine(levels_.size());
  out_ += bracket;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  Level& level = levels_.back();
  // Keys must rise strictly, which also rules out duplicates: after "b", both "a" and "b" throw.
  // The count test lets an empty first key through, as it would equal the initial lastKey.
  if (level.count > 0 && key <= level.lastKey)
    throw std::logic_error("dump key \"" + std::string(key) + "\" after \"" + level.lastKey + "\"");
  level.lastKey = key;
  if (level.count++ > 0) out_ += ',';
  NewLine(levels_.size());
  Escaped(key);
  out_ += indent_ < 0 ? ":" : ": ";
  keyWritten_ = true;
  return *this;
}

// A value in an array starts its own line; a value in an object follows its key.
void JsonWriter::BeforeValue() {
  // After a key the entry was already counted by Key, and at the top level there is no container
  // to count in.
  if (keyWritten_ || levels_.empty()) {
    keyWritten_ = false;
    return;
  }
  if (levels_.back().count++ > 0) out_ += ',';
  NewLine(levels_.size());
}

void JsonWriter::Flush() {
  if (!drain_) return;
  drain_(out_);
  out_.clear();
}

void JsonWriter::NewLine(size_t depth) {
  constexpr size_t kChunk = 1 << 16;
  // Draining starts here, between tokens, once 64 KiB have gathered, and before the indent test so
  // that compact output drains too. Text after the last such point stays in out_ until the next
  // Flush.
  if (drain_ && out_.size() >= kChunk) Flush();
  if (indent_ < 0) return;
  out_ += '\n';
  out_.append(depth * static_cast<size_t>(indent_), ' ');
}

JsonWriter& JsonWriter::Value(bool value) { return Number(value ? "true" : "false"); }

JsonWriter& JsonWriter::Value(double value) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(value)) return Null();
  char digits[64];
  // to_chars writes no terminator, so the length comes from the end pointer it returns.
  return Number({digits, static_cast<size_t>(nlohmann::detail::to_chars(digits, digits + sizeof digits, value) - digits)});
}

JsonWriter& JsonWriter::Null() { return Number("null"); }

// Writes the text unquoted, which is why true, false and null go through it as well.
JsonWriter& JsonWriter::Number(std::string_view digits) {
  BeforeValue();
  out_ += digits;
  return *this;
}

JsonWriter& JsonWriter::Value(std::string_view text) {
  BeforeValue();
  Escaped(text);
  return *this;
}

// Whether c must be written as an escape inside a JSON string.
static bool JsonWriterMustEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

void JsonWriter::Escaped(std::string_view text) {
  out_ += '"';
  // Runs of characters that need no escape go in whole.
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!JsonWriterMustEscape(c)) continue;
    out_.append(text.data() + runStart, i - runStart);
    runStart = i + 1;
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default: {
        char escape[8];
        // Control characters below 0x20 are what is left here, so the cast stays positive and four
        // digits suffice: 0x1F gives 001f.
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        out_ += escape;
      }
    }
  }
  out_.append(text.data() + runStart, text.size() - runStart);
  out_ += '"';
}

JsonWriter& JsonWriter::Value(const nlohmann::json& value) {
  BeforeValue();
  nlohmann::detail::serializer<nlohmann::json> serializer(nlohmann::detail::output_adapter<char>(out_), ' ');
  const unsigned step = indent_ < 0 ? 0u : static_cast<unsigned>(indent_);
  // The nested value continues at the current depth: with indent_ 2 and two open levels its
  // entries start at column 6 and its closing bracket at 4. The serializer throws on strings that
  // are not valid UTF-8.
  serializer.dump(value, indent_ >= 0, false, step, step * static_cast<unsigned>(levels_.size()));
  return *this;
}

JsonWriter& JsonWriter::Object(std::vector<JsonField> fields) {
  // Key throws on keys out of order, so the fields are sorted first; two fields with the same key
  // still throw.
  std::sort(fields.begin(), fields.end(), [](const JsonField& a, const JsonField& b) { return a.key < b.key; });
  BeginObject();
  // Key runs before write, so write has to add exactly one value.
  for (const JsonField& field : fields) field.write(Key(field.key));
  return EndObject();
}

}  // namespace drawcore
