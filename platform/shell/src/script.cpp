/*
 * Reads a script line by line into a list of actions and stops at the first line that does not
 * parse. ParseAction cuts a line into words, finds its verb in kScriptVerbs and calls the parser
 * in that row. Parsers share one ScriptLine, whose cursor moves forward as words are read, so the
 * order of calls in a parser is the grammar's word order. A parser that returns false has left its
 * message through Fail. Fields such as id, text, argument and words carry different things for
 * different kinds, so a change to a parser must be matched wherever that kind of action is used.
 */
#include "shell/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "basekit/units.h"
#include "win/types.h"

namespace shell {
namespace {

using Kind = ScriptAction::Kind;

// The lambda takes an unsigned char because toupper is undefined for negative values, which a
// plain char can hold for bytes from 0x80 up.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The base of the reverse iterator points just past the last character that is not blank. In a
// string of blanks only, b is the end and e the beginning, so the test fails and the result is
// empty.
std::string Trim(const std::string& s) {
  auto b = std::find_if_not(s.begin(), s.end(), IsBlank);
  auto e = std::find_if_not(s.rbegin(), s.rend(), IsBlank).base();
  return b < e ? std::string(b, e) : std::string();
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A colour value, #RRGGBB: in a value's place it is the value, elsewhere it starts a comment.
bool IsColour(const std::string& word) {
  // "#1A2b3C" passes; "#123" and "#12345G" do not.
  return word.size() == 7 && word[0] == '#' && std::all_of(word.begin() + 1, word.end(), IsHex);
}

// The whole word has to be the number: "1e3" gives 1000, while "12px" and "+5" fail. from_chars
// also reads "inf" and "nan", so the finite test turns those away.
std::optional<double> Number(const std::string& word) {
  double v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// For messages only: %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

constexpr const char* kRegistryRoots = "HKEY_CURRENT_USER (HKCU), HKEY_LOCAL_MACHINE (HKLM) or HKEY_CLASSES_ROOT (HKCR)";

// "3.0", "+3" and a number too large for int give none. "-3" is accepted, so callers that want no
// negative number test the sign themselves.
std::optional<int> Integer(const std::string& word) {
  int v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}

}  // namespace

// Parses the words of one line after the action name. A colour word where no value is
// expected starts the trailing comment.
class ScriptLine {
 public:
  // One word of a line and where it stands in the line.
  struct Word {
    std::string text;
    size_t begin = 0;  // [begin, end) in the line, quotes included
    size_t end = 0;
    // Lets a parser tell a keyword from the same word given as text, and a number from quoted
    // digits.
    bool quoted = false;
    // Set by Tokenize for unquoted words only, so a quoted "#102030" is an ordinary word and
    // starts no comment.
    bool colour = false;
  };

  // The line and the action are held by reference and must outlive this object. The words'
  // positions index this very line, so it has to be the string they were cut from.
  ScriptLine(const std::string& line, std::vector<Word> words, ScriptAction& action)
      : line_(line), words_(std::move(words)), action_(action) {}

  // Appends to the action's values, so calls in a row build one list: ParseView asks for three and
  // then perhaps two more. Numbers read before a failure stay in the action, which ParseScript
  // then drops.
  bool Coordinates(size_t count) {
    for (size_t k = 0; k < count; ++k) {
      if (!More()) return Fail("expected " + std::to_string(count) + " coordinates");
      auto v = Number(Peek());
      if (!v) return Fail(Quote(Peek()) + " is not a number");
      action_.values.push_back(*v);
      ++pos_;
    }
    return true;
  }
  // 0 is accepted too; a caller that needs at least 1 checks that itself. On failure out keeps its
  // value and the cursor stays put.
  bool PositiveInteger(int& out, const std::string& what) {
    if (!More()) return Fail("expected " + what);
    auto v = Integer(Peek());
    if (!v || *v < 0) return Fail(Quote(Peek()) + " is not a valid " + what);
    out = *v;
    ++pos_;
    return true;
  }
  // PositiveInteger, or the word none for 0.
  bool PositiveIntegerOrNone(int& out, const std::string& what) {
    if (More() && Peek() == "none") {
      out = 0;
      ++pos_;
      return true;
    }
    return PositiveInteger(out, what);
  }
  // A whole number, 0 or more; the failure given when the next word is none.
  bool NonNegative(int& out, const std::string& failure) {
    // The caller's message is used for a missing word and for a bad one alike.
    auto v = More() ? Integer(Peek()) : std::nullopt;
    if (!v || *v < 0) return Fail(failure);
    out = *v;
    ++pos_;
    return true;
  }
  // A row of the variable table: its number into id, or a word naming it (a row's name, or
  // `last`) into words.
  bool TableRow() {
    if (!More()) return Fail("expected a row of the variable table");
    // "7" sets id to 7. Anything else, "-5" included, is kept as a name, and the id of -1 tells
    // that the row has to be looked up by it.
    if (auto v = Integer(Peek()); v && *v >= 0) {
      action_.id = *v;
    } else {
      action_.id = -1;
      action_.words.push_back(Peek());
    }
    ++pos_;
    return true;
  }
  bool OptionalCount(int& out) {
    // Set before the test for a word, so "undo" alone means 1; "undo 3" gives 3 and "undo 0"
    // fails.
    out = 1;
    if (!More()) return true;
    if (!PositiveInteger(out, "count")) return false;
    return out > 0 || Fail("count must be at least 1");
  }
  // Reads up to the end of the line or a comment, so a parser that finishes with it needs no End.
  // The names are matched in lower case only, and repeating one changes nothing since the bits are
  // combined with OR.
  bool Modifiers() {
    static const std::map<std::string, int> names = {{"shift", kShift}, {"ctrl", kCtrl}, {"alt", kAlt}};
    for (; More(); ++pos_) {
      auto it = names.find(Peek());
      if (it == names.end()) return Fail("unexpected word " + Quote(Peek()) + " (modifiers are shift, ctrl, alt)");
      action_.modifiers |= it->second;
    }
    return true;
  }
  // A colour word left over counts as a comment, so "press 5 5 #FF0000" still ends properly.
  bool End() { return !More() || Fail("unexpected word " + Quote(Peek())); }
  // Guards keywords and numbers; for free text use HasValue, or a value such as #FF0000 would be
  // taken for a comment.
  bool More() const { return HasValue() && !words_[pos_].colour; }
  // Where a value is expected, a colour word is one.
  bool HasValue() const { return pos_ < words_.size(); }
  // Has no bounds check: More or HasValue must have answered true for the current word first. The
  // same holds for PeekQuoted and Take.
  const std::string& Peek() const { return words_[pos_].text; }
  bool PeekQuoted() const { return words_[pos_].quoted; }
  std::string Take() { return words_[pos_++].text; }
  // The value made of every word left: the line's text from the first to the last word,
  // or the one quoted word's text.
  std::string Rest() {
    if (!HasValue()) return {};
    size_t first = pos_;
    // Moves the cursor to the end, so nothing is left for End to refuse. Colour words become part
    // of the text here.
    pos_ = words_.size();
    // A single quoted word comes back without its quotes and with its escapes resolved. With
    // several words the line is copied as written, so "a" b keeps its quotes and the spaces
    // between the words.
    if (first + 1 == words_.size() && words_[first].quoted) return words_[first].text;
    return line_.substr(words_[first].begin, words_.back().end - words_[first].begin);
  }
  // Returns false so that a parser can report and leave in one statement, also behind || at the
  // end of a condition.
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
  // The word goes through ShownWord, so control characters and very long words cannot spoil the
  // message.
  static std::string Quote(const std::string& word) {
    std::string quoted = "'";
    quoted += ShownWord(word);
    quoted += '\'';
    return quoted;
  }
  std::string error;

 private:
  const std::string& line_;
  std::vector<Word> words_;
  // Index of the next unread word; equal to the number of words once the line is used up.
  size_t pos_ = 0;
  ScriptAction& action_;
};

namespace {

using Word = ScriptLine::Word;

// Reads a quoted word from the opening quote at i; \" and \\ escape.
bool QuotedWord(const std::string& line, size_t& i, Word& word, std::string& error) {
  // The first increment skips the opening quote. On success i stands just past the closing one,
  // which Tokenize takes as the word's end.
  for (++i; i < line.size();) {
    char c = line[i++];
    if (c == '"') return true;
    // A backslash takes the next character as it is, whichever it is, so \n gives the letter n and
    // not a line break. The test for the closing quote comes first and never sees an escaped one.
    if (c == '\\' && i < line.size()) c = line[i++];
    word.text += c;
  }
  error = "unterminated quoted text";
  return false;
}

// Splits into words; a quoted word keeps its spaces. A word that begins with '#' outside
// quotes starts a trailing comment, unless it is a colour.
bool Tokenize(const std::string& line, std::vector<Word>& words, std::string& error) {
  // A quote opens quoted text only at the start of a word: in a"b c" the quotes are plain
  // characters and the space splits it. Text right after a closing quote starts a new word.
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    Word word;
    word.begin = i;
    if (line[i] == '"') {
      word.quoted = true;
      if (!QuotedWord(line, i, word, error)) return false;
    } else {
      while (i < line.size() && !IsBlank(line[i])) word.text += line[i++];
      word.colour = IsColour(word.text);
      // Drops this word and the rest of the line. Only the first character counts, so "a#b"
      // remains one word. The text is not empty here, because the loop above took at least one
      // character.
      if (word.text[0] == '#' && !word.colour) break;
    }
    word.end = i;
    words.push_back(std::move(word));
  }
  return true;
}

// Leaves the values as x, y; the other words may only be modifiers.
bool ParsePointer(ScriptLine& p, ScriptAction& a) { return p.Coordinates(2) && p.Modifiers(); }

bool ParseDrag(ScriptLine& p, ScriptAction& a) {
  if (!p.Coordinates(4)) return false;
  // The step count has to come before the modifiers: "drag 0 0 9 9 steps 4 shift" parses, but with
  // shift first, Modifiers meets the word steps and fails.
  if (p.More() && p.Peek() == "steps") {
    p.Take();
    if (!p.PositiveInteger(a.steps, "step count")) return false;
    if (a.steps < 1) return p.Fail("steps must be at least 1");
    if (a.steps > kMaxDragSteps) return p.Fail("steps must be at most " + std::to_string(kMaxDragSteps));
  }
  return p.Modifiers();
}

// 800 passes; 0, 800.5 and anything above kMaxWindowPixels fail.
bool WholePixels(double v) { return v >= 1 && v <= kMaxWindowPixels && v == std::floor(v); }

bool ParseView(ScriptLine& p, ScriptAction& a) {
  if (!p.Coordinates(3)) return false;
  // The origin is given whole or not at all: a fourth number without a fifth is an error.
  if (p.More() && !p.Coordinates(2)) return false;
  // Fills in an origin of 0, 0, so a parsed view has five values: width, height, scale, x and y.
  if (a.values.size() == 3) a.values.insert(a.values.end(), {0.0, 0.0});
  if (!WholePixels(a.values[0]) || !WholePixels(a.values[1]))
    return p.Fail("the window size must be whole pixels, at least 1 and at most " + std::to_string(kMaxWindowPixels));
  // Tested before the range so that zero and negative scales get the plainer message.
  if (a.values[2] <= 0) return p.Fail("the scale must be positive");
  if (!UomLengthInRange(a.values[2]))
    return p.Fail("the scale must lie between " + Shown(UOM_LENGTH_MIN) + " and " + Shown(UOM_LENGTH_MAX));
  return p.End();
}

bool ParseScreen(ScriptLine& p, ScriptAction& a) {
  if (!p.Coordinates(2)) return false;
  if (!WholePixels(a.values[0]) || !WholePixels(a.values[1]))
    return p.Fail("the screen size must be whole pixels, at least 1 and at most " + std::to_string(kMaxWindowPixels));
  return p.End();
}

// sheet add NAME [background], sheet show NAME.
bool ParseSheetAction(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected 'add' or 'show'");
  a.argument = p.Take();
  if (a.argument != "add" && a.argument != "show") return p.Fail("expected 'add' or 'show', not " + ScriptLine::Quote(a.argument));
  // Uses HasValue, so a sheet may be named like a colour.
  if (!p.HasValue()) return p.Fail("expected the sheet's name");
  a.text = p.Take();
  if (a.text.empty()) return p.Fail("a sheet's name is not empty");
  // Only add looks for a further word; after show, End refuses it.
  if (a.argument == "add" && p.More()) {
    std::string group = p.Take();
    if (group != "background") return p.Fail("expected 'background', not " + ScriptLine::Quote(group));
    // Marks a background sheet; without the word, id is left as the action was made.
    a.id = 1;
  }
  return p.End();
}

// The default printer: its name and its paper in inches (positive, at most 1000).
bool ParsePrinter(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a printer name");
  a.text = p.Take();
  if (a.text.empty() || a.text.find(',') != std::string::npos) return p.Fail("a printer name holds no comma");
  if (!p.Coordinates(2)) return false;
  // The values hold just the width and height read above, so both are tested.
  for (double inches : a.values)
    if (!(inches > 0) || inches > 1000) return p.Fail("the paper size must be above 0 and at most 1000 inches");
  return p.End();
}

bool ParseKey(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a key name");
  std::string name = p.Take();
  // KeyCodeOfName answers 0 for a name it does not know.
  a.id = KeyCodeOfName(name);
  if (a.id == 0) return p.Fail("unknown key " + ScriptLine::Quote(name));
  // Only a whole key stroke takes modifiers; keydown and keyup end after the name. This relies on
  // ParseAction setting the kind before it calls the parser.
  return a.kind == Kind::Key ? p.Modifiers() : p.End();
}

// registry set ROOT\PATH NAME VALUE: a whole number is written as a number, anything else
// (and any quoted value) as text.
bool ParseRegistry(ScriptLine& p, ScriptAction& a) {
  if (!p.More() || p.Take() != "set") return p.Fail("expected 'set ROOT\\PATH NAME VALUE'");
  if (!p.More()) return p.Fail("expected the key, ROOT\\PATH");
  a.text = p.Take();
  // Only checks that a known root and a path below it are there; the text keeps the full path,
  // root included.
  if (!RegistryRootOfPath(a.text)) return p.Fail("the key " + ScriptLine::Quote(a.text) + " is not under " + kRegistryRoots);
  if (!p.More()) return p.Fail("expected the value name");
  a.argument = p.Take();
  if (!p.HasValue()) return p.Fail("expected the value of " + ScriptLine::Quote(a.argument));
  // Has to be asked before Take moves on. 7 is numeric, while "7" in quotes and 7.5 are text.
  a.numeric = !p.PeekQuoted() && Integer(p.Peek()).has_value();
  a.value = p.Take();
  return p.End();
}

// The outcome of the next drag out of the view: resume X Y (the pointer comes back over the
// document's view there, the button still down), none, copy or move.
bool ParseDragDropAnswer(ScriptLine& p, ScriptAction& a) {
  static const std::map<std::string, int> effects = {{"resume", 0}, {"none", 1}, {"copy", 2}, {"move", 3}};
  if (!p.More()) return p.Fail("expected 'resume X Y', 'none', 'copy' or 'move'");
  const std::string effect = p.Take();
  auto it = effects.find(effect);
  if (it == effects.end()) return p.Fail("unknown drag and drop outcome " + ScriptLine::Quote(effect));
  a.id = it->second;
  // Only resume, numbered 0, is followed by a point, which goes into the values.
  if (a.id == 0 && !p.Coordinates(2)) return false;
  return p.End();
}

// How many steps, from the top, the user marks in the next drop-down list of undo or redo
// steps, or none (the list dismissed).
bool ParseUndoListAnswer(ScriptLine& p, ScriptAction& a) {
  // "none" and 0 both leave id at 0.
  return p.PositiveIntegerOrNone(a.id, "number of steps") && p.End();
}

// The command chosen from the next pop-up menu, or none.
bool ParseMenuAnswer(ScriptLine& p, ScriptAction& a) {
  return p.PositiveIntegerOrNone(a.id, "menu command id") && p.End();
}

// A gesture on a grid's (or list's) rows: select ROW, drag ROW1 ROW2, dblclick ROW.
bool ParseGridGesture(ScriptLine& p, ScriptAction::SheetStep& step) {
  // Called with one of the three gesture words next, as ParseGridPlace has checked. A dblclick is
  // a select with twice set; a drag reads a second row into rowTo.
  const std::string gesture = p.Take();
  if (!p.NonNegative(step.row, "expected the row of grid " + std::to_string(step.id))) return false;
  step.twice = gesture == "dblclick";
  if (gesture != "drag") return true;
  return p.NonNegative(step.rowTo, "expected the last row of the drag over grid " + std::to_string(step.id));
}

// A gesture on a grid's cells: check ROW COLUMN, type ROW COLUMN TEXT, choose ROW COLUMN ENTRY,
// expand ROW.
bool ParseGridCellGesture(ScriptLine& p, ScriptAction::SheetStep& step) {
  using Gesture = win::SheetStep::GridGesture;
  static const std::map<std::string, Gesture> gestures = {
      {"check", Gesture::Check}, {"type", Gesture::Type}, {"choose", Gesture::Choose}, {"expand", Gesture::Expand}};
  const std::string word = p.Take();
  // The lookup throws for an unknown word, so this may only be called for the four that
  // ParseGridPlace lets through; a new gesture must be added in both places.
  step.gesture = gestures.at(word);
  if (!p.NonNegative(step.row, "expected the row of grid " + std::to_string(step.id))) return false;
  // The gestures need more and more words: expand stops after the row, check after the column, and
  // type and choose go on to a text.
  if (step.gesture == Gesture::Expand) return true;
  if (!p.NonNegative(step.column, "expected the column of grid " + std::to_string(step.id) + " to " + word))
    return false;
  if (step.gesture == Gesture::Check) return true;
  if (!p.HasValue()) return p.Fail("expected the " + std::string(step.gesture == Gesture::Type ? "text" : "entry") +
                                   " of row " + std::to_string(step.row) + " column " + std::to_string(step.column));
  step.text = p.Take();
  return true;
}

// A grid step's place: ROW (the row is clicked) or ROW COLUMN TEXT (the text is typed into
// the cell), or a named gesture.
bool ParseGridPlace(ScriptLine& p, ScriptAction::SheetStep& step) {
  // With no word left the gesture is empty, and NonNegative below reports the missing row.
  const std::string gesture = p.More() ? p.Peek() : std::string();
  if (gesture == "select" || gesture == "drag" || gesture == "dblclick") return ParseGridGesture(p, step);
  if (gesture == "check" || gesture == "type" || gesture == "choose" || gesture == "expand")
    return ParseGridCellGesture(p, step);
  if (!p.NonNegative(step.row, "expected the row of grid " + std::to_string(step.id))) return false;
  if (!p.More()) return true;
  auto column = Integer(p.Peek());
  // A word that is no whole number belongs to the step that follows: in "grid 5 2 press OK" the
  // grid step ends at row 2, while "grid 5 2 3 abc" puts abc in column 3.
  if (!column) return true;  // the next step
  // No step begins with a negative number, so it is reported as a bad column here.
  if (*column < 0) return p.Fail(ScriptLine::Quote(p.Peek()) + " is not a column");
  p.Take();
  step.column = *column;
  if (!p.HasValue()) return p.Fail("expected the text of row " + std::to_string(step.row) + " column " +
                                   std::to_string(step.column));
  step.text = p.Take();
  return true;
}

// One step inside a property sheet: page N, type ID TEXT, choose ID ENTRY, tick ID 0|1,
// press ID (a number or OK, CANCEL, ...), key NAME, help ID, menu ID, grid ID ROW [COLUMN TEXT],
// look ID.
bool ParseSheetStep(ScriptLine& p, ScriptAction& a) {
  using Action = win::SheetStep::Action;
  static const std::map<std::string, Action> actions = {
      {"page", Action::Page}, {"type", Action::Type}, {"choose", Action::Choose}, {"tick", Action::Tick},
      {"press", Action::Press}, {"key", Action::Key}, {"help", Action::Help}, {"menu", Action::Menu},
      {"grid", Action::Grid}, {"look", Action::Look}};
  const std::string word = p.Take();
  auto it = actions.find(word);
  if (it == actions.end()) return p.Fail("unknown sheet step " + ScriptLine::Quote(word));
  ScriptAction::SheetStep step{it->second, 0, {}};
  if (!p.More()) return p.Fail("expected what '" + word + "' acts on");
  std::string target = p.Take();
  // The step's id means different things: a key code for key, a button for press, and otherwise a
  // page number or control id.
  if (step.action == Action::Key) {
    step.id = KeyCodeOfName(target);
    if (step.id == 0) return p.Fail("unknown key " + ScriptLine::Quote(target));
  } else if (step.action == Action::Press) {
    step.id = AnswerOfName(target);
    if (step.id == 0) return p.Fail(ScriptLine::Quote(target) + " is not a button id");
  } else {
    auto number = Integer(target);
    // Pages and looks may use 0; the other actions need an id from 1 to 65535.
    const bool page = step.action == Action::Page, zero = page || step.action == Action::Look;
    if (!number || *number < 0 || (!zero && *number == 0) || *number > 0xFFFF)
      return p.Fail(ScriptLine::Quote(target) + (page ? " is not a page number" : " is not a control id"));
    step.id = static_cast<int>(*number);
  }
  // These three take one more word as text, a tick's state included. HasValue lets that text look
  // like a colour.
  if (step.action == Action::Type || step.action == Action::Choose || step.action == Action::Tick) {
    if (!p.HasValue()) return p.Fail("expected the text of control " + std::to_string(step.id));
    step.text = p.Take();
  }
  if (step.action == Action::Grid && !ParseGridPlace(p, step)) return false;
  // Added only when the step is complete; ParseDialogSteps relies on the last entry being the last
  // step read.
  a.sheetSteps.push_back(std::move(step));
  return true;
}

// The path the user goes to and opens in the next file dialog, or cancel.
bool ParseFileDialogAnswer(ScriptLine& p, ScriptAction& a) {
  if (!p.HasValue()) return p.Fail("expected the path chosen, or 'cancel'");
  // Read before Take moves on: cancel without quotes dismisses the dialog, while "cancel" in
  // quotes is a path.
  const bool quoted = p.PeekQuoted();
  a.text = p.Take();
  // An empty text stands for a cancelled dialog, which is why an empty quoted path is refused
  // below.
  if (!quoted && a.text == "cancel") a.text.clear();
  else if (a.text.empty()) return p.Fail("expected the path chosen, or 'cancel'");
  return p.End();
}

// What the next shell execution answers (0 and up).
bool ParseShellExecuteAnswer(ScriptLine& p, ScriptAction& a) {
  return p.NonNegative(a.id, "expected what the shell execution answers, 0 or more") && p.End();
}

// macro NAME PATH [class {CLSID}] [flags N] [codebase URL] [help FILE CONTEXT] [title TEXT].
bool ParseMacro(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected the macro's name");
  a.text = p.Take();
  if (!p.HasValue()) return p.Fail("expected the path of macro " + a.text);
  a.argument = p.Take();
  // Four places: 0 the codebase, 1 the help file, 2 the help context, 3 the title. They exist from
  // the start, so options not given read as empty, or "0" for the context.
  a.words.assign(4, std::string());
  a.words[2] = "0";
  // Options may come in any order, and a repeated one replaces the earlier value. The loop ends
  // only at the end of the line or a comment, so no End is needed.
  while (p.More()) {
    const std::string option = p.Take();
    if (option == "class") {
      if (!p.More()) return p.Fail("expected the macro's {class id}");
      a.value = p.Take();
      // Only the braces and at least one character between them are checked here.
      if (a.value.size() < 3 || a.value.front() != '{' || a.value.back() != '}')
        return p.Fail(ScriptLine::Quote(a.value) + " is not a {class id}");
    } else if (option == "flags") {
      if (!p.PositiveInteger(a.id, "flags word")) return false;
    } else if (option == "codebase" || option == "title") {
      if (!p.HasValue()) return p.Fail("expected the " + option + " of macro " + a.text);
      a.words[option == "codebase" ? 0 : 3] = p.Take();
    } else if (option == "help") {
      if (!p.HasValue()) return p.Fail("expected the help file of macro " + a.text);
      a.words[1] = p.Take();
      int context = 0;
      if (!p.PositiveInteger(context, "help context")) return false;
      // Stored as text again after the check, so "007" becomes "7".
      a.words[2] = std::to_string(context);
    } else {
      return p.Fail("unknown macro option " + ScriptLine::Quote(option) + " (class, flags, codebase, help, title)");
    }
  }
  return true;
}

// The steps of a dialog answer after its first `set`s, in order: grid gestures, keys, looks,
// choices, ticks, further `set`s (typed as the user types) and presses. A last `press` is
// the answer's button; without one the dialog is cancelled when the steps run out (a step
// that presses OK or Cancel ends it before).
bool ParseDialogSteps(ScriptLine& p, ScriptAction& a) {
  static const std::set<std::string> steps = {"grid", "key", "look", "type", "choose", "tick", "set", "press"};
  // The steps page, help and menu are not in the set above; in a dialog answer they stop the loop
  // and End reports them.
  while (p.More() && steps.count(p.Peek())) {
    if (p.Peek() == "set") {
      p.Take();
      // ParseDialogAnswer takes the leading sets into controls, so a set gets here only after
      // another step, and becomes a type step to keep its place in the order.
      ScriptAction::SheetStep step{win::SheetStep::Action::Type, 0, {}};
      if (!p.PositiveInteger(step.id, "control id")) return false;
      if (!p.HasValue()) return p.Fail("expected the text of control " + std::to_string(step.id));
      step.text = p.Take();
      a.sheetSteps.push_back(std::move(step));
      continue;
    }
    if (!ParseSheetStep(p, a)) return false;
  }
  const bool anyStep = !a.sheetSteps.empty();
  // For "press 7 press OK" the step for 7 stays in the list and OK becomes the button. Only a
  // press in last place is moved.
  if (anyStep && a.sheetSteps.back().action == win::SheetStep::Action::Press) {
    a.button = a.sheetSteps.back().id;
    a.sheetSteps.pop_back();
  } else if (!anyStep) {
    // An answer with nothing but sets, or nothing at all, is refused.
    return p.Fail("expected 'press BUTTON_ID'");
  }
  return p.End();
}

// The macro chosen when an argument text names none, or cancel.
bool ParseMacroAnswer(ScriptLine& p, ScriptAction& a) {
  if (!p.HasValue()) return p.Fail("expected the macro's name or 'cancel'");
  a.text = p.Take();
  // Empty text stands for cancel; here quotes make no difference.
  if (a.text == "cancel") a.text.clear();
  return p.End();
}

// The system error the next process start fails with.
bool ParseProcessAnswer(ScriptLine& p, ScriptAction& a) {
  if (!p.PositiveInteger(a.id, "system error")) return false;
  // PositiveInteger lets 0 through, so it is turned away here, after End has had its chance to
  // report a surplus word.
  return p.End() && (a.id > 0 || p.Fail("a failing process start needs an error other than 0"));
}

// No step at all is allowed. Presses all stay in the list, unlike in ParseDialogSteps, where the
// last one becomes the button.
bool ParseSheetAnswer(ScriptLine& p, ScriptAction& a) {
  while (p.More())
    if (!ParseSheetStep(p, a)) return false;
  return p.End();
}

bool ParseMessageBoxAnswer(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected the answer");
  std::string answer = p.Take();
  a.id = AnswerOfName(answer);
  if (a.id == 0) return p.Fail("unknown answer " + ScriptLine::Quote(answer));
  return p.End();
}

// answer dialog ID [set CONTROL "TEXT"]... [STEP]... [press BUTTON].
bool ParseDialogAnswer(ScriptLine& p, ScriptAction& a) {
  if (!p.PositiveInteger(a.id, "dialog id")) return false;
  // Ends at the first word other than set, which ParseDialogSteps then reads as a step.
  while (p.More() && p.Peek() == "set") {
    p.Take();
    int control = 0;
    if (!p.PositiveInteger(control, "control id")) return false;
    if (!p.HasValue()) return p.Fail("expected the text of control " + std::to_string(control));
    a.controls.emplace_back(control, p.Take());
  }
  return ParseDialogSteps(p, a);
}

// The coordinates and sizes of an element a script makes stay within the drawing's reach.
bool ElementValuesInReach(ScriptLine& p, const ScriptAction& a) {
  // The limit itself is still allowed, on either side of zero.
  for (double v : a.values)
    if (std::fabs(v) > kMaxElementCoordinate)
      return p.Fail("the coordinate or size " + Shown(v) + " lies beyond " + Shown(kMaxElementCoordinate));
  return true;
}

// The numbers up to the first word that is none.
void TakeNumbers(ScriptLine& p, ScriptAction& a) {
  while (p.More() && Number(p.Peek())) a.values.push_back(*Number(p.Take()));
}

bool ParseLineString(ScriptLine& p, ScriptAction& a) {
  TakeNumbers(p, a);
  // "0 0 10 0 10 5" gives six values for three vertices; two or five numbers are refused.
  if (a.values.size() < 4 || a.values.size() % 2 != 0)
    return p.Fail("expected the x and y of two or more vertices");
  if (p.More() && p.Peek() == "closed") {
    p.Take();
    // The numeric flag stands for a closed string here.
    a.numeric = true;
  }
  return p.End() && ElementValuesInReach(p, a);
}

bool ParseComplexString(ScriptLine& p, ScriptAction& a) {
  while (p.More()) {
    const std::string piece = p.Take();
    if (piece == "line") {
      if (!p.Coordinates(4)) return false;
    } else if (piece == "arc") {
      if (!p.Coordinates(6)) return false;
    } else {
      return p.Fail("expected a piece, 'line X1 Y1 X2 Y2' or 'arc X1 Y1 X2 Y2 X3 Y3', not " + ScriptLine::Quote(piece));
    }
    a.pieces += piece[0];
  }
  if (a.pieces.empty()) return p.Fail("expected the pieces, 'line X1 Y1 X2 Y2' or 'arc X1 Y1 X2 Y2 X3 Y3'");
  return ElementValuesInReach(p, a);
}

// command {CLASS ID}, command macro NAME [ARGUMENTS] or command third.
bool ParseSymbolCommand(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected '{class id}', 'macro NAME [ARGUMENTS]' or 'third'");
  const std::string what = p.Take();
  if (what == "third") {
    // The id tells the form of the command: 0 a class id, 1 a macro, 2 third. ParseSymbol sets -1
    // beforehand for no command.
    a.id = 2;
    return p.End();
  }
  if (what == "macro") {
    a.id = 1;
    if (!p.HasValue()) return p.Fail("expected the macro's name");
    a.text = p.Take();
    // Takes the rest of the line, colour words too, so there is nothing left to check; without
    // arguments it is empty.
    a.argument = p.Rest();
    return true;
  }
  if (what.size() < 3 || what.front() != '{' || what.back() != '}')
    return p.Fail("expected '{class id}', 'macro NAME [ARGUMENTS]' or 'third', not " + ScriptLine::Quote(what));
  a.id = 0;
  a.text = what;
  return p.End();
}

// variable NAME TEXT [UNIT], formula NAME TEXT.
bool ParseVariable(ScriptLine& p, ScriptAction& a, bool withUnit) {
  static const std::map<std::string, int> units = {
      {"scalar", 0}, {"length", UOM_TYPE_LENGTH}, {"angle", UOM_TYPE_ANGLE}, {"area", UOM_TYPE_AREA}};
  if (!p.More()) return p.Fail("expected the variable's name");
  a.text = p.Take();
  if (!p.HasValue()) return p.Fail("expected the formula or value of " + a.text);
  a.argument = p.Take();
  a.id = 0;
  // For a formula no unit is looked for, so a word after its text is left for End to refuse.
  // Without a unit, id stays 0, as for scalar.
  if (withUnit && p.More()) {
    auto it = units.find(p.Peek());
    if (it == units.end()) return p.Fail("unknown unit " + ScriptLine::Quote(p.Peek()) + " (scalar, length, angle, area)");
    a.id = it->second;
    p.Take();
  }
  return p.End();
}

bool ParseSymbol(ScriptLine& p, ScriptAction& a) {
  if (!p.Coordinates(2)) return false;
  // The default size takes its place at index 2 before any point is read, so the values are x, y,
  // size and then the pairs of points from index 3.
  a.values.push_back(2.0);
  a.id = -1;
  if (p.More() && p.Peek() == "size") {
    p.Take();
    // Coordinates can only append, so the size given is moved: "symbol 1 2 size 5" makes 1 2 2 5,
    // then copies the 5 over the default and drops the last, leaving 1 2 5.
    size_t at = a.values.size();
    if (!p.Coordinates(1)) return false;
    a.values[2] = a.values[at];
    a.values.pop_back();
    if (a.values[2] <= 0) return p.Fail("the size must be positive");
  }
  // The optional parts are tried once each in a fixed order, size, points, file, command; one out
  // of order reaches End as an unexpected word.
  while (p.More() && p.Peek() == "point") {
    p.Take();
    if (!p.Coordinates(2)) return false;
  }
  if (!ElementValuesInReach(p, a)) return false;
  if (p.More() && p.Peek() == "file") {
    p.Take();
    if (!p.HasValue()) return p.Fail("expected the symbol file's path");
    a.value = p.Take();
    // A NUL would end the name early wherever it is used as a C string.
    if (a.value.find('\0') != std::string::npos) return p.Fail("a file name cannot hold a NUL character");
  }
  if (p.More() && p.Peek() == "command") {
    p.Take();
    return ParseSymbolCommand(p, a);
  }
  return p.End();
}

// MEMBER [ARGUMENT]...: a member of an automation object called by name, with its arguments.
bool ParseCall(ScriptLine& p, ScriptAction& a, const std::string& object) {
  if (!p.More()) return p.Fail("expected a member of the " + object);
  a.text = p.Take();
  // Takes colour words as arguments, so a call cannot be followed by a comment that begins with
  // one.
  while (p.HasValue()) {
    // Kept in step with the words, one flag for each, so a quoted "5" can be told from 5. The flag
    // must be read before Take moves on.
    a.quotedWords.push_back(p.PeekQuoted());
    a.words.push_back(p.Take());
  }
  return true;
}

bool ParseFile(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a file name");
  a.text = p.Take();
  // The same rule as for a symbol's file.
  if (a.text.find('\0') != std::string::npos) return p.Fail("a file name cannot hold a NUL character");
  return p.End();
}

bool ParseDecimalPoint(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected the decimal point");
  a.text = p.Take();
  return p.End();
}

bool ParseSheetScale(ScriptLine& p, ScriptAction& a) {
  // The value may be looked at only once Coordinates has succeeded; the && keeps that order.
  return p.Coordinates(1) &&
         (std::isfinite(a.values[0]) && a.values[0] > 0 ? p.End() : p.Fail("the sheet scale must be above 0"));
}

// NAME [ARGUMENT]: a command by program id or {class id}, with its argument text.
bool ParseCommand(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a program id or {class id}");
  a.text = p.Take();
  // Unlike the arguments of ParseCall, these stay one text, and may be empty.
  a.argument = p.Rest();
  return true;
}

bool ParseIdle(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a program id, {class id} or 'none'");
  a.text = p.Take();
  // The word none becomes an empty text.
  if (a.text == "none") a.text.clear();
  return p.End();
}

bool ParseType(ScriptLine& p, ScriptAction& a) {
  if (!p.PositiveInteger(a.id, "field id")) return false;
  a.text = p.Rest();
  // "type 4 #102030" types the colour, since Rest takes it as text; an empty quoted text is
  // refused.
  return !a.text.empty() || p.Fail("expected the text to type");
}

// choose ID ENTRY, edit ID TEXT (the text may be empty).
bool ParseControlText(ScriptLine& p, ScriptAction& a) {
  if (!p.PositiveInteger(a.id, "control id")) return false;
  a.text = p.Rest();
  // Emptying a control is a valid edit, but an empty entry cannot be chosen. Like ParseKey, this
  // depends on the kind being set already.
  return a.kind == Kind::Edit || !a.text.empty() || p.Fail("expected the entry to choose");
}

bool ParseChars(ScriptLine& p, ScriptAction& a) {
  a.text = p.Rest();
  return !a.text.empty() || p.Fail("expected the characters to type");
}

bool ParsePick(ScriptLine& p, ScriptAction& a) {
  return p.PositiveInteger(a.id, "pick-list entry") && p.End() &&
         (a.id >= 1 || p.Fail("pick-list entries count from 1"));
}

bool ParsePref(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected a preference name");
  a.text = p.Take();
  if (!p.HasValue()) return p.Fail("expected the value of " + a.text);
  // The value is one word, so a value with spaces needs quotes; a second word fails in End.
  a.argument = p.Take();
  return p.End();
}

bool ParseGroup(ScriptLine& p, ScriptAction& a) {
  return p.PositiveInteger(a.id, "element count") && p.End() &&
         (a.id >= 1 || p.Fail("a group holds at least one element"));
}

// NAME [N]: a name, then which one (from 1) it is given to.
bool ParseNameAndCount(ScriptLine& p, ScriptAction& a, const std::string& missing) {
  if (!p.More()) return p.Fail(missing);
  a.text = p.Take();
  // Without a number, id is 1, the first one.
  return p.OptionalCount(a.id) && p.End();
}

bool ParseTableCell(ScriptLine& p, ScriptAction& a) {
  // The column goes into button, because id may hold the row.
  if (!p.TableRow() || !p.PositiveInteger(a.button, "column")) return false;
  if (a.button > 3) return p.Fail("a column of the variable table is 0 to 3");
  // May be empty, so a cell can be given an empty text.
  a.text = p.Rest();
  return true;
}

bool ParseTableUnit(ScriptLine& p, ScriptAction& a) {
  if (!p.TableRow()) return false;
  if (!p.HasValue()) return p.Fail("expected the entry of the unit box to choose");
  a.text = p.Rest();
  return true;
}

bool ParseShellProperties(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected the page extension's program id or {class id}");
  a.text = p.Take();
  // At least one file is needed; the loop below then takes every word left, colour words too.
  if (!p.HasValue()) return p.Fail("expected the files the sheet is about");
  while (p.HasValue()) a.words.push_back(p.Take());
  return true;
}

// layers MEMBER..., layer NAME MEMBER..., viewlayers MEMBER...: the object in argument.
bool ParseLayersCall(ScriptLine& p, ScriptAction& a, const char* object) {
  a.argument = object;
  if (a.argument == "layer") {
    if (!p.More()) return p.Fail("expected the layer's name");
    // The layer's name is kept apart, since ParseCall puts the member into text and its arguments
    // into words.
    a.value = p.Take();
  }
  return ParseCall(p, a, a.argument);
}

// styleeditor EDITOR new [BASE], styleeditor EDITOR apply NAME.
bool ParseStyleEditor(ScriptLine& p, ScriptAction& a) {
  if (!p.More()) return p.Fail("expected the style editor's program id or {class id}");
  a.text = p.Take();
  if (!p.More()) return p.Fail("expected new or apply");
  a.argument = p.Take();
  if (a.argument != "new" && a.argument != "apply") return p.Fail("expected new or apply");
  // Optional after new, where it is the base style; apply needs a name, which the next test sees
  // to.
  if (p.More()) a.value = p.Take();
  if (a.argument == "apply" && a.value.empty()) return p.Fail("expected the name of the style to apply");
  return p.End();
}

// OptionalCount: N (from 1), 1 unless given.
bool ParseCount(ScriptLine& p, ScriptAction& a) { return p.OptionalCount(a.id) && p.End(); }

bool ParseTableRow(ScriptLine& p, ScriptAction&) { return p.TableRow() && p.End(); }

// The grammar's verbs. A new verb is a row here with its parser, a performer for its kind in
// the player's table (scriptplayer.cpp) and its row in the action table of docs/grammar.md; a
// verb that makes a new kind of action names it in ScriptAction::Kind too.
constexpr ScriptVerb kScriptVerbs[] = {
    {"view", Kind::View, ParseView, "view W H SCALE [X0 Y0]"},
    {"start", Kind::Start, ParseCommand, "start NAME [ARGUMENT]"},
    {"idle", Kind::Idle, ParseIdle, "idle NAME"},
    {"move", Kind::Move, ParsePointer, "move X Y"},
    {"press", Kind::Press, ParsePointer, "press X Y"},
    {"release", Kind::Release, ParsePointer, "release X Y"},
    {"click", Kind::Click, ParsePointer, "click X Y"},
    {"rclick", Kind::RClick, ParsePointer, "rclick X Y"},
    {"dblclick", Kind::DblClick, ParsePointer, "dblclick X Y"},
    {"drag", Kind::Drag, ParseDrag, "drag X1 Y1 X2 Y2 [steps N]"},
    {"key", Kind::Key, ParseKey, "key NAME"},
    {"keydown", Kind::KeyDown, ParseKey, "keydown NAME"},
    {"keyup", Kind::KeyUp, ParseKey, "keyup NAME"},
    {"type", Kind::Type, ParseType, "type FIELD TEXT"},
    {"unlock", Kind::Unlock,
     [](ScriptLine& p, ScriptAction& a) { return p.PositiveInteger(a.id, "field id") && p.End(); }, "unlock FIELD"},
    {"button", Kind::Button,
     [](ScriptLine& p, ScriptAction& a) { return p.PositiveInteger(a.id, "button id") && p.End(); }, "button ID"},
    {"choose", Kind::Choose, ParseControlText, "choose ID ENTRY"},
    {"edit", Kind::Edit, ParseControlText, "edit ID TEXT"},
    {"chars", Kind::Chars, ParseChars, "chars TEXT"},
    {"wait", Kind::Wait,
     [](ScriptLine& p, ScriptAction& a) { return p.PositiveInteger(a.id, "time in milliseconds") && p.End(); },
     "wait MS"},
    {"pick", Kind::Pick, ParsePick, "pick N"},
    {"answer messagebox", Kind::AnswerMessageBox, ParseMessageBoxAnswer, "answer messagebox ID"},
    {"answer dragdrop", Kind::AnswerDragDrop, ParseDragDropAnswer, "answer dragdrop none"},
    {"answer menu", Kind::AnswerMenu, ParseMenuAnswer, "answer menu ID"},
    {"answer undolist", Kind::AnswerUndoList, ParseUndoListAnswer, "answer undolist N"},
    {"answer shellexecute", Kind::AnswerShellExecute, ParseShellExecuteAnswer, "answer shellexecute N"},
    {"answer filedialog", Kind::AnswerFileDialog, ParseFileDialogAnswer, "answer filedialog PATH"},
    {"answer dialog", Kind::AnswerDialog, ParseDialogAnswer,
     "answer dialog ID [set CONTROL \"TEXT\"]... [STEP]... [press BUTTON]"},
    {"answer sheet", Kind::AnswerSheet, ParseSheetAnswer, "answer sheet [STEP]..."},
    {"answer macro", Kind::AnswerMacro, ParseMacroAnswer, "answer macro NAME"},
    {"answer process", Kind::AnswerProcess, ParseProcessAnswer, "answer process ERROR"},
    {"undo", Kind::Undo, ParseCount, "undo [N]"},
    {"redo", Kind::Redo, ParseCount, "redo [N]"},
    {"dump", Kind::Dump, ParseFile, "dump FILE.json"},
    {"save", Kind::Save, ParseFile, "save FILE.svg"},
    {"styleeditor", Kind::StyleEditor, ParseStyleEditor, "styleeditor EDITOR new [BASE]"},
    {"symbolproperties", Kind::SymbolProperties, ParseCount, "symbolproperties [N]"},
    {"shellproperties", Kind::ShellProperties, ParseShellProperties, "shellproperties EXTENSION FILE..."},
    {"savedocument", Kind::SaveDocument, ParseFile, "savedocument FILE"},
    {"opendocument", Kind::OpenDocument, ParseFile, "opendocument FILE"},
    {"pref", Kind::Pref, ParsePref, "pref NAME VALUE"},
    {"decimalpoint", Kind::DecimalPoint, ParseDecimalPoint, "decimalpoint TEXT"},
    {"screen", Kind::Screen, ParseScreen, "screen W H"},
    {"printer", Kind::Printer, ParsePrinter, "printer NAME WIDTH HEIGHT"},
    {"sheet", Kind::Sheet, ParseSheetAction, "sheet add NAME [background]"},
    {"sheetscale", Kind::SheetScale, ParseSheetScale, "sheetscale SCALE"},
    {"registry", Kind::RegistrySet, ParseRegistry, "registry set ROOT\\PATH NAME VALUE"},
    {"linestring", Kind::LineString, ParseLineString, "linestring X1 Y1 X2 Y2 [X Y]... [closed]"},
    {"complexstring", Kind::ComplexString, ParseComplexString, "complexstring PIECE..."},
    {"group", Kind::Group, ParseGroup, "group N"},
    {"symbol", Kind::Symbol, ParseSymbol, "symbol X Y [size S] [point X Y]... [file PATH] [command WHAT]"},
    {"selectrelationship", Kind::SelectRelationship,
     [](ScriptLine& p, ScriptAction& a) { return ParseNameAndCount(p, a, "expected the relationship's kind"); },
     "selectrelationship KIND [N]"},
    {"variable", Kind::Variable, [](ScriptLine& p, ScriptAction& a) { return ParseVariable(p, a, true); },
     "variable NAME TEXT [UNIT]"},
    {"formula", Kind::Formula, [](ScriptLine& p, ScriptAction& a) { return ParseVariable(p, a, false); },
     "formula NAME TEXT"},
    {"namedimension", Kind::NameDimension,
     [](ScriptLine& p, ScriptAction& a) { return ParseNameAndCount(p, a, "expected the dimension's name"); },
     "namedimension NAME [N]"},
    {"variables", Kind::VariablesCall,
     [](ScriptLine& p, ScriptAction& a) { return ParseCall(p, a, "variables collection"); },
     "variables MEMBER [ARGUMENT]..."},
    {"variabletable", Kind::VariableTable, [](ScriptLine& p, ScriptAction&) { return p.End(); }, "variabletable"},
    {"tablecell", Kind::TableCell, ParseTableCell, "tablecell ROW COLUMN TEXT"},
    {"tablemenu", Kind::TableMenu, ParseTableRow, "tablemenu ROW"},
    {"tablehover", Kind::TableHover, ParseTableRow, "tablehover ROW"},
    {"layers", Kind::LayersCall, [](ScriptLine& p, ScriptAction& a) { return ParseLayersCall(p, a, "layers"); },
     "layers MEMBER [ARGUMENT]..."},
    {"layer", Kind::LayersCall, [](ScriptLine& p, ScriptAction& a) { return ParseLayersCall(p, a, "layer"); },
     "layer NAME MEMBER [ARGUMENT]..."},
    {"viewlayers", Kind::LayersCall,
     [](ScriptLine& p, ScriptAction& a) { return ParseLayersCall(p, a, "viewlayers"); },
     "viewlayers MEMBER [ARGUMENT]..."},
    {"framestyles", Kind::FrameStylesCall,
     [](ScriptLine& p, ScriptAction& a) { return ParseCall(p, a, "frame styles collection"); },
     "framestyles MEMBER [ARGUMENT]..."},
    {"charformats", Kind::CharFormatsCall,
     [](ScriptLine& p, ScriptAction& a) { return ParseCall(p, a, "character formats collection"); },
     "charformats MEMBER [ARGUMENT]..."},
    {"commandactive", Kind::CommandActive, ParseCommand, "commandactive NAME [ARGUMENT]"},
    {"tableunit", Kind::TableUnit, ParseTableUnit, "tableunit ROW ENTRY"},
    {"macro", Kind::Macro, ParseMacro,
     "macro NAME PATH [class {CLSID}] [flags N] [codebase URL] [help FILE CONTEXT] [title TEXT]"},
};

// Each kind of action is made by a verb, and no two verbs share a name.
constexpr bool VerbsAreWhole() {
  // Walks the numeric values of Kind from 0 up to Count, so Count has to stay the last enumerator
  // and the others may leave no gaps.
  for (int kind = 0; kind < static_cast<int>(Kind::Count); ++kind)
    if (std::ranges::none_of(kScriptVerbs, [kind](const ScriptVerb& v) { return static_cast<int>(v.kind) == kind; }))
      return false;
  // Several verbs may make one kind, as layers, layer and viewlayers do, but a name given twice
  // would leave its second row unreachable in NamedVerb.
  for (const ScriptVerb& verb : kScriptVerbs)
    if (std::ranges::count(kScriptVerbs, verb.name, &ScriptVerb::name) != 1) return false;
  return true;
}
// Checked while compiling, so a kind added without its verb stops the build.
static_assert(VerbsAreWhole(), "every kind of action needs a verb, and each verb a name of its own");

// The verb a line names by its first word, or for `answer` by its first two (a quoted first
// word of two names none).
const ScriptVerb* NamedVerb(ScriptLine& p, std::string& error) {
  // Built on the first call. The keys are views of names in the constant table, so they stay
  // valid, and std::less<> allows a lookup by std::string.
  static const std::map<std::string_view, const ScriptVerb*, std::less<>> verbs = [] {
    std::map<std::string_view, const ScriptVerb*, std::less<>> byName;
    for (const ScriptVerb& verb : kScriptVerbs) byName.emplace(verb.name, &verb);
    return byName;
  }();
  // Needs at least one word: ParseScript passes on no empty line and none that starts with '#'.
  const std::string name = p.Take();
  if (name == "answer") {
    if (!p.More()) {
      error = "expected 'messagebox' or 'dialog'";
      return nullptr;
    }
    const std::string what = p.Take();
    // The two words are joined by one space, as in the table, however far apart they stand in the
    // line.
    if (auto it = verbs.find(name + " " + what); it != verbs.end()) return it->second;
    error = "expected 'messagebox' or 'dialog', not " + ScriptLine::Quote(what);
    return nullptr;
  }
  // A quoted "answer menu" equals a name in the table, so a name with a space is turned away
  // before the lookup.
  auto it = name.find(' ') == std::string::npos ? verbs.find(name) : verbs.end();
  if (it != verbs.end()) return it->second;
  error = "unknown action " + ScriptLine::Quote(name);
  return nullptr;
}

// Errors come two ways: Tokenize and NamedVerb write to error directly, while a parser leaves its
// message in the ScriptLine and it is copied here.
bool ParseAction(const std::string& line, ScriptAction& a, std::string& error) {
  std::vector<Word> words;
  if (!Tokenize(line, words, error)) return false;
  ScriptLine p(line, std::move(words), a);
  const ScriptVerb* verb = NamedVerb(p, error);
  if (!verb) return false;
  // Set before the parser runs, because ParseKey and ParseControlText choose their rules by it.
  a.kind = verb->kind;
  if (verb->parse(p, a)) return true;
  error = p.error;
  return false;
}

}  // namespace

std::span<const ScriptVerb> ScriptVerbs() { return kScriptVerbs; }

// Holds the verbs' full names, so the answers appear with both words, such as "answer menu". Built
// once, on the first call.
const std::set<std::string>& ScriptActionNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> all;
    for (const ScriptVerb& verb : kScriptVerbs) all.emplace(verb.name);
    return all;
  }();
  return names;
}

