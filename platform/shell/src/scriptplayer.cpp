/*
 * Plays a script of user actions against a session and reports trouble as "name:line: message" on
 * the error stream. Text is parsed whole into a list of actions, and these run in order until one
 * fails. An action passes three gates: its points must fit window messages, its performer must
 * succeed, and the session must accept the state of the queued answers. Performers are found
 * through a table indexed by the action's kind, built and checked at compile time. Most of them
 * pass the action's fields to the session, while some set up the host or queue answers for
 * dialogs, menus and drops.
 */
#include "shell/scriptplayer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "drawcore/document.h"
#include "drawcore/undo_recorder.h"
#include "prefkeeper/preferences.h"
#include "resfile/utf8.h"
#include "shell/callargument.h"
#include "shell/session.h"
#include "win/api.h"
#include "win/dragdrop_answers.h"
#include "win/menu.h"
#include "win/host.h"

namespace shell {

namespace {

// The variable table's row an action names: its number, or the word (a name, `last`).
std::string TableRowWord(const ScriptAction& a) { return a.words.empty() ? std::to_string(a.id) : a.words[0]; }

// The scripted user's steps of a dialog or sheet answer, as the answer takes them.
std::vector<win::SheetStep> SheetSteps(const ScriptAction& a) {
  // Keeps the order of the scripted steps. The wide text is made here because the script's strings
  // are UTF-8.
  std::vector<win::SheetStep> steps;
  for (const auto& step : a.sheetSteps) {
    steps.push_back({step.action, step.id, resfile::Utf8ToWideLossy(step.text), step.row, step.column});
    // The braces above fill the step's leading members by position; these three are set by name on
    // the element already in the vector, so back() must still be that same step. A field added to
    // the scripted step has to be copied here too, or it is silently dropped.
    steps.back().rowTo = step.rowTo;
    steps.back().twice = step.twice;
    steps.back().gesture = step.gesture;
  }
  return steps;
}

// The arguments of a call by name, as written.
std::vector<CallArgument> CallArguments(const ScriptAction& a) {
  std::vector<CallArgument> arguments;
  // quotedWords may be shorter than words: a word without a flag counts as unquoted. With words
  // {a, b, c} and quotedWords {true}, a is quoted and b and c are not. The bounds test must stay
  // ahead of the lookup.
  for (size_t i = 0; i < a.words.size(); ++i)
    arguments.emplace_back(a.words[i], i < a.quotedWords.size() && a.quotedWords[i]);
  return arguments;
}

}  // namespace

// Returns the code it was given, so that a caller can report and leave in one statement.
int ScriptPlayer::Fail(int line, const std::string& message, int code) {
  Note(line, message);
  return code;
}

void ScriptPlayer::Note(int line, const std::string& message) {
  errors_ << scriptName_ << ":" << line << ": " << message << "\n";
}

int ScriptPlayer::PlayText(std::istream& script) {
  ScriptParseResult parsed = ParseScript(script);
  if (!parsed.ok()) return Fail(parsed.errorLine, parsed.error, kMalformed);
  return Play(parsed.actions);
}

// Stops at the first action that fails and returns kFailed. Nothing is rolled back: what the
// earlier actions did to the session stays. An empty list gives kDone, and so does a script that
// only produced notices.
int ScriptPlayer::Play(const std::vector<ScriptAction>& actions) {
  for (const auto& action : actions) {
    // A fresh string for each action, so text left behind by a tolerated failure cannot show up in
    // a later message.
    std::string error;
    // The order matters, since || stops at the first failure. A point that does not fit keeps the
    // action from being performed at all, and AnswersTaken is asked only after the performer has
    // succeeded, so it can still fail an action that returned true.
    if (!PointsFit(action, &error) || !Perform(action, &error) || !session_.AnswersTaken(&error))
      return Fail(action.line, error, kFailed);
  }
  return kDone;
}

// Pointer actions reach the view as window messages, whose coordinates have 16 bits: a
// point whose pixel lies farther from the view's corner would wrap around.
bool ScriptPlayer::PointsFit(const ScriptAction& a, std::string* error) const {
  using K = ScriptAction::Kind;
  // The kinds whose values are points in x, y pairs. Other kinds use values for other things, such
  // as the printer's inches, and must not be measured as points. A new pointer action has to be
  // added here, or its coordinates go unchecked.
  static const K pointer[] = {K::Move, K::Press, K::Release, K::Click, K::RClick, K::DblClick, K::Drag, K::AnswerDragDrop};
  if (std::find(std::begin(pointer), std::end(pointer), a.kind) == std::end(pointer)) return true;
  // Walks the pairs: a drag's four values are checked at k = 0 and k = 2. Writing k + 1 < size
  // instead of k < size - 1 keeps an empty list from wrapping the unsigned size, so a drop answer
  // without a point passes.
  for (size_t k = 0; k + 1 < a.values.size(); k += 2) {
    if (session_.FitsWindowMessages(a.values[k], a.values[k + 1])) continue;
    char text[160];
    // %g shows six significant digits, so 40000.123 appears as 40000.1. The message gives the
    // script's own coordinates, not the pixels they were turned into.
    std::snprintf(text, sizeof text, "the point (%g, %g) lies outside the pixels a window message can carry (-32768 to 32767)",
                  a.values[k], a.values[k + 1]);
    *error = text;
    // The first point that fails is the one reported; later pairs are not looked at.
    return false;
  }
  return true;
}

// What the player does for each kind of action: a row a kind, most a call of the session.
struct ScriptPlayer::Performers {
  using K = ScriptAction::Kind;
  using Perform = bool (*)(ScriptPlayer& player, const ScriptAction& action, std::string* error);
  // perform is a plain function pointer, so the lambdas in the table must capture nothing; all
  // they need comes through the player, the action and the error string.
  struct Row {
    K kind;
    Perform perform;
  };
  // Sizes the arrays indexed by kind. This holds while Count stays the last enumerator and the
  // kinds before it run from 0 without gaps.
  static constexpr size_t kKinds = static_cast<size_t>(K::Count);

