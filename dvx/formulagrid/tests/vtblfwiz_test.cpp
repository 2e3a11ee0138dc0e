#include <filesystem>
#include <fstream>

#include "resfile/utf8.h"
#include "shell/moduletest.h"
#include "storage/storage.h"
#include "tablefixture.h"
#include "win/file_answers.h"

namespace formulagrid_test {
namespace {

constexpr char kGeometry[] =
    "Function Area(w, h)\n  Area = w * h\nEnd Function\n"
    "Public Function Box(a As Double, b, c)\nEnd Function\n"
    "Function Pi()\n  Pi = 3.14159\nEnd Function\n";

// Binary bytes, an overlong line, invalid encodings and more functions than the wizard holds.
std::string DamagedModuleText() {
  std::string junk;
  for (int i = 0; i < 512; ++i) junk += static_cast<char>(i % 256 == 10 ? 1 : i % 256);
  junk += "\n" + std::string(200000, 'F') + "(\n\xC3\x28\xFF\xFE Function Odd(\n";
  for (int i = 0; i < 150; ++i) junk += "Function F" + std::to_string(i) + "(x)\n";
  return junk;
}

// The program runs from a folder of its own, without the paper library unless a test puts it there.
class FormulagridWizard : public TableTest {
 protected:
  void SetUp() override {
    programPath = program.Path() / "drawshell";
    TableTest::SetUp();
  }
  void TearDown() override {
    TableTest::TearDown();
    programPath.clear();
  }
  // A = -4 (row 0) and B = 0 (row 1), with row 1 current and the wizard open.
  void OpenOnB() {
    MakeVariable(L"A", L"-4");
    MakeVariable(L"B", L"0");
    Toggle();
    ASSERT_EQ(Grid()->ClickRow(1), S_OK);
    PressTableButton(1018);
    ASSERT_NE(Wizard(), nullptr);
  }
  // The module editor answered: name and code typed, then OK (1150) or another button.
  void AnswerEditor(const wchar_t* name, const std::string& code, int button = 1150) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = 149;
    answer.button = button;
    if (name) answer.controls.push_back({1151, name});
    answer.controls.push_back({1146, std::wstring(code.begin(), code.end())});
    session->QueueAnswer(answer);
  }
  void MakeModule(const wchar_t* name, const std::string& code) {
    AnswerEditor(name, code);
    PickLine(Wizard(), 1027, 4);
  }
  bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
  // The controls the argument page made at run time (id 65535) of a window class.
  static std::vector<HWND> Made(HWND page, const std::wstring& kind) {
    std::vector<HWND> made;
    for (HWND child = ::GetWindow(page, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[64] = {};
      ::GetClassName(child, name, 64);
      if (::GetDlgCtrlID(child) == 65535 && kind == name) made.push_back(child);
    }
    return made;
  }
  static LONG Top(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.top;
  }
  static std::wstring WindowText(HWND window) {
    wchar_t text[300] = {};
    ::GetWindowText(window, text, 300);
    return text;
  }
  std::string ModuleBytes(const wchar_t* module) {
    com::Ref<IStorage> storage;
    com::Ref<IStream> stream;
    if (VexVarGetEmbeddedFnsStorage(nullptr, 0, storage.put()) != S_OK ||
        FAILED(VexVarGetEmbeddedFnsStream(storage.get(), module, 0, 0, stream.put())))
      return "<none>";
    std::string bytes;
    char buffer[256];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read) bytes.append(buffer, read);
    return bytes;
  }

  // What a damaged module "Damaged" lists: its first 100 functions, each usable.
  void ExpectDamagedModuleListed(const std::vector<std::wstring>& listed) {
  ASSERT_EQ(listed.size(), 100u) << "the wizard's capacity";
  EXPECT_EQ(listed.front(), L"Damaged.F0");
  EXPECT_EQ(listed.back(), L"Damaged.F99");
  PickLine(Wizard(), 1026, 99);
  Press(Wizard(), 1024);
  ASSERT_NE(ArgumentPage(), nullptr);
  EXPECT_EQ(Text(ArgumentPage(), 1077), L"x");
  }