// Upper and lower case are the same here. 0 is no key code and reports an unknown name.
int KeyCodeOfName(const std::string& name) {
  static const std::map<std::string, int> keys = {
      {"ESCAPE", VK_ESCAPE}, {"DELETE", VK_DELETE}, {"RETURN", VK_RETURN}, {"TAB", VK_TAB},
      {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},   {"UP", VK_UP},         {"DOWN", VK_DOWN},
      {"BACK", VK_BACK},     {"SPACE", VK_SPACE},   {"HOME", VK_HOME},     {"END", VK_END},
      {"INSERT", VK_INSERT}, {"SHIFT", VK_SHIFT},   {"CONTROL", VK_CONTROL}, {"MENU", VK_MENU}};
  std::string upper = Upper(name);
  if (auto it = keys.find(upper); it != keys.end()) return it->second;
  // For letters and digits the virtual key code is the upper-case ASCII code, so "a" gives 65. The
  // single letter F ends here and is not tried as a function key.
  if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) return upper[0];
  if (upper.size() >= 2 && upper[0] == 'F') {
    auto n = Integer(upper.substr(1));
    // The function keys' codes follow one another: "F5" gives VK_F1 + 4. F0 and F13 fall through
    // to 0.
    if (n && *n >= 1 && *n <= 12) return VK_F1 + *n - 1;
  }
  return 0;
}

