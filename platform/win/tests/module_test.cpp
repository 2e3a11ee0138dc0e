// Modules load from the modules folder by case-insensitive name, initialise through
// DllMain, are reference counted, and resource libraries give their resources.
#include <sys/wait.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "resfile/resfile.h"
#include "win/gdi.h"
#include "win/imagelist.h"
#include "win/resource_search.h"

namespace wintest {
namespace {

using AnswerFunction = int (*)();

// Runs each test in a session whose modules folder holds the built test modules. These report what
// their DllMain does as "module" events, so the event texts give the order of attach and detach.
class WinModule : public SessionTest {
 protected:
  void SetUp() override { StartSession({{}, WIN_TEST_MODULES}); }

  std::vector<std::wstring> ModuleEvents() {
    std::vector<std::wstring> texts;
    for (const win::Event& event : Host().Events().OfType("module")) texts.push_back(event.text);
    return texts;
  }
  // Gives 0 when the module has no such export. The loadable modules answer with different
  // non-zero numbers (42, 7 and 30), so a result also tells which module was reached.
  static int Answer(HMODULE module) {
    auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(module, "ModuleAnswer"));
    return answer ? answer() : 0;
  }
};

TEST_F(WinModule, LoadsByCaseInsensitiveNameAndCountsReferences) {
  HMODULE module = LoadLibrary(L"wintestattaching.DCX");
  ASSERT_NE(module, nullptr) << win::LastLoadError();
  EXPECT_EQ(ModuleEvents(), (std::vector<std::wstring>{L"attach"}));
  EXPECT_EQ(Host().Events().OfType("module")[0].textId, static_cast<long>(reinterpret_cast<std::uintptr_t>(module)))
      << "DllMain gets the module's own handle";
  EXPECT_EQ(Answer(module), 42);

  // Widened character by character, which is enough for an ASCII path.
  const std::string folder = WIN_TEST_MODULES;
  EXPECT_EQ(LoadLibrary((std::wstring(folder.begin(), folder.end()) + L"/WINTESTATTACHING.dcx").c_str()), module)
      << "a full path finds the same module";
  // The name is found without its extension. Asking for a handle takes no reference: the two loads
  // above are matched by exactly two FreeLibrary calls below.
  EXPECT_EQ(GetModuleHandle(L"WinTestAttaching"), module);
  EXPECT_EQ(ModuleEvents().size(), 1u) << "a second load does not initialise again";

  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileName(module, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  // "WinTestAttaching.dcx" has 20 characters. The path ends in the name as the file spells it, not
  // as either load spelled it.
  EXPECT_EQ(std::wstring(path).substr(length - 20), L"WinTestAttaching.dcx");
  wchar_t small[4];
  // A buffer that is too small gives back its own size, 4, and the last error marks the cut.
  EXPECT_EQ(GetModuleFileName(module, small, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(Answer(module), 42) << "one reference is left";
  EXPECT_TRUE(FreeLibrary(module));
  // The second FreeLibrary drops the last reference, which runs the detach. From here the handle
  // is stale, and lookups and a further free through it must fail.
  EXPECT_EQ(ModuleEvents(), (std::vector<std::wstring>{L"attach", L"detach"}));
  EXPECT_EQ(GetProcAddress(module, "ModuleAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetModuleHandle(L"WinTestAttaching.dcx"), nullptr);
  EXPECT_FALSE(FreeLibrary(module));
}

TEST_F(WinModule, ARefusingDllMainFailsTheLoad) {
  EXPECT_EQ(LoadLibrary(L"WinTestRefusing.dax"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // A DllMain that returns false for attach is still called for detach before the module is
  // dropped, so the module records both events.
  EXPECT_EQ(ModuleEvents(), (std::vector<std::wstring>{L"refused attach", L"detach after refusal"}));
  EXPECT_EQ(GetModuleHandle(L"WinTestRefusing.dax"), nullptr);
}

// Opening a module that crashes the loader fails with the reason, and the process goes on: the
// module was first opened in a probe process, once while the file stays as it is.
TEST_F(WinModule, AModuleThatCrashesWhenOpenedIsRefusedAndTheProcessGoesOn) {
  // The second attempt must fail with the same reason as the first, although the file has not
  // changed and need not be probed again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(LoadLibrary(L"WinTestCrashing.dcx"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    EXPECT_NE(win::LastLoadError().find("WinTestCrashing.dcx: opening it in a probe process ended with"), std::string::npos)
        << win::LastLoadError();
  }
  HMODULE module = LoadLibrary(L"WinTestPlain.dvx");
  EXPECT_NE(module, nullptr) << "the others still load";
  FreeLibrary(module);
}

// Loads module name in a process of its own with the registry kept in registry: whether it
// loaded, and how many modules that process opened in a probe process.
std::pair<bool, int> LoadInAnotherProcess(const std::filesystem::path& registry, const std::filesystem::path& modules,
                                          const std::string& name) {
  // popen passes this to a shell, so the quotes keep a path with spaces together as one argument.
  const std::string command =
      std::string(WIN_REGISTRY_HELPER) + " load '" + registry.string() + "' '" + modules.string() + "' " + name;
  FILE* output = ::popen(command.c_str(), "r");
  if (!output) return {false, -1};
  // The helper prints its probe count as a number. If none can be read the count stays -1, which
  // matches no expected value, so a broken helper cannot pass for one that made no probes.
  int probes = -1;
  if (std::fscanf(output, "%d", &probes) != 1) probes = -1;
  const int status = ::pclose(output);
  // pclose gives a wait status, not an exit code. A process ended by a signal therefore counts as
  // not having loaded the module.
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, probes};
}

// The verdict of a probe is kept in the registry: the next process with that registry probes
// a module again only when its size, time or bytes changed, and a module whose probe failed
// stays refused until it changes.
TEST(WinModuleProbe, TheRegistryKeepsVerdictsForTheNextProcessUntilTheModuleChanges) {
  namespace fs = std::filesystem;
  TempFolder folder;
  // The modules are copied into the temporary folder because the steps below rewrite and redate
  // them.
  const fs::path modules = folder.Path() / "modules", registry = folder.Path() / "registry";
  fs::create_directories(modules);
  fs::create_directories(registry);
  const fs::path plain = modules / "WinTestPlain.dvx", crashing = modules / "WinTestCrashing.dcx";
  fs::copy_file(fs::path(WIN_TEST_MODULES) / "WinTestPlain.dvx", plain);
  fs::copy_file(fs::path(WIN_TEST_MODULES) / "WinTestCrashing.dcx", crashing);
  // Changes the last byte and puts the old write time back, so that neither size nor time gives
  // the change away. XOR with a non-zero value always alters the byte.
  const auto sameSizeOtherBytes = [&] {
    const auto written = fs::last_write_time(plain);
    std::fstream file(plain, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(-1, std::ios::end);
    const char last = static_cast<char>(file.get());
    // The read moved the position past the last byte. Seeking back makes the write overwrite that
    // byte instead of appending, and a file stream needs a seek between reading and writing
    // anyway.
    file.seekp(-1, std::ios::end);
    file.put(static_cast<char>(last ^ 0x5A));
    // Closed before the time is restored, since flushing the byte later would set a new write
    // time.
    file.close();
    fs::last_write_time(plain, written);
  };
  // One run of the helper: a change made first, the module to load, and the expected outcome. A
  // probe count of 1 means the module was opened in a probe process, 0 that the stored verdict was
  // used. The steps build on each other through the shared registry and files, so their order
  // matters: "unchanged" expects 0 only because "first load" stored a verdict.
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* module;
    bool loads;
    int probes;
  } steps[] = {
      {"first load", [] {}, "WinTestPlain.dvx", true, 1},
      {"unchanged", [] {}, "WinTestPlain.dvx", true, 0},
      {"a crashing module", [] {}, "WinTestCrashing.dcx", false, 1},
      {"still crashing", [] {}, "WinTestCrashing.dcx", false, 0},
      {"touched", [&] { fs::last_write_time(plain, fs::last_write_time(plain) - std::chrono::hours(1)); },
       "WinTestPlain.dvx", true, 1},
      {"unchanged since", [] {}, "WinTestPlain.dvx", true, 0},
      {"same size and time, other bytes", sameSizeOtherBytes, "WinTestPlain.dvx", true, 1},
      {"replaced by a module that opens",
       [&] { fs::copy_file(fs::path(WIN_TEST_MODULES) / "WinTestPlain.dvx", crashing, fs::copy_options::overwrite_existing); },
       "WinTestCrashing.dcx", true, 1},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(LoadInAnotherProcess(registry, modules, step.module), std::make_pair(step.loads, step.probes)) << step.what;
  }
}

TEST_F(WinModule, ModulesWithoutDllMainLoadAndExportsAreTheirOwn) {
  HMODULE module = LoadLibrary(L"wintestplain.dvx");
  ASSERT_NE(module, nullptr) << win::LastLoadError();
  EXPECT_EQ(Answer(module), 7);
  // A module without a DllMain loads all the same, and looking the name up must not find some
  // other module's function.
  EXPECT_EQ(GetProcAddress(module, "DllMain"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // An ordinal is passed as a pointer whose value is the small number itself, so it must be told
  // from a name before anything reads it as a string.
  auto numbered = reinterpret_cast<AnswerFunction>(GetProcAddress(module, reinterpret_cast<LPCSTR>(3)));
  ASSERT_NE(numbered, nullptr) << "ordinal 3 is exported";
  EXPECT_EQ(numbered(), 3);
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(4)), nullptr) << "no ordinal 4";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(win::ResourcesOf(module), nullptr);
  EXPECT_EQ(LoadString(module, 1, nullptr, 0), 0);
  FreeLibrary(module);
}

TEST_F(WinModule, OrdinalImportsAreFilledBeforeDllMainAndAMissingOrdinalFailsTheLoad) {
  HMODULE module = LoadLibrary(L"WinTestImporting.dcx");
  ASSERT_NE(module, nullptr) << win::LastLoadError();
  // The text is recorded during DllMain, so it shows that the import slot was already filled when
  // DllMain ran.
  EXPECT_EQ(ModuleEvents(), (std::vector<std::wstring>{L"attach with import"}));
  EXPECT_EQ(Answer(module), 30) << "the imported function answers through the slot";
  HMODULE exporter = GetModuleHandle(L"WinTestPlain.dvx");
  EXPECT_NE(exporter, nullptr) << "the exporting module is loaded with it";
  // The importing module holds the only reference to WinTestPlain.dvx, so freeing the one frees
  // the other.
  FreeLibrary(module);
  EXPECT_EQ(GetModuleHandle(L"WinTestPlain.dvx"), nullptr) << "and freed with it";

  EXPECT_EQ(LoadLibrary(L"WinTestMissingImport.dcx"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(win::LastLoadError(), "WinTestMissingImport.dcx: WinTestPlain.dvx exports no ordinal 9");
  // The list still ends with the first module's detach: the ordinal is checked before DllMain is
  // called, so the failed load adds no event.
  EXPECT_EQ(ModuleEvents(), (std::vector<std::wstring>{L"attach with import", L"detach"}))
      << "the failing module's DllMain never ran";
  EXPECT_EQ(GetModuleHandle(L"WinTestMissingImport.dcx"), nullptr);
  EXPECT_EQ(GetModuleHandle(L"WinTestPlain.dvx"), nullptr) << "what it loaded is freed again";
}

TEST_F(WinModule, MissingModulesFail) {
  EXPECT_EQ(LoadLibrary(L"absent.dcx"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // The extension decides the error: an absent .drx resource library gives "file not found", an
  // absent code module "module not found".
  EXPECT_EQ(LoadLibrary(L"absent.drx"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_NE(GetModuleHandle(nullptr), nullptr) << "the executable";
}

// Writes a small library, Draft.DRX, with one resource of each kind the tests look up, and starts
// a session on its folder. Derived tests call SetUp again to get the file back in its first state.
class WinResourceLibrary : public SessionTest {
 protected:
  void SetUp() override {
    resfile::ResourceTable table;
    table.strings[100] = L"Place a line";
    table.strings[101] = L"";
    resfile::Dialog dialog;
    dialog.id = 200;
    dialog.caption = L"Line Properties";
    dialog.controls.push_back(resfile::Control{1001, "edit", L"", "", 5, 5, 40, 12, 0});
    table.dialogs[200] = dialog;
    resfile::Image bitmap;
    bitmap.kind = "bitmap";
    bitmap.name = L"LineTool";
    bitmap.width = 16;
    bitmap.height = 15;
    // Pixels are 32-bit values with alpha in the top byte, then red, green and blue, so this fills
    // the bitmap with opaque black.
    bitmap.pixels.assign(16 * 15, 0xFF000000);
    table.bitmaps[bitmap.name] = bitmap;
    // Three pictures side by side: red, a black frame around green, blue.
    resfile::Image strip = bitmap;
    // A resource with a numeric id is stored under that number in decimal text, which is how
    // MAKEINTRESOURCE(9266) finds the strip and 300 the cursor.
    strip.name = L"9266";
    strip.width = 48;
    strip.pixels.assign(48 * 15, 0);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 48; ++x) {
        // The black covers the top row and the left column of the middle picture, so its pixel (0,
        // 0) is black and its pixel (1, 1) is green.
        const bool frame = x == 16 || y == 0;
        strip.pixels[y * 48 + x] = x < 16 ? 0xFFFF0000 : x < 32 ? (frame ? 0xFF000000 : 0xFF00FF00) : 0xFF0000FF;
      }
    table.bitmaps[strip.name] = strip;
    resfile::Image cursor = bitmap;
    cursor.kind = "cursor";
    cursor.name = L"300";
    cursor.width = cursor.height = 32;
    cursor.pixels.assign(32 * 32, 0);
    table.cursors[cursor.name] = cursor;
    std::string error;
    ASSERT_TRUE(resfile::WriteLibrary(table, folder.Path() / "Draft.DRX", error)) << error;
    StartSession({{}, folder.Path()});
  }
  TempFolder folder;
};

TEST_F(WinResourceLibrary, AnImageListCutsABitmapIntoPicturesMasksItsColourAndGrowsByItsStep) {
  HINSTANCE library = LoadLibrary(L"draft.drx");
  ASSERT_NE(library, nullptr) << win::LastLoadError();
  // Pictures of 16 by 15, room for 2 at first, and growth in steps of 2.
  HIMAGELIST pictures = ImageList_Create(16, 15, ILC_COLOR8 | ILC_MASK, 2, 2);
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(win::ImageListCapacity(pictures), 2);
  HBITMAP strip = LoadBitmap(library, MAKEINTRESOURCE(9266));
  // The strip is 48 wide and is cut into 48 / 16 = 3 pictures. The result is the index of the
  // first one added: 0 here, 3 for the second strip, and 6 for the single picture added last.
  EXPECT_EQ(ImageList_AddMasked(pictures, strip, RGB(0, 0, 0)), 0);
  EXPECT_EQ(ImageList_GetImageCount(pictures), 3);
  EXPECT_EQ(win::ImageListCapacity(pictures), 4) << "room for 2, grown once by 2";
  EXPECT_EQ(ImageList_AddMasked(pictures, strip, RGB(0, 0, 0)), 3) << "the next pictures follow";
  // Six pictures need two more places than the 4 there are, so one further step of 2 is enough.
  EXPECT_EQ(win::ImageListCapacity(pictures), 6);
  const std::vector<std::uint32_t> framed = win::ImageListPicture(pictures, 1);
  ASSERT_EQ(framed.size(), 16u * 15u);
  EXPECT_EQ(framed[0], 0u) << "the mask colour is transparent";
  // Index 16 + 1 is row 1, column 1, the first pixel inside the black edge. It keeps its colour,
  // while the black at index 0 became 0.
  EXPECT_EQ(framed[16 + 1], 0xFF00FF00u);
  EXPECT_EQ(win::ImageListPicture(pictures, 2)[0], 0xFF0000FFu);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(pictures, &cx, &cy));
  // Checks both sizes at once: 16 * 100 + 15 = 1615.
  EXPECT_EQ(cx * 100 + cy, 1615);
  EXPECT_EQ(ImageList_AddMasked(pictures, LoadBitmap(library, L"LineTool"), RGB(0, 0, 0)), 6);
  EXPECT_TRUE(ImageList_Destroy(pictures));
  EXPECT_FALSE(ImageList_Destroy(pictures)) << "a destroyed list is no list";
  EXPECT_EQ(ImageList_GetImageCount(pictures), 0);
}

TEST_F(WinResourceLibrary, StringsDialogsAndImagesComeFromTheLibrary) {
  HINSTANCE library = LoadLibrary(L"draft.drx");
  ASSERT_NE(library, nullptr) << win::LastLoadError();
  wchar_t buffer[64];
  EXPECT_EQ(LoadString(library, 100, buffer, 64), 12);
  EXPECT_STREQ(buffer, L"Place a line");
  // Six places hold five characters and the null, and the count gives the characters copied.
  EXPECT_EQ(LoadString(library, 100, buffer, 6), 5);
  EXPECT_STREQ(buffer, L"Place") << "truncated and terminated";
  // A missing string also empties the buffer, so the "Place" left by the call before cannot be
  // taken for a result.
  EXPECT_EQ(LoadString(library, 999, buffer, 64), 0);
  EXPECT_STREQ(buffer, L"");
  const wchar_t* direct = nullptr;
  // With a buffer size of 0 the call stores a pointer to the string itself in the given variable
  // and returns the length. The text is then built from pointer and length, because a terminator
  // is not promised.
  EXPECT_EQ(LoadString(library, 100, reinterpret_cast<LPWSTR>(&direct), 0), 12);
  EXPECT_EQ(std::wstring(direct, 12), L"Place a line");

  const resfile::Dialog* dialog = win::FindDialogTemplate(library, 200);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption, L"Line Properties");
  EXPECT_EQ(win::FindDialogTemplate(library, 201), nullptr);
  EXPECT_EQ(GetProcAddress(library, "DllMain"), nullptr);

  HBITMAP bitmap = LoadBitmap(library, L"linetool");
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 15);
  EXPECT_TRUE(DeleteObject(bitmap));
  // The deleted handle must answer 0 rather than the old bitmap, while the library can still hand
  // out a new one under the same name.
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);
  HBITMAP narrow = LoadBitmapA(library, "LINETOOL");
  ASSERT_NE(narrow, nullptr) << "the ANSI form finds the same bitmap";
  info = BITMAP{};
  EXPECT_EQ(GetObjectA(narrow, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(LoadBitmapA(library, "none"), nullptr);
  EXPECT_TRUE(DeleteObject(narrow));
  EXPECT_EQ(GetObjectA(narrow, sizeof info, &info), 0);
  HCURSOR cursor = LoadCursor(library, MAKEINTRESOURCE(300));
  ASSERT_NE(cursor, nullptr);
  // Loading a cursor again gives the same handle, so there is one cursor however often it is asked
  // for.
  EXPECT_EQ(LoadCursor(library, MAKEINTRESOURCE(300)), cursor);
  EXPECT_EQ(win::ImageOf(cursor)->width, 32);

  // The same file under another spelling gives the same handle and a second reference, so the
  // resources stay until the second FreeLibrary.
  EXPECT_EQ(LoadLibrary(L"DRAFT.drx"), library);
  FreeLibrary(library);
  EXPECT_NE(win::ResourcesOf(library), nullptr) << "one reference is left";
  FreeLibrary(library);
  EXPECT_EQ(win::ResourcesOf(library), nullptr);
  EXPECT_EQ(LoadString(library, 100, buffer, 64), 0);
}

TEST_F(WinResourceLibrary, FindResourceAnswersOnlyForAResourceOfThatTypeTheLibraryHolds) {
  HINSTANCE library = LoadLibrary(L"draft.drx");
  ASSERT_NE(library, nullptr) << win::LastLoadError();
  EXPECT_NE(FindResource(library, L"linetool", RT_BITMAP), nullptr);
  EXPECT_NE(FindResource(library, MAKEINTRESOURCE(300), RT_CURSOR), nullptr);
  EXPECT_NE(FindResource(library, MAKEINTRESOURCE(200), RT_DIALOG), nullptr);
  // The name exists as a bitmap but not as a cursor. Since the library does hold cursors, the
  // error concerns the name; the type error further down is for a type it holds nothing of.
  EXPECT_EQ(FindResource(library, L"linetool", RT_CURSOR), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResource(library, MAKEINTRESOURCE(201), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResource(library, L"linetool", MAKEINTRESOURCE(23)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(FindResource(nullptr, L"linetool", RT_BITMAP), nullptr) << "the executable holds no resources";
  FreeLibrary(library);
}

TEST_F(WinResourceLibrary, AMalformedLibraryIsRefused) {
  const auto good = folder.Path() / "Draft.DRX";
  const auto size = std::filesystem::file_size(good);
  std::filesystem::copy_file(good, folder.Path() / "cut.drx");
  // Three bytes short, the file still begins like a proper library, so the damage shows only when
  // its end is read. The junk file fails from its first bytes.
  std::filesystem::resize_file(folder.Path() / "cut.drx", size - 3);
  std::ofstream(folder.Path() / "junk.DRX") << "not a resource library";
  for (const wchar_t* name : {L"cut.drx", L"junk.drx"}) {
    // Cleared so that the error checked below must come from this load and not from the one
    // before.
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT)) << name;
  }
}

// Resource libraries are decoded once per process and shared by every load of the same file,
// while the file stays as it was.
class WinResourceLibraryAcrossLoads : public WinResourceLibrary {
 protected:
  std::filesystem::path Library() const { return folder.Path() / "Draft.DRX"; }
  // Dates the file an hour back, as a library built before the test process started is.
  void Settle() const {
    std::filesystem::last_write_time(Library(), std::filesystem::last_write_time(Library()) - std::chrono::hours(1));
  }
  // The string 100 of the library as a fresh session loads it; "" when it does not load.
  std::wstring FirstString() {
    // The new session has loaded nothing yet, so the text comes through a full LoadLibrary and not
    // from a handle that is still open.
    StartSession({{}, folder.Path()});
    HINSTANCE library = LoadLibrary(L"draft.drx");
    wchar_t buffer[64] = L"";
    if (library) LoadString(library, 100, buffer, 64);
    return buffer;
  }
};

TEST_F(WinResourceLibraryAcrossLoads, ALibraryLoadedAgainGivesTheSameResources) {
  Settle();
  HINSTANCE first = LoadLibrary(L"draft.drx");
  ASSERT_NE(first, nullptr) << win::LastLoadError();
  const resfile::ResourceTable* firstTable = win::ResourcesOf(first);
  // A copy of the contents, so that they can be compared after the first session has ended. The
  // pointer kept beside it is compared as an address only.
  const resfile::ResourceTable seen = *firstTable;
  StartSession({{}, folder.Path()});
  HINSTANCE second = LoadLibrary(L"DRAFT.drx");
  ASSERT_NE(second, nullptr) << win::LastLoadError();
  EXPECT_NE(second, first) << "another session's handle";
  ASSERT_NE(win::ResourcesOf(second), nullptr);
  EXPECT_EQ(*win::ResourcesOf(second), seen);
  EXPECT_EQ(win::ResourcesOf(second), firstTable) << "decoded once, shared by both loads";
}

// A library rewritten after it was loaded is read again, however it was rewritten: a rebuild
// replaces it by a rename, a copy writes into it in place, here to the same size.
TEST_F(WinResourceLibraryAcrossLoads, ARewrittenLibraryIsReadAgain) {
  for (const bool inPlace : {false, true}) {
    // Writes Draft.DRX anew, so the second round does not start from the library the first round
    // changed.
    SetUp();  // the fixture's library
    Settle();
    ASSERT_EQ(FirstString(), L"Place a line") << inPlace;
    resfile::ResourceTable other;
    std::string error;
    ASSERT_TRUE(resfile::ReadLibrary(Library(), other, error)) << error;
    // As long as "Place a line", so the file keeps its size and a check of the size alone would
    // miss the change.
    other.strings[100] = L"Place a lime";
    const auto written = folder.Path() / (inPlace ? "other.bin" : "Draft.DRX");
    ASSERT_TRUE(resfile::WriteLibrary(other, written, error)) << error;
    if (inPlace) {
      // Confirms the premise of the in-place round: with different sizes it would no longer show
      // that a same-sized rewrite is noticed.
      ASSERT_EQ(std::filesystem::file_size(written), std::filesystem::file_size(Library()));
      std::ifstream in(written, std::ios::binary);
      // Opening the existing file truncates and refills it instead of putting a new file in its
      // place. The temporary stream closes at the end of the statement, so the bytes are written
      // before the next load.
      std::ofstream(Library(), std::ios::binary) << in.rdbuf();
    }
    EXPECT_EQ(FirstString(), L"Place a lime") << inPlace;
  }
}

// A damaged library is refused, with its reason, on every load: whether it was damaged from
// the start or after it had loaded.
TEST_F(WinResourceLibraryAcrossLoads, ADamagedLibraryIsRefusedOnEveryLoad) {
  Settle();
  // Loads the library while it is whole, so the damage comes after it has been decoded once and
  // must override that result.
  ASSERT_EQ(FirstString(), L"Place a line");
  const auto size = std::filesystem::file_size(Library());
  std::filesystem::resize_file(Library(), size - 3);
  Settle();
  std::vector<std::string> reasons;
  for (int load = 0; load < 2; ++load) {
    StartSession({{}, folder.Path()});
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(L"draft.drx"), nullptr) << load;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT)) << load;
    reasons.push_back(win::LastLoadError());
  }
  EXPECT_NE(reasons[0], "");
  // The second refusal must carry the same reason as the first, whether the file is read again or
  // the failure is remembered.
  EXPECT_EQ(reasons[1], reasons[0]);
}

// Drawing into a bitmap loaded from a library changes that bitmap only: the next load of the
// library, in this session or another, gives the bitmap as the file holds it.
TEST_F(WinResourceLibraryAcrossLoads, DrawingIntoALoadedBitmapLeavesTheLibraryAsItIs) {
  Settle();
  HINSTANCE library = LoadLibrary(L"draft.drx");
  ASSERT_NE(library, nullptr) << win::LastLoadError();
  HBITMAP drawn = LoadBitmap(library, L"LineTool");
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, drawn);
  // The right and bottom edges of a RECT are left out of a fill, so 16 and 15 cover the whole
  // bitmap.
  const RECT all{0, 0, 16, 15};
  FillRect(dc, &all, CreateSolidBrush(RGB(255, 255, 255)));
  // Stops here if the fill did nothing, since the checks below would then hold without showing
  // anything.
  ASSERT_EQ(win::ImageOf(drawn)->pixels[0], 0xFFFFFFFFu) << "the fill reached the bitmap";
  // Round 0 loads the library again beside the drawn bitmap in the same session, round 1 in a new
  // session. Each looks at the library's own pixels and at those of a newly loaded bitmap, which
  // must both still be black.
  for (int session = 0; session < 2; ++session) {
    if (session == 1) StartSession({{}, folder.Path()});
    HINSTANCE again = LoadLibrary(L"draft.drx");
    ASSERT_NE(again, nullptr) << win::LastLoadError();
    EXPECT_EQ(win::FindBitmap(again, L"LineTool")->pixels[0], 0xFF000000u) << session;
    EXPECT_EQ(win::ImageOf(LoadBitmap(again, L"LineTool"))->pixels[0], 0xFF000000u) << session;
  }
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

using DecimalPointFunction = const char* (*)();

TEST_F(WinModule, TheSessionsDecimalPointReachesTheCLibraryConventionsOfEveryModule) {
  HMODULE module = LoadLibrary(L"wintestplain.dvx");
  ASSERT_NE(module, nullptr) << win::LastLoadError();
  auto modulePoint = reinterpret_cast<DecimalPointFunction>(GetProcAddress(module, "ModuleDecimalPoint"));
  ASSERT_NE(modulePoint, nullptr);
  EXPECT_STREQ(modulePoint(), ".") << "the C library's own in the C locale";
  // The function pointer was fetched before the change, so the module sees the new point on its
  // next call without being loaded again. The localeconv call below checks the same for the test
  // program itself.
  Host().SetDecimalPoint(",");
  EXPECT_STREQ(modulePoint(), ",");
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_STREQ(std::localeconv()->thousands_sep, "") << "the other conventions stay the library's";
  StartSession({{}, WIN_TEST_MODULES});
  EXPECT_STREQ(std::localeconv()->decimal_point, ".") << "a new session starts without it";
}

}  // namespace
}  // namespace wintest
