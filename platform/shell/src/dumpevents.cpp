/*
 * Turns one recorded session event into a JSON object for the document dump. EventJson looks the
 * event's type up in a table that lists the fields to write, and a switch copies each listed field
 * from the event into the object under its own key. A type the table lacks still gets an object,
 * holding just its type and whichever of text id, text and answer are set. The table is constant
 * after its first use, so events are converted independently of each other and in any order.
 */
#include "dumpevents.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dispatchcall.h"
#include "resfile/utf8.h"

namespace shell {
namespace {

// What an event field holds; TextWhenSet is the text only where there is one.
enum class EventField {
  // Several names read the same member of the event: Flags, BeepType and Cursor all take e.flags,
  // while Text, TextWhenSet and CommandLine all take e.text. The name picks the JSON key and the
  // condition for writing it.
  TextId, Text, TextWhenSet, Caption, Flags, Answer, Hr, Source, Line, X, Y, BeepType, CommandLine, Cursor,
  MembersWhenGiven  // a call by name that gave a collection: its members
};

// The fields of each documented event type, in the order the dump writes them.
const std::map<std::string, std::vector<EventField>>& DocumentedFields() {
  using enum EventField;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A listed field is written even when zero or empty, apart from the two WhenSet and
  // WhenGiven kinds: a messageBox with answer 0 still shows "answer": 0.
  static const std::map<std::string, std::vector<EventField>> fields = {
      {"beep", {BeepType}},
      {"messageBox", {TextId, Text, Caption, Flags, Answer}},
      {"error", {Hr, Source, Line, TextWhenSet}},
      {"process", {CommandLine, Answer}},
      {"cursor", {Cursor}},
      {"dialog", {TextId, Text, Answer, Flags}},
      {"popupMenu", {TextId, Text, Caption, X, Y, Flags, Answer}},
      {"undoList", {Answer, TextId, Flags, Caption, X, Y}},
      {"fileDialog", {Text, Caption, Answer}},
      {"sheetControl", {TextId, Text, Answer, X, Y, Caption, Source}},
      {"sheetPages", {Text, TextId, Caption, Source}},
      {"sheetPageControl", {Caption, TextId, Text, Flags, Answer}},
      {"sheetPageDrawing", {Caption, TextId, Text}},
      {"sheetClosedControl", {Caption, TextId, Text, Answer, Flags}},
      {"dialogClosedControl", {Caption, TextId, Text, Answer, Flags}},
      {"comboDropDown", {TextId, Answer}},
      {"symbolProperties", {TextId, Hr}},
      {"shellProperties", {Caption, Text, Hr, Answer}},
      {"variablesCall", {Text, Caption, Hr, MembersWhenGiven}},
      {"layersCall", {Text, Caption, Hr, MembersWhenGiven}},
      {"frameStylesCall", {Text, Caption, Hr, MembersWhenGiven}},
      {"charFormatsCall", {Text, Caption, Hr, MembersWhenGiven}},
      {"commandActive", {Text, Caption, Answer}},
      {"symbolVerb", {TextId, Answer}},
      {"undoGroup", {Text, Flags}},
      {"dynamicsRedraw", {TextId}},
      {"previewRedraw", {TextId}},
      {"positionIME", {Text}},
      {"oleClose", {Text}},
      {"oleUnlock", {Text}},
      {"oleVerb", {Text, Answer}},
      {"oleCreate", {Flags, Text, Answer}},
      {"commandRequest", {TextId, Text, Caption}},
      {"commandState", {TextId, Answer, Text}},
      {"commandCancelled", {Text}},
      {"macroChoice", {Text, Caption, Answer}},
      {"macroRan", {Text}},
      {"urlDownload", {Text, Caption, Source}},
      {"debugOutput", {Text}},
      {"statusPrompt", {Text}},
      {"markDocument", {Flags}},
      {"pictureFlag", {Text}},
      {"openLinkSource", {Text, Answer}},
      {"linkSourceMissing", {Text, TextId}},
      {"siteBegin", {Answer}},
      {"draftingMachine", {Text}},
  };
  return fields;
}

std::string EventText(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }

std::string EventResult(HRESULT hr) {
  // The text needs 11 bytes: "0x", eight digits and the terminating zero. The cast to unsigned
  // gives %X the type it expects, so E_FAIL becomes "0x80004005" and S_OK "0x00000000".
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

void WriteEventField(nlohmann::json& j, const win::Event& e, EventField field) {
  using enum EventField;
  // There is no default case, so a new enumerator without a case here would write nothing.
  switch (field) {
    case TextId: j["textId"] = e.textId; return;
    case Text: j["text"] = EventText(e.text); return;
    case TextWhenSet:
      if (!e.text.empty()) j["text"] = EventText(e.text);
      return;
    case Caption: j["caption"] = EventText(e.caption); return;
    case Flags: j["flags"] = e.flags; return;
    case Answer: j["answer"] = e.answer; return;
    case Hr: j["hr"] = EventResult(e.hr); return;
    case Source:  // bytes a caller gave: written as whole UTF-8 whatever they hold
      j["source"] = EventText(resfile::Utf8ToWideLossy(e.source));
      return;
    case Line: j["line"] = e.line; return;
    case X: j["x"] = e.x; return;
    case Y: j["y"] = e.y; return;
    case BeepType: j["beepType"] = e.flags; return;
    case CommandLine: j["commandLine"] = EventText(e.text); return;
    case Cursor: j["cursor"] = e.flags; return;
    case MembersWhenGiven:
      // Tests one bit of the flags, which the event types listing this field do not write
      // themselves; without that bit the key is absent rather than an empty list.
      if (e.flags & kCallGaveCollection) j["members"] = CalledMembers(e);
      return;
  }
}

}  // namespace

nlohmann::json EventJson(const win::Event& e) {
  nlohmann::json j = {{"type", e.type}};
  auto documented = DocumentedFields().find(e.type);
  if (documented != DocumentedFields().end()) {
    for (EventField field : documented->second) WriteEventField(j, e, field);
    return j;
  }
  // For an unlisted type a missing key means zero or empty, and its flags, caption and result are
  // not written at all; listing the type in the table brings them in.
  if (e.textId) j["textId"] = e.textId;
  if (!e.text.empty()) j["text"] = EventText(e.text);
  if (e.answer) j["answer"] = e.answer;
  return j;
}

}  // namespace shell
