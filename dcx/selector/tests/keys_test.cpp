// Keys, the double click and the commands the select tool starts by association: the
// clipboard commands of the copy module, the delete command and macros through the macro
// command site.
#include "boxelement.h"
#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "prefkeeper/cmdassocprefs.h"
#include "selectorfixture.h"
#include "selectorids.h"
#include "verbframe/appobjects.h"
#include "win/api.h"

namespace selector_testing {
namespace {

constexpr char kToolSource[] = "dcx\\selector\\kalnwcmd";

class KeysFixture : public SelectorSession {
 protected:
  void SetUp() override {
    SelectorSession::SetUp();
    session->Move(400, 300);  // the pointer rests inside the view
    session->Events().Clear();
  }
  // The commands the tool tried to start and could not, in order, by the result reported.
  std::vector<HRESULT> StartFailures() {
    std::vector<HRESULT> failures;
    for (const auto& e : session->Events().OfType("error"))
      if (e.source == kToolSource) failures.push_back(e.hr);
    return failures;
  }
  bool ToolRuns() { return session->ActiveCommandName() == "KALNWArrow_Command"; }
  // Whether the clipboard holds the drawing's own format, which copy and cut put there.
  static bool ClipboardHoldsElements() {
    return IsClipboardFormatAvailable(RegisterClipboardFormat(L"Marlo2D")) != FALSE;
  }
  static void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  // An association that starts the command of the given class.
  static KalCmdAssocPrefs::Association CommandOfClass(const CLSID& clsid) {
    KalCmdAssocPrefs::Association association;
    association.kind = KalCmdAssocPrefs::CommandClass;
    association.clsid = clsid;
    return association;
  }
  // The line command, which a loaded module serves.
  static KalCmdAssocPrefs::Association LineCommand() { return CommandOfClass(CLSID_LineCommand); }
  // A double click on the line at (200, 100), with this association for lines.
  void DoubleClickALineAssociatedWith(const KalCmdAssocPrefs::Association& association) {
    ASSERT_EQ(KalCmdAssocPrefs().SetAssociation(KalCmdAssocPrefs::CmdAssocDoubleClick, CLSID_Line2d, association),
              S_OK);
    session->DoubleClick(200, 100);
    session->Pump();
  }
  // The line command associated under usage and key, then started by act.
  template <class Act>
  void StartLineCommandBy(int usage, const CLSID& key, Act act) {
    ASSERT_EQ(KalCmdAssocPrefs().SetAssociation(usage, key, LineCommand()), S_OK);
    act();
    session->Pump();
    EXPECT_EQ(session->ActiveCommandName(), "Line_Command");
  }
  void PointerAt(int screenX, int screenY) { SetCursorPos(screenX, screenY); }
};
using selector_Keys = KeysFixture;
using selector_DoubleClick = KeysFixture;

// Every key that starts a command reaches the command manager through its association and
// the command of the copy module does its work on the selected line; other keys start
// nothing. A paste follows a copy made with Ctrl+C.
struct KeyCase {
  const char* name;
  int key;
  int modifiers;
  bool copyFirst;
  size_t elementsAfter;
  bool clipboardFilled;
  const wchar_t* step;  // the undo step the command leaves; null: none
};

class selector_KeyStart : public KeysFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(selector_KeyStart, StartsTheAssociatedCommand) {
  const KeyCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(EmptyTheClipboard());
  long a = AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  if (c.copyFirst) session->Key('C', shell::kCtrl);
  session->Pump();
  const std::vector<std::wstring> before = UndoNames();
  session->Events().Clear();
  session->Key(c.key, c.modifiers);
  session->Pump();
  EXPECT_TRUE(StartFailures().empty());
  EXPECT_TRUE(ToolRuns());
  EXPECT_EQ(Dump()["elements"].size(), c.elementsAfter);
  EXPECT_EQ(ClipboardHoldsElements(), c.clipboardFilled);
  std::vector<std::wstring> after = before;
  if (c.step) after.insert(after.begin(), c.step);
  EXPECT_EQ(UndoNames(), after);
  if (c.elementsAfter == 1) {
    EXPECT_EQ(Selected(), Ids{a});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, selector_KeyStart,
    ::testing::Values(KeyCase{"CtrlX", 'X', shell::kCtrl, false, 0, true, L"Cut Text"},
                      KeyCase{"CtrlC", 'C', shell::kCtrl, false, 1, true, nullptr},
                      KeyCase{"CtrlV", 'V', shell::kCtrl, true, 2, true, L"Paste Text"},
                      KeyCase{"CtrlLowerC", 'c', shell::kCtrl, false, 1, true, nullptr},
                      KeyCase{"PlainC", 'C', 0, false, 1, false, nullptr},
                      KeyCase{"CtrlB", 'B', shell::kCtrl, false, 1, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Copy, cut and paste of the copy module on the tool's selection: a copy puts the selection
// on the clipboard and changes nothing, a paste adds exact copies as one step and selects
// them, a cut takes the selection away as one step and leaves it on the clipboard.
TEST_F(selector_Keys, CopyCutAndPasteGoThroughTheClipboard) {
  ASSERT_NO_FATAL_FAILURE(EmptyTheClipboard());
  long a = AddLine(100, 100, 300, 100);
  long b = AddLine(100, 200, 300, 200);
  session->Click(200, 100);
  const nlohmann::json original = ElementById(a)["geometry"];
  const std::vector<std::wstring> before = UndoNames();  // the lines put in
  auto withSteps = [&](std::initializer_list<const wchar_t*> names) {
    std::vector<std::wstring> steps(names.begin(), names.end());
    steps.insert(steps.end(), before.begin(), before.end());
    return steps;
  };

  session->Key('C', shell::kCtrl);
  session->Pump();
  EXPECT_TRUE(ClipboardHoldsElements());
  EXPECT_EQ(UndoNames(), before) << "a copy changes nothing";
  EXPECT_EQ(Selected(), Ids{a});

  session->Key('V', shell::kCtrl);
  session->Pump();
  nlohmann::json elements = Dump()["elements"];
  ASSERT_EQ(elements.size(), 3u);
  const long pasted = elements[2]["id"].get<long>();
  EXPECT_EQ(elements[2]["geometry"], original) << "an exact copy of what was copied";
  EXPECT_EQ(Selected(), Ids{pasted});
  EXPECT_EQ(UndoNames(), withSteps({L"Paste Text"}));

  session->Click(200, 200);
  session->Key('X', shell::kCtrl);
  session->Pump();
  elements = Dump()["elements"];
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0]["id"], a);
  EXPECT_EQ(elements[1]["id"], pasted);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(UndoNames(), withSteps({L"Cut Text", L"Paste Text"}));

  session->Key('V', shell::kCtrl);
  session->Pump();
  elements = Dump()["elements"];
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_NE(elements[2]["id"], b) << "a new element";
  EXPECT_EQ(elements[2]["geometry"], (nlohmann::json{{"end", {300.0, 200.0}}, {"start", {100.0, 200.0}}}))
      << "the cut line comes back from the clipboard";
  EXPECT_EQ(Selected(), Ids{elements[2]["id"].get<long>()});
  EXPECT_EQ(UndoNames(), withSteps({L"Paste Text", L"Cut Text", L"Paste Text"}));
  EXPECT_TRUE(StartFailures().empty());
  EXPECT_TRUE(ToolRuns());
}

// Which command each letter starts: an association of the clipboard type naming the line
// command shows which of them was looked up.
TEST_F(selector_Keys, EachLetterStartsItsOwnCommand) {
  const struct {
    int key;
    int type;
  } cases[] = {{'X', KalCmdAssocPrefs::CmdAssocCut},
               {'C', KalCmdAssocPrefs::CmdAssocCopy},
               {'V', KalCmdAssocPrefs::CmdAssocPaste},
               {VK_DELETE, KalCmdAssocPrefs::CmdAssocDelete}};
  for (const auto& c : cases) {
    NewSession();
    session->Move(400, 300);
    ASSERT_EQ(KalCmdAssocPrefs().SetDefaultAssociation(c.type, LineCommand()), S_OK);
    session->Key(c.key, c.key == VK_DELETE ? 0 : shell::kCtrl);
    session->Pump();
    EXPECT_EQ(session->ActiveCommandName(), "Line_Command") << c.key;
  }
}

TEST_F(selector_Keys, DeleteWithThePointerOutsideTheViewDoesNothing) {
  POINT outside{810, 610};  // beyond the 800 x 600 client area
  ClientToScreen(session->ViewWindow(), &outside);
  PointerAt(outside.x, outside.y);
  POINT back{};
  GetCursorPos(&back);
  ASSERT_TRUE(back.x == outside.x && back.y == outside.y) << "the screen must reach beyond the view";
  session->Key(VK_DELETE);
  session->Pump();
  EXPECT_TRUE(StartFailures().empty());
  EXPECT_TRUE(ToolRuns());
}

// The delete command decides what an empty selection means: the start is asked for.
TEST_F(selector_Keys, DeleteWithAnEmptySelectionStillStarts) {
  session->Key(VK_DELETE);
  session->Pump();
  EXPECT_TRUE(StartFailures().empty());
  const auto boxes = session->Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 1u) << "the delete command says that nothing is selected";
  EXPECT_EQ(boxes[0].textId, 12214);
  EXPECT_TRUE(ToolRuns());
}

// Delete, also with Shift held, deletes the selection through the delete command as one step,
// and the tool runs again.
TEST_F(selector_Keys, DeleteDeletesTheSelectionThroughTheDeleteCommand) {
  for (int modifiers : {0, static_cast<int>(shell::kShift)}) {
    long a = AddLine(100, 100, 300, 100);
    long b = AddLine(100, 200, 300, 200);
    session->Click(200, 100);
    ASSERT_EQ(Selected(), Ids{a});
    const size_t steps = Dump()["undo"].size();
    session->Key(VK_DELETE, modifiers);
    session->Pump();
    EXPECT_TRUE(StartFailures().empty());
    const nlohmann::json dump = Dump();
    ASSERT_EQ(dump["elements"].size(), 1u) << modifiers;
    EXPECT_EQ(dump["elements"][0]["id"], b);
    EXPECT_EQ(dump["undo"].size(), steps + 1);
    EXPECT_EQ(dump["undo"][0]["textId"], 12528);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(ToolRuns());
    session->Click(200, 200);
    session->Key(VK_DELETE);  // clears the drawing for the next round
    session->Pump();
  }
}

// An association that says nothing runs hides the built-in command: nothing starts and
// nothing is reported.
TEST_F(selector_Keys, NoAssociationStartsNothing) {
  KalCmdAssocPrefs::Association none;
  ASSERT_EQ(KalCmdAssocPrefs().SetDefaultAssociation(KalCmdAssocPrefs::CmdAssocDelete, none), S_OK);
  session->Key(VK_DELETE);
  session->Pump();
  EXPECT_TRUE(StartFailures().empty());
  EXPECT_TRUE(ToolRuns());
}

TEST_F(selector_Keys, EscapeClearsTheSelectionAndTellsTheView) {
  long a = AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  ASSERT_EQ(Selected(), Ids{a});
  session->Key(VK_ESCAPE);
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(StartFailures().empty());
  EXPECT_TRUE(ToolRuns());
}

// Escape with the pick list open only closes it: the selection stays and the next click
// on empty space reaches the tool again.
TEST_F(selector_Keys, EscapeWithThePickListOpenOnlyClosesIt) {
  long c = ClickOnACrossingWithALineSelected();
  ASSERT_EQ(PickListsShown(), 1u);
  session->Key(VK_ESCAPE);
  EXPECT_EQ(Selected(), Ids{c});
  session->Click(500, 400);
  EXPECT_TRUE(Selected().empty());
}

// Ctrl held when the letter goes down is enough: released before the letter comes up,
// the copy still runs. Without Ctrl at either moment nothing starts.
TEST_F(selector_Keys, CtrlReleasedBeforeTheLetterStillStarts) {
  auto& keys = win::Host::Current().Input().keyDown;
  AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  for (bool ctrlAtDown : {true, false}) {
    ASSERT_NO_FATAL_FAILURE(EmptyTheClipboard());
    keys[VK_CONTROL] = ctrlAtDown;
    PostMessage(session->ViewWindow(), WM_KEYDOWN, 'C', 1);
    session->Pump();
    keys[VK_CONTROL] = false;
    PostMessage(session->ViewWindow(), WM_KEYUP, 'C', static_cast<LPARAM>(0xC0000001u));
    session->Pump();
    EXPECT_EQ(ClipboardHoldsElements(), ctrlAtDown);
    EXPECT_TRUE(StartFailures().empty());
  }
}

// The right-click association is looked up under its own key when the right button is
// released on empty space.
TEST_F(selector_Keys, RightClickOnEmptySpaceStartsTheRightClickCommand) {
  StartLineCommandBy(KalCmdAssocPrefs::CmdAssocRightClick, CLSID_NWRightClickKey,
                     [this] { session->RightClick(400, 300); });
}

// ---- Double click ---------------------------------------------------------------------------------

// An application's object: a box that names the line command as its double-click command.
class TestAppObject : public TestKind<3>, public IVexCommandInfo {
 public:
  using TestKind::TestKind;
  DRAWCORE_ELEMENT_IUNKNOWN
  const char* KindName() const override { return "testAppObject"; }
  void* KindInterface(REFIID iid) override {
    return iid == IID_IVexCommandInfo ? static_cast<IVexCommandInfo*>(this) : nullptr;
  }
  HRESULT GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                     LPOLESTR* arguments) override {
    if (usage != 3) return E_INVALIDARG;
    ++asked;
    *kind = KalCmdAssocPrefs::CommandClass;
    *clsid = CLSID_LineCommand;
    *library = *macro = *arguments = nullptr;
    return S_OK;
  }
  int asked = 0;  // for its double-click command
};

// An application object is asked for its own double-click command, as a symbol is; an
// element of an unregistered class is not.
TEST_F(selector_DoubleClick, AnApplicationObjectStartsItsOwnCommand) {
  for (bool registered : {false, true}) {
    NewSession();
    if (registered) {
      ASSERT_EQ(SUCCEEDED(VerbRegisterApplicationObject(TestAppObject::kClass)), true);
    }
    auto object = com::Ref<TestAppObject>::Adopt(new TestAppObject(400, 300, 600, 400));
    ASSERT_EQ(Doc()->AddMember(Doc()->Root(), object.get()), S_OK);
    session->DoubleClick(500, 350);
    session->Pump();
    EXPECT_EQ(object->asked, registered ? 1 : 0);
    EXPECT_EQ(session->ActiveCommandName(), registered ? "Line_Command" : "KALNWArrow_Command");
  }
}

TEST_F(selector_DoubleClick, StartsTheClassAssociation) {
  AddLine(100, 100, 300, 100);
  StartLineCommandBy(KalCmdAssocPrefs::CmdAssocDoubleClick, CLSID_Line2d, [this] { session->DoubleClick(200, 100); });
  EXPECT_TRUE(StartFailures().empty());
}

// A library named by the association is loaded from the modules folder; one leading out
// of it is refused and the tool stays.
TEST_F(selector_DoubleClick, LoadsTheNamedLibraryOnlyFromTheModulesFolder) {
  AddLine(100, 100, 300, 100);
  KalCmdAssocPrefs::Association line = LineCommand();
  line.library = L"../shapepen.dcx";
  ASSERT_NO_FATAL_FAILURE(DoubleClickALineAssociatedWith(line));
  EXPECT_EQ(StartFailures(), std::vector<HRESULT>{E_ACCESSDENIED});
  EXPECT_TRUE(ToolRuns());

  line.library = L"shapepen.dcx";
  ASSERT_NO_FATAL_FAILURE(DoubleClickALineAssociatedWith(line));
  EXPECT_EQ(session->ActiveCommandName(), "Line_Command");
}

// A macro goes to the macro runner as its name, two double quotes and its arguments, and
// runs: here a program, started by its path. A macro the runtime does not know is a choice
// the user cancels there, and the tool goes on. A macro association without a name is no
// association.
TEST_F(selector_DoubleClick, MacroAssociations) {
  long a = AddLine(100, 100, 300, 100);
  DeclareProgramMacro(L"Tidy", L"/macros/tidy");
  KalCmdAssocPrefs::Association macro;
  macro.kind = KalCmdAssocPrefs::CommandMacro;
  macro.macro = L"Tidy";
  macro.arguments = L"all";
  ASSERT_NO_FATAL_FAILURE(DoubleClickALineAssociatedWith(macro));
  EXPECT_TRUE(StartFailures().empty());
  const auto choices = session->Events().OfType("macroChoice");
  ASSERT_EQ(choices.size(), 1u) << "the macro runner was asked";
  EXPECT_EQ(choices[0].text, L"Tidy\"\"all");
  const auto programs = session->Events().OfType("process");
  ASSERT_EQ(programs.size(), 1u) << "the macro ran";
  EXPECT_EQ(programs[0].caption, L"/macros/tidy");
  EXPECT_TRUE(ToolRuns());
  EXPECT_EQ(Selected(), Ids{a});

  session->Events().Clear();
  macro.macro = L"Unknown";
  ASSERT_NO_FATAL_FAILURE(DoubleClickALineAssociatedWith(macro));
  EXPECT_EQ(session->Events().OfType("macroChoice").size(), 1u) << "the user is asked and cancels";
  EXPECT_TRUE(session->Events().OfType("process").empty());
  EXPECT_TRUE(ToolRuns());

  session->Events().Clear();
  macro.macro.clear();
  ASSERT_NO_FATAL_FAILURE(DoubleClickALineAssociatedWith(macro));
  EXPECT_TRUE(StartFailures().empty());
  EXPECT_TRUE(session->Events().OfType("macroChoice").empty());
  EXPECT_TRUE(ToolRuns());
}

// A double quote in a macro name would smuggle arguments to the macro runner: refused.
TEST_F(selector_DoubleClick, AMacroNameWithADoubleQuoteStartsNothing) {
  long a = AddLine(100, 100, 300, 100);
  KalCmdAssocPrefs::Association macro;
  macro.kind = KalCmdAssocPrefs::CommandMacro;
  macro.macro = L"Tidy\" /erase";
  ASSERT_NO_FATAL_FAILURE(DoubleClickALineAssociatedWith(macro));
  EXPECT_EQ(StartFailures(), std::vector<HRESULT>{E_INVALIDARG}) << "refused before the runner is asked";
  EXPECT_TRUE(ToolRuns());
  EXPECT_EQ(Selected(), Ids{a});
}

// Without any association a double click only selects, like a second press.
TEST_F(selector_DoubleClick, WithoutAssociationActsAsAPress) {
  long a = AddLine(100, 100, 300, 100);
  session->DoubleClick(200, 100);
  session->Pump();
  EXPECT_EQ(Selected(), Ids{a});
  EXPECT_TRUE(StartFailures().empty());
  EXPECT_TRUE(ToolRuns());
}

TEST_F(selector_DoubleClick, OnEmptySpaceActsAsAPress) {
  AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  session->DoubleClick(500, 400);
  session->Pump();
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(ToolRuns());
}

}  // namespace
}  // namespace selector_testing