  shell::testing::TempFolder program{"formulagrid-program"};
};

const std::vector<std::wstring> kBuiltIns = {L"ABS", L"ATN", L"COS", L"EXP", L"FIX", L"INT",
                                             L"LOG", L"RND", L"SGN", L"SIN", L"SQR", L"TAN"};

// The categories and what each lists; choosing one clears the function and disables Next;
// Edit is enabled only for a module.
TEST_F(FormulagridWizard, CategoriesAndTheirFunctions) {
  OpenOnB();
  HWND wizard = Wizard();
  EXPECT_EQ(Lines(wizard, 1027), (std::vector<std::wstring>{L"All", L"Mathematical", L"Most Recently Used",
                                                            L"BASIC File...", L"New Module..."}));
  PickLine(wizard, 1027, 0);
  EXPECT_EQ(Lines(wizard, 1026), kBuiltIns);
  PickLine(wizard, 1026, 2);
  EXPECT_EQ(Text(wizard, 1037), L"COS");
  EXPECT_EQ(Text(wizard, 1038), L"A function of the BASIC language.");
  EXPECT_TRUE(Enabled(wizard, 1024));
  PickLine(wizard, 1027, 1);
  EXPECT_EQ(Lines(wizard, 1026), kBuiltIns);
  EXPECT_FALSE(Enabled(wizard, 1024)) << "choosing a category clears the function";
  EXPECT_EQ(Text(wizard, 1037), L"");
  PickLine(wizard, 1027, 2);
  EXPECT_TRUE(Lines(wizard, 1026).empty()) << "no function used yet";
  EXPECT_FALSE(Enabled(wizard, 1146));

  MakeModule(L"Geometry", kGeometry);
  ASSERT_EQ(Lines(wizard, 1027).size(), 6u);
  EXPECT_EQ(Lines(wizard, 1027)[5], L"Geometry");
  PickLine(wizard, 1027, 5);
  EXPECT_EQ(Lines(wizard, 1026), (std::vector<std::wstring>{L"Geometry.Area", L"Geometry.Box", L"Geometry.Pi"}));
  EXPECT_TRUE(Enabled(wizard, 1146));
  PickLine(wizard, 1026, 0);
  EXPECT_EQ(Text(wizard, 1038), L"Function of the embedded module: Geometry.Area");

  PickLine(wizard, 1027, 3);  // a BASIC file: paperlite is not there
  EXPECT_TRUE(Lines(wizard, 1026).empty());
  EXPECT_EQ(ErrorsWith(E_FAIL), 1u);
  EXPECT_FALSE(Enabled(wizard, 1146));
}

// A built-in function: one field; a row clicked while the page is open fills the field; Finish
// appends the call to the current row's formula, commits it and remembers the function.
TEST_F(FormulagridWizard, ABuiltInCallReachesTheFormula) {
  OpenOnB();
  HWND wizard = Wizard();
  PickLine(wizard, 1027, 0);
  PickLine(wizard, 1026, 0);
  Press(wizard, 1024);
  HWND page = ArgumentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(::IsWindowVisible(wizard)) << "the wizard hides behind its page";
  EXPECT_EQ(Text(page, 1075), L"ABS");
  EXPECT_EQ(Text(page, 1079), L"Built-in function ABS");
  EXPECT_TRUE(Made(page, L"EDIT").empty());
  ASSERT_EQ(Grid()->ClickRow(0), S_OK);
  EXPECT_EQ(Text(page, 1076), L"A") << "the clicked row's name went to the field";
  const LONG steps = UndoCount();
  Press(page, 1035);
  EXPECT_EQ(Wizard(), nullptr);
  EXPECT_EQ(ArgumentPage(), nullptr);
  EXPECT_EQ(Formula(L"B"), L"ABS(A)");
  EXPECT_NEAR(Value(L"B"), 4, 1e-9);
  EXPECT_EQ(UndoCount(), steps + 1);
  PressTableButton(1018);
  PickLine(Wizard(), 1027, 2);
  EXPECT_EQ(Lines(Wizard(), 1026), (std::vector<std::wstring>{L"ABS"})) << "remembered";
}

// Prototypes make fields 25 pixels apart; the fields make the call text.
TEST_F(FormulagridWizard, PrototypesToFieldsAndFieldsToCallText) {
  OpenOnB();
  MakeModule(L"Geometry", kGeometry);
  struct Case {
    int function;
    std::wstring firstLabel;
    std::vector<std::wstring> labels;  // made at run time
    bool firstField;                   // 1076 shown
    std::vector<std::wstring> typed;   // into 1076 and the made fields
    std::wstring call;
  };
  const Case cases[] = {
      {0, L"w", {L"h"}, true, {L"A", L"2"}, L"Geometry.Area(A,2)"},
      {1, L"a", {L"b", L"c"}, true, {L"x", L"y", L"z"}, L"Geometry.Box(x,y,z)"},
      {2, L"(no arguments)", {}, false, {}, L"Geometry.Pi()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    HWND wizard = Wizard();
    PickLine(wizard, 1027, 5);
    PickLine(wizard, 1026, c.function);
    RECT before{};
    ::GetWindowRect(wizard, &before);
    Press(wizard, 1024);
    HWND page = ArgumentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(page, 1077), c.firstLabel);
    EXPECT_EQ(::IsWindowVisible(::GetDlgItem(page, 1076)) != FALSE, c.firstField);
    const std::vector<HWND> fields = Made(page, L"EDIT"), labels = Made(page, L"STATIC");
    ASSERT_EQ(fields.size(), c.labels.size());
    ASSERT_EQ(labels.size(), c.labels.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(WindowText(labels[i]), c.labels[i]);
      EXPECT_EQ(Top(fields[i]) - Top(::GetDlgItem(page, 1076)), static_cast<LONG>(25 * (i + 1)));
    }
    if (!c.typed.empty()) ::SetWindowText(::GetDlgItem(page, 1076), c.typed[0].c_str());
    for (size_t i = 1; i < c.typed.size(); ++i) ::SetWindowText(fields[i - 1], c.typed[i].c_str());
    // Back shows the wizard again and forgets the page; Next makes a new one.
    Press(page, 1033);
    EXPECT_EQ(ArgumentPage(), nullptr);
    ASSERT_EQ(Wizard(), wizard);
    Press(wizard, 1024);
    page = ArgumentPage();
    ASSERT_NE(page, nullptr);
    const std::vector<HWND> again = Made(page, L"EDIT");
    if (!c.typed.empty()) ::SetWindowText(::GetDlgItem(page, 1076), c.typed[0].c_str());
    for (size_t i = 1; i < c.typed.size(); ++i) ::SetWindowText(again[i - 1], c.typed[i].c_str());
    Press(page, 1035);
    EXPECT_EQ(Cell(1, 3).substr(Cell(1, 3).size() - c.call.size()), c.call);
    PressTableButton(1018);
  }
}

// The module editor: a name taken (ignoring case), a name with a blank and an empty name are
// refused; editing rewrites the code and lists the functions again; an empty code writes an
// empty stream; the module travels in the document file.
TEST_F(FormulagridWizard, ModulesAreMadeEditedRefusedAndSaved) {
  OpenOnB();
  MakeModule(L"Geometry", kGeometry);
  EXPECT_EQ(ModuleBytes(L"Geometry"), kGeometry);
  struct Refusal {
    const wchar_t* name;
    const wchar_t* message;
  };
  for (const Refusal& r : {Refusal{L"geometry", L"A module of that name exists."},
                           Refusal{L"My Module", L"A module name may not contain a blank."},
                           Refusal{L"", L"A module needs a name."}}) {
    SCOPED_TRACE(testing::Message() << "'" << std::string(r.name, r.name + std::wcslen(r.name)) << "'");
    const size_t boxes = EventCount("messageBox");
    MakeModule(r.name, "Function X()\nEnd Function\n");
    ASSERT_EQ(EventCount("messageBox"), boxes + 1);
    EXPECT_EQ(session->Events().OfType("messageBox").back().text, r.message);
    EXPECT_EQ(Lines(Wizard(), 1027).size(), 6u) << "nothing was added";
  }
  EXPECT_EQ(ModuleBytes(L"geometry"), kGeometry) << "the refused name wrote nothing";

  // Edit: the editor shows the name fixed and the code; OK writes the new code and lists it.
  PickLine(Wizard(), 1027, 5);
  AnswerEditor(nullptr, "Function Volume(a, b, c)\nEnd Function\n");
  Press(Wizard(), 1146);
  EXPECT_EQ(Lines(Wizard(), 1026), (std::vector<std::wstring>{L"Geometry.Volume"}));
  AnswerEditor(nullptr, "");
  Press(Wizard(), 1146);
  EXPECT_EQ(ModuleBytes(L"Geometry"), "") << "an empty code writes an empty stream";
  EXPECT_TRUE(Lines(Wizard(), 1026).empty());
  AnswerEditor(nullptr, kGeometry);
  Press(Wizard(), 1146);
  CloseWizard();
  Toggle();  // the table closes before its document does

  shell::testing::TempFolder folder("wizard-modules");
  std::string error;
  ASSERT_TRUE(session->SaveDocumentFile(folder.Path() / "modules.vdr", &error)) << error;
  ASSERT_TRUE(session->OpenDocumentFile(folder.Path() / "modules.vdr", &error)) << error;
  EXPECT_EQ(ModuleBytes(L"Geometry"), kGeometry);
  ASSERT_TRUE(session->ToggleVariableTable(&error)) << error;
  PressTableButton(1018);
  ASSERT_EQ(Lines(Wizard(), 1027).size(), 6u);
  PickLine(Wizard(), 1027, 5);
  EXPECT_EQ(Lines(Wizard(), 1026), (std::vector<std::wstring>{L"Geometry.Area", L"Geometry.Box", L"Geometry.Pi"}));
}

// A module is a stream of the document's storage: every name the storage takes for a module's
// own is refused, whatever the letters' case in any script, and the module's code is kept.
TEST_F(FormulagridWizard, ANameTheStorageTakesForAModulesIsRefused) {
  OpenOnB();
  MakeModule(L"\u00C4nderung", kGeometry);  // Änderung
  MakeModule(L"\u03A3igma", kGeometry);     // Σigma
  ASSERT_EQ(Lines(Wizard(), 1027).size(), 7u);
  for (const wchar_t* name : {L"\u00E4nderung", L"\u00C4NDERUNG", L"\u03C3IGMA", L"\u03C2igma"}) {
    SCOPED_TRACE(testing::Message() << "'" << resfile::WideToUtf8Lossy(name) << "'");
    const size_t boxes = EventCount("messageBox");
    MakeModule(name, "Function X()\nEnd Function\n");
    ASSERT_EQ(EventCount("messageBox"), boxes + 1);
    EXPECT_EQ(session->Events().OfType("messageBox").back().text, L"A module of that name exists.");
    EXPECT_EQ(Lines(Wizard(), 1027).size(), 7u) << "nothing was added";
  }
  EXPECT_EQ(ModuleBytes(L"\u00C4nderung"), kGeometry) << "the module's code is kept";
  EXPECT_EQ(ModuleBytes(L"\u03A3igma"), kGeometry);
}

// A damaged module: binary bytes, an overlong line, invalid encodings and more functions than
// the wizard holds are read without a crash; what can be read is listed, at most 100.
TEST_F(FormulagridWizard, ADamagedModuleIsReadWithoutACrash) {
  OpenOnB();
  const std::string junk = DamagedModuleText();
  {
    com::Ref<IStorage> storage;
    com::Ref<IStream> stream;
    ASSERT_EQ(VexVarGetEmbeddedFnsStorage(nullptr, 1, storage.put()), S_OK);
    ASSERT_EQ(VexVarGetEmbeddedFnsStream(storage.get(), L"Damaged", 1, 1, stream.put()), S_OK);
    ASSERT_EQ(stream->Write(junk.data(), static_cast<ULONG>(junk.size()), nullptr), S_OK);
  }
  CloseWizard();
  PressTableButton(1018);
  ASSERT_EQ(Lines(Wizard(), 1027).size(), 6u);
  PickLine(Wizard(), 1027, 5);
  const std::vector<std::wstring> listed = Lines(Wizard(), 1026);
  ExpectDamagedModuleListed(listed);
}

// The paper library beside the program: its file dialog, answered by the user, picks the file.
class FormulagridBasicFile : public FormulagridWizard {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(FORMULAGRID_PAPERLITE, program.Path() / "paperlite.dll");
    FormulagridWizard::SetUp();
  }
  std::filesystem::path Write(const std::string& name, const std::string& code) {
    const std::filesystem::path path = files.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << code;
    return path;
  }
  void AnswerFile(const std::filesystem::path& path) { session->QueueAnswer(win::FileDialogAnswer(path.wstring())); }
  std::vector<std::wstring> PickFile(const std::filesystem::path& path) {
    AnswerFile(path);
    PickLine(Wizard(), 1027, 3);
    return Lines(Wizard(), 1026);
  }

