// What a script reaches beyond the pointer and the ribbon, played through drawshell's player:
// whether a command can run now, the automation collections a macro calls and the arguments
// they take, every clipboard format's bytes, and the variable table's unit box and the pointer
// over its rows; and what the scripted user, as any user, cannot do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "basekit/units.h"
#include "drawcore/element.h"
#include "drawcore/select_set.h"
#include "shell/scriptplayer.h"
#include "shell/sessiontest.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace shell {
namespace {

// Plays short scripts on a shell session and compares the JSON dump and the player's messages with
// what a user or a macro should see. Play runs the text, keeps the messages in said and returns
// the dump; EventsOf, Calls and UnitsOf cut the dump down to the part a test compares. The session
// lives on between the Play calls of a test, so events, selection, open tables and the running
// command carry over until Fresh starts again. Refusals come in two kinds: a call may record a
// failing result code while the script goes on, or the player may stop the script and Play must be
// told to expect kFailed.
class ShellReach : public testing::SessionTest {
 protected:
  // Plays the script on the session; the dump after it. What the player said goes to said.
  nlohmann::json Play(const std::string& text, int expected = ScriptPlayer::kDone) {
    // Each call makes a new player, so line numbers in its messages start at 1 again although the
    // session keeps its state. A wrong outcome is reported without ending the test, and the dump
    // is still taken.
    std::istringstream script(text);
    std::ostringstream errors;
    EXPECT_EQ(ScriptPlayer(*session, "s", errors).PlayText(script), expected) << text << errors.str();
    said = errors.str();
    return Dump();
  }
  // The dump's events of a type, in order.
  static std::vector<nlohmann::json> EventsOf(const nlohmann::json& dump, const std::string& type) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& event : dump["events"])
      if (event["type"] == type) found.push_back(event);
    return found;
  }
  // The elements of the document, selected as the select tool leaves them.
  void SelectAll() {
    // This only adds to the selection; a test that needs an exact selection clears it first.
    for (drawcore::Element* element : Doc()->Elements()) Doc()->Selection()->Add(element->Identity());
  }

  // Overwritten by every Play, so a test must read it before it plays the next script.
  std::string said;
};

TEST_F(ShellReach, CommandActiveAsksTheModuleWithTheSelectionAsItIsAndTheCommandGoesOn) {
  // Line_Command is left running on purpose: the loop checks after each question that it is still
  // the active command.
  Play("linestring 0 0 10 0\nlinestring 0 5 10 5\nstart Line_Command\n");
  struct Case {
    bool selected;
    const char* command;
    int answer;
  } cases[] = {
      {false, "CreateGroup_Command", 0},  // nothing to group
      {true, "CreateGroup_Command", 1},
      {true, "AddToGroup_Command", 0},  // two lines, no group among them
  };
  for (const Case& c : cases) {
    // The selection outlives a round of the loop, so each case starts from an empty one.
    Doc()->Selection()->Clear();
    if (c.selected) SelectAll();
    nlohmann::json dump = Play(std::string("commandactive ") + c.command + "\n");
    std::vector<nlohmann::json> asked = EventsOf(dump, "commandActive");
    // This has to stop the test, since back() on an empty vector is undefined. The last event is
    // the one wanted, because those of earlier cases are still in the dump.
    ASSERT_FALSE(asked.empty()) << c.command;
    EXPECT_EQ(asked.back()["text"], c.command);
    EXPECT_EQ(asked.back()["answer"], c.answer) << c.command << (c.selected ? " with two lines" : " alone");
    const std::string clsid = asked.back()["caption"];
    // A class id in text form is 36 characters, digits and hyphens, between two braces: 38 in all.
    EXPECT_TRUE(clsid.size() == 38 && clsid.front() == '{' && clsid.back() == '}') << clsid;
    EXPECT_EQ(dump["activeCommand"], "Line_Command") << "asking runs nothing and ends nothing";
  }
  Play("commandactive No_Such_Command\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("No_Such_Command"), std::string::npos) << said;
}

// The events of the calls played, as [member, what it gave, result code].
std::vector<std::vector<std::string>> Calls(const nlohmann::json& dump, const std::string& type) {
  // The three fields are converted to std::string, which throws if one holds a number. A count
  // therefore has to be recorded as text, and is compared as "2", not 2.
  std::vector<std::vector<std::string>> calls;
  for (const nlohmann::json& event : dump["events"])
    if (event["type"] == type) calls.push_back({event["text"], event["caption"], event["hr"]});
  return calls;
}

TEST_F(ShellReach, AVariablesQueryRecordsTheListItGaveWithItsMembers) {
  nlohmann::json dump = Play(
      "variable Alpha 1\nvariable AxleLen 2\nvariable Beta 3\n"
      "variables Query A*\nvariables Query Z*\nvariables Count\n");
  std::vector<nlohmann::json> calls = EventsOf(dump, "variablesCall");
  ASSERT_EQ(calls.size(), 3u);
  // Beta is left out, so the pattern did filter. The comparison also fixes the order of the names.
  EXPECT_EQ(calls[0]["members"], nlohmann::json({"Alpha", "AxleLen"}));
  EXPECT_EQ(calls[0]["hr"], "0x00000000");
  EXPECT_EQ(calls[1]["members"], nlohmann::json::array()) << "an empty list is a list";
  EXPECT_EQ(calls[2]["caption"], "3");
  EXPECT_FALSE(calls[2].contains("members")) << "a number is no collection";
}

TEST_F(ShellReach, LayerCallsRecordWhatTheyGaveWithTheLayersInternalId) {
  nlohmann::json dump = Play("layers Add Walls\nlayer Walls InternalId\nlayers Count\n");
  std::vector<std::vector<std::string>> calls = Calls(dump, "layersCall");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"Add", "Walls", "0x00000000"}));
  // The document hands out the id, so it is looked up in the layer table by name. Starting at -1
  // makes the check below fail when Walls is not there.
  int id = -1;
  for (const nlohmann::json& layer : dump["layerTable"]["layers"])
    if (layer["name"] == "Walls") id = layer["id"];
  ASSERT_GT(id, 0);
  // The expected text is built from the id found: for an id of 5 it would be __INT5.
  EXPECT_EQ(calls[1], (std::vector<std::string>{"InternalId", "__INT" + std::to_string(id), "0x00000000"}));
  // Walls and the one layer a new document already has.
  EXPECT_EQ(calls[2], (std::vector<std::string>{"Count", "2", "0x00000000"}));
  EXPECT_EQ(Errors(), 0u) << "asking a layer for members it lacks reports nothing";
}

