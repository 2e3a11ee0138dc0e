// The session script that drawshell plays: one action a line, '#' comments, coordinates in
// model units. The grammar is a contract: later actions extend it, none changes meaning.
#pragma once

#include <istream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/host.h"
#include "win/types.h"

namespace shell {

enum Modifier : int { kShift = 1, kCtrl = 2, kAlt = 4 };

struct ScriptAction {
  // What an action does; each kind is made by one or more verbs of ScriptVerbs().
  enum class Kind {
    View,       // view W H SCALE [X0 Y0]
    Start,      // start NAME [ARGUMENT]
    Move,       // move X Y [mods]
    Press,      // press X Y [mods]
    Release,    // release X Y [mods]
    Click,      // click X Y [mods]
    RClick,     // rclick X Y [mods]
    DblClick,   // dblclick X Y [mods]
    Drag,       // drag X1 Y1 X2 Y2 [steps N] [mods]
    Key,        // key NAME [mods]
    Type,       // type FIELD TEXT
    Unlock,     // unlock FIELD
    Button,     // button ID
    Wait,       // wait MS
    AnswerMessageBox,  // answer messagebox ID
    AnswerDialog,      // answer dialog DIALOG_ID [set CONTROL "TEXT"]... [grid ID GESTURE|key NAME]... press BUTTON_ID
    AnswerDragDrop,    // answer dragdrop none|copy|move, or answer dragdrop resume X Y
    Undo,       // undo [N]
    Redo,       // redo [N]
    Dump,       // dump FILE.json
    Save,       // save FILE.svg
    Pref,       // pref NAME VALUE
    KeyDown,    // keydown NAME
    KeyUp,      // keyup NAME
    Screen,     // screen W H
    RegistrySet,  // registry set ROOT\PATH NAME VALUE
    Chars,      // chars TEXT
    Choose,     // choose ID ENTRY (the entry's text, or #N)
    Edit,       // edit ID TEXT
    Pick,       // pick N
    Idle,       // idle NAME, or idle none
    DecimalPoint,  // decimalpoint TEXT
    AnswerSheet,   // answer sheet [page N|type ID TEXT|choose ID ENTRY|tick ID 0|1|press ID|key NAME|help ID|menu ID]...
    LineString,    // linestring X1 Y1 X2 Y2 [X Y]... [closed]
    ComplexString, // complexstring PIECE... (line X1 Y1 X2 Y2, arc X1 Y1 X2 Y2 X3 Y3)
    Group,         // group N
    Symbol,        // symbol X Y [size S] [point X Y]... [file PATH] [command {CLASS ID} | command macro NAME [ARGUMENTS] | command third]
    SelectRelationship,  // selectrelationship KIND [N]
    AnswerMenu,          // answer menu ID, or answer menu none (id 0)
    AnswerUndoList,      // answer undolist N (the first N steps marked), or answer undolist none (id 0)
    SheetScale,          // sheetscale SCALE
    SaveDocument,        // savedocument FILE
    OpenDocument,        // opendocument FILE
    Variable,            // variable NAME TEXT [scalar|length|angle|area]
    Formula,             // formula NAME TEXT
    NameDimension,       // namedimension NAME [N]
    VariableTable,       // variabletable
    TableCell,           // tablecell ROW COLUMN TEXT: typed into the variable table's cell
    TableMenu,           // tablemenu ROW: the variable table's row right-clicked
    VariablesCall,       // variables MEMBER [ARGUMENT]...
    LayersCall,          // layers MEMBER [ARGUMENT]..., layer NAME MEMBER [ARGUMENT]..., viewlayers MEMBER [ARGUMENT]...
    StyleEditor,         // styleeditor EDITOR new [BASE], or styleeditor EDITOR apply NAME
    SymbolProperties,    // symbolproperties [N]
    AnswerFileDialog,    // answer filedialog PATH (in text), or answer filedialog cancel (empty text)
    AnswerShellExecute,  // answer shellexecute N (in id): what the next shell execution answers
    Printer,             // printer NAME WIDTH HEIGHT (inches)
    Macro,               // macro NAME PATH [class {CLSID}] [flags N] [codebase URL] [help FILE CONTEXT] [title TEXT]
    AnswerMacro,         // answer macro NAME, or answer macro cancel (text "")
    AnswerProcess,       // answer process ERROR (the system error the next process start fails with)
    Sheet,               // sheet add NAME [background] (id 1 with the word), sheet show NAME (argument "add"/"show")
    ShellProperties,     // shellproperties EXTENSION FILE...
    CommandActive,       // commandactive NAME [ARGUMENT]: whether the command can run now
    FrameStylesCall,     // framestyles MEMBER [ARGUMENT]...
    CharFormatsCall,     // charformats MEMBER [ARGUMENT]...
    TableUnit,           // tableunit ROW ENTRY: the variable table's row clicked, ENTRY chosen in its unit box
    TableHover,          // tablehover ROW: the pointer moved over the variable table's row
    Count,               // no action: the number of kinds, so that the verbs and the player cover each
  };
  // One step of a sheet answer: what the user does, to which page, control or key, with
  // which text.
  struct SheetStep {
    win::SheetStep::Action action = win::SheetStep::Action::Press;
    int id = 0;
    std::string text;
    int row = 0;      // grid: the row clicked or typed into
    int column = -1;  // grid: the cell's column; -1 clicks the row
    int rowTo = -1;   // grid drag: the last row
    bool twice = false;  // grid dblclick
    win::SheetStep::GridGesture gesture = win::SheetStep::GridGesture::Click;  // grid check, type, choose, expand
  };
  Kind kind = Kind::Move;
  int line = 0;                // line number in the script, from 1
  std::vector<double> values;  // view: W H SCALE X0 Y0; pointer, dragdrop resume: X Y (X1 Y1 X2 Y2 for drag); screen: W H; sheetscale: SCALE; printer: WIDTH HEIGHT (name in text)
  int modifiers = 0;           // Modifier bits held for the whole action
  int steps = 1;               // drag: intermediate moves
  int id = 0;                  // key, keydown, keyup: virtual-key code; field/button/answer/dialog id; dragdrop effect; wait ms; undo/redo count; pick entry
  int button = 0;              // answer dialog: the button pressed
  std::string text;            // start, idle: name ("" for idle none); decimalpoint: the point; type: text typed; dump/save: file; pref: name; registry: key path
  std::string argument;        // start: argument text (may be empty); pref: value; registry: value name
  std::string value;           // registry: the value
  bool numeric = false;        // registry: the value is a whole number, written as one
  std::vector<std::pair<int, std::string>> controls;  // answer dialog: control id -> text
  std::vector<SheetStep> sheetSteps;                  // answer sheet: the steps in order
  // linestring: the vertices in values, closed in numeric. complexstring: one letter a piece
  // in pieces ('l' a line, its 4 values, 'a' an arc, its 6), the values one after the other.
  // group: the element count in id. symbol: values X Y SIZE then the connection points; id
  // the right-click command's kind (-1 none, 0 class id, 1 macro, 2 the third kind), text
  // its class id or macro name, argument the macro's arguments, value the symbol file's
  // path (empty: none). selectrelationship: the
  // kind in text, N (from 1) in id. styleeditor: the editor's program id or {class id} in
  // text, new or apply in argument, the style's name in value.
  std::string pieces;
  // variable: the name in text, the formula or value text in argument, the unit type in id.
  // formula: name and text the same way. namedimension: the name in text, N (from 1, the last
  // placed) in id. variables, framestyles, charformats: the member in text, its arguments in
  // words. commandactive: the name in text, the argument text in argument. tableunit: the row
  // as tablecell's, the entry in text. symbolproperties:
  // N (from 1, the last placed) in id. shellproperties: the page extension's program id or
  // {class id} in text, the files in words.
  // macro: the name in text, the path in argument, the class id in value, the flags in id,
  // then words: codebase, help file, help context, title.
  std::vector<std::string> words;
  // variables, layers, layer, viewlayers, framestyles, charformats: whether each of words was
  // quoted (a quoted real number stays text).
  std::vector<bool> quotedWords;
};

struct ScriptParseResult {
  std::vector<ScriptAction> actions;
  int errorLine = 0;  // 0 when the whole script parsed
  std::string error;
  bool ok() const { return errorLine == 0; }
};

// Limits of the grammar: pointer moves of one drag, window and screen sizes in pixels.
constexpr int kMaxDragSteps = 10000;
constexpr int kMaxWindowPixels = 100000;
// The largest coordinate or size (in model units) of an element a script makes.
constexpr double kMaxElementCoordinate = 1e9;

// The words of one line after its verb, as a verb's parser reads them (script.cpp).
class ScriptLine;

// A verb of the grammar, a row of its table: the name, the kind of action it makes, the parser
// of the rest of its line and its form, the code that names it in the action table of
// docs/grammar.md. What the player does for each kind is in its own table (scriptplayer.cpp).
struct ScriptVerb {
  std::string_view name;
  ScriptAction::Kind kind;
  bool (*parse)(ScriptLine& line, ScriptAction& action);
  std::string_view form;
};

// The grammar's verbs, one a name.
std::span<const ScriptVerb> ScriptVerbs();
// The actions the grammar knows: each by its first word, and those of `answer` by their first
// two ("answer sheet"). A line whose action is not among them is malformed.
const std::set<std::string>& ScriptActionNames();
// Parses a whole script; stops at the first malformed line. A UTF-8 byte-order mark before
// the first line is skipped.
ScriptParseResult ParseScript(std::istream& in);
// The virtual-key code of a key name (ESCAPE, DELETE, F1, A, 7, ...); 0 when unknown.
int KeyCodeOfName(const std::string& name);
// The root key of a registry path "ROOT\\PATH" (HKEY_CURRENT_USER or HKCU, HKEY_LOCAL_MACHINE
// or HKLM, HKEY_CLASSES_ROOT or HKCR), with the path below it; null when the path names none.
HKEY RegistryRootOfPath(const std::string& path, std::string* subKey = nullptr);
// A word of the script as messages show it: control bytes escaped (\xNN), cut after limit
// characters.
std::string ShownWord(const std::string& word, size_t limit = 40);
// A message-box answer by number or name (OK, CANCEL, YES, NO, ... or IDOK, ...); 0 when unknown.
int AnswerOfName(const std::string& name);

}  // namespace shell