  shell::testing::TempFolder files{"formulagrid-basic"};
};

// A picked file's functions are listed behind its base name up to the first "." (a dot in a
// folder's name does not count; a name beginning with "_" has none); their prototypes make
// the argument page's fields and the call text.
TEST_F(FormulagridBasicFile, APickedFileListsItsFunctions) {
  OpenOnB();
  struct Case {
    std::string file;
    std::vector<std::wstring> listed;
  };
  const Case cases[] = {
      {"lib.v2/Geometry.bas", {L"Geometry.Area", L"Geometry.Box", L"Geometry.Pi"}},
      {"Shapes.old.BAS", {L"Shapes.Area", L"Shapes.Box", L"Shapes.Pi"}},
      {"_tools.bas", {L"Area", L"Box", L"Pi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path path = Write(c.file, kGeometry);
    EXPECT_EQ(PickFile(path), c.listed);
    const auto dialogs = session->Events().OfType("fileDialog");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().caption, L"Open BASIC File");
    EXPECT_EQ(dialogs.back().text, path.wstring());
    EXPECT_EQ(GetModuleHandle(L"paperlite.dll"), nullptr) << "freed right after the dialog";
    EXPECT_FALSE(Enabled(Wizard(), 1146)) << "a file is not edited";
  }
  PickLine(Wizard(), 1026, 0);
  EXPECT_EQ(Text(Wizard(), 1037), L"Area");
  EXPECT_EQ(Text(Wizard(), 1038), L"A function of the BASIC language.");
  Press(Wizard(), 1024);
  HWND page = ArgumentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page, 1077), L"w");
  ::SetWindowText(::GetDlgItem(page, 1076), L"A");
  ASSERT_EQ(Made(page, L"EDIT").size(), 1u);
  ::SetWindowText(Made(page, L"EDIT")[0], L"3");
  Press(page, 1035);
  EXPECT_EQ(Cell(1, 3).substr(Cell(1, 3).size() - 9), L"Area(A,3)");
  EXPECT_EQ(ErrorsWith(E_FAIL), 0u);
}

