// The dump's strings are escaped only where JSON must, byte for byte as a document object
// lays them out, whether the escape starts, ends or sits among plain characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "drawcore/json_writer.h"

namespace {

TEST(DrawcoreJsonWriter, EscapesStringsAsTheDocumentObjectDoes) {
  const std::string texts[] = {"",
                               "plain",
                               "\"quoted\"",
                               "back\\slash",
                               "tab\tnew\nline\rfeed\fbell\b",
                               std::string("nul\0x", 5),
                               "\x01\x1f end",
                               "caf\xC3\xA9 \xE2\x82\xAC",
                               "ends with \\"};
  for (const std::string& text : texts) {
    std::string written;
    drawcore::JsonWriter json(written);
    json.BeginObject().Key(text).Value(text).EndObject();
    nlohmann::json object = {{text, text}};
    EXPECT_EQ(written, object.dump(2)) << text;
  }
}

// A streaming writer hands its text over in chunks of at least 64 KB, the last one at
// Flush, and together they are exactly what one buffer would have held.
TEST(DrawcoreJsonWriter, StreamsTheSameTextInChunks) {
  auto write = [](drawcore::JsonWriter& json) {
    json.BeginArray();
    for (int i = 0; i < 20000; ++i) json.BeginObject().Key("at").Value(i * 0.5).Key("name").Value("line").EndObject();
    json.EndArray();
  };
  std::string whole;
  drawcore::JsonWriter one(whole);
  write(one);

  std::string buffer;
  std::vector<std::string> chunks;
  drawcore::JsonWriter streaming(buffer, 2, [&](std::string_view chunk) { chunks.emplace_back(chunk); });
  write(streaming);
  streaming.Flush();

  ASSERT_GT(chunks.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (i + 1 < chunks.size()) {
      EXPECT_GE(chunks[i].size(), size_t{1} << 16) << i;
    }
    joined += chunks[i];
  }
  EXPECT_EQ(joined, whole);
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