  // A pointer action: the session's gesture at its point.
  template <void (Session::*gesture)(double x, double y, int modifiers)>
  static bool AtPoint(ScriptPlayer& p, const ScriptAction& a, std::string*) {
    (p.session_.*gesture)(a.values[0], a.values[1], a.modifiers);
    // The gestures return void and cannot report failure, so pointer actions fail only through the
    // checks Play makes before and after. The action must hold at least two values.
    return true;
  }

  // With no step at all to take, undo and redo do nothing, as the application's do: the script
  // is told so and goes on. Asking for more steps than there are is the script's mistake.
  static bool StepThroughHistory(ScriptPlayer& p, const ScriptAction& a, std::string* error) {
    // One function serves both rows, so the kind decides the direction.
    const bool undo = a.kind == K::Undo;
    // a.id is the number of steps asked for.
    if (undo ? p.session_.Undo(a.id, error) : p.session_.Redo(a.id, error)) return true;
    drawcore::UndoRecorder& history = p.session_.Document()->Undo();
    // Reached only when the session refused. If the list still holds steps, the request was wrong
    // and the session's error goes back to Play, which stops. If it is empty, the refusal becomes
    // a notice and the script continues.
    if (!(undo ? history.UndoSteps() : history.RedoSteps()).empty()) return false;
    p.Note(a.line, undo ? "nothing to undo" : "nothing to redo");
    return true;
  }