TEST_F(ShellReach, FrameStyleCallsRecordWhatEachGaveAndItsResultCode) {
  nlohmann::json dump = Play(
      "framestyles Count\nframestyles Add Boxed \"\"\nframestyles Item 1\nframestyles Item Boxed\n"
      "framestyles Item 2\nframestyles Remove Boxed\nframestyles Remove Boxed\nframestyles Count\n");
  // Positions count from 1, so Item 1 and Item Boxed give the same style and Item 2 is past the
  // end (E_FAIL). The second Remove finds nothing and answers S_FALSE, a success code. None of
  // these codes stops the script, whereas the unknown member Rename below does.
  const std::vector<std::vector<std::string>> expected = {
      {"Count", "0", "0x00000000"},   {"Add", "Boxed", "0x00000000"},    {"Item", "Boxed", "0x00000000"},
      {"Item", "Boxed", "0x00000000"}, {"Item", "", "0x80004005"},        {"Remove", "", "0x00000000"},
      {"Remove", "", "0x00000001"},    {"Count", "0", "0x00000000"}};
  EXPECT_EQ(Calls(dump, "frameStylesCall"), expected);
  Play("framestyles Rename A B\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("the frame styles collection has no member Rename"), std::string::npos) << said;
}

TEST_F(ShellReach, CharacterFormatCallsRecordWhatEachGaveAndItsResultCode) {
  nlohmann::json dump = Play(
      "charformats Count\ncharformats Item 1\ncharformats Item Normal\ncharformats Item 2\n"
      "charformats Remove Nobody\ncharformats Remove Normal\ncharformats Count\n");
  // A position past the end gives DISP_E_BADINDEX here, where the frame styles give E_FAIL.
  // Removing an unknown name is S_FALSE, but removing the active format is E_INVALIDARG, and the
  // count stays 1.
  const std::vector<std::vector<std::string>> expected = {
      {"Count", "1", "0x00000000"},      {"Item", "Normal", "0x00000000"}, {"Item", "Normal", "0x00000000"},
      {"Item", "", "0x8002000B"},        {"Remove", "", "0x00000001"},
      {"Remove", "", "0x80070057"},  // the active format stays
      {"Count", "1", "0x00000000"}};
  EXPECT_EQ(Calls(dump, "charFormatsCall"), expected);
  EXPECT_EQ(dump["undo"].size(), 0u) << "calls that change nothing leave no undo step";
}

TEST_F(ShellReach, ANumberBeyondWhatItsArgumentTakesStopsTheLineAndCallsNothing) {
  // The values sit just past a limit or would wrap into a valid one: 4294967297 is 2^32 + 1, which
  // cut to 32 bits becomes 1, the position of Kept. 1e309 is more than a double holds. 1e300 does
  // fit a double, so it is refused by the narrower limit of that one argument, with a message of
  // its own.
  struct Case {
    const char* line;
    const char* said;
  } cases[] = {
      {"variables Add V1 4294967298", "'4294967298' lies beyond the whole numbers an argument takes"},
      {"variables Add V1 -2147483649", "'-2147483649' lies beyond the whole numbers"},
      {"framestyles Add 2147483648 \"\"", "'2147483648' lies beyond the whole numbers"},
      {"framestyles Item 4294967297", "'4294967297' lies beyond the whole numbers"},
      {"framestyles Item \"99999999999999999999\"", "'99999999999999999999' lies beyond the whole numbers"},
      {"layers Item 1e309", "'1e309' lies beyond the real numbers an argument takes"},
      {"viewlayers SetCriteria Default 1e300 0 0 \"\" 0 0 16", "'1e300' lies beyond what argument 2 of SetCriteria takes"},
  };
  for (const Case& c : cases) {
    Fresh();
    // The line under test is the second, hence the s:2: in the message. Only the Add of Kept may
    // be recorded: a second frame style event would mean that the line made its call or that the
    // script ran on to Count.
    nlohmann::json dump = Play(std::string("framestyles Add Kept \"\"\n") + c.line + "\nframestyles Count\n",
                               ScriptPlayer::kFailed);
    EXPECT_NE(said.find(std::string("s:2: ") + c.said), std::string::npos) << c.line << ": " << said;
    EXPECT_EQ(Calls(dump, "frameStylesCall").size(), 1u) << c.line << ": the line called nothing, and the script stopped";
    EXPECT_TRUE(dump["variables"].empty()) << c.line;
  }
  Fresh();
  // The other side of the limits: -2^31 and 2^31 - 1 are themselves accepted.
  nlohmann::json dump = Play("variables Add Low -2147483648\nvariables Add High 2147483647\nframestyles Item 0\n");
  const std::vector<std::vector<std::string>> calls = Calls(dump, "variablesCall");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0][2], "0x00000000") << "the least whole number goes";
  EXPECT_EQ(calls[1][2], "0x00000000") << "the greatest whole number goes";
}

