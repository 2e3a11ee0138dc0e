// JSON text written as it goes, for the dump of a drawing of any size: no document object
// is built. The text is laid out as the dump has always been (an indent of two spaces, or
// none for the compact form; a whole float as "1.0"; numbers in their shortest form that
// reads back the same; strings escaped only where JSON must).
//
// The keys of an object must come in byte order, the order in which a reader of the dump
// has always found them; a key out of order throws std::logic_error.
//
// A writer given a drain streams: whenever a new line starts with a chunk's worth of text
// written, the text goes to the drain and the buffer is emptied, so a large dump passes
// through a small buffer; Flush hands over the rest.
//
//   std::string text;
//   JsonWriter json(text);
//   json.BeginObject().Key("id").Value(7).Key("kind").Value("line").EndObject();
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace drawcore {

class JsonWriter;

// A field of an object put together from parts: its key and what writes its value.
struct JsonField {
  std::string_view key;
  std::function<void(JsonWriter&)> write;
};

class JsonWriter {
 public:
  // indent: spaces per level; negative for the compact form.
  explicit JsonWriter(std::string& out, int indent = 2) : out_(out), indent_(indent) {}
  using Drain = std::function<void(std::string_view)>;
  JsonWriter(std::string& out, int indent, Drain drain) : out_(out), indent_(indent), drain_(std::move(drain)) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);

  JsonWriter& Value(bool value);
  JsonWriter& Value(double value);  // NaN and infinities as null
  JsonWriter& Value(std::string_view text);
  JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
  JsonWriter& Value(const std::string& text) { return Value(std::string_view(text)); }
  template <std::integral T>
  JsonWriter& Value(T value) {
    char digits[24];
    return Number({digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)});
  }
  JsonWriter& Null();
  // A value made elsewhere as a document object, laid out in place.
  JsonWriter& Value(const nlohmann::json& value);
  // An object of the fields, put in key order.
  JsonWriter& Object(std::vector<JsonField> fields);
  // Hands the text written so far to the drain (nothing without one).
  void Flush();

 private:
  struct Level {
    bool object;
    size_t count = 0;
    std::string lastKey;
  };
  JsonWriter& Number(std::string_view digits);
  void BeforeValue();
  JsonWriter& Open(char bracket, bool object);
  JsonWriter& Close(char bracket);
  void NewLine(size_t depth);
  void Escaped(std::string_view text);

  std::string& out_;
  int indent_;
  Drain drain_;
  std::vector<Level> levels_;
  bool keyWritten_ = false;
};

}  // namespace drawcore
