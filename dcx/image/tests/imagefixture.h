// A session with a view of 0.4 x 0.3 model units (pictures are a few centimetres), picture
// files in a folder of its own, the picture library registered under the application's
// "InsertImage" key, the scripted user's answers to the picture dialog, and the creation
// library's test switch.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "drawcore/document.h"
#include "drawcore/sheet.h"
#include "drawcore/testing/picturefiles.h"
#include "embedrt/embedrt.h"
#include "imageids.h"
#include "picinsert/picinsert.h"
#include "resfile/utf8.h"
#include "shell/moduletest.h"
#include "shell/paperfilessessiontest.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "win/api.h"
#include "win/host.h"

namespace image_testing {

inline constexpr wchar_t kInsertImageKey[] = L"Software\\Norvel\\Applications\\Draft2D\\InsertImage";

using drawcore::testing::Png;  // 96 pixels an inch: 96 x 48 is 1 x 0.5 inch
constexpr double kInch = 0.0254;

class ImageSession : public shell::testing::PaperFilesSessionTest {
 protected:
  ImageSession() : PaperFilesSessionTest("image_test") {}
  void SetUp() override {
    PaperFilesSessionTest::SetUp();
    picture = WriteFile("inch.png", Png(96, 48));
    Prepare();
  }
  void TearDown() override {
    if (library) FreeLibrary(library);
    library = nullptr;
    PaperFilesSessionTest::TearDown();
  }
  // The registry and the creation library of a fresh session.
  void Prepare() {
    RegisterPictureLibrary(L"picinsert.dll");
    if (library) FreeLibrary(library);
    library = LoadLibraryA(kEmbedrtLibrary);
    setMode = library ? reinterpret_cast<EmbedrtSetTestModeFunction>(GetProcAddress(library, kEmbedrtSetTestMode))
                      : nullptr;
    if (setMode) setMode(EmbedrtTestMode::kNormal, 0);
  }
  void Fresh() {
    NewSession();
    Prepare();
  }
  static void RegisterPictureLibrary(const wchar_t* name) {
    RegSetValue(HKEY_LOCAL_MACHINE, kInsertImageKey, REG_SZ, name, 0);
  }
  // The user's next picture dialog: the file, linked or embedded, and OK.
  void AnswerPicture(const std::string& path, bool link = false) {
    shell::testing::AnswerDialog(*session, static_cast<int>(kInsertImageDialogId), {}, IDOK,
                                 {{IDC_PI_FILE, resfile::Utf8ToWideLossy(path)}, {IDC_PI_LINK, link ? L"1" : L"0"}});
  }
  // The user's next working-units dialog: the five values and OK, or a button.
  void AnswerUnits(const std::wstring& master, const std::wstring& sub, const std::wstring& unit,
                   const std::wstring& x, const std::wstring& y, int button = IDOK) {
    shell::testing::AnswerDialog(
        *session, static_cast<int>(kWorkingUnitsDialogId), {}, button,
        {{IDC_WU_MASTER, master}, {IDC_WU_SUB, sub}, {IDC_WU_UNIT, unit}, {IDC_WU_ORIGIN_X, x}, {IDC_WU_ORIGIN_Y, y}});
  }
  // The picture chosen and its frame made: the command then waits for the placement.
  void StartWith(const std::string& path) {
    AnswerPicture(path);
    StartCommand("Image_Command");
  }
  nlohmann::json Frames() { return Elements("oleFrame"); }
  nlohmann::json Frame() { return Frames().back()["geometry"]; }
  bool CommandRuns() { return session->ActiveCommand() != nullptr; }
  drawcore::Sheet& Sheet() { return *Doc()->RootSheet(); }
  std::wstring IsActive() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInsertImageKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return L"<no key>";
    wchar_t value[16] = L"";
    DWORD type = 0, size = sizeof value;
    const LONG read = RegQueryValueEx(key, L"IsActive", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? value : L"<none>";
  }

  std::string picture;
  HMODULE library = nullptr;
  EmbedrtSetTestModeFunction setMode = nullptr;
};

}  // namespace image_testing