  // The order of rows is free, because ByKind places each by its kind. Performers that cannot fail
  // return true and leave the error untouched; the others must return the session's verdict, or
  // Play would carry on after a failure.
  static constexpr Row rows[] = {
      {K::View,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         const auto& v = a.values;
         // Needs five values. The first two are cut toward zero, so 800.9 becomes 800.
         p.session_.SetView({static_cast<int>(v[0]), static_cast<int>(v[1]), v[2], v[3], v[4]});
         return true;
       }},
      {K::Start,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.Start(a.text, a.argument, error);
       }},
      {K::Idle,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) { return p.session_.SetIdle(a.text, error); }},
      {K::Move, AtPoint<&Session::Move>},
      {K::Press, AtPoint<&Session::Press>},
      {K::Release, AtPoint<&Session::Release>},
      {K::Click, AtPoint<&Session::Click>},
      {K::RClick, AtPoint<&Session::RightClick>},
      {K::DblClick, AtPoint<&Session::DoubleClick>},
      {K::Drag,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.Drag(a.values[0], a.values[1], a.values[2], a.values[3], a.steps, a.modifiers);
         return true;
       }},
      {K::Chars,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.Chars(resfile::Utf8ToWideLossy(a.text));
         return true;
       }},
      {K::Key,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.Key(a.id, a.modifiers);
         return true;
       }},
      {K::KeyDown,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.KeyDown(a.id);
         return true;
       }},
      {K::KeyUp,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.KeyUp(a.id);
         return true;
       }},
      {K::Printer,
       [](ScriptPlayer&, const ScriptAction& a, std::string*) {
         // Taken by reference, so the assignments change the host's own input state; a copy would
         // lose them.
         win::InputState& input = win::Host::Current().Input();
         input.printerName = resfile::Utf8ToWideLossy(a.text);
         input.printerWidthInches = a.values[0];
         input.printerHeightInches = a.values[1];
         return true;
       }},
      {K::Screen,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.SetScreen(static_cast<int>(a.values[0]), static_cast<int>(a.values[1]));
         return true;
       }},
      {K::SheetScale,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.SetSheetScale(a.values[0]);
         return true;
       }},
      {K::Sheet,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         // Only the exact word "add" adds a sheet; any other argument shows one. The id is a flag
         // read just when adding.
         return a.argument == "add" ? p.session_.AddSheet(resfile::Utf8ToWideLossy(a.text), a.id == 1, error)
                                    : p.session_.ShowSheet(resfile::Utf8ToWideLossy(a.text), error);
       }},
      {K::RegistrySet,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         std::string subKey;
         // One call yields both halves of the path: the root as its result and the rest in subKey,
         // so it must run before the value is set.
         HKEY root = RegistryRootOfPath(a.text, &subKey);
         return p.session_.SetRegistryValue(root, subKey, a.argument, a.value, a.numeric, error);
       }},
      {K::Wait,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.Wait(static_cast<DWORD>(a.id));
         return true;
       }},
      {K::Pick,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) { return p.session_.Pick(a.id, error); }},
      {K::AnswerMessageBox,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         // The id and the button both carry the same number. Designated initializers must follow
         // the order in which the members are declared.
         p.session_.QueueAnswer(
             {.kind = win::UserAnswer::Kind::MessageBox, .id = a.id, .controls = {}, .button = a.id, .steps = {}});
         return true;
       }},
      {K::AnswerDragDrop,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         win::DragDropAnswer answer{a.id, {}};
         // Only an answer with id 0 carries a point. For other ids the values are not read, so
         // they may be empty, and the position stays zero.
         if (a.id == 0) {
           // The point is converted in two stages, from the script's coordinates to the view's
           // pixels and then, in place, to screen pixels. The second call takes client
           // coordinates, so the order cannot be swapped.
           answer.at = p.session_.ToDevice(a.values[0], a.values[1]);
           ClientToScreen(p.session_.ViewWindow(), &answer.at);
         }
         win::QueueDragDropAnswer(answer);
         return true;
       }},
      {K::AnswerMenu,
       [](ScriptPlayer&, const ScriptAction& a, std::string*) {
         win::QueueMenuAnswer(a.id);
         return true;
       }},
      {K::AnswerMacro,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         win::UserAnswer answer;
         answer.kind = win::UserAnswer::Kind::Macro;
         answer.text = resfile::Utf8ToWideLossy(a.text);
         p.session_.QueueAnswer(std::move(answer));
         return true;
       }},
      {K::AnswerProcess,
       [](ScriptPlayer&, const ScriptAction& a, std::string*) {
         win::Host::Current().FailNextProcessStart(static_cast<DWORD>(a.id));
         return true;
       }},
      {K::Macro,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.DeclareMacro(a.text, a.argument, a.value, a.id, a.words, error);
       }},
      {K::AnswerUndoList,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         p.session_.QueueAnswer(
             {.kind = win::UserAnswer::Kind::UndoList, .id = a.id, .controls = {}, .button = 0, .steps = {}});
         return true;
       }},
      {K::AnswerDialog,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         win::UserAnswer answer{
             .kind = win::UserAnswer::Kind::Dialog, .id = a.id, .controls = {}, .button = a.button, .steps = {}};
         // Control texts are added in script order, each converted to wide characters.
         for (const auto& [control, text] : a.controls)
           answer.controls.emplace_back(control, resfile::Utf8ToWideLossy(text));
         answer.steps = SheetSteps(a);
         p.session_.QueueAnswer(std::move(answer));
         return true;
       }},
      {K::AnswerShellExecute,
       [](ScriptPlayer&, const ScriptAction& a, std::string*) {
         win::Host::Current().QueueShellExecuteAnswer(a.id);
         return true;
       }},
      {K::AnswerFileDialog,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         win::UserAnswer answer;
         answer.kind = win::UserAnswer::Kind::FileDialog;
         // An empty path stands for the user cancelling; any other text presses OK with that path.
         answer.button = a.text.empty() ? IDCANCEL : IDOK;
         answer.path = resfile::Utf8ToWideLossy(a.text);
         p.session_.QueueAnswer(std::move(answer));
         return true;
       }},
      {K::AnswerSheet,
       [](ScriptPlayer& p, const ScriptAction& a, std::string*) {
         win::UserAnswer answer;
         answer.kind = win::UserAnswer::Kind::Sheet;
         answer.steps = SheetSteps(a);
         p.session_.QueueAnswer(std::move(answer));
         return true;
       }},
      {K::Dump,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) { return p.session_.Dump(a.text, error); }},
      {K::Save,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) { return p.session_.SaveSvg(a.text, error); }},
      {K::SaveDocument,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.SaveDocumentFile(a.text, error);
       }},
      {K::OpenDocument,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.OpenDocumentFile(a.text, error);
       }},
      {K::Pref,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         // These two preferences go through the session and must be caught before the general
         // setter below. That setter reports only an HRESULT, so the error text is composed here,
         // whereas the session writes its own.
         if (a.text == "LengthUnit") return p.session_.SetLengthUnit(a.argument, error);
         if (a.text == "LinkRefusalMessage") return p.session_.SetLinkRefusalMessage(a.argument, error);
         if (SUCCEEDED(prefkeeper::SetPreference(a.text, a.argument))) return true;
         *error = "'" + ShownWord(a.argument) + "' is not a value of preference '" + ShownWord(a.text) + "'";
         return false;
       }},
      {K::DecimalPoint,
       [](ScriptPlayer&, const ScriptAction& a, std::string*) {
         win::Host::Current().SetDecimalPoint(a.text);
         return true;
       }},
      {K::Type,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.TypeIntoRibbon(a.id, a.text, error);
       }},
      {K::Unlock,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.UnlockRibbonField(a.id, error);
       }},
      {K::Choose,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.ChooseInRibbon(a.id, a.text, error);
       }},
      {K::Edit,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.EditRibbonCombo(a.id, a.text, error);
       }},
      {K::Button,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.PressRibbonButton(a.id, error);
       }},
      {K::Undo, StepThroughHistory},
      {K::Redo, StepThroughHistory},
      {K::LineString,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.MakeLineString(a.values, a.numeric, error);
       }},
      {K::ComplexString,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.MakeComplexString(a.pieces, a.values, error);
       }},
      {K::Group,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) { return p.session_.MakeGroup(a.id, error); }},
      {K::Symbol,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.MakeSymbol(a.values, a.id, a.text, a.argument, error, a.value);
       }},
      {K::SelectRelationship,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.SelectRelationship(a.text, a.id, error);
       }},
      {K::Variable,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.MakeVariable(a.text, a.argument, a.id, error);
       }},
      {K::Formula,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.SetVariableFormula(a.text, a.argument, error);
       }},
      {K::NameDimension,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.NameDimension(a.id, a.text, error);
       }},
      {K::VariableTable,
       [](ScriptPlayer& p, const ScriptAction&, std::string* error) { return p.session_.ToggleVariableTable(error); }},
      {K::TableCell,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         // The row always travels as a word. An action with id 3 and no words asks for row "3";
         // once there is a word, the id is ignored.
         return p.session_.TypeIntoVariableTable(TableRowWord(a), a.button, a.text, error);
       }},
      {K::TableMenu,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.RightClickVariableTable(TableRowWord(a), error);
       }},
      {K::VariablesCall,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.CallVariables(a.text, CallArguments(a), error);
       }},
      {K::LayersCall,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.CallLayers(a.argument, a.value, a.text, CallArguments(a), error);
       }},
      {K::FrameStylesCall,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.CallFrameStyles(a.text, CallArguments(a), error);
       }},
      {K::CharFormatsCall,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.CallCharFormats(a.text, CallArguments(a), error);
       }},
      {K::CommandActive,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.AskCommandActive(a.text, a.argument, error);
       }},
      {K::TableHover,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.PointAtVariableTableRow(TableRowWord(a), error);
       }},
      {K::TableUnit,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.ChooseVariableTableUnit(TableRowWord(a), a.text, error);
       }},
      {K::StyleEditor,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         // Anything other than the exact word "apply" is passed as false.
         return p.session_.RunStyleEditor(a.text, a.argument == "apply", a.value, error);
       }},
      {K::SymbolProperties,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.EditSymbolProperties(a.id, error);
       }},
      {K::ShellProperties,
       [](ScriptPlayer& p, const ScriptAction& a, std::string* error) {
         return p.session_.ShowShellProperties(a.text, a.words, error);
       }},
  };

  // Whether each kind has exactly one row.
  static constexpr bool OneRowEachKind() {
    // The braces start every count at zero. A kind without a row ends at 0 and one listed twice at
    // 2, and either makes the check false.
    std::array<int, kKinds> rowsOfKind{};
    for (const Row& row : rows) ++rowsOfKind[static_cast<size_t>(row.kind)];
    return std::ranges::all_of(rowsOfKind, [](int count) { return count == 1; });
  }

  // Turns the list into an array for direct lookup. Alone it would leave a null pointer for a kind
  // without a row and let a later duplicate win, so it relies on OneRowEachKind having passed.
  static constexpr std::array<Perform, kKinds> ByKind() {
    std::array<Perform, kKinds> byKind{};
    for (const Row& row : rows) byKind[static_cast<size_t>(row.kind)] = row.perform;
    return byKind;
  }
};

bool ScriptPlayer::Perform(const ScriptAction& a, std::string* error) {
  // Stands here rather than inside Performers because a class's own constexpr functions cannot be
  // evaluated until the class is complete. Adding a kind without a row stops the build at this
  // line.
  static_assert(Performers::OneRowEachKind(), "every kind of action needs one row in the player's table");
  static constexpr auto performers = Performers::ByKind();
  const auto kind = static_cast<size_t>(a.kind);
  // Guards the lookup against Count itself or a value outside the enumeration; a negative one
  // becomes a huge size_t and is refused too.
  if (kind < performers.size()) return performers[kind](*this, a, error);
  *error = "unsupported action";
  return false;
}

}  // namespace shell