// Cancelling the dialog, or a path that names no file, lists nothing; the wizard stays usable.
TEST_F(FormulagridBasicFile, ACancelledOrMissingPickListsNothing) {
  OpenOnB();
  EXPECT_EQ(PickFile(Write("Geometry.bas", kGeometry)).size(), 3u);
  AnswerFile({});
  PickLine(Wizard(), 1027, 3);
  EXPECT_TRUE(Lines(Wizard(), 1026).empty());
  EXPECT_EQ(session->Events().OfType("fileDialog").back().answer, IDCANCEL);
  EXPECT_EQ(ErrorsWith(E_FAIL), 0u) << "a cancel is no failure";
  EXPECT_TRUE(PickFile(files.Path() / "none.bas").empty());
  EXPECT_EQ(ErrorsWith(E_FAIL), 1u) << "an unreadable file is reported";
  EXPECT_FALSE(Enabled(Wizard(), 1024));
  PickLine(Wizard(), 1027, 0);
  EXPECT_EQ(Lines(Wizard(), 1026), kBuiltIns);
}

// A damaged file: binary bytes, an overlong line, invalid encodings and more functions than
// the wizard holds are read without a crash; what can be read is listed, at most 100.
TEST_F(FormulagridBasicFile, ADamagedFileIsReadWithoutACrash) {
  OpenOnB();
  const std::vector<std::wstring> listed = PickFile(Write("Damaged.bas", DamagedModuleText()));
  ExpectDamagedModuleListed(listed);
}

// Closing the table closes its wizard and the wizard's page.
TEST_F(FormulagridWizard, TheWizardGoesWithTheTable) {
  OpenOnB();
  PickLine(Wizard(), 1027, 0);
  PickLine(Wizard(), 1026, 0);
  Press(Wizard(), 1024);
  ASSERT_NE(ArgumentPage(), nullptr);
  Toggle();
  EXPECT_EQ(Wizard(), nullptr);
  EXPECT_EQ(ArgumentPage(), nullptr);
  Toggle();
  PressTableButton(1018);
  EXPECT_NE(Wizard(), nullptr) << "a new wizard opens";
}

}  // namespace
}  // namespace formulagrid_test
