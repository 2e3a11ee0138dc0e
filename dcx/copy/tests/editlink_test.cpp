// Edit links as the user works the links dialog: linked frames made by the creation library,
// the dialog answered step by step, change source answered in the file dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "copyfixture.h"
#include "drawcore/application.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/testing/picturefiles.h"
#include "embedrt/embedrt.h"
#include "resfile/utf8.h"
#include "shell/moduletest.h"
#include "win/api.h"

namespace copy_testing {
namespace {

constexpr int kLinksDialog = 1008;
constexpr double kInch = 0.0254;

using drawcore::testing::Png;

class copy_EditLink : public CopySession {
 protected:
  void SetUp() override {
    view = {800, 600, 0.0005, 0.0, 0.0};
    CopySession::SetUp();
    folder = std::make_unique<shell::testing::TempFolder>("editlink_test");
    LoadCreationLibrary();
  }
  void TearDown() override {
    FreeCreationLibrary();
    CopySession::TearDown();
    folder.reset();
  }
  // The creation library of the session (a new session loads its libraries afresh).
  void LoadCreationLibrary() {
    embedrt = LoadLibraryA(kEmbedrtLibrary);
    ASSERT_NE(embedrt, nullptr);
    create = reinterpret_cast<CreateLumenOleObjectFunction>(GetProcAddress(embedrt, kCreateLumenOleObject));
    setMode = reinterpret_cast<EmbedrtSetTestModeFunction>(GetProcAddress(embedrt, kEmbedrtSetTestMode));
    ASSERT_TRUE(create && setMode);
  }
  void FreeCreationLibrary() {
    if (!embedrt) return;
    setMode(EmbedrtTestMode::kNormal, 0);
    FreeLibrary(embedrt);
    embedrt = nullptr;
  }
  // A fresh session for the next case of a table (the files stay).
  void Fresh() {
    FreeCreationLibrary();
    NewSession();
    drawcore::EngineCallLog().clear();
    LoadCreationLibrary();
  }
  std::wstring WriteFile(const std::filesystem::path& name, const std::string& bytes) {
    const std::filesystem::path path = folder->Path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.wstring();
  }
  // A frame linked to the file (embedded when linked is false); its element id.
  long Frame(const std::wstring& path, bool linked = true) {
    OleCreationDescriptor descriptor{linked ? kOleLinkFile : kOleEmbedFile, path.c_str(), kOleFileCreationFlags, {}};
    com::Ref<IUnknown> frame;
    EXPECT_EQ(create(Doc()->Identity(), session->DocumentView()->Identity(), descriptor, IID_IUnknown,
                     frame.put_void()),
              S_OK);
    Doc()->Undo().CloseLooseChanges();
    return Doc()->Elements().back()->Id();
  }
  // The frame's dump entry's geometry, wherever the frame sits (inside groups too).
  nlohmann::json Geometry(long id) {
    drawcore::Element* element = Doc()->FindElement(id);
    if (!element) return {};
    nlohmann::json entry;
    element->WriteDump(entry);
    return entry["geometry"];
  }
  // The user's links dialog: the steps in order; the dialog is cancelled when they run out.
  void AnswerLinks(std::vector<win::SheetStep> steps) {
    shell::testing::AnswerDialog(*session, kLinksDialog, std::move(steps), 0);
  }
  void AnswerFile(const std::wstring& path) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::FileDialog;
    answer.button = IDOK;
    answer.path = path;
    session->QueueAnswer(answer);
  }
  static win::SheetStep Choose(const wchar_t* entry) { return {win::SheetStep::Action::Choose, 206, entry}; }
  static win::SheetStep Press(int button) { return {win::SheetStep::Action::Press, button, L""}; }
  static win::SheetStep Look(int control) { return {win::SheetStep::Action::Look, control, L""}; }
  // What the looks recorded of a control, in order.
  std::vector<win::Event> Looks(int control) {
    std::vector<win::Event> looks;
    for (const win::Event& event : session->Events().OfType("sheetControl"))
      if (event.textId == control) looks.push_back(event);
    return looks;
  }

