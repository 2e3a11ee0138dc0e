// The bytes of one stream of a document file: little-endian words, IEEE doubles, UTF-16
// texts with their length, and blocks that carry their own size so that a reader skips
// what it does not know. The layout of each stream is in drawcore/document_format.h.
//
// A ContentReader never reads past its bytes: a count or size that the bytes left cannot
// hold, or a read past the end, makes it fail (Failed() stays true) and every later read
// answers zero, so a damaged stream gives an error and nothing is allocated beyond a bound
// set by the stream's length.
//
//   ContentWriter out;  out.U32(2); out.Text(L"Default");
//   size_t block = out.BeginBlock(); ...; out.EndBlock(block);
//   ContentReader in(out.Bytes());  uint32_t n = in.U32();  std::wstring name = in.Text();
//   ContentReader inner = in.Block();  ...  if (in.Failed()) return STG_E_DOCFILECORRUPT;
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "win/types.h"

struct tagGPosition2d;

namespace drawcore {

class Element;

class ContentWriter {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void U32(std::uint32_t value);
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F64(double value);
  void Bool(bool value) { U8(value ? 1 : 0); }
  void Text(const std::wstring& text);
  void Raw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
  void Point(const tagGPosition2d& point);
  // A record of doubles and words as it lies in memory (the planar records).
  template <class T>
  void Record(const T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    Raw(&record, sizeof record);
  }
  void Points(const std::vector<tagGPosition2d>& points);
  // A block: its size (32 bits) goes before its bytes. BeginBlock answers where to patch.
  size_t BeginBlock();
  void EndBlock(size_t start);

  const std::string& Bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class ContentReader {
 public:
  ContentReader() = default;
  explicit ContentReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64();
  bool Bool();
  std::wstring Text();
  // The same, into text, whose memory serves again where it holds enough (a reader of many
  // records then takes none for a text that fits); empty when the reader fails.
  void TextInto(std::wstring& text);
  // A text whose units are bytes (a kind's name), each unit cut to its low byte.
  std::string ByteText();
  bool Raw(void* data, size_t size);
  tagGPosition2d Point();
  template <class T>
  T Record() {
    static_assert(std::is_trivially_copyable_v<T>);
    T record{};
    Raw(&record, sizeof record);
    return record;
  }
  std::vector<tagGPosition2d> Points();
  // A count of items of at least minBytes each: fails when the bytes left cannot hold them.
  std::uint32_t Count(size_t minBytes);
  // The next block as a reader of its own; this reader moves past it.
  ContentReader Block();

  // Marks the content damaged (a value out of its range, an unknown reference).
  void Fail() { failed_ = true; }
  bool Failed() const { return failed_; }
  size_t Left() const { return failed_ ? 0 : bytes_.size() - at_; }
  bool AtEnd() const { return Left() == 0; }

 private:
  bool Take(size_t size);
  // Where the next size bytes lie, the reader moved past them; null when fewer are left.
  const char* Next(size_t size);

  std::string_view bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

// What a reader of links finds: the element of an id in the document being read (null when
// there is none), and an element no longer in the document that a link carries whole (its
// record follows; null when it does not read), kept alive until the reading ends.
struct ElementLookup {
  std::function<Element*(LONG id)> find;
  std::function<Element*(ContentReader& in)> readGone;
};

}  // namespace drawcore
