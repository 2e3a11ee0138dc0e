// The picture library as the image command loads it: by name, for one use at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drawcore/testing/picturefiles.h"
#include "picinsert/picinsert.h"
#include "resfile/utf8.h"
#include "shell/moduletest.h"
#include "shell/sessiontest.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using drawcore::testing::Png;
using shell::testing::SessionTest;

// Drives the library through its exported functions, loaded by name for each test and freed
// afterwards. The dialogs run modally inside the call, so a test first queues the scripted answer,
// then calls the export and checks the out parameters. Pictures and world files are written to a
// temporary folder that lives as long as one test. Refusals and flag calls leave no out parameter
// to check, so they are counted in the session's events.
class PicinsertLibrary : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    library = LoadLibraryA(kPicinsertLibrary);
    ASSERT_NE(library, nullptr);
    insert = reinterpret_cast<InsertImageUIFunction>(GetProcAddress(library, kInsertImageUI));
    units = reinterpret_cast<MuSuPuUIFunction>(GetProcAddress(library, kMuSuPuUI));
    // A fatal failure in SetUp keeps the test body from running, so the tests call both pointers
    // without checking them.
    ASSERT_TRUE(insert && units);
    folder = std::make_unique<shell::testing::TempFolder>("picinsert_test");
  }
  void TearDown() override {
    // The function pointers are dead from here on.
    FreeLibrary(library);
    folder.reset();
    SessionTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before its path is returned. Binary mode keeps the picture's bytes unchanged.
    std::ofstream(folder->Path() / name, std::ios::binary) << bytes;
    return (folder->Path() / name).string();
  }
  // Must be called before the export that opens the dialog. Controls are given as id and text, a
  // check box as "1" or "0".
  void Answer(UINT dialog, std::vector<std::pair<int, std::wstring>> controls, int button = IDOK) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = static_cast<int>(dialog);
    answer.controls = std::move(controls);
    answer.button = button;
    session->QueueAnswer(answer);
  }
  struct Result {
    // The -1 values are none the library writes, so an out parameter left untouched shows up in
    // the comparison.
    int answer = 0, flag = -1, origin = -1, width = 0, height = 0;
    double transform[16] = {};
    GUserText prompts[2];
    OLEUIINSERTOBJECT request;
    char file[260] = "";
  };
  void Run(Result& r) {
    // The link flag is set on entry, so the cases with an unticked box prove that OK clears it.
    r.request.dwFlags = IOF_SELECTCREATEFROMFILE | IOF_CHECKLINK;
    // The request points into r itself, so r must stay where it is while the request is in use.
    r.request.lpszFile = r.file;
    r.request.cchFile = sizeof r.file;
    r.answer = insert(&r.request, &r.flag, r.transform, r.prompts, &r.origin, &r.width, &r.height);
  }

  HMODULE library = nullptr;
  InsertImageUIFunction insert = nullptr;
  MuSuPuUIFunction units = nullptr;
  std::unique_ptr<shell::testing::TempFolder> folder;
};

// A picture's file, link box and pixel size; its own placement from a world file of either
// name, or none (identity, origin code 4).
TEST_F(PicinsertLibrary, ThePictureDialogFillsTheRequestAndReadsTheWorldFile) {
  const std::string plain = Write("plain.png", Png(96, 48));
  const std::string placed = Write("placed.png", Png(10, 20));
  // The two world files differ in layout as well as in name: one number per line here, all on one
  // line for "named.wld".
  Write("placed.pngw", "2\n0.5\n-0.25\n-3\n100\n200\n");
  const std::string named = Write("named.png", Png(4, 4));
  Write("named.wld", "1 0 0 -1 7 8");
  struct Case {
    std::string path;
    bool link;
    int flag, origin, width, height;
    // Each name carries the index of the transform entry it is compared with.
    double t0, t1, t4, t5, t12, t13;
  } cases[] = {
      {plain, false, 0, 4, 96, 48, 1, 0, 0, 1, 0, 0},
      {placed, true, 1, 0, 10, 20, 2, 0.5, -0.25, -3, 100, 200},
      {named, false, 1, 0, 4, 4, 1, 0, 0, -1, 7, 8},
  };
  for (const Case& c : cases) {
    Answer(kInsertImageDialogId, {{IDC_PI_FILE, resfile::Utf8ToWideLossy(c.path)}, {IDC_PI_LINK, c.link ? L"1" : L"0"}});
    // A fresh result for each case, so nothing from the previous picture can satisfy the checks.
    Result r;
    Run(r);
    EXPECT_EQ(r.answer, 1) << c.path;
    EXPECT_EQ(std::string(r.file), c.path);
    EXPECT_EQ((r.request.dwFlags & IOF_CHECKLINK) != 0, c.link) << c.path;
    EXPECT_EQ(std::make_tuple(r.flag, r.origin, r.width, r.height), std::make_tuple(c.flag, c.origin, c.width, c.height));
    EXPECT_EQ(std::make_tuple(r.transform[0], r.transform[1], r.transform[4], r.transform[5], r.transform[12], r.transform[13]),
              std::make_tuple(c.t0, c.t1, c.t4, c.t5, c.t12, c.t13)) << c.path;
    // These two come from the identity and must survive a world file as well.
    EXPECT_EQ(r.transform[10], 1.0);
    EXPECT_EQ(r.transform[15], 1.0);
    EXPECT_FALSE(r.prompts[0].IsEmpty());
    EXPECT_FALSE(r.prompts[1].IsEmpty());
  }
}