  std::unique_ptr<shell::testing::TempFolder> folder;
  HMODULE embedrt = nullptr;
  CreateLumenOleObjectFunction create = nullptr;
  EmbedrtSetTestModeFunction setMode = nullptr;
};

// The dialog lists the linked frames (not the embedded one) in drawing order; choosing one
// shows it and sets the buttons as its state says; open source stays off while the source
// file is missing. The command itself records no undo step.
TEST_F(copy_EditLink, ListsTheLinksAndChoosingOneRefreshesTheButtons) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48)), gone = WriteFile("gone.png", Png(96, 48));
  Frame(picture);
  Frame(picture, false);
  Frame(gone);
  std::filesystem::remove(gone);
  const size_t steps = UndoSteps();
  AnswerLinks({Look(206), Look(202), Choose(L"#1"), Look(202), Look(212), Look(216), Look(217), Look(211),
               Choose(L"#0"), Look(211), Look(216), Press(99)});
  Run("EditLinkCmd");
  const auto list = Looks(206);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].x, 2) << "two links";
  EXPECT_EQ(list[0].caption, picture + L"\tPNG Image\tManual\n" + gone + L"\tPNG Image\tManual");
  const auto automatic = Looks(202);
  ASSERT_EQ(automatic.size(), 2u);
  EXPECT_EQ(automatic[0].answer, 1) << "the class library enables the update options";
  EXPECT_EQ(automatic[1].answer, 0) << "the hook disables them";
  EXPECT_EQ(Looks(212)[0].answer, 0) << "manual is disabled too";
  EXPECT_EQ(Looks(216)[0].text, gone);
  EXPECT_EQ(Looks(217)[0].text, L"PNG Image");
  const auto open = Looks(211);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].answer, 0) << "the source file is missing";
  EXPECT_EQ(open[1].answer, 1) << "the source file is there";
  EXPECT_EQ(Looks(216)[1].text, picture);
  EXPECT_EQ(session->Events().OfType("help").size(), 1u);
  const auto dialogs = session->Events().OfType("dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].answer, IDCANCEL) << "the steps ran out";
  EXPECT_EQ(session->Events().OfType("siteBegin").size(), 1u);
  EXPECT_EQ(session->Events().OfType("siteEnd").size(), 1u);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(session->ActiveCommandName(), "");
}

// Frames inside groups are listed at their group's place; choosing one shows it and update
// now reads its source again.
TEST_F(copy_EditLink, ListsAndUpdatesTheLinksInsideGroups) {
  const std::wstring a = WriteFile("a.png", Png(96, 48)), b = WriteFile("b.png", Png(96, 48)),
                     c = WriteFile("c.png", Png(96, 48)), d = WriteFile("d.png", Png(96, 48));
  Frame(a);
  Frame(b);
  const long grouped = Frame(c);
  std::string error;
  ASSERT_TRUE(session->MakeGroup(2, &error)) << error;
  Frame(d);
  WriteFile("c.png", Png(192, 96));
  AnswerLinks({Look(206), Choose(L"#2"), Look(216), Press(210)});
  Run("EditLinkCmd");
  const auto list = Looks(206);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].x, 4);
  EXPECT_EQ(list[0].caption, a + L"\tPNG Image\tManual\n" + b + L"\tPNG Image\tManual\n" + c +
                                 L"\tPNG Image\tManual\n" + d + L"\tPNG Image\tManual");
  ASSERT_EQ(Looks(216).size(), 1u);
  EXPECT_EQ(Looks(216)[0].text, c);
  EXPECT_NEAR(Geometry(grouped)["size"][0].get<double>(), 2 * kInch, 1e-12);
  EXPECT_EQ(UndoNames().front(), L"Update Link");
  EXPECT_EQ(Errors(), 0u);
}

