/*
 * Checks the source parser from its public entry point, ParseSource, with whole texts rather than
 * single tokens. Valid sources go through ParseOk and the resulting table is inspected entry by
 * entry. Invalid ones form a table of text and expected message, run by one parameterised test
 * that also requires the output table to stay empty. The messages carry file and line, so the line
 * numbers in that table are part of what is tested.
 */
#include <gtest/gtest.h>

#include "resfile/resfile.h"

namespace {

using resfile::ParseSource;
using resfile::ResourceTable;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse the caller goes on with an empty table, so callers read entries through at(), which
// throws, rather than through operator[].
ResourceTable ParseOk(std::string_view text) {
  ResourceTable table;
  std::string error;
  EXPECT_TRUE(ParseSource(text, "ok.drs", table, error)) << error;
  return table;
}

// Covers a leading byte order mark, a '#' inside and outside quotes, an empty line, a hexadecimal
// id and a CR before the line feed, which the tokenizer treats as a blank. The e after the sharp s
// is written \x65 because a plain e would be read as another digit of the escape before it.
TEST(ResfileSource, StringsWithEscapesUtf8AndComments) {
  ResourceTable table = ParseOk(
      "\xEF\xBB\xBF# a comment line\n"
      "string 1 \"Say \\\"hi\\\"\\n\\tnow \\\\ # not a comment\"  # comment\n"
      "\n"
      "string 0x10 \"Gr\xC3\xBC\xC3\x9F\x65 \xE2\x88\x85\"\r\n");
  ASSERT_EQ(table.strings.size(), 2u);
  // Of the two '#' on that line, the quoted one stays in the text and the later one starts a
  // comment.
  EXPECT_EQ(table.strings.at(1), L"Say \"hi\"\n\tnow \\ # not a comment");
  // The id 0x10 is filed as 16, and E2 88 85 decodes to U+2205.
  EXPECT_EQ(table.strings.at(16), L"Gr\u00FC\u00DFe \u2205");
}

// Uses all ten kinds that IsControlKind lists, with static twice, which makes eleven controls. The
// two statics share the id -1, so that id is exempt from the check that refuses a second control 5
// in the table of bad sources.
TEST(ResfileSource, DialogWithControlsOfEveryKind) {
  ResourceTable table = ParseOk(R"(
dialog 200 "Line" 0 0 300 20 style 0x40000000
  control 1001 edit "" 40 4 60 12 style 0x80
  control -1 static "Length:" 4 4 34 12
  control -1 static "Angle:" 104 4 34 12
  control 1002 custom "" 140 4 60 12 class "VexUnitEdit"
  control 1 defbutton "OK" 0 0 1 1
  control 2 button "Cancel" 0 0 1 1
  control 3 checkbox "Free" 0 0 1 1
  control 4 radio "One" 0 0 1 1
  control 5 combobox "" 0 0 1 1
  control 6 listbox "" 0 0 1 1
  control 7 group "Box" 0 0 1 1
end
)");
  const resfile::Dialog& dialog = table.dialogs.at(200);
  EXPECT_EQ(dialog.caption, L"Line");
  EXPECT_EQ(dialog.cx, 300);
  EXPECT_EQ(dialog.style, 0x40000000u);
  ASSERT_EQ(dialog.controls.size(), 11u);
  EXPECT_EQ(dialog.controls[0].kind, "edit");
  EXPECT_EQ(dialog.controls[0].style, 0x80u);
  EXPECT_EQ(dialog.controls[1].id, -1);
  EXPECT_EQ(dialog.controls[1].text, L"Length:");
  // Controls keep their source order, so index 3 is the custom one, the only kind that takes a
  // class.
  EXPECT_EQ(dialog.controls[3].className, "VexUnitEdit");
  EXPECT_EQ(dialog.controls[3].x, 140);
  EXPECT_EQ(dialog.controls[10].kind, "group");
}

// Each 'end' closes the innermost open block: the first closes Grid, the second View and the third
// the menu itself.
TEST(ResfileSource, MenusNestPopups) {
  ResourceTable table = ParseOk(R"(
menu 300
  item 10 "&Open"
  separator
  popup "&View"
    item 11 "Zoom"
    popup "Grid"
      item 12 "Show"
    end
  end
end
)");
  const auto& items = table.menus.at(300).items;
  // Only the menu's direct entries count here: Open, the separator and View. Zoom and Grid belong
  // to View's children, and Show to Grid's.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, 10);
  EXPECT_TRUE(items[1].separator);
  EXPECT_EQ(items[2].text, L"&View");
  ASSERT_EQ(items[2].children.size(), 2u);
  EXPECT_EQ(items[2].children[1].children.at(0).id, 12);
}

// Covers the ways to name a key: a quoted character, a function key, a named key, a single letter
// and a number. Modifiers are accepted in either order, as shift alt and ctrl shift show.
TEST(ResfileSource, AcceleratorsByCharacterAndVirtualKey) {
  ResourceTable table = ParseOk(R"(
accelerators 400
  key "z" 2 ctrl
  vkey F12 3
  vkey ESCAPE 4 shift alt
  vkey A 5 ctrl shift
  vkey 0x2E 6
end
)");
  const auto& e = table.accelerators.at(400).entries;
  ASSERT_EQ(e.size(), 5u);
  // A quoted character keeps its case and is not turned into a virtual key, unlike the entries
  // that follow.
  EXPECT_EQ(e[0].key, 'z');
  EXPECT_FALSE(e[0].virtualKey);
  EXPECT_TRUE(e[0].control);
  // Virtual key codes are those of Windows, where F1 is 0x70, so F12 is 0x70 + 11 = 0x7B.
  EXPECT_EQ(e[1].key, 0x7B);
  EXPECT_TRUE(e[1].virtualKey);
  EXPECT_EQ(e[2].key, 0x1B);
  EXPECT_TRUE(e[2].shift && e[2].alt && !e[2].control);
  // A bare letter after vkey stands for the key with that letter's upper-case character code.
  EXPECT_EQ(e[3].key, 'A');
  EXPECT_EQ(e[4].key, 0x2E);
  EXPECT_EQ(e[4].command, 6);
}

// Covers an image drawn with rows, one given by size alone and one whose name is a quoted text.
// The last uses '#' as its pixel character, which works because a '#' inside quotes does not start
// a comment.
TEST(ResfileSource, ImagesFromPixelArtOrSize) {
  ResourceTable table = ParseOk(R"(
cursor cross 3 2 hotspot 1 1
  color "." 0x00000000
  color "X" 0xFF102030
  row ".X."
  row "XXX"
end
bitmap 007 4 3
end
bitmap "tool bar" 1 1
  color "#" 0xFFFFFFFF
  row "#"
end
)");
  const resfile::Image& cross = table.cursors.at(L"cross");
  EXPECT_EQ(cross.kind, "cursor");
  EXPECT_EQ(cross.hotX, 1);
  // Pixels are stored row by row from the top: .X. gives the first three values and XXX the last
  // three.
  EXPECT_EQ(cross.pixels, (std::vector<std::uint32_t>{0, 0xFF102030, 0, 0xFF102030, 0xFF102030, 0xFF102030}));
  // A numeric name is filed under its decimal value, so 007 is found as 7 and not as written.
  const resfile::Image& numbered = table.bitmaps.at(L"7");
  EXPECT_EQ(numbered.name, L"7");
  // Without rows, all 4 x 3 = 12 pixels are present and transparent.
  EXPECT_EQ(numbered.pixels, std::vector<std::uint32_t>(12, 0));
  EXPECT_EQ(table.bitmaps.at(L"tool bar").pixels.at(0), 0xFFFFFFFFu);
}

TEST(ResfileSource, SeveralSourcesAddToOneTable) {
  ResourceTable table;
  std::string error;
  ASSERT_TRUE(ParseSource("string 1 \"one\"\n", "a.drs", table, error)) << error;
  ASSERT_TRUE(ParseSource("string 2 \"two\"\n", "b.drs", table, error)) << error;
  EXPECT_EQ(table.strings.size(), 2u);
  // The first line of this source is valid and the second clashes with an entry from a.drs. The
  // size staying at 2 shows that string 3 was not added before the failure, and the message counts
  // lines within c.drs alone.
  EXPECT_FALSE(ParseSource("string 3 \"three\"\nstring 1 \"again\"\n", "c.drs", table, error));
  EXPECT_EQ(error, "c.drs:2: string 1 is defined twice");
  EXPECT_EQ(table.strings.size(), 2u) << "a failed parse leaves the table as it was";
}

struct BadSource {
  const char* text;
  const char* error;  // the expected start of the message, after "bad.drs:"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSource. It makes a failing case show its expected message instead of the raw bytes of two
// pointers.
void PrintTo(const BadSource& source, std::ostream* out) { *out << source.error; }

class ResfileBadSource : public testing::TestWithParam<BadSource> {};

TEST_P(ResfileBadSource, IsRejectedNamingFileAndLine) {
  ResourceTable table;
  std::string error;
  EXPECT_FALSE(ParseSource(GetParam().text, "bad.drs", table, error));
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and the cases may leave out the rest of a message.
  EXPECT_EQ(error.rfind(std::string("bad.drs:") + GetParam().error, 0), 0u) << error;
  EXPECT_EQ(table, ResourceTable{});
}

// The number that opens each message is the line to blame. A block without an 'end' and a popup
// without entries are reported where they were opened, a missing row at the 'end' that reveals it,
// and a surplus row or a duplicate where it stands. Bounds may depend on other values: a cursor 2
// wide allows a hotspot x of 0..1. When adding a case, break one rule only, since parsing stops at
// the first error.
INSTANTIATE_TEST_SUITE_P(
    Table, ResfileBadSource,
    testing::Values(
        BadSource{"strin 1 \"x\"\n", "1: unknown statement"},
        BadSource{"\n\nstring 1 \"open\n", "3: unterminated quoted text"},
        BadSource{"string 1 \"bad \\q\"\n", "1: unknown escape '\\q'"},
        BadSource{"string 1 \"\xC3\x28\"\n", "1: text is not valid UTF-8"},
        BadSource{"string 1\n", "1: usage: string ID"},
        BadSource{"string 0 \"x\"\n", "1: string id must lie in 1..65535"},
        BadSource{"string 70000 \"x\"\n", "1: string id must lie in"},
        BadSource{"string 12a \"x\"\n", "1: malformed number '12a'"},
        BadSource{"string 99999999999999999999999 \"x\"\n", "1: number out of range"},
        BadSource{"string one \"x\"\n", "1: string id must be a number"},
        BadSource{"string 1 \"a\"\"b\"\n", "1: missing space after quoted text"},
        BadSource{"string 1 \"x\" $\n", "1: unexpected character '$'"},
        BadSource{"end\n", "1: 'end' without a block"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\n  control 5 edit \"\" 0 0 1 1\n", "1: dialog has no 'end'"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\n  control 5 slider \"\" 0 0 1 1\nend\n", "2: unknown control kind"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\n  control 5 custom \"\" 0 0 1 1\nend\n", "2: a custom control, and only"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\n  control 5 edit \"\" 0 0 1 1 class \"X\"\nend\n", "2: a custom control"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\n  control 5 edit \"\" 0 0 -1 1\nend\n", "2: width must lie in"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\n  control 5 edit \"\" 0 0 1 1\n  control 5 edit \"\" 0 0 1 1\nend\n",
                  "3: control 5 is defined twice"},
        BadSource{"dialog 1 \"D\" 0 0 10 10 style\nend\n", "1: usage: dialog"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\n  item 3 \"x\"\nend\n", "2: expected 'control' or 'end'"},
        BadSource{"dialog 1 \"D\" 0 0 10 10\nend\ndialog 1 \"E\" 0 0 1 1\nend\n", "3: dialog 1 is defined twice"},
        BadSource{"menu 1\n  popup \"P\"\n  end\nend\n", "2: a popup needs at least one entry"},
        BadSource{"menu 1\n  item 2 \"a\"\n", "1: menu has no 'end'"},
        BadSource{"menu 1\n  control 2 \"a\"\nend\n", "2: expected item, separator, popup or end"},
        BadSource{"accelerators 1\n  key \"ab\" 2\nend\n", "2: a key is one character"},
        BadSource{"accelerators 1\n  vkey F99 2\nend\n", "2: unknown virtual key"},
        BadSource{"accelerators 1\n  key \"a\" 2 ctrl ctrl\nend\n", "2: expected each of shift, ctrl and alt"},
        BadSource{"accelerators 1\n  key \"a\" 0\nend\n", "2: command id must lie in"},
        BadSource{"bitmap b 2 1\n  color \".\" 0\n  row \"...\"\nend\n", "3: a row holds 2 pixels"},
        BadSource{"bitmap b 2 1\n  row \"..\"\nend\n", "2: pixel character '.' has no colour"},
        BadSource{"bitmap b 1 2\n  color \".\" 0\n  row \".\"\nend\n", "4: expected 2 rows"},
        BadSource{"bitmap b 1 1\n  color \".\" 0\n  row \".\"\n  row \".\"\nend\n", "4: more rows than the height"},
        BadSource{"bitmap b 0 1\nend\n", "1: width must lie in 1..4096"},
        BadSource{"bitmap b 1 1 hotspot 0 0\nend\n", "1: usage: bitmap"},
        BadSource{"cursor c 2 2 hotspot 2 0\nend\n", "1: hotspot x must lie in 0..1"},
        BadSource{"cursor c 1 1\nend\ncursor c 1 1\nend\n", "3: cursor 'c' is defined twice"},
        BadSource{"bitmap \"\" 1 1\nend\n", "1: an image name is not empty"}));

}  // namespace