// A file that is no picture (or none at all) is refused in the dialog, which stays open; the
// scripted user then cancels (2).
TEST_F(PicinsertLibrary, AFileThatIsNoPictureIsRefused) {
  const std::string text = Write("notes.txt", "not a picture");
  // One file exists but holds text, the other does not exist; both must take the same way out.
  for (const std::string& path : {text, (folder->Path() / "missing.png").string()}) {
    Answer(kInsertImageDialogId, {{IDC_PI_FILE, resfile::Utf8ToWideLossy(path)}});
    Result r;
    Run(r);
    EXPECT_EQ(r.answer, 2) << path;
  }
  // One message box for each refused file, counted before the plain cancel below.
  EXPECT_EQ(session->Events().OfType("messageBox").size(), 2u);
  Answer(kInsertImageDialogId, {}, IDCANCEL);
  Result r;
  Run(r);
  EXPECT_EQ(r.answer, 2);
}

// The working units: OK writes them back (the unit by its abbreviation), back answers 2,
// cancel 0 with the values untouched; the flag switches are recorded.
TEST_F(PicinsertLibrary, TheUnitsDialogAnswersOkBackOrCancel) {
  double master = 1, sub = 1, x = 0, y = 0;
  // Differs from the 65 expected after "ft", so the check shows that the code was written back.
  int unit = 64;
  Answer(kWorkingUnitsDialogId, {{IDC_WU_MASTER, L"12"}, {IDC_WU_SUB, L"1000"}, {IDC_WU_UNIT, L"ft"},
                                 {IDC_WU_ORIGIN_X, L"5.5"}, {IDC_WU_ORIGIN_Y, L"-2"}});
  EXPECT_EQ(units(&master, &sub, &unit, &x, &y), 1);
  EXPECT_EQ(std::make_tuple(master, sub, unit, x, y), std::make_tuple(12.0, 1000.0, 65, 5.5, -2.0));
  // The variables keep the 12, 1000, 65, 5.5 and -2 from the OK above, so the later check of
  // master covers back as well as cancel.
  Answer(kWorkingUnitsDialogId, {}, IDC_WU_BACK);
  EXPECT_EQ(units(&master, &sub, &unit, &x, &y), 2);
  // A value is typed before cancelling; master staying 12 shows that it never reaches the caller.
  Answer(kWorkingUnitsDialogId, {{IDC_WU_MASTER, L"3"}}, IDCANCEL);
  EXPECT_EQ(units(&master, &sub, &unit, &x, &y), 0);
  EXPECT_EQ(master, 12.0);
  for (const char* name : {kPutScaledFlag, kPutShiftedFlag}) {
    auto put = reinterpret_cast<PutPictureFlagFunction>(GetProcAddress(library, name));
    ASSERT_NE(put, nullptr);
    // The switches only record the call, so no picture object is needed.
    EXPECT_EQ(put(nullptr, 0), S_OK);
  }
  const auto flags = session->Events().OfType("pictureFlag");
  ASSERT_EQ(flags.size(), 2u);
  // The events come in the order of the calls in the loop above.
  EXPECT_EQ(flags[0].text, L"scaled");
  EXPECT_EQ(flags[1].text, L"shifted");
}

}  // namespace