// Change source: the chosen file becomes the link's source, its path the shown name, and the
// link is updated at once (the new picture's size); a path far longer than 1024 characters
// too. The changes are undoable.
TEST_F(copy_EditLink, ChangeSourceSetsTheFileAndUpdatesAtOnce) {
  const std::string longFolder = std::string(200, 'd') + "/" + std::string(200, 'e') + "/" + std::string(200, 'f') +
                                 "/" + std::string(200, 'g') + "/" + std::string(200, 'h') + "/" + std::string(200, 'i');
  for (const std::string& name : {std::string("b.png"), longFolder + "/b.png"}) {
    Fresh();
    const std::wstring picture = WriteFile("a.png", Png(96, 48));
    const std::wstring chosen = WriteFile(name, Png(192, 96));
    const long link = Frame(picture);
    const size_t steps = UndoSteps();
    AnswerLinks({Choose(L"#0"), Press(201), Look(216), Look(206)});
    AnswerFile(chosen);
    Run("EditLinkCmd");
    const nlohmann::json frame = Geometry(link);
    EXPECT_EQ(frame["link"], resfile::WideToUtf8Lossy(chosen)) << name.size();
    EXPECT_NEAR(frame["size"][0].get<double>(), 2 * kInch, 1e-12) << "updated at once";
    EXPECT_EQ(frame["bytes"], Png(192, 96).size()) << "the chosen file's bytes";
    ASSERT_EQ(Looks(216).size(), 1u);
    EXPECT_EQ(Looks(216)[0].text, chosen);
    EXPECT_EQ(Looks(206)[0].caption, chosen + L"\tPNG Image\tManual");
    const auto files = session->Events().OfType("fileDialog");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].answer, IDOK);
    EXPECT_EQ(Errors(), 0u);
    ASSERT_GT(UndoSteps(), steps);
    EXPECT_EQ(UndoNames().front(), L"Update Link");
    while (UndoSteps() > steps) ASSERT_TRUE(Undo());
    EXPECT_EQ(Geometry(link)["link"], resfile::WideToUtf8Lossy(picture));
    EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), kInch, 1e-12);
  }
}

// Update now reads the source file as it is on disk now.
TEST_F(copy_EditLink, UpdateNowReadsTheSourceAgain) {
  const std::wstring picture = WriteFile("a.png", Png(96, 48));
  const long link = Frame(picture);
  const std::string updated = Png(48, 96) + "tail";
  WriteFile("a.png", updated);
  AnswerLinks({Choose(L"#0"), Press(210)});
  Run("EditLinkCmd");
  EXPECT_NEAR(Geometry(link)["size"][0].get<double>(), 0.5 * kInch, 1e-12);
  EXPECT_NEAR(Geometry(link)["size"][1].get<double>(), kInch, 1e-12);
  EXPECT_EQ(Geometry(link)["bytes"], updated.size());
  EXPECT_EQ(UndoNames().front(), L"Update Link");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Geometry(link)["bytes"], 0);
}

// Break: a link that may be broken keeps its picture as a static one; one whose status marks
// it unbreakable stays linked, and the user hears why only when the application allows it.
TEST_F(copy_EditLink, BreakIsRefusedForAnUnbreakableLinkWithTheMessageOnlyWhenAllowed) {
  for (bool message : {false, true}) {
    Fresh();
    drawcore::Application::Get().SetLinkRefusalMessage(message);
    const std::wstring picture = WriteFile("a.png", Png(96, 48));
    const long breakable = Frame(picture);
    setMode(EmbedrtTestMode::kNormal, kVexOleStatusCannotBreak);
    const long kept = Frame(picture);
    setMode(EmbedrtTestMode::kNormal, 0);
    AnswerLinks({Choose(L"#1"), Press(209), Look(206), Choose(L"#0"), Press(209), Look(206)});
    if (message)
      session->QueueAnswer({.kind = win::UserAnswer::Kind::MessageBox, .id = IDOK, .controls = {}, .button = IDOK,
                            .steps = {}, .text = {}, .path = {}});
    Run("EditLinkCmd");
    EXPECT_EQ(Geometry(kept)["content"], "linkedFile") << message;
    EXPECT_EQ(Geometry(breakable)["content"], "staticPicture") << message;
    const auto boxes = session->Events().OfType("messageBox");
    ASSERT_EQ(boxes.size(), message ? 1u : 0u);
    if (message) {
      EXPECT_EQ(boxes[0].text, L"This link cannot be broken.");
      EXPECT_EQ(boxes[0].flags & MB_TASKMODAL, MB_TASKMODAL);
    }
    const auto lists = Looks(206);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].x, 2) << "the refused link is still listed";
    EXPECT_EQ(lists[1].x, 1) << "the broken link left the list";
    EXPECT_EQ(UndoNames().front(), L"Break Link");
  }
}

}  // namespace
}  // namespace copy_testing
