// The insert-object dialog and the frame creation, as the placement command runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawcore/style_interfaces.h"
#include "drawcore/testing/picturefiles.h"
#include "enclosurefixture.h"

namespace enclosure_testing {
namespace {

class enclosure_InsertObject : public EnclosureSession {};

// What the user chooses becomes the creation library's descriptor; Cancel loads nothing.
TEST_F(enclosure_InsertObject, TheChoiceBecomesTheDescriptorAndCancelLoadsNothing) {
  std::string picture;
  struct Case {
    const char* what;
    std::function<void()> answer;
    bool made;
    UINT mode;
    int word2;
    std::wstring word1;
  } cases[] = {
      {"cancel", [&] { AnswerCancel(); }, false, 0, 0, L""},
      {"embed", [&] { AnswerFile(picture, false); }, true, 3, 0x10022, L"the file"},
      {"link", [&] { AnswerFile(picture, true); }, true, 0, 0x10022, L"the file"},
      {"new", [&] { AnswerNewObject(L"Chart"); }, true, 6, 0, com::FormatGuid(CLSID_TestChart)},
      // Not listed, the drawing class cannot be chosen: the first class listed stays chosen.
      {"own documents are not listed", [&] { AnswerNewObject(L"Drawing"); }, true, 6, 0,
       com::FormatGuid(CLSID_TestSketchPad)},
  };
  for (const Case& c : cases) {
    Fresh();
    picture = WriteFile("pic.png", kInchPng);
    c.answer();
    StartPlacement();
    std::vector<win::Event> descriptors = Descriptors();
    std::vector<win::Event> dialogs = session->Events().OfType("dialog");
    ASSERT_EQ(dialogs.size(), 1u) << c.what;
    EXPECT_EQ(dialogs[0].textId, 1000);
    ASSERT_EQ(descriptors.size(), c.made ? 1u : 0u) << c.what;
    EXPECT_EQ(Errors(), 0u) << c.what;
    if (!c.made) {
      EXPECT_EQ(GetModuleHandle(L"embedrt.dll"), library) << "loaded by the test alone";
      EXPECT_TRUE(Frames().empty());
      EXPECT_FALSE(CommandRuns()) << "a cancel ends the command";
      continue;
    }
    EXPECT_EQ(descriptors[0].flags, c.mode) << c.what;
    EXPECT_EQ(descriptors[0].answer, c.word2) << c.what;
    EXPECT_EQ(descriptors[0].text, c.word1 == L"the file" ? resfile::Utf8ToWideLossy(picture) : c.word1) << c.what;
    EXPECT_EQ(descriptors[0].x, 0) << "words 3-11 are 0";
    EXPECT_EQ(Frames().size(), 1u);
  }
}

// The display-as-icon box and the change-icon button do nothing: the dialog stays open.
TEST_F(enclosure_InsertObject, TheIconControlsAreKeptFromTheDialog) {
  for (int control : {2104, 2105}) {
    Fresh();
    const std::string picture = WriteFile("pic.png", kInchPng);
    Answer({{2101, L"1"}, {2106, resfile::Utf8ToWideLossy(picture)}}, control);
    StartPlacement();
    EXPECT_TRUE(Descriptors().empty()) << control << " closed nothing: the user gave up";
    EXPECT_EQ(session->Events().OfType("dialog").at(0).answer, IDCANCEL);
  }
}

// What the library does not make counts as a cancel, without a message; a failure is
// reported; a frame that asks to be abandoned is deleted again.
TEST_F(enclosure_InsertObject, NothingMadeIsACancelAndAFailureIsReported) {
  struct Case {
    EmbedrtTestMode mode;
    DWORD status;
    size_t errors;
  } cases[] = {
      {EmbedrtTestMode::kEmptyResult, 0, 0},
      {EmbedrtTestMode::kNormal, kVexOleStatusAbandon, 0},
      {EmbedrtTestMode::kNegativeResult, 0, 1},
      {EmbedrtTestMode::kNoFormat, 0, 1},
  };
  for (const Case& c : cases) {
    Fresh();
    const std::string picture = WriteFile("pic.png", kInchPng);
    setMode(c.mode, c.status);
    AnswerFile(picture, false);
    StartPlacement();
    EXPECT_EQ(Descriptors().size(), 1u);
    EXPECT_TRUE(Frames().empty()) << static_cast<int>(c.mode);
    EXPECT_EQ(Errors(), c.errors) << static_cast<int>(c.mode) << " " << c.status;
    EXPECT_EQ(session->Events().OfType("messageBox").size(), 0u);
    EXPECT_FALSE(CommandRuns());
    EXPECT_EQ(UndoSteps(), 0u) << "nothing of the run stays";
  }
}

// A picture file whose header claims more than a drawing holds, embedded or linked, is
// refused by the creation library with a message naming the file and the limit; the failure
// is reported and no frame is made.
TEST_F(enclosure_InsertObject, AHugePictureIsRefusedNamingTheFileAndTheLimit) {
  const std::pair<const char*, std::string> files[] = {
      {"wide.bmp", drawcore::testing::Bitmap(16000, 16000, false)},
      {"huge.bmp", drawcore::testing::Bitmap(20000, 20000, false)},
      {"huge.gif", drawcore::testing::Gif(20000, 20000)},
  };
  for (const auto& [name, bytes] : files) {
    for (bool link : {false, true}) {
      Fresh();
      const std::string path = WriteFile(name, bytes);
      AnswerFile(path, link);
      StartPlacement();
      const std::vector<win::Event> boxes = session->Events().OfType("messageBox");
      ASSERT_EQ(boxes.size(), 1u) << name;
      EXPECT_EQ(boxes[0].text.find(L"\"" + resfile::Utf8ToWideLossy(path) + L"\" claims"), 0u) << boxes[0].text;
      EXPECT_NE(boxes[0].text.find(L"at most 64 megapixels (256 MB decoded)"), std::wstring::npos);
      EXPECT_EQ(Errors(), 1u) << name;
      EXPECT_TRUE(Frames().empty()) << name;
      EXPECT_FALSE(CommandRuns()) << name;
      EXPECT_EQ(UndoSteps(), 0u) << name;
    }
  }
}

// Only a regular file that decodes whole is taken as a picture: a folder, a pipe, a device and
// each kind of damaged picture, embedded or linked, are refused at once with a message that
// names the file and what is wrong with it; the failure is reported and no frame is made.
TEST_F(enclosure_InsertObject, AFileThatIsNoWholePictureIsRefusedNamingIt) {
  const size_t count = drawcore::testing::RefusedPictures(folder->Path()).size();
  for (size_t i = 0; i < count; ++i) {
    for (bool link : {false, true}) {
      Fresh();  // a folder of its own too
      const auto [file, says] = drawcore::testing::RefusedPictures(folder->Path()).at(i);
      const std::string path = file.string();
      AnswerFile(path, link);
      StartPlacement();
      const std::vector<win::Event> boxes = session->Events().OfType("messageBox");
      ASSERT_EQ(boxes.size(), 1u) << path;
      EXPECT_EQ(boxes[0].text.find(L"\"" + resfile::Utf8ToWideLossy(path) + L"\"" + says), 0u) << boxes[0].text;
      EXPECT_EQ(Errors(), 1u) << path;
      EXPECT_TRUE(Frames().empty()) << path;
      EXPECT_FALSE(CommandRuns()) << path;
      EXPECT_EQ(UndoSteps(), 0u) << path;
    }
  }
}

// Without the library, or with a library that lacks the export, nothing is made and nothing
// is said.
TEST_F(enclosure_InsertObject, AMissingLibraryOrExportIsACancel) {
  const std::string picture = WriteFile("pic.png", kInchPng);
  for (bool exportMissing : {false, true}) {
    shell::testing::TempFolder modules("enclosure_modules");
    for (const auto& entry : std::filesystem::directory_iterator(shell::testing::ModulesFolder())) {
      if (entry.path().filename() == "embedrt.dll") continue;
      if (entry.path().filename() == "enclosure.dcx" || entry.path().filename() == "2D.DRX")
        std::filesystem::copy_file(entry.path(), modules.Path() / entry.path().filename());
    }
    // A code library of the build that exports no creation function, under the library's name.
    if (exportMissing)
      std::filesystem::copy_file(shell::testing::ModulesFolder() / ".." / "lib" / "libsymbol.so",
                                 modules.Path() / "embedrt.dll");
    if (library) FreeLibrary(library);
    library = nullptr;
    modulesFolder = modules.Path();
    NewSession();
    AnswerFile(picture, false);
    StartPlacement();
    EXPECT_TRUE(Descriptors().empty());
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Errors(), 0u) << exportMissing;
    EXPECT_FALSE(CommandRuns());
    session.reset();
  }
}

// The frame's border takes the document's active line style.
TEST_F(enclosure_InsertObject, TheFrameTakesTheActiveLineStyle) {
  AnswerNewObject(L"Chart");
  StartPlacement();
  com::Ref<IVexStyleLibrarian> librarian;
  ASSERT_EQ(static_cast<IVexDocument*>(Doc())->GetService(IID_IVexStyleLibrarian, librarian.put_void()), S_OK);
  LONG id = 0;
  ASSERT_EQ(librarian->GetActiveStyleId(LinearStyleTypeId, &id, 0), S_OK);
  wchar_t name[128] = {};
  LONG size = 128;
  ASSERT_EQ(librarian->GetStyleName(id, name, &size), S_OK);
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_EQ(Frames()[0]["geometry"]["border"]["style"], resfile::WideToUtf8Lossy(name));
  EXPECT_NE(std::wstring(name), L"");
}

}  // namespace
}  // namespace enclosure_testing
