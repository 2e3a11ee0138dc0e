#include "shell/scriptplayer.h"

#include <algorithm>
#include <cstdio>
#include <map>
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
  std::vector<win::SheetStep> steps;
  for (const auto& step : a.sheetSteps) {
    steps.push_back({step.action, step.id, resfile::Utf8ToWideLossy(step.text), step.row, step.column});
    steps.back().rowTo = step.rowTo;
    steps.back().twice = step.twice;
    steps.back().gesture = step.gesture;
  }
  return steps;
}

// The arguments of a call by name, as written.
std::vector<CallArgument> CallArguments(const ScriptAction& a) {
  std::vector<CallArgument> arguments;
  for (size_t i = 0; i < a.words.size(); ++i)
    arguments.emplace_back(a.words[i], i < a.quotedWords.size() && a.quotedWords[i]);
  return arguments;
}

}  // namespace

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

int ScriptPlayer::Play(const std::vector<ScriptAction>& actions) {
  for (const auto& action : actions) {
    std::string error;
    if (!PointsFit(action, &error) || !Perform(action, &error) || !session_.AnswersTaken(&error))
      return Fail(action.line, error, kFailed);
  }
  return kDone;
}

// With no step at all to take, undo and redo do nothing, as the application's do: the script
// is told so and goes on. Asking for more steps than there are is the script's mistake.
bool ScriptPlayer::StepThroughHistory(const ScriptAction& a, std::string* error) {
  const bool undo = a.kind == ScriptAction::Kind::Undo;
  if (undo ? session_.Undo(a.id, error) : session_.Redo(a.id, error)) return true;
  drawcore::UndoRecorder& history = session_.Document()->Undo();
  if (!(undo ? history.UndoSteps() : history.RedoSteps()).empty()) return false;
  Note(a.line, undo ? "nothing to undo" : "nothing to redo");
  return true;
}

// Pointer actions reach the view as window messages, whose coordinates have 16 bits: a
// point whose pixel lies farther from the view's corner would wrap around.
bool ScriptPlayer::PointsFit(const ScriptAction& a, std::string* error) const {
  using K = ScriptAction::Kind;
  static const K pointer[] = {K::Move, K::Press, K::Release, K::Click, K::RClick, K::DblClick, K::Drag, K::AnswerDragDrop};
  if (std::find(std::begin(pointer), std::end(pointer), a.kind) == std::end(pointer)) return true;
  for (size_t k = 0; k + 1 < a.values.size(); k += 2) {
    if (session_.FitsWindowMessages(a.values[k], a.values[k + 1])) continue;
    char text[160];
    std::snprintf(text, sizeof text, "the point (%g, %g) lies outside the pixels a window message can carry (-32768 to 32767)",
                  a.values[k], a.values[k + 1]);
    *error = text;
    return false;
  }
  return true;
}

namespace {

// The session's gesture at one point that a pointer action plays.
using PointGesture = void (Session::*)(double x, double y, int modifiers);
PointGesture PointGestureOf(ScriptAction::Kind kind) {
  using K = ScriptAction::Kind;
  static const std::map<K, PointGesture> gestures = {
      {K::Move, &Session::Move},   {K::Press, &Session::Press},        {K::Release, &Session::Release},
      {K::Click, &Session::Click}, {K::RClick, &Session::RightClick}, {K::DblClick, &Session::DoubleClick}};
  return gestures.at(kind);
}

}  // namespace