TEST_F(ShellReach, ANumberWithAFractionGoesAsARealNumberAndQuotedItStaysText) {
  // The spelling decides the type, not the value: 1e0 equals 1 but still goes as a real number,
  // and so is no position.
  nlohmann::json dump = Play(
      "layers Item 1.5\nlayers Item \"1.5\"\nlayers Item 1e0\nvariables Add Half 0.5\n");
  const std::vector<std::vector<std::string>> layers = Calls(dump, "layersCall");
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0][2], "0x80020005") << "a real index is no position and no name (DISP_E_TYPEMISMATCH)";
  EXPECT_EQ(layers[1][2], "0x8002000B") << "quoted, it is a name no layer has (DISP_E_BADINDEX)";
  EXPECT_EQ(layers[2][2], "0x80020005") << "an exponent makes a real number too";
  EXPECT_EQ(Calls(dump, "variablesCall"), (std::vector<std::vector<std::string>>{{"Add", "Half", "0x00000000"}}));
  ASSERT_EQ(dump["variables"].size(), 1u);
  // Comparing exactly is sound here because 0.5 has an exact binary form.
  EXPECT_EQ(dump["variables"][0]["value"], 0.5) << "a text argument takes the real number as its text";
}

TEST_F(ShellReach, AnEmptyNameANameHoldingANulOrAPositionBeforeTheFirstIsRefused) {
  // The lengths are given because a string built from the bare literal would end at the NUL. They
  // count the quotes, the NUL and the x: 8 for Kept and 11 for Default. A name cut at the NUL
  // would become plain Kept or Default, and the calls below would then act on the wrong item.
  const std::string nul("\"Kept\0x\"", 8), nulDefault("\"Default\0x\"", 11);
  nlohmann::json dump = Play(
      "framestyles Add Kept \"\"\nframestyles Item 0\nframestyles Add \"\" \"\"\nframestyles Add " + nul +
      " \"\"\nframestyles Remove \"\"\nframestyles Remove " + nul + "\nframestyles Count\n"
      "variables Add \"\" 4\nvariables Add " + nul + " 4\nvariables Count\n"
      "layers Add " + nul + "\nlayers Item " + nulDefault + "\nlayers Count\n");
  // The final count of 1 shows that removing the name with the NUL did not remove Kept.
  const std::vector<std::vector<std::string>> styles = {
      {"Add", "Kept", "0x00000000"},  {"Item", "", "0x80004005"},   {"Add", "", "0x80070057"},
      {"Add", "", "0x80070057"},      {"Remove", "", "0x80070057"}, {"Remove", "", "0x80070057"},
      {"Count", "1", "0x00000000"}};
  EXPECT_EQ(Calls(dump, "frameStylesCall"), styles);
  const std::vector<std::vector<std::string>> variables = {
      {"Add", "", "0x80040A07"}, {"Add", "", "0x80040A09"}, {"Count", "0", "0x00000000"}};
  EXPECT_EQ(Calls(dump, "variablesCall"), variables);
  const std::vector<std::vector<std::string>> layers = {
      {"Add", "", "0x80070057"}, {"Item", "", "0x8002000B"}, {"Count", "1", "0x00000000"}};
  EXPECT_EQ(Calls(dump, "layersCall"), layers);
}

