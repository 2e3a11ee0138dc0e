/*
 * Feeds script text to ParseScript and checks either the actions it returns or the line and
 * message it stops at. Parse wraps the text in a stream; a test then reads the result's actions by
 * index, in the order their lines were written. One action type serves the whole grammar, so
 * fields such as id, text, argument, value and numeric change meaning with the kind, and the
 * expectations here pin down which field holds what. Refusals go mainly through ExpectRefused,
 * which places a bad line among good ones and checks the error line too. The tests share no state
 * and can run in any order.
 */
#include "shell/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <tuple>

#include "win/types.h"

namespace shell {
namespace {

// A string stream translates no line ends, so carriage returns, byte order marks and a missing
// last newline reach the parser exactly as the test wrote them.
ScriptParseResult Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

// A line the parser refuses, and words of the message it refuses it with.
struct Refused {
  // Written without its newline, which ExpectRefused adds.
  const char* line;
  // Looked up inside the error rather than compared with the whole of it, so a fragment is enough
  // and the rest of the message may be reworded.
  const char* message;
};

// Each line, set between the lines before and after it, fails the script at its own line.
void ExpectRefused(std::initializer_list<Refused> cases, const std::string& before = "", const std::string& after = "") {
  // Lines count from 1, so an empty `before` gives 1 and "# header\nmove 0 0\n", with two
  // newlines, gives 3. `before` has to end in a newline, or the refused line would be glued to the
  // last line before it.
  const int at = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  for (const Refused& c : cases) {
    auto r = Parse(before + c.line + "\n" + after);
    // Expectations rather than assertions, so that one wrong row does not hide the rows after it;
    // the line is printed because the loop gives no other hint of which row failed.
    EXPECT_FALSE(r.ok()) << c.line;
    EXPECT_EQ(r.errorLine, at) << c.line;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.line << " -> " << r.error;
  }
}

TEST(ShellScript, ParsesEveryActionOfTheGrammar) {
  // The literals join into one script of 21 lines. The comment and the blank line yield no action,
  // so an action's index differs from its line number.
  auto r = Parse(
      "# a comment\n"
      "view 800 600 0.01 -1 2\n"
      "start Line_Command\n"
      "start {B01E13B2-E9BD-11CD-BFE5-08003601C5EA} 3PT\n"
      "\n"
      "move 1 2\n"
      "click 1.5 -2e1 shift alt  # trailing comment\n"
      "drag 0 0 10 10 steps 5 ctrl\n"
      "key ESCAPE\n"
      "key f12 shift\n"
      "type 1008 25 mm\n"
      "unlock 1008\n"
      "button 1210\n"
      "wait 250\n"
      "answer messagebox IDYES\n"
      "answer dialog 6083 set 1001 \"two words\" set 1002 x press OK\n"
      "undo\n"
      "redo 3\n"
      "dump out.json\n"
      "save out.svg\n"
      "pref ToleranceZone 6\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  // 21 lines less the comment and the blank one. It is an assertion because the checks below index
  // up to 18, which would read past the end of a shorter list.
  ASSERT_EQ(r.actions.size(), 19u);
  using K = ScriptAction::Kind;
  EXPECT_EQ(r.actions[0].kind, K::View);
  EXPECT_EQ(r.actions[0].values, (std::vector<double>{800, 600, 0.01, -1, 2}));
  EXPECT_EQ(r.actions[0].line, 2);
  EXPECT_EQ(r.actions[1].text, "Line_Command");
  EXPECT_EQ(r.actions[1].argument, "");
  EXPECT_EQ(r.actions[2].argument, "3PT");
  // The exponent form is read as a number: -2e1 is -20. The doubles can be compared exactly
  // because the parsed value and the literal round alike.
  EXPECT_EQ(r.actions[4].values, (std::vector<double>{1.5, -20}));
  // Modifiers are bits of one mask, gathered in whatever order the words come; the trailing
  // comment adds none.
  EXPECT_EQ(r.actions[4].modifiers, kShift | kAlt);
  EXPECT_EQ(r.actions[5].steps, 5);
  EXPECT_EQ(r.actions[5].modifiers, kCtrl);
  EXPECT_EQ(r.actions[6].id, VK_ESCAPE);
  // Written as f12 in the script: key names ignore case, although the action names themselves do
  // not.
  EXPECT_EQ(r.actions[7].id, VK_F12);
  EXPECT_EQ(r.actions[8].id, 1008);
  // Only the first word after `type` is the field id; what remains of the line is the text, so two
  // unquoted words arrive as one string with their space.
  EXPECT_EQ(r.actions[8].text, "25 mm");
  EXPECT_EQ(r.actions[12].id, IDYES);
  EXPECT_EQ(r.actions[13].kind, K::AnswerDialog);
  EXPECT_EQ(r.actions[13].id, 6083);
  ASSERT_EQ(r.actions[13].controls.size(), 2u);
  EXPECT_EQ(r.actions[13].controls[0], (std::pair<int, std::string>{1001, "two words"}));
  // The closing press is not kept as a step: it becomes the answer's button, with the name OK
  // turned into its id.
  EXPECT_EQ(r.actions[13].button, IDOK);
  // An undo without a count means one step, while the redo below carries its written 3. Both keep
  // the count in id.
  EXPECT_EQ(r.actions[14].id, 1);
  EXPECT_EQ(r.actions[15].id, 3);
  EXPECT_EQ(r.actions[17].text, "out.svg");
  EXPECT_EQ(r.actions[18].kind, K::Pref);
  EXPECT_EQ(r.actions[18].text, "ToleranceZone");
  EXPECT_EQ(r.actions[18].argument, "6");
}

// In a sheet answer a press is an ordinary step, so both presses stay in the list, the closing OK
// included. A dialog answer differs: there the last press is taken out as the button.
TEST(ShellScript, SheetAnswersListTheUsersStepsInOrder) {
  auto r = Parse(
      "answer sheet page 1 type 1437 \"2 mm\" choose 1100 \"#2\" tick 1200 1 help 1437 menu 1437 key F1 press 12321 "
      "press OK\nanswer sheet\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 2u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::AnswerSheet);
  using A = win::SheetStep::Action;
  const auto& steps = r.actions[0].sheetSteps;
  ASSERT_EQ(steps.size(), 9u);
  // The id holds whatever the step points at: a page number for Page, a virtual key code for Key,
  // a control id for the others. The state of a tick travels as text, "1" here, and steps that
  // need no text leave it empty.
  const std::vector<std::tuple<A, int, std::string>> expected = {
      {A::Page, 1, ""},    {A::Type, 1437, "2 mm"}, {A::Choose, 1100, "#2"},  {A::Tick, 1200, "1"},
      {A::Help, 1437, ""}, {A::Menu, 1437, ""},     {A::Key, VK_F1, ""},      {A::Press, 12321, ""},
      {A::Press, IDOK, ""}};
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(std::make_tuple(steps[i].action, steps[i].id, steps[i].text), expected[i]) << i;
  EXPECT_TRUE(r.actions[1].sheetSteps.empty()) << "an empty answer: the user cancels";
}

// The word after the row decides the form. In `grid 20342 2 grid ...` the next word starts another
// step, so the row is clicked; in `grid 20342 0 2 "2,5"` a number follows, so it is a column and a
// text must come after it.
TEST(ShellScript, GridStepsClickARowOrTypeIntoACell) {
  auto r = Parse("answer sheet grid 20342 2 grid 20342 0 2 \"2,5\" page 1 grid 20342 1\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  using A = win::SheetStep::Action;
  const auto& steps = r.actions[0].sheetSteps;
  ASSERT_EQ(steps.size(), 4u);
  // Column -1 marks a click on the row as a whole, since 0 is a real column. The Page step shows
  // the values a step keeps when it has no cell: row 0 and column -1.
  const std::vector<std::tuple<A, int, int, int, std::string>> expected = {
      {A::Grid, 20342, 2, -1, ""}, {A::Grid, 20342, 0, 2, "2,5"}, {A::Page, 1, 0, -1, ""}, {A::Grid, 20342, 1, -1, ""}};
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(std::make_tuple(steps[i].action, steps[i].id, steps[i].row, steps[i].column, steps[i].text), expected[i])
        << i;
}

// The `set` comes before the first step and lands in controls, leaving five entries in sheetSteps.
// A `set` written after other steps becomes a Type step instead, as the test of several steps in
// order shows.
TEST(ShellScript, DialogAnswersTakeGridGesturesKeysAndLooksBeforeTheButton) {
  auto r = Parse("answer dialog 6115 set 1750 1 grid 1748 drag 1 3 grid 1748 select 0 grid 1748 dblclick 2 "
                 "look 1754 key ESCAPE press OK\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  using A = win::SheetStep::Action;
  const auto& a = r.actions[0];
  EXPECT_EQ(a.controls.size(), 1u);
  EXPECT_EQ(a.button, IDOK);
  ASSERT_EQ(a.sheetSteps.size(), 5u);
  // The last three columns are the row, the row a drag ends on, and whether the click is double.
  // `drag 1 3` fills rows 1 and 3, while `select 0` and `dblclick 2` leave the end row at -1 and
  // differ in the flag alone.
  const std::vector<std::tuple<A, int, int, int, bool>> expected = {{A::Grid, 1748, 1, 3, false},
                                                                     {A::Grid, 1748, 0, -1, false},
                                                                     {A::Grid, 1748, 2, -1, true},
                                                                     {A::Look, 1754, 0, -1, false},
                                                                     {A::Key, VK_ESCAPE, 0, -1, false}};
  for (size_t i = 0; i < a.sheetSteps.size(); ++i) {
    const auto& step = a.sheetSteps[i];
    EXPECT_EQ(std::make_tuple(step.action, step.id, step.row, step.rowTo, step.twice), expected[i]) << i;
  }
  EXPECT_FALSE(Parse("answer dialog 6115 grid 1748 drag 1 press OK\n").ok()) << "a drag names its last row";
  // As with the drag above, `press` stands where a row number is required; the parser refuses the
  // line rather than taking the row as optional.
  EXPECT_FALSE(Parse("answer dialog 6115 grid 1748 select press OK\n").ok());
}

// The gestures differ in what they must be given: check a row and a column, type and choose a row,
// a column and a text, expand a row alone. The missing column of expand is stored as -1.
TEST(ShellScript, GridStepsTickTypeChooseAndExpandCellsInDialogsAndSheets) {
  auto r = Parse("answer dialog 6117 grid 1762 check 2 1 grid 1760 type 0 0 \"New group\" "
                 "grid 59648 choose 3 3 \"255,0,0\" grid 59648 expand 1 press OK\n"
                 "answer sheet grid 59648 choose 0 4 \"#2\" press OK\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  using G = win::SheetStep::GridGesture;
  const auto& steps = r.actions[0].sheetSteps;
  ASSERT_EQ(steps.size(), 4u);
  const std::vector<std::tuple<G, int, int, int, std::string>> expected = {{G::Check, 1762, 2, 1, ""},
                                                                          {G::Type, 1760, 0, 0, "New group"},
                                                                          {G::Choose, 59648, 3, 3, "255,0,0"},
                                                                          {G::Expand, 59648, 1, -1, ""}};
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(std::make_tuple(steps[i].gesture, steps[i].id, steps[i].row, steps[i].column, steps[i].text), expected[i])
        << i;
  // A sheet answer reads the same gesture words as a dialog answer, so a cell can be chosen in
  // both.
  EXPECT_EQ(r.actions[1].sheetSteps[0].gesture, G::Choose);
  EXPECT_EQ(r.actions[1].sheetSteps[0].text, "#2");
  // In turn these lack the column of a check, the text of a typed cell and the row to expand; the
  // last has a column, but a negative one.
  for (const char* bad : {"answer dialog 6117 grid 1762 check 2 press OK\n", "answer sheet grid 5 type 0 0\n",
                          "answer dialog 6117 grid 1762 expand press OK\n", "answer sheet grid 5 choose 0 -1 x\n"})
    EXPECT_FALSE(Parse(bad).ok()) << bad;
}

TEST(ShellScript, DialogAnswersTakeSeveralStepsInOrderAndCancelWhenTheyRunOut) {
  using A = win::SheetStep::Action;
  // Three endings of a dialog answer: a press in the middle and one at the end, a single press at
  // the end, and no press at all.
  auto r = Parse("answer dialog 100 choose 206 \"#1\" press 201 set 216 \"a b\" tick 202 1 press OK\n"
                 "answer dialog 100 choose 206 \"#0\" press 210\n"
                 "answer dialog 100 look 211\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  const auto& first = r.actions[0];
  EXPECT_EQ(first.button, IDOK);
  // `press 201` stays a step because more steps follow it, and `set 216` becomes a Type step so
  // that it keeps its place between the press and the tick. The final `press OK` is missing here
  // since it is the button.
  const std::vector<std::tuple<A, int, std::string>> expected = {
      {A::Choose, 206, "#1"}, {A::Press, 201, ""}, {A::Type, 216, "a b"}, {A::Tick, 202, "1"}};
  ASSERT_EQ(first.sheetSteps.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::make_tuple(first.sheetSteps[i].action, first.sheetSteps[i].id, first.sheetSteps[i].text), expected[i])
        << i;
  EXPECT_EQ(r.actions[1].button, 210) << "the last press is the answer's button";
  // `press 210` has moved to the button, which leaves the choice as the only step.
  EXPECT_EQ(r.actions[1].sheetSteps.size(), 1u);
  EXPECT_EQ(r.actions[2].button, 0) << "steps that run out cancel the dialog";
  EXPECT_FALSE(Parse("answer dialog 100 choose 206\n").ok()) << "a choice names its entry";
}

// Entries count from 1, so 0 is refused just like a missing number, a word or a second number.
TEST(ShellScript, PickNamesAnEntryOfThePickListFromOne) {
  auto r = Parse("pick 2\n");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Pick);
  EXPECT_EQ(r.actions[0].id, 2);
  for (const char* bad : {"pick", "pick 0", "pick x", "pick 1 2"}) EXPECT_FALSE(Parse(std::string(bad) + "\n").ok()) << bad;
}

TEST(ShellScript, DragDropAnswersNameTheOutcomeAndWhereTheDragComesBack) {
  // Four answers on four lines: three outcomes given by a word, and one that resumes the drag at a
  // point.
  auto r = Parse("answer dragdrop none\nanswer dragdrop copy\nanswer dragdrop move\nanswer dragdrop resume 12.5 -3\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.actions[i].kind, ScriptAction::Kind::AnswerDragDrop);
  EXPECT_EQ(r.actions[0].id, 1);
  EXPECT_EQ(r.actions[1].id, 2);
  EXPECT_EQ(r.actions[2].id, 3);
  // Resuming has no outcome, so its id is 0 and the named outcomes start at 1. A reader must test
  // the id before using values, which carry the point for a resume.
  EXPECT_EQ(r.actions[3].id, 0);
  EXPECT_EQ(r.actions[3].values, (std::vector<double>{12.5, -3}));
  ExpectRefused({
      {"answer dragdrop", "expected 'resume X Y'"},
      {"answer dragdrop sideways", "unknown drag and drop outcome"},
      {"answer dragdrop resume 1", "expected 2 coordinates"},
      {"answer dragdrop none 1", "unexpected word"},
  });
}

TEST(ShellScript, MenuAnswersNameTheCommandChosenOrNone) {
  auto r = Parse("answer menu 57649\nanswer menu none\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 2u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::AnswerMenu);
  EXPECT_EQ(r.actions[0].id, 57649);
  EXPECT_EQ(r.actions[1].kind, ScriptAction::Kind::AnswerMenu);
  // `none` is stored as id 0 and the kind stays the same, so code handling menu answers has to
  // read 0 as no choice and not as a command.
  EXPECT_EQ(r.actions[1].id, 0);
  ExpectRefused({
      {"answer menu", "expected menu command id"},
      {"answer menu what", "is not a valid menu command id"},
      {"answer menu 5 6", "unexpected word"},
  });
}

// Follows the menu answer's layout: the number of marked steps in id, and 0 for `none`.
TEST(ShellScript, UndoListAnswersNameTheStepsMarkedOrNone) {
  auto r = Parse("answer undolist 3\nanswer undolist none\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 2u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::AnswerUndoList);
  EXPECT_EQ(r.actions[0].id, 3);
  EXPECT_EQ(r.actions[1].kind, ScriptAction::Kind::AnswerUndoList);
  EXPECT_EQ(r.actions[1].id, 0);
  ExpectRefused({
      {"answer undolist", "expected number of steps"},
      {"answer undolist 2 4", "unexpected word"},
  });
}

TEST(ShellScript, FileDialogAnswersNameThePathChosenOrCancel) {
  auto r = Parse("answer filedialog C:\\Fonts\\\nanswer filedialog \"C:\\\\My Files\\\\a.dgn\"\nanswer filedialog cancel\n"
                 "answer filedialog \"cancel\"\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 4u);
  for (const auto& action : r.actions) EXPECT_EQ(action.kind, ScriptAction::Kind::AnswerFileDialog);
  EXPECT_EQ(r.actions[0].text, "C:\\Fonts\\");
  EXPECT_EQ(r.actions[1].text, "C:\\My Files\\a.dgn");
  EXPECT_EQ(r.actions[2].text, "") << "cancel";
  // Whether a word was quoted survives splitting: bare `cancel` is the keyword and gives an empty
  // text, quoted it is a path of that name.
  EXPECT_EQ(r.actions[3].text, "cancel") << "a quoted word is a path";
  // An empty quoted path is refused because an empty text already stands for cancel; accepting it
  // would make the two the same.
  ExpectRefused({
      {"answer filedialog", "expected the path chosen"},
      {"answer filedialog \"\"", "expected the path chosen"},
      {"answer filedialog a b", "unexpected word"},
  });
}

// Zero is a valid answer here and only negative numbers are refused, unlike `answer process`,
// which turns 0 away.
TEST(ShellScript, ShellExecuteAnswersNameTheOutcome) {
  auto r = Parse("answer shellexecute 31\nanswer shellexecute 0\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 2u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::AnswerShellExecute);
  EXPECT_EQ(r.actions[0].id, 31);
  EXPECT_EQ(r.actions[1].id, 0);
  ExpectRefused({
      {"answer shellexecute", "expected what the shell execution answers"},
      {"answer shellexecute -1", "expected what the shell execution answers"},
      {"answer shellexecute 2 3", "unexpected word"},
  });
}


// Macros the runtime knows, the user's choice of one, and a process start that fails.
TEST(ShellScript, MacrosChoicesAndFailingProcessStarts) {
  // The first macro uses the class, flags, codebase, help and title options; the second has none,
  // only a name and a path. The quoted path holds a space and its argument in a single word.
  auto r = Parse(
      "macro Tidy \"/m/tidy ctl.ocx\" class {11111111-2222-3333-4444-555555555555} flags 5 codebase http://x/t.cab "
      "help tidy.hlp 7 title \"Tidy up\"\nmacro Report /m/report\nanswer macro Report\nanswer macro cancel\n"
      "answer process 2\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 5u);
  const ScriptAction& tidy = r.actions[0];
  EXPECT_EQ(tidy.kind, ScriptAction::Kind::Macro);
  EXPECT_EQ(tidy.text, "Tidy");
  EXPECT_EQ(tidy.argument, "/m/tidy ctl.ocx");
  EXPECT_EQ(tidy.value, "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(tidy.id, 5);
  // The class goes to value and the flags to id; the remaining options share words, here the
  // codebase at 0, the two words after `help` at 1 and 2, and the title at 3. Code that reads
  // words by position depends on this layout.
  EXPECT_EQ(tidy.words, (std::vector<std::string>{"http://x/t.cab", "tidy.hlp", "7", "Tidy up"}));
  // The class decides what kind of macro it is: with no `class` option value stays empty, and the
  // path is that of a program.
  EXPECT_EQ(r.actions[1].value, "") << "a program";
  EXPECT_EQ(r.actions[2].kind, ScriptAction::Kind::AnswerMacro);
  EXPECT_EQ(r.actions[2].text, "Report");
  EXPECT_EQ(r.actions[3].text, "") << "cancel";
  EXPECT_EQ(r.actions[4].kind, ScriptAction::Kind::AnswerProcess);
  EXPECT_EQ(r.actions[4].id, 2);
  ExpectRefused({
      {"macro", "expected the macro's name"},
      {"macro Tidy", "expected the path"},
      {"macro Tidy /m class tidy", "is not a {class id}"},
      {"macro Tidy /m colour red", "unknown macro option"},
      {"answer macro", "expected the macro's name or 'cancel'"},
      {"answer process 0", "needs an error other than 0"},
  });
}

// Each action the grammar names reaches its own parser (an action alone on its line is
// malformed at most for what it lacks, never unknown), and a word it does not name is unknown.
TEST(ShellScript, EveryActionNameReachesItsParser) {
  // Without a lower bound an empty or shortened list would let the loop below pass while checking
  // little or nothing.
  ASSERT_GE(ScriptActionNames().size(), 40u);
  for (const std::string& name : ScriptActionNames()) {
    const ScriptParseResult r = Parse(name + "\n");
    EXPECT_EQ(r.error.find("unknown action"), std::string::npos) << name << ": " << r.error;
    // Names of answers consist of two words, so a second word that is not recognised gives this
    // message rather than the unknown action one. The search ends in ", not" because the bare
    // `answer` is allowed the shorter form.
    EXPECT_EQ(r.error.find("expected 'messagebox' or 'dialog', not"), std::string::npos) << name << ": " << r.error;
  }
  // A name must match whole and in its own case: `clicks` is not `click`, and `Start` is not
  // `start`.
  for (const char* line : {"frobnicate 1\n", "answer frobnicate\n", "clicks 1 2\n", "Start Line_Command\n"})
    EXPECT_FALSE(Parse(line).ok()) << line;
}

// A verb is named by its first word, an answer's by `answer` and the next one; a verb quoted
// is the verb, while one quoted word holding both words, or more, names none.
TEST(ShellScript, AVerbIsNamedByItsWords) {
  // These messages are compared whole, unlike those in ExpectRefused. In `answer #FF8000` no value
  // is expected, so the hash starts a comment and the message is that of a bare `answer`, without
  // a "not" part.
  const std::tuple<const char*, const char*> refused[] = {
      {"\"answer sheet\"", "unknown action 'answer sheet'"},
      {"\"click 1\" 2", "unknown action 'click 1'"},
      {"answer", "expected 'messagebox' or 'dialog'"},
      {"answer #FF8000", "expected 'messagebox' or 'dialog'"},
      {"answer \"sheet press\" OK", "expected 'messagebox' or 'dialog', not 'sheet press'"},
      {"answer Sheet", "expected 'messagebox' or 'dialog', not 'Sheet'"},
  };
  for (const auto& [line, message] : refused) EXPECT_EQ(Parse(std::string(line) + "\n").error, message) << line;
  // Quotes around a single word change nothing for a verb, so both lines parse as if they were
  // unquoted.
  const ScriptParseResult r = Parse("\"click\" 1 2\nanswer \"sheet\" press OK\n");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Click);
  EXPECT_EQ(r.actions[0].values, (std::vector<double>{1, 2}));
  EXPECT_EQ(r.actions[1].kind, ScriptAction::Kind::AnswerSheet);
  EXPECT_EQ(r.actions[1].sheetSteps.size(), 1u);
}

// Leaving out the origin still yields five values, so the code that applies a view can read the
// same positions in both forms. Giving half an origin is an error, as `view 10 10 1 5` shows in
// the malformed lines.
TEST(ShellScript, ViewDefaultsItsOriginToZero) {
  auto r = Parse("view 100 50 2\n");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.actions[0].values, (std::vector<double>{100, 50, 2, 0, 0}));
}

// Covers missing, extra and out of range words. Limits are tried from just outside or far beyond:
// a width of 100001 against 100000, scales of 1e300 and 1e-300 against 1e+06 and 1e-06. A huge
// size or step count has to be refused before anything is drawn from it.
TEST(ShellScript, MalformedLinesNameTheirLine) {
  // Two good lines come first, so the expected error line is 3. The last two rows are about
  // quoting the script back: control characters appear as \x01 and \x7F, and a long word is cut
  // after 40 characters, here the alphabet's 26 and 14 more, followed by dots.
  ExpectRefused({
      {"jump 1 2", "unknown action 'jump'"},
      {"click 1", "expected 2 coordinates"},
      {"click 1 x", "'x' is not a number"},
      {"click 1 2 meta", "unexpected word 'meta'"},
      {"move 1 2 3", "unexpected word '3'"},
      {"view 0 10 1", "whole pixels"},
      {"view 10 10 0", "scale must be positive"},
      {"view 10 10 1 5", "expected 2 coordinates"},
      {"drag 0 0 1 1 steps 0", "at least 1"},
      {"key NOSUCHKEY", "unknown key"},
      {"type 1008", "expected the text"},
      {"type abc 5", "not a valid field id"},
      {"wait -5", "not a valid time"},
      {"undo 0", "at least 1"},
      {"answer messagebox MAYBE", "unknown answer"},
      {"answer dialog 100 set 1 \"open", "unterminated"},
      {"answer dialog 100 set 1 a", "expected 'press BUTTON_ID'"},
      {"answer window 1", "expected 'messagebox' or 'dialog'"},
      {"answer sheet wave 1", "unknown sheet step 'wave'"},
      {"answer sheet type 0 x", "'0' is not a control id"},
      {"answer sheet page -1", "'-1' is not a page number"},
      {"answer sheet type 1437", "expected the text of control 1437"},
      {"answer sheet key NOSUCHKEY", "unknown key 'NOSUCHKEY'"},
      {"answer sheet press MAYBE", "'MAYBE' is not a button id"},
      {"answer sheet grid 20342", "expected the row of grid 20342"},
      {"answer sheet grid 20342 -1", "expected the row of grid 20342"},
      {"answer sheet grid 20342 0 2", "expected the text of row 0 column 2"},
      {"answer sheet grid 20342 0 -2 x", "'-2' is not a column"},
      {"dump", "expected a file name"},
      {"start", "expected a program id"},
      {"idle", "expected a program id, {class id} or 'none'"},
      {"idle KALNWArrow_Command now", "unexpected word 'now'"},
      {"pref ToleranceZone", "expected the value of ToleranceZone"},
      {"pref ToleranceZone 6 7", "unexpected word '7'"},
      {"drag 0 0 1 1 steps 2147483647", "steps must be at most 10000"},
      {"view 100001 10 1", "at most 100000"},
      {"view 10 1e12 1", "at most 100000"},
      {"view 10 10 1e300", "the scale must lie between 1e-06 and 1e+06"},
      {"view 10 10 1e-300", "the scale must lie between"},
      {"screen 0 10", "the screen size must be whole pixels"},
      {"screen 10 10 10", "unexpected word '10'"},
      {"printer", "expected a printer name"},
      {"printer Office,Lab 8.5 11", "a printer name holds no comma"},
      {"printer Office 0 11", "the paper size must be above 0"},
      {"printer Office 8.5 11 2", "unexpected word '2'"},
      {"keydown NOSUCHKEY", "unknown key 'NOSUCHKEY'"},
      {"keyup SHIFT shift", "unexpected word 'shift'"},
      {"registry get HKCU\\A N 1", "expected 'set ROOT\\PATH NAME VALUE'"},
      {"registry set HKXX\\A N 1", "is not under HKEY_CURRENT_USER"},
      {"registry set HKCU N 1", "is not under"},
      {"registry set HKCU\\A N", "expected the value of 'N'"},
      {"jump\x01\x7f 1", "unknown action 'jump\\x01\\x7F'"},
      {"click 1 2 abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "'abcdefghijklmnopqrstuvwxyzabcdefghijklmn...'"},
  }, "# header\nmove 0 0\n", "move 1 1\n");
}

TEST(ShellScript, ElementActionsGiveTheirGeometry) {
  // The literals form eight lines with one action each; the `closed` line ends in a comment, while
  // the hash in the quoted macro argument is part of the value.
  auto r = Parse(
      "linestring 0 0 10 0 10 5\n"
      "linestring 0 0 4 0 4 3 closed # a triangle\n"
      "complexstring line 0 0 10 0 arc 10 0 12 2 10 4\n"
      "group 2\n"
      "symbol 5 5\n"
      "symbol 5 5 size 1.5 point 15 5 point 15 15 command {0D3C5E11-7A42-4B7C-9E61-2F0A5C3B8D17}\n"
      "symbol 0 0 command macro Explode \"a # b\"\n"
      "symbol 0 0 point 1 1 command third\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 8u);
  using K = ScriptAction::Kind;
  EXPECT_EQ(r.actions[0].kind, K::LineString);
  EXPECT_EQ(r.actions[0].values, (std::vector<double>{0, 0, 10, 0, 10, 5}));
  EXPECT_FALSE(r.actions[0].numeric) << "open";
  // For a line string numeric tells closed from open. The same field tells a number from text in a
  // registry value, so it can be read only together with the kind.
  EXPECT_TRUE(r.actions[1].numeric) << "closed";
  EXPECT_EQ(r.actions[2].kind, K::ComplexString);
  // One letter for each piece, in order, while the coordinates of the pieces run on in a single
  // list. The letters say how to cut it up: 4 values for the line and 6 for the arc give the 10
  // below.
  EXPECT_EQ(r.actions[2].pieces, "la");
  EXPECT_EQ(r.actions[2].values.size(), 10u);
  EXPECT_EQ(r.actions[3].kind, K::Group);
  EXPECT_EQ(r.actions[3].id, 2);
  EXPECT_EQ(r.actions[4].kind, K::Symbol);
  // The third value is the size, 2 unless given, so it is present even when the script has no
  // `size`.
  EXPECT_EQ(r.actions[4].values, (std::vector<double>{5, 5, 2}));
  // The id tells the forms of the right-click command apart: -1 for none, 0 for a class id, 1 for
  // a macro and 2 for `third`. Because 0 is a real form, absence needs the negative value.
  EXPECT_EQ(r.actions[4].id, -1) << "no right-click command";
  // Position, then size, then the points as pairs: the extra points start at index 3, whatever
  // order they take up in the line.
  EXPECT_EQ(r.actions[5].values, (std::vector<double>{5, 5, 1.5, 15, 5, 15, 15}));
  EXPECT_EQ(r.actions[5].id, 0);
  EXPECT_EQ(r.actions[5].text, "{0D3C5E11-7A42-4B7C-9E61-2F0A5C3B8D17}");
  EXPECT_EQ(r.actions[6].id, 1);
  EXPECT_EQ(r.actions[6].text, "Explode");
  EXPECT_EQ(r.actions[6].argument, "a # b");
  EXPECT_EQ(r.actions[7].id, 2);
  EXPECT_EQ(r.actions[7].values, (std::vector<double>{0, 0, 2, 1, 1}));
}

TEST(ShellScript, MalformedElementActionsNameTheirLine) {
  ExpectRefused({
      {"linestring 0 0", "two or more vertices"},
      {"linestring 0 0 1 1 2", "two or more vertices"},
      {"linestring 0 0 1 1 open", "unexpected word 'open'"},
      {"linestring 0 0 1e10 1", "lies beyond 1e+09"},
      {"complexstring", "expected the pieces"},
      {"complexstring line 0 0 1", "expected 4 coordinates"},
      {"complexstring arc 0 0 1 1 2", "expected 6 coordinates"},
      {"complexstring circle 0 0 1", "expected a piece"},
      {"group", "expected element count"},
      {"group 0", "at least one element"},
      {"group 2 3", "unexpected word '3'"},
      {"symbol 1", "expected 2 coordinates"},
      {"symbol 1 1 size 0", "the size must be positive"},
      {"symbol 1 1 point 2", "expected 2 coordinates"},
      {"symbol 1 1 command", "expected '{class id}'"},
      {"symbol 1 1 command Explode", "not 'Explode'"},
      {"symbol 1 1 command macro", "expected the macro's name"},
      {"symbol 1 1 command third 2", "unexpected word '2'"},
      {"symbol 1e10 1", "lies beyond"},
  }, "move 0 0\n");
}

// The ordinal counts from 1 and is 1 when left out, so 0 is refused rather than read as the first.
TEST(ShellScript, SelectRelationshipNamesAKindAndAnOrdinal) {
  auto r = Parse("selectrelationship offset\nselectrelationship connect 3 # the third\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 2u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::SelectRelationship);
  EXPECT_EQ(r.actions[0].text, "offset");
  EXPECT_EQ(r.actions[0].id, 1) << "the first unless given";
  EXPECT_EQ(r.actions[1].text, "connect");
  EXPECT_EQ(r.actions[1].id, 3);
  ExpectRefused({
      {"selectrelationship", "expected the relationship's kind"},
      {"selectrelationship offset 0", "at least 1"},
      {"selectrelationship offset x", "not a valid count"},
      {"selectrelationship offset 1 2", "unexpected word '2'"},
  });
}

// The editor goes to text, the step to argument and the style to value. The style may be left out
// for `new`, where an empty value means the active style, but `apply` has nothing to fall back on
// and is refused without one.
TEST(ShellScript, StyleEditorStepsNameTheEditorTheStepAndTheStyle) {
  auto r = Parse("styleeditor EditTextStyle new\nstyleeditor EditTextStyle new Normal\nstyleeditor {89462540-DF17-11CE-A7B1-080036D40102} apply \"Big title\"\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 3u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::StyleEditor);
  EXPECT_EQ(r.actions[0].text, "EditTextStyle");
  EXPECT_EQ(r.actions[0].argument, "new");
  EXPECT_EQ(r.actions[0].value, "") << "from the active style";
  EXPECT_EQ(r.actions[1].value, "Normal");
  EXPECT_EQ(r.actions[2].argument, "apply");
  EXPECT_EQ(r.actions[2].value, "Big title");
  ExpectRefused({
      {"styleeditor", "expected the style editor's program id"},
      {"styleeditor EditTextStyle", "expected new or apply"},
      {"styleeditor EditTextStyle delete Normal", "expected new or apply"},
      {"styleeditor EditTextStyle apply", "expected the name of the style to apply"},
      {"styleeditor EditTextStyle new Normal more", "unexpected word 'more'"},
  });
}

TEST(ShellScript, IdleNamesACommandOrNone) {
  // A program id and a class id are both kept as written in text, braces included; telling them
  // apart is left to whoever runs the action. `none` becomes an empty text.
  auto r = Parse("idle KALNWArrow_Command # the select tool\nidle {958848A0-10A2-11D0-A1EE-08003643D602}\nidle none\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 3u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Idle);
  EXPECT_EQ(r.actions[0].text, "KALNWArrow_Command");
  EXPECT_EQ(r.actions[1].text, "{958848A0-10A2-11D0-A1EE-08003643D602}");
  EXPECT_EQ(r.actions[2].text, "") << "none: no idle command";
}

// Every character the words are split at is blank when a line is trimmed: a line of only
// such characters, or of them before a comment, holds no action.
TEST(ShellScript, LinesOfOtherBlanksHoldNoAction) {
  // A lone carriage return is what an empty line with Windows line ends leaves once it is split at
  // the newline. If it counted as a word, such a line would fail as an unknown action.
  for (const char* line : {"\v", "\f", "\v# note", " \f\t# note", "\r"}) {
    auto r = Parse(std::string(line) + "\nmove 1 2\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.actions.size(), 1u);
    EXPECT_EQ(r.actions[0].line, 2);
  }
}

TEST(ShellScript, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // The three bytes are the UTF-8 mark. In this literal a hex escape runs on over any hex digits,
  // so it ends before `view` only because v is not one; a verb starting with a to f would need a
  // literal of its own.
  auto r = Parse("\xEF\xBB\xBFview 10 10 1\n");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::View);
}

// A trailing comment ends every action; a value that holds '#' or spaces is quoted, and a
// colour where a value is expected is the value.
TEST(ShellScript, CommentsEndEveryActionAndValuesAreQuoted) {
  // Each row gives a line and the text and argument its action should hold. Inner blanks of
  // unquoted text are kept as typed, three spaces included, and inside quotes \" stands for a
  // quote, so "#2 \"x\"" yields #2 "x".
  struct Case {
    const char* line;
    std::string text, argument;
  } cases[] = {
      {"type 1008 25 mm # the wall", "25 mm", ""},
      {"type 1008 25   mm", "25   mm", ""},
      {"type 1008 \"a # b\"  # typed with a hash", "a # b", ""},
      {"type 1008 #00ff80", "#00ff80", ""},
      {"start Line_Command # no argument", "Line_Command", ""},
      {"start Line_Command 3PT # an argument", "Line_Command", "3PT"},
      {"start Line_Command \"#2 \\\"x\\\"\"", "Line_Command", "#2 \"x\""},
      {"pref Color1 #FF8000 # orange", "Color1", "#FF8000"},
      {"pref Color1 \"#FF8000\"", "Color1", "#FF8000"},
  };
  for (const auto& c : cases) {
    auto r = Parse(std::string(c.line) + "\n");
    ASSERT_TRUE(r.ok()) << c.line << ": " << r.error;
    EXPECT_EQ(r.actions[0].text, c.text) << c.line;
    EXPECT_EQ(r.actions[0].argument, c.argument) << c.line;
  }
  // The same kind of word is read in two ways. After two coordinates `click` expects no value, so
  // #abcdef opens a comment and swallows `shift`; after `set 3` a value is due, so #123456 is
  // taken as it.
  auto r = Parse("click 1 2 #abcdef shift\nanswer dialog 7 set 3 #123456 press OK\n");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.actions[0].modifiers, 0) << "a colour where no value is expected starts the comment";
  EXPECT_EQ(r.actions[1].controls[0].second, "#123456");
}

TEST(ShellScript, HeldKeysScreenAndRegistryValues) {
  // Covers three ways to write a root, the short name, the long name and lower case, and values
  // that are a bare number, quoted text and a quoted number.
  auto r = Parse(
      "keydown SHIFT\nkeyup control\nkeydown MENU\nscreen 1280 1024\n"
      "registry set HKCU\\Software\\Draw\\Tools Zone 12\n"
      "registry set HKEY_LOCAL_MACHINE\\Software\\Draw Name \"two words\"\n"
      "registry set hkcu\\A Quoted \"12\"\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  using K = ScriptAction::Kind;
  EXPECT_EQ(r.actions[0].kind, K::KeyDown);
  EXPECT_EQ(r.actions[0].id, VK_SHIFT);
  EXPECT_EQ(r.actions[1].kind, K::KeyUp);
  EXPECT_EQ(r.actions[1].id, VK_CONTROL);
  EXPECT_EQ(r.actions[2].id, VK_MENU);
  EXPECT_EQ(r.actions[3].kind, K::Screen);
  EXPECT_EQ(r.actions[3].values, (std::vector<double>{1280, 1024}));
  const auto& number = r.actions[4];
  EXPECT_EQ(number.kind, K::RegistrySet);
  // The path is kept with its root as written; RegistryRootOfPath splits it afterwards.
  EXPECT_EQ(number.text, "HKCU\\Software\\Draw\\Tools");
  EXPECT_EQ(number.argument, "Zone");
  EXPECT_EQ(number.value, "12");
  // Set for a number written without quotes, while value keeps the digits as text. Quoting is the
  // way for a script to store digits as a string, as the last line does.
  EXPECT_TRUE(number.numeric);
  EXPECT_EQ(r.actions[5].value, "two words");
  EXPECT_FALSE(r.actions[5].numeric);
  EXPECT_FALSE(r.actions[6].numeric) << "a quoted number is text";
  std::string subKey;
  EXPECT_EQ(RegistryRootOfPath("HKLM\\Software\\Draw", &subKey), HKEY_LOCAL_MACHINE);
  // The rest of the path comes back without the backslash that followed the root.
  EXPECT_EQ(subKey, "Software\\Draw");
  // A root with nothing below it names no key, so the result is null even though the root itself
  // is known. The caller may pass null for the subkey here.
  EXPECT_EQ(RegistryRootOfPath("HKCU\\", nullptr), nullptr);
}

TEST(ShellScript, ChoicesAndComboEditsNameTheirControl) {
  // A choice takes the rest of the line like `type` does, so a font name with a space needs no
  // quotes. An edit without text is valid and empties the field, while a choice without an entry
  // is refused below.
  auto r = Parse("choose 1135 DejaVu Serif\nchoose 33333 \"#2\"\nedit 1099 Title\nedit 1099\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  using K = ScriptAction::Kind;
  EXPECT_EQ(r.actions[0].kind, K::Choose);
  EXPECT_EQ(r.actions[0].id, 1135);
  EXPECT_EQ(r.actions[0].text, "DejaVu Serif");
  EXPECT_EQ(r.actions[1].text, "#2");
  EXPECT_EQ(r.actions[2].kind, K::Edit);
  EXPECT_EQ(r.actions[2].text, "Title");
  EXPECT_EQ(r.actions[3].text, "") << "an edit may empty the field";
  // These lines have no newline at the end, so they also check that an unfinished last line is
  // parsed and not dropped.
  for (const char* bad : {"choose 1135", "choose x 1", "edit"}) EXPECT_FALSE(Parse(bad).ok()) << bad;
}

TEST(ShellScript, KeyAndAnswerNames) {
  // Windows key codes for letters and digits are the codes of the upper case letter and of the
  // digit, so "a" has to give 'A'; 'a' would be the code of another key.
  EXPECT_EQ(KeyCodeOfName("a"), 'A');
  EXPECT_EQ(KeyCodeOfName("7"), '7');
  EXPECT_EQ(KeyCodeOfName("F1"), VK_F1);
  // 0 means no such key, which is how a name outside the known ones is told from a valid code.
  EXPECT_EQ(KeyCodeOfName("F13"), 0);
  EXPECT_EQ(KeyCodeOfName("delete"), VK_DELETE);
  EXPECT_EQ(KeyCodeOfName("shift"), VK_SHIFT);
  // The ID prefix is optional and case is ignored; a plain positive number is taken as a button id
  // of its own.
  EXPECT_EQ(AnswerOfName("cancel"), IDCANCEL);
  EXPECT_EQ(AnswerOfName("IDNO"), IDNO);
  EXPECT_EQ(AnswerOfName("1217"), 1217);
  // A negative number is no button id and gives 0, the value for an unknown answer.
  EXPECT_EQ(AnswerOfName("-1"), 0);
}

TEST(ShellScript, VariableActionsNameTheirVariableTextAndUnit) {
  // A value with a space, such as "4 m", needs quotes here because the word after it is read as
  // the unit.
  auto r = Parse("variable Width \"4 m\" length\nformula D12 \"Width*2\"\nnamedimension Floor 2\n"
                 "variables SetFormula Width \"5\"\nvariable Count 3\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 5u);
  EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Variable);
  EXPECT_EQ(r.actions[0].text, "Width");
  EXPECT_EQ(r.actions[0].argument, "4 m");
  // The unit is stored as a number in id: 1 for length, and 0 for a scalar when the line names
  // none.
  EXPECT_EQ(r.actions[0].id, 1) << "length";
  EXPECT_EQ(r.actions[1].kind, ScriptAction::Kind::Formula);
  EXPECT_EQ(r.actions[1].argument, "Width*2");
  EXPECT_EQ(r.actions[2].kind, ScriptAction::Kind::NameDimension);
  EXPECT_EQ(r.actions[2].id, 2);
  EXPECT_EQ(r.actions[3].kind, ScriptAction::Kind::VariablesCall);
  EXPECT_EQ(r.actions[3].text, "SetFormula");
  // The words after the member are passed on as its arguments with their quotes removed, so "5"
  // arrives as the text 5.
  EXPECT_EQ(r.actions[3].words, (std::vector<std::string>{"Width", "5"}));
  EXPECT_EQ(r.actions[4].id, 0) << "a scalar unless said";
  // A third word after `variable` is tried as a unit and named in the error, while `formula` takes
  // no unit, so there even the valid `length` is just an unexpected word.
  ExpectRefused({
      {"variable", "expected the variable's name"},
      {"variable Width", "expected the formula or value of Width"},
      {"variable Width 4 volts", "unknown unit 'volts'"},
      {"formula Width 4 length", "unexpected word 'length'"},
      {"namedimension", "expected the dimension's name"},
      {"namedimension Floor 0", "at least 1"},
      {"variables", "expected a member of the variables collection"},
  });
}

TEST(ShellScript, LayerCallsNameTheirTargetMemberAndArguments) {
  // The three verbs share one kind, and argument records which of them was used. Only `layer` has
  // a name before the member, and it goes to value.
  auto r = Parse("layers Add Walls\nlayer \"Outer walls\" Name Inner\nviewlayers SetCriteria Walls 3 0 0 \"\" 0 0 16\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 3u);
  for (const auto& action : r.actions) EXPECT_EQ(action.kind, ScriptAction::Kind::LayersCall);
  EXPECT_EQ(r.actions[0].argument, "layers");
  EXPECT_EQ(r.actions[0].text, "Add");
  EXPECT_EQ(r.actions[0].words, (std::vector<std::string>{"Walls"}));
  EXPECT_EQ(r.actions[1].argument, "layer");
  EXPECT_EQ(r.actions[1].value, "Outer walls");
  EXPECT_EQ(r.actions[1].text, "Name");
  EXPECT_EQ(r.actions[2].argument, "viewlayers");
  // The empty quoted word keeps its place as an argument, which makes eight; dropping it would
  // shift the later ones to the wrong parameters.
  EXPECT_EQ(r.actions[2].words, (std::vector<std::string>{"Walls", "3", "0", "0", "", "0", "0", "16"}));
  // `layer Walls` is refused too: its single word is the layer's name, so the member is still
  // missing.
  for (const char* line : {"layers", "layer", "layer Walls", "viewlayers"}) {
    auto bad = Parse(std::string(line) + "\n");
    EXPECT_EQ(bad.errorLine, 1) << line;
    EXPECT_NE(bad.error.find("expected"), std::string::npos) << line << " -> " << bad.error;
  }
}

TEST(ShellScript, CollectionCallsCommandQuestionsAndTableUnitsNameTheirParts) {
  // The two collection calls take a member and its arguments; the other lines name a command or a
  // row of the variable table.
  auto r = Parse("framestyles Add Boxed \"\"\ncharformats Item 1\ncommandactive CreateGroup_Command two words\n"
                 "commandactive {B01E13B2-E9BD-11CD-BFE5-08003601C5EA}\ntableunit Span Angle\ntableunit 3 \"#12\"\n"
                 "tablehover Span\n");
  ASSERT_TRUE(r.ok()) << r.errorLine << ": " << r.error;
  ASSERT_EQ(r.actions.size(), 7u);
  using K = ScriptAction::Kind;
  EXPECT_EQ(r.actions[0].kind, K::FrameStylesCall);
  EXPECT_EQ(r.actions[0].text, "Add");
  EXPECT_EQ(r.actions[0].words, (std::vector<std::string>{"Boxed", ""}));
  EXPECT_EQ(r.actions[1].kind, K::CharFormatsCall);
  EXPECT_EQ(r.actions[1].words, (std::vector<std::string>{"1"}));
  EXPECT_EQ(r.actions[2].kind, K::CommandActive);
  EXPECT_EQ(r.actions[2].text, "CreateGroup_Command");
  // Unquoted words after the command are joined into one argument, and it stays empty when there
  // are none.
  EXPECT_EQ(r.actions[2].argument, "two words");
  EXPECT_EQ(r.actions[3].argument, "");
  EXPECT_EQ(r.actions[4].kind, K::TableUnit);
  EXPECT_EQ(r.actions[4].words, (std::vector<std::string>{"Span"}));
  EXPECT_EQ(r.actions[4].text, "Angle");
  EXPECT_EQ(r.actions[5].id, 3);
  // A row is given by name or by number: a name goes into words, a number into id with words left
  // empty. Readers therefore have to check words first.
  EXPECT_TRUE(r.actions[5].words.empty());
  // The quotes keep the hash as part of the entry.
  EXPECT_EQ(r.actions[5].text, "#12");
  EXPECT_EQ(r.actions[6].kind, K::TableHover);
  EXPECT_EQ(r.actions[6].words, (std::vector<std::string>{"Span"}));
  // `tablehover` names a row and nothing else, so the second word that `tableunit` requires is
  // refused here.
  ExpectRefused({
      {"framestyles", "expected a member of the frame styles collection"},
      {"charformats", "expected a member of the character formats collection"},
      {"commandactive", "expected a program id or {class id}"},
      {"tableunit", "expected a row of the variable table"},
      {"tableunit Span", "expected the entry of the unit box to choose"},
      {"tablehover", "expected a row of the variable table"},
      {"tablehover Span Rise", "unexpected word 'Rise'"},
  });
}

}  // namespace
}  // namespace shell
