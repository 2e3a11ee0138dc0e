// The scripted user's steps in a property sheet, as a test spells them:
//   AnswerSheet({PageStep(1), TypeStep(1612, L"9 mm"), ChooseStep(1610, L"Bold"), PressStep(IDOK)});
// A fixture's namespace takes them all with `using namespace shell::testing::steps;`, or
// takes the short words with `using namespace shell::testing::sheet_words;`:
//   Run("KalOptions", {Look(), Page(1), TypeIn(1021, L"20"), Press(IDOK)});
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/session.h"
#include "win/host.h"

namespace shell::testing {
inline namespace steps {

using Step = win::SheetStep;
using Action = win::SheetStep::Action;

inline Step PageStep(int page) { return {Action::Page, page, {}}; }
inline Step TypeStep(int control, const std::wstring& text) { return {Action::Type, control, text}; }
inline Step ChooseStep(int control, const std::wstring& entry) { return {Action::Choose, control, entry}; }
inline Step TickStep(int control, bool on) { return {Action::Tick, control, on ? L"1" : L"0"}; }
inline Step PressStep(int button) { return {Action::Press, button, {}}; }
inline Step LookStep(int control) { return {Action::Look, control, {}}; }
inline Step KeyStep(int vk) { return {Action::Key, vk, {}}; }
// A gesture on a grid's or list's row (and cell, with a column; typed text for Type).
inline Step GridStep(int control, Step::GridGesture gesture, int row, int column = -1, const wchar_t* text = L"") {
  Step step{Action::Grid, control, text, row, column};
  step.gesture = gesture;
  return step;
}
inline Step SelectStep(int control, int row) { return GridStep(control, Step::GridGesture::Click, row); }

}  // namespace steps

namespace sheet_words {

inline Step Look(int control = 0) { return LookStep(control); }  // 0: the whole sheet
inline Step Page(int index) { return PageStep(index); }
inline Step Press(int button) { return PressStep(button); }
inline Step Choose(int control, const std::wstring& entry) { return ChooseStep(control, entry); }
inline Step TypeIn(int control, const std::wstring& text) { return TypeStep(control, text); }
inline Step Tick(int control, bool on) { return TickStep(control, on); }
inline Step Key(int vk) { return KeyStep(vk); }

}  // namespace sheet_words

// The scripted user's next sheet, and the button of a message box it raises (queued after
// the sheet's answer, which the sheet takes first).
inline void AnswerSheet(Session& session, std::vector<Step> steps) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Sheet;
  answer.steps = std::move(steps);
  session.QueueAnswer(std::move(answer));
}
// The scripted user's answer to the next dialog of the template id: the steps done in it, or
// the texts set into its controls, then the button pressed (0: with steps, the dialog is
// cancelled when they run out).
using ControlTexts = std::vector<std::pair<int, std::wstring>>;
inline void AnswerDialog(Session& session, int id, std::vector<Step> steps, int button, ControlTexts controls = {}) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Dialog;
  answer.id = id;
  answer.steps = std::move(steps);
  answer.controls = std::move(controls);
  answer.button = button;
  session.QueueAnswer(std::move(answer));
}
inline void AnswerMessageBox(Session& session, int button) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::MessageBox;
  answer.id = button;
  session.QueueAnswer(std::move(answer));
}

}  // namespace shell::testing