// The text a field of the awake ribbon shows.
std::wstring FieldText(UINT field) {
  // AwakeWith gives null when no awake ribbon holds the field, so the text stands in for a value.
  VexRibbon* ribbon = VexRibbon::AwakeWith(field);
  return ribbon ? ribbon->FieldText(field) : L"(no ribbon)";
}

TEST_F(ShellReach, AUserCannotTypeIntoADisabledFieldNorChooseAnEntryAListLacks) {
  // The scripts below spell these numbers out again, so a changed id has to be changed in both
  // places.
  constexpr UINT kDimensionValue = 1283, kDimensionPrecision = 1259;  // the dimension ribbon's
  Play("start Dim_Smart_Command\n");
  const std::wstring shown = FieldText(kDimensionValue);
  Play("type 1283 60\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("s:1: control 1283 is disabled: a user cannot type into it"), std::string::npos) << said;
  // Starts as TRUE so that the check passes only if the call really writes FALSE.
  BOOL locked = TRUE;
  Field(kDimensionValue, &locked);
  EXPECT_FALSE(locked) << "the display-only field took nothing";
  EXPECT_EQ(FieldText(kDimensionValue), shown);
  // An entry written with # is chosen by index. The first index is one past a signed 32-bit
  // number, the second is past 64 bits, and Nosuch is looked up as text.
  for (const char* entry : {"\"#2147483648\"", "\"#99999999999999999999\"", "Nosuch"}) {
    Play(std::string("choose 1259 ") + entry + "\n", ScriptPlayer::kFailed);
    EXPECT_NE(said.find("s:1: control 1259 has no entry"), std::string::npos) << entry << ": " << said;
  }
  EXPECT_TRUE(VexRibbon::AwakeWith(kDimensionPrecision)) << "the command goes on";
}

TEST_F(ShellReach, TextAFieldDoesNotTakeBeepsKeepsItsOldTextAndStopsTheScript) {
  constexpr UINT kLineLength = 1008;  // the line ribbon's length
  Play("start Line_Command\ntype 1008 25\n");
  // Read after 25 has been accepted, so each refusal is compared with a real earlier entry.
  const std::wstring shown = FieldText(kLineLength);
  // 1e308 km is a finite number until its unit is applied: in metres it is 1e311, beyond a double.
  // The long run of nines overflows as well, and only its first 40 characters are looked for in
  // the message.
  for (const std::string& text : {std::string("NaN"), std::string("1e309"), std::string("2147483648"),
                                  std::string("1e308 km"), std::string(100000, '9')}) {
    // Beeps add up over the loop, so the count is taken before each attempt.
    const size_t beeps = Beeps();
    Play("type 1008 " + text + "\n", ScriptPlayer::kFailed);
    EXPECT_NE(said.find("s:1: field 1008 does not take '" + text.substr(0, 40)), std::string::npos)
        << text.substr(0, 40) << ": " << said;
    EXPECT_EQ(Beeps(), beeps + 1) << "the user hears a beep";
    EXPECT_EQ(FieldText(kLineLength), shown) << "and sees the field's old text";
  }
}

TEST_F(ShellReach, AnEntryASheetsListLacksStopsTheScriptAndTheSheetIsCancelled) {
  for (const char* entry : {"Nosuch", "\"#99999999999999999999\""}) {
    Fresh();
    Play(std::string("answer sheet type 1098 Nowhere page 1 choose 1338 ") + entry +
             " press OK\nstyleeditor EditLineStyle new\n",
         ScriptPlayer::kFailed);
    EXPECT_NE(said.find("s:2: control 1338 has no entry"), std::string::npos) << entry << ": " << said;
    // Applying the style by name is the proof that none was made, although its name had been typed
    // before the failure.
    Play("styleeditor EditLineStyle apply Nowhere\n", ScriptPlayer::kFailed);
    EXPECT_NE(said.find("no style Nowhere"), std::string::npos) << "the sheet made nothing: " << said;
  }
}

std::string Hex(const unsigned char* bytes, size_t size) {
  std::string hex;
  // Two digits and the terminator. The bytes are unsigned, so 0xA5 prints as a5 without sign
  // extension, and the padding keeps 0x0F as 0f.
  char digits[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    hex += digits;
  }
  return hex;
}

void PutOnClipboard(UINT format, const std::vector<unsigned char>& bytes) {
  // The caller must have the clipboard open. SetClipboardData needs a movable block, and once it
  // succeeds the system owns that block, so it is not freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  SetClipboardData(format, block);
}

TEST_F(ShellReach, TheDumpHoldsEveryClipboardFormatsBytes) {
  const UINT own = RegisterClipboardFormat(L"Reach bytes");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Drops what was there before, so that the dump lists exactly the two formats put on below.
  EmptyClipboard();
  // Zero bytes inside the data show that it is not read as a string; the others test the leading
  // zero and values above 0x7F.
  PutOnClipboard(own, {0x00, 0x0F, 0xA5, 0xFF, 0x7F, 0x80});
  PutOnClipboard(CF_TEXT, {'H', 'i', 0});
  CloseClipboard();
  // An empty script does nothing; it is played only to get the dump. CF_TEXT's bytes include the
  // terminator (48 69 00), while the text field ends before it.
  nlohmann::json clipboard = Play("")["clipboard"];
  EXPECT_EQ(clipboard["formats"], nlohmann::json({own, CF_TEXT}));
  EXPECT_EQ(clipboard["bytes"], nlohmann::json({"000fa5ff7f80", "486900"}));
  EXPECT_EQ(clipboard["text"], "Hi");

  // Copied elements: each format's bytes are what the clipboard gives of it.
  Play("linestring 0 0 10 0\n");
  SelectAll();
  clipboard = Play("start Copy_Command\n")["clipboard"];
  ASSERT_FALSE(clipboard["formats"].empty());
  // Formats and bytes are matched by index, so the loop below needs lists of equal length.
  ASSERT_EQ(clipboard["bytes"].size(), clipboard["formats"].size());
  ASSERT_TRUE(OpenClipboard(nullptr));
  for (size_t i = 0; i < clipboard["formats"].size(); ++i) {
    // The handle still belongs to the clipboard: it is unlocked after reading but never freed.
    HANDLE block = GetClipboardData(clipboard["formats"][i]);
    ASSERT_NE(block, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    EXPECT_EQ(clipboard["bytes"][i], Hex(bytes, GlobalSize(block))) << clipboard["formats"][i];
    GlobalUnlock(block);
  }
  CloseClipboard();
}

// The variables' units as the dump names them, by name.
std::map<std::string, std::string> UnitsOf(const nlohmann::json& dump) {
  std::map<std::string, std::string> units;
  for (const nlohmann::json& variable : dump["variables"]) units[variable["name"]] = variable["unit"];
  return units;
}

TEST_F(ShellReach, AUnitChosenInTheVariableTableGoesToTheClickedRowsVariable) {
  Play("tableunit 0 Angle\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("no variable table is open"), std::string::npos) << said;
  Play("variable Span 4 length\nvariable Rise 2 length\nvariabletable\n");
  using Units = std::map<std::string, std::string>;
  // Comparing the whole map also shows that the other row's variable kept its unit.
  EXPECT_EQ(UnitsOf(Play("tableunit Span Angle\n")), (Units{{"Span", "angle"}, {"Rise", "length"}}));
  EXPECT_EQ(UnitsOf(Play("tableunit Rise \"#12\"\n")), (Units{{"Span", "angle"}, {"Rise", "area"}})) << "by index";
  // The box's entry and the dump's name differ: choosing distance gives the unit the dump calls
  // length.
  EXPECT_EQ(UnitsOf(Play("tableunit Rise distance\n")), (Units{{"Span", "angle"}, {"Rise", "length"}}))
      << "the text ignoring case";
  // Only the last choice is taken back: Rise returns from length to area while Span stays an
  // angle.
  EXPECT_EQ(UnitsOf(Play("undo\n")), (Units{{"Span", "angle"}, {"Rise", "area"}})) << "one undo step each";
  Play("tableunit Span Volts\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("no entry Volts"), std::string::npos) << said;
  Play("tableunit Span \"#2147483648\"\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("no entry #2147483648"), std::string::npos) << "an index of any size: " << said;
  Play("tableunit Nobody Angle\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("no row Nobody"), std::string::npos) << said;
  Play("variabletable\n");
}

// The pointer over the variable table's rows while the select tool runs: the select tool asks
// the table for the element of the row under the pointer, and the views highlight it (the
// dump's highlighted set, the picture's highlight colour), a dimension without its value;
// over the empty last row the pointer has left the rows: the highlight goes, the value comes
// back.
TEST_F(ShellReach, HoveringATableRowHighlightsItsElementUntilThePointerLeavesTheRows) {
  Play("tablehover 0\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("no variable table is open"), std::string::npos) << said;
  // The line runs from x = 10 to 40, so the clicks at x = 25 pick its middle and then place the
  // dimension at y = 4. Naming it Floor gives it a row to hover over; Span is a row with no
  // element behind it.
  nlohmann::json dump = Play(
      "view 800 600 0.1 0 0\n"
      "start Line_Command\nclick 10 10\nclick 40 10\nkey ESCAPE\n"
      "start Dim_Smart_Command\nmove 25 10\nclick 25 10\nmove 25 4\nclick 25 4\nkey ESCAPE\n"
      "namedimension Floor\nvariable Span 4 length\nidle KALNWArrow_Command\nvariabletable\n");
  LONG dimension = 0;
  for (const nlohmann::json& element : dump["elements"])
    if (element["kind"] == "dimension") dimension = element["id"];
  ASSERT_NE(dimension, 0);
  // Whether the dimension's value is drawn: hidden while the pointer is over its row.
  auto valueShown = [&](const nlohmann::json& dumped) {
    // The value counts as shown when the dump's geometry has no valueShown field.
    for (const nlohmann::json& element : dumped["elements"])
      if (element["id"] == dimension) return element["geometry"].value("valueShown", true);
    return false;
  };
  const std::string highlight = "stroke=\"#ff8000\"";
  // Checked before any hovering, so that the colour found later can only come from the hover.
  EXPECT_EQ(Svg().find(highlight), std::string::npos);

  dump = Play("tablehover Floor\n");
  EXPECT_EQ(dump["highlightedSet"], nlohmann::json::array({dimension}));
  EXPECT_NE(Svg().find(highlight), std::string::npos) << "the dimension drawn in the highlight colour";
  EXPECT_EQ(dump["selectSet"], nlohmann::json::array()) << "highlighted, not selected";
  EXPECT_FALSE(valueShown(dump));

  dump = Play("tablehover Span\n");
  EXPECT_EQ(dump["highlightedSet"], nlohmann::json::array()) << "a variable is drawn nowhere, and the dimension left";
  // The hover over Span has already cleared the highlight, so Floor is highlighted again to give
  // the move to the last row something to clear.
  dump = Play("tablehover Floor\n");
  EXPECT_EQ(dump["highlightedSet"], nlohmann::json::array({dimension}));
  dump = Play("tablehover last\n");
  EXPECT_EQ(dump["highlightedSet"], nlohmann::json::array()) << "the pointer left the rows";
  EXPECT_TRUE(valueShown(dump)) << "the value given back";
  EXPECT_EQ(Svg().find(highlight), std::string::npos);
  Play("tablehover Nobody\n", ScriptPlayer::kFailed);
  EXPECT_NE(said.find("no row Nobody"), std::string::npos) << said;
  Play("variabletable\n");
}

}  // namespace
}  // namespace shell
