/*
 * Plays the paste special dialog over various clipboard contents and checks what it listed, what
 * the creation library was asked for and what reached the drawing. A test fills the clipboard,
 * queues the dialog's answer and only then runs the command, because the dialog is answered while
 * the command runs. The outcome is read back from the session's events: sheetControl for looks at
 * a control, oleCreate for requests to the library, dialog for the dialog itself. The helpers read
 * all events of the session, so a table of cases needs a new session for each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "copyfixture.h"
#include "drawcore/testing/picturefiles.h"
#include "embedrt/embedrt.h"
#include "shell/moduletest.h"
#include "storage/data_transfer.h"
#include "storage/object_descriptor.h"
#include "storage/testing/clipboard_fill.h"
#include "storage/testing/transfer_helpers.h"
#include "resfile/utf8.h"
#include "win/api.h"

namespace copy_testing {
namespace {

// A PNG of 96 x 48 pixels.
const std::string kInchPng = drawcore::testing::Png(96, 48);

using storage::testing::ClipboardWith;

UINT Format(const wchar_t* name) { return RegisterClipboardFormat(name); }

// The bytes of an object descriptor whose source is the given text; the link case passes the path
// of the picture file here.
std::string Descriptor(const std::wstring& source) {
  storage::ObjectDescriptor descriptor;
  descriptor.fullUserTypeName = L"Picture";
  descriptor.sourceOfCopy = source;
  return storage::testing::DescriptorBytes(descriptor);
}

class copy_PasteSpecial : public CopySession {
 protected:
  void SetUp() override {
    view = {800, 600, 0.0005, 0.0, 0.0};
    CopySession::SetUp();
    folder = std::make_unique<shell::testing::TempFolder>("pastespc_test");
    picture = (folder->Path() / "linked.png").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test can link to it.
    std::ofstream(picture, std::ios::binary) << kInchPng;
  }
  // The base tears down first, so that the linked picture's folder outlasts the session's use of
  // it.
  void TearDown() override {
    CopySession::TearDown();
    folder.reset();
  }
  // A fresh session for the next case of a table (the picture file stays).
  void Fresh() {
    NewSession();
    // SetUp clears the log only once per test, so a new session within a test has to clear it
    // again.
    drawcore::EngineCallLog().clear();
  }
  // The user's paste special dialog: the steps, then OK (or Cancel).
  void AnswerDialog(std::vector<win::SheetStep> steps, int button = IDOK) {
    shell::testing::AnswerDialog(*session, 1003, std::move(steps), button);
  }
  static win::SheetStep Choose(const wchar_t* entry) { return {win::SheetStep::Action::Choose, 505, entry}; }
  static win::SheetStep Look(int control) { return {win::SheetStep::Action::Look, control, L""}; }
  static win::SheetStep TickLink() { return {win::SheetStep::Action::Tick, 501, L"1"}; }
  // The entries the dialog listed (the first look of the format list).
  std::string Listed() {
    // Only the first look at the list counts. Its entries come as one text with a line break
    // between them, such as the native title, then Object.
    for (const win::Event& event : session->Events().OfType("sheetControl"))
      if (event.textId == 505) return resfile::WideToUtf8Lossy(event.caption);
    // Differs from an empty list, so a case that forgot Look(505) fails with a clear text.
    return "<not looked at>";
  }
  // The mode of each request to the creation library, in order; empty when the library was never
  // asked, as when the native entry is pasted.
  std::vector<long> Modes() {
    std::vector<long> modes;
    for (const win::Event& event : session->Events().OfType("oleCreate")) modes.push_back(static_cast<long>(event.flags));
    return modes;
  }

  std::unique_ptr<shell::testing::TempFolder> folder;
  std::string picture;
};

// One table over the clipboard's contents and the user's choice: the entries offered (the
// native one first, once), what the creation library was asked for, and what was pasted.
TEST_F(copy_PasteSpecial, OffersTheNativeEntryFirstAndMakesWhatTheUserChose) {
  // What is put on the clipboard and answered, then what is expected. The lines count includes the
  // copied original: native only expects 2, the line drawn and the one pasted.
  struct Case {
    const char* name;
    bool copyLine;  // the engine's own copy of a line on the clipboard
    std::vector<std::pair<UINT, std::string>> clipboard;
    std::vector<win::SheetStep> steps;
    std::string listed;
    std::vector<long> modes;
    size_t lines, frames;
  };
  const UINT embed = Format(CF_EMBEDSOURCE_NAME), link = Format(CF_LINKSOURCE_NAME);
  const UINT linkDescriptor = Format(CF_LINKSRCDESCRIPTOR_NAME), native = Format(L"Marlo2D");
  const std::string title = "Draft2D Drawing";
  // The first and last cases choose nothing, so OK takes the entry the dialog starts with. In the
  // last one the native title is still listed, because its format is on the clipboard, but its
  // bytes are no copy; the paste then falls to the embedded object, mode 5, and makes one frame
  // and no line.
  const Case cases[] = {
      {"native only", true, {}, {Look(505)}, title, {}, 2, 0},
      {"embeddable, chosen", false, {{embed, kInchPng}}, {Look(505), Choose(L"Object")}, "Object", {5}, 0, 1},
      {"link, ticked", false, {{link, "moniker"}, {linkDescriptor, Descriptor(resfile::Utf8ToWideLossy(picture))}},
       {Look(505), TickLink()}, "Link", {1}, 0, 1},
      {"picture, chosen", false, {{Format(L"PNG"), kInchPng}}, {Look(505), Choose(L"Picture (PNG)")},
       "Picture (PNG)", {7}, 0, 1},
      {"native refused: embedded instead", false, {{native, "not a copy"}, {embed, kInchPng}}, {Look(505)},
       title + "\nObject", {5}, 0, 1},
  };
  for (const Case& c : cases) {
    Fresh();
    if (c.copyLine) {
      Select({LineStep(L"Line", 0, 0, 0.1, 0)});
      Run("Copy_Command");
      // Without this the copied line would stay selected, and the check for one selected element
      // could not tell the pasted line from it.
      Doc()->Selection()->Clear();
    } else {
      ClipboardWith(c.clipboard);
    }
    // Taken after the clipboard is filled, as LineStep adds an undo step of its own in the native
    // case.
    const size_t stepsBefore = UndoSteps();
    AnswerDialog(c.steps);
    Run("PasteSpecial_Command");
    EXPECT_EQ(Listed(), c.listed) << c.name;
    EXPECT_EQ(Modes(), c.modes) << c.name;
    EXPECT_EQ(Lines().size(), c.lines) << c.name;
    EXPECT_EQ(Elements("oleFrame").size(), c.frames) << c.name;
    // Stops the test on a mismatch, so that front() below is not called on an empty list of names.
    ASSERT_EQ(UndoSteps(), stepsBefore + 1) << c.name;
    EXPECT_EQ(UndoNames().front(), L"Paste Special") << c.name;
    EXPECT_EQ(Selected().size(), 1u) << c.name << ": the new element is selected";
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

TEST_F(copy_PasteSpecial, WordOneOfTheDescriptorIsTheClipboardsDataObjectAndNoIconIsOffered) {
  ClipboardWith({{Format(L"PNG"), kInchPng}});
  // No entry is chosen: the picture format is the only one on the clipboard, so OK takes it.
  AnswerDialog({Look(506)});
  Run("PasteSpecial_Command");
  const auto created = session->Events().OfType("oleCreate");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].text, L"dataObject");
  EXPECT_EQ(created[0].answer, 0) << "word 2 is 0";
  EXPECT_EQ(created[0].x, 0) << "words 3-11 are 0";
  const auto looks = session->Events().OfType("sheetControl");
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].answer, 0) << "display as icon is disabled";
}

// Cancel closes an empty step; nothing is made or reported.
TEST_F(copy_PasteSpecial, CancelClosesAnEmptyStep) {
  ClipboardWith({{Format(L"PNG"), kInchPng}});
  const size_t stepsBefore = UndoSteps();
  AnswerDialog({}, IDCANCEL);
  Run("PasteSpecial_Command");
  EXPECT_TRUE(Modes().empty());
  EXPECT_EQ(UndoSteps(), stepsBefore) << "the empty step leaves nothing behind";
  EXPECT_FALSE(GroupOpen());
  EXPECT_EQ(Errors(), 0u);
  // Shows that the dialog did come up and was cancelled, and that the command did not simply end
  // before it.
  EXPECT_EQ(session->Events().OfType("dialog").size(), 1u);
}

// Without the creation library no choice makes anything, the native one included, and
// nothing is reported.
TEST_F(copy_PasteSpecial, WithoutTheCreationLibraryNothingIsMade) {
  // A copy of the modules folder that lacks only the creation library. The session has to be made
  // after modulesFolder is set, since a new session loads its libraries afresh.
  shell::testing::TempFolder modules("pastespc_modules");
  for (const auto& entry : std::filesystem::directory_iterator(shell::testing::ModulesFolder()))
    if (entry.path().filename() != "embedrt.dll") std::filesystem::copy(entry.path(), modules.Path() / entry.path().filename());
  modulesFolder = modules.Path();
  NewSession();
  Select({LineStep(L"Line", 0, 0, 0.1, 0)});
  Run("Copy_Command");
  AnswerDialog({});
  Run("PasteSpecial_Command");
  // Only the original is there; a native paste would have made it two.
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(session->Events().OfType("dialog").size(), 1u) << "the dialog was shown";
  // The session must end before the local modules folder is deleted, because Windows does not
  // delete a library file that is still loaded.
  session.reset();
}

}  // namespace
}  // namespace copy_testing