int AnswerOfName(const std::string& name) {
  static const std::map<std::string, int> answers = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"ABORT", IDABORT},
                                                     {"RETRY", IDRETRY}, {"IGNORE", IDIGNORE}, {"YES", IDYES},
                                                     {"NO", IDNO},       {"HELP", IDHELP}};
  std::string upper = Upper(name);
  // The prefix is cut only if a known answer follows: "IDOK" becomes "OK", while "IDLE" stays
  // whole and ends as unknown.
  if (upper.rfind("ID", 0) == 0 && answers.count(upper.substr(2))) upper = upper.substr(2);
  if (auto it = answers.find(upper); it != answers.end()) return it->second;
  auto n = Integer(name);
  // Any positive number is a button id as it stands; 0 and negative numbers count as unknown,
  // since callers read 0 as failure.
  return n && *n > 0 ? *n : 0;
}

// "HKCU\Software\X" gives HKEY_CURRENT_USER and the sub key "Software\X". The root's name may be
// in either case, and the sub key keeps its own. When null is returned, subKey is untouched.
HKEY RegistryRootOfPath(const std::string& path, std::string* subKey) {
  static const std::map<std::string, HKEY> roots = {
      {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},   {"HKCU", HKEY_CURRENT_USER},
      {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKLM", HKEY_LOCAL_MACHINE},
      {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKCR", HKEY_CLASSES_ROOT}};
  size_t slash = path.find('\\');
  auto it = roots.find(Upper(path.substr(0, slash)));
  // A root alone, with or without a trailing backslash, is refused. Without a backslash the lookup
  // above has tried the whole path.
  if (it == roots.end() || slash == std::string::npos || slash + 1 == path.size()) return nullptr;
  if (subKey) *subKey = path.substr(slash + 1);
  return it->second;
}

std::string ShownWord(const std::string& word, size_t limit) {
  std::string shown;
  // The limit counts bytes of the word, not of the result, which escapes can make longer. Taken as
  // unsigned, bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
  for (unsigned char c : word.substr(0, limit)) {
    if (c >= 0x20 && c != 0x7F) {
      shown += static_cast<char>(c);
      continue;
    }
    // Needs five bytes, four characters and the NUL: a tab becomes \x09.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    shown += escaped;
  }
  return word.size() > limit ? shown + "..." : shown;
}

ScriptParseResult ParseScript(std::istream& in) {
  ScriptParseResult result;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A UTF-8 byte order mark would otherwise become part of the first word.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Also takes off the carriage return that lines ending in CR LF leave behind. Word positions
    // count from the start of this trimmed line.
    std::string trimmed = Trim(line);
    // Such lines still count in number, so errors and actions name the line as it stands in the
    // script. A line that starts with a colour is a comment as well.
    if (trimmed.empty() || trimmed[0] == '#') continue;
    ScriptAction action;
    action.line = number;
    std::string error;
    if (!ParseAction(trimmed, action, error)) {
      // Reading ends here; the actions of the lines before stay in the result, so a caller has to
      // look at the error before it uses them.
      result.errorLine = number;
      result.error = error;
      return result;
    }
    result.actions.push_back(std::move(action));
  }
  return result;
}

}  // namespace shell
