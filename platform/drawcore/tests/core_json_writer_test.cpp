// The dump's strings are escaped only where JSON must, byte for byte as a document object
// lays them out, whether the escape starts, ends or sits among plain characters.
#include <gtest/gtest.h>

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

}  // namespace