bool ScriptPlayer::Perform(const ScriptAction& a, std::string* error) {
  using K = ScriptAction::Kind;
  const auto& v = a.values;
  switch (a.kind) {
    case K::View:
      session_.SetView({static_cast<int>(v[0]), static_cast<int>(v[1]), v[2], v[3], v[4]});
      return true;
    case K::Start:
      return session_.Start(a.text, a.argument, error);
    case K::Idle:
      return session_.SetIdle(a.text, error);
    case K::Move:
    case K::Press:
    case K::Release:
    case K::Click:
    case K::RClick:
    case K::DblClick:
      (session_.*PointGestureOf(a.kind))(v[0], v[1], a.modifiers);
      return true;
    case K::Drag:
      session_.Drag(v[0], v[1], v[2], v[3], a.steps, a.modifiers);
      return true;
    case K::Chars:
      session_.Chars(resfile::Utf8ToWideLossy(a.text));
      return true;
    case K::Key:
      session_.Key(a.id, a.modifiers);
      return true;
    case K::KeyDown:
      session_.KeyDown(a.id);
      return true;
    case K::KeyUp:
      session_.KeyUp(a.id);
      return true;
    case K::Printer: {
      win::InputState& input = win::Host::Current().Input();
      input.printerName = resfile::Utf8ToWideLossy(a.text);
      input.printerWidthInches = v[0];
      input.printerHeightInches = v[1];
      return true;
    }
    case K::Screen:
      session_.SetScreen(static_cast<int>(v[0]), static_cast<int>(v[1]));
      return true;
    case K::SheetScale:
      session_.SetSheetScale(v[0]);
      return true;
    case K::Sheet:
      return a.argument == "add" ? session_.AddSheet(resfile::Utf8ToWideLossy(a.text), a.id == 1, error)
                                 : session_.ShowSheet(resfile::Utf8ToWideLossy(a.text), error);
    case K::RegistrySet: {
      std::string subKey;
      HKEY root = RegistryRootOfPath(a.text, &subKey);
      return session_.SetRegistryValue(root, subKey, a.argument, a.value, a.numeric, error);
    }
    case K::Wait:
      session_.Wait(static_cast<DWORD>(a.id));
      return true;
    case K::Pick:
      return session_.Pick(a.id, error);
    case K::AnswerMessageBox:
      session_.QueueAnswer(
          {.kind = win::UserAnswer::Kind::MessageBox, .id = a.id, .controls = {}, .button = a.id, .steps = {}});
      return true;
    case K::AnswerDragDrop: {
      win::DragDropAnswer answer{a.id, {}};
      if (a.id == 0) {
        answer.at = session_.ToDevice(v[0], v[1]);
        ClientToScreen(session_.ViewWindow(), &answer.at);
      }
      win::QueueDragDropAnswer(answer);
      return true;
    }
    case K::AnswerMenu:
      win::QueueMenuAnswer(a.id);
      return true;
    case K::AnswerMacro: {
      win::UserAnswer answer;
      answer.kind = win::UserAnswer::Kind::Macro;
      answer.text = resfile::Utf8ToWideLossy(a.text);
      session_.QueueAnswer(std::move(answer));
      return true;
    }
    case K::AnswerProcess:
      win::Host::Current().FailNextProcessStart(static_cast<DWORD>(a.id));
      return true;
    case K::Macro:
      return session_.DeclareMacro(a.text, a.argument, a.value, a.id, a.words, error);
    case K::AnswerUndoList:
      session_.QueueAnswer(
          {.kind = win::UserAnswer::Kind::UndoList, .id = a.id, .controls = {}, .button = 0, .steps = {}});
      return true;
    case K::AnswerDialog: {
      win::UserAnswer answer{
          .kind = win::UserAnswer::Kind::Dialog, .id = a.id, .controls = {}, .button = a.button, .steps = {}};
      for (const auto& [control, text] : a.controls) answer.controls.emplace_back(control, resfile::Utf8ToWideLossy(text));
      answer.steps = SheetSteps(a);
      session_.QueueAnswer(std::move(answer));
      return true;
    }
    case K::AnswerShellExecute:
      win::Host::Current().QueueShellExecuteAnswer(a.id);
      return true;
    case K::AnswerFileDialog: {
      win::UserAnswer answer;
      answer.kind = win::UserAnswer::Kind::FileDialog;
      answer.button = a.text.empty() ? IDCANCEL : IDOK;
      answer.path = resfile::Utf8ToWideLossy(a.text);
      session_.QueueAnswer(std::move(answer));
      return true;
    }
    case K::AnswerSheet: {
      win::UserAnswer answer;
      answer.kind = win::UserAnswer::Kind::Sheet;
      answer.steps = SheetSteps(a);
      session_.QueueAnswer(std::move(answer));
      return true;
    }
    case K::Dump:
      return session_.Dump(a.text, error);
    case K::Save:
      return session_.SaveSvg(a.text, error);
    case K::SaveDocument:
      return session_.SaveDocumentFile(a.text, error);
    case K::OpenDocument:
      return session_.OpenDocumentFile(a.text, error);
    case K::Pref:
      if (a.text == "LengthUnit") return session_.SetLengthUnit(a.argument, error);
      if (a.text == "LinkRefusalMessage") return session_.SetLinkRefusalMessage(a.argument, error);
      if (SUCCEEDED(prefkeeper::SetPreference(a.text, a.argument))) return true;
      *error = "'" + ShownWord(a.argument) + "' is not a value of preference '" + ShownWord(a.text) + "'";
      return false;
    case K::DecimalPoint:
      win::Host::Current().SetDecimalPoint(a.text);
      return true;
    case K::Type:
      return session_.TypeIntoRibbon(a.id, a.text, error);
    case K::Unlock:
      return session_.UnlockRibbonField(a.id, error);
    case K::Choose:
      return session_.ChooseInRibbon(a.id, a.text, error);
    case K::Edit:
      return session_.EditRibbonCombo(a.id, a.text, error);
    case K::Button:
      return session_.PressRibbonButton(a.id, error);
    case K::Undo:
    case K::Redo:
      return StepThroughHistory(a, error);
    case K::LineString:
      return session_.MakeLineString(v, a.numeric, error);
    case K::ComplexString:
      return session_.MakeComplexString(a.pieces, v, error);
    case K::Group:
      return session_.MakeGroup(a.id, error);
    case K::Symbol:
      return session_.MakeSymbol(v, a.id, a.text, a.argument, error, a.value);
    case K::SelectRelationship:
      return session_.SelectRelationship(a.text, a.id, error);
    case K::Variable:
      return session_.MakeVariable(a.text, a.argument, a.id, error);
    case K::Formula:
      return session_.SetVariableFormula(a.text, a.argument, error);
    case K::NameDimension:
      return session_.NameDimension(a.id, a.text, error);
    case K::VariableTable:
      return session_.ToggleVariableTable(error);
    case K::TableCell:
      return session_.TypeIntoVariableTable(TableRowWord(a), a.button, a.text, error);
    case K::TableMenu:
      return session_.RightClickVariableTable(TableRowWord(a), error);
    case K::VariablesCall:
      return session_.CallVariables(a.text, CallArguments(a), error);
    case K::LayersCall:
      return session_.CallLayers(a.argument, a.value, a.text, CallArguments(a), error);
    case K::FrameStylesCall:
      return session_.CallFrameStyles(a.text, CallArguments(a), error);
    case K::CharFormatsCall:
      return session_.CallCharFormats(a.text, CallArguments(a), error);
    case K::CommandActive:
      return session_.AskCommandActive(a.text, a.argument, error);
    case K::TableHover:
      return session_.PointAtVariableTableRow(TableRowWord(a), error);
    case K::TableUnit:
      return session_.ChooseVariableTableUnit(TableRowWord(a), a.text, error);
    case K::StyleEditor:
      return session_.RunStyleEditor(a.text, a.argument == "apply", a.value, error);
    case K::SymbolProperties:
      return session_.EditSymbolProperties(a.id, error);
    case K::ShellProperties:
      return session_.ShowShellProperties(a.text, a.words, error);
  }
  *error = "unsupported action";
  return false;
}

}  // namespace shell
