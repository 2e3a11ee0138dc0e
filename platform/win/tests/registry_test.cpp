// The registry: keys and values with the usual results, kept in a file that survives a new
// session and a new process, and a damaged file that is reported and replaced.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "win/registry_file.h"
#include "win/registry_record.h"

namespace wintest {
namespace {

// Runs each test on a registry kept in a folder of its own. The helpers write a known sample, end
// the session and start another on the same folder, or act from a second process, and ExpectSample
// then checks what came through. A test that changes the file by hand must flush first, so that
// the ending session has nothing waiting to write over it.
class WinRegistry : public SessionTest {
 protected:
  void SetUp() override { StartSession({folder.Path(), {}}); }
  // Ends the current session, which writes its waiting changes, and starts one that knows only
  // what the folder holds.
  void Restart() { StartSession({folder.Path(), {}}); }
  std::filesystem::path File() const { return folder.Path() / "registry.json"; }

  // The size is in bytes and includes the terminator, so "1" is stored as two wchar_t.
  static LONG SetString(HKEY key, const wchar_t* name, const std::wstring& text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  // Any result but success gives "<missing>", a text longer than the buffer's 255 characters
  // included, so a test can compare the answer without checking a result first.
  static std::wstring GetString(HKEY key, const wchar_t* name) {
    wchar_t buffer[256] = {};
    DWORD size = sizeof buffer, type = REG_NONE;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
      return L"<missing>";
    EXPECT_EQ(type, REG_SZ);
    return buffer;
  }
  // The caller owns the handle and closes it. A failed creation is reported here and returns null.
  static HKEY Create(HKEY root, const wchar_t* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition), ERROR_SUCCESS);
    return key;
  }
  // Returns null on any failure, which lets tests state that a key is absent; otherwise the caller
  // closes the handle.
  static HKEY Open(HKEY root, const wchar_t* path, DWORD access = KEY_READ) {
    HKEY key = nullptr;
    return RegOpenKeyEx(root, path, 0, access, &key) == ERROR_SUCCESS ? key : nullptr;
  }
  // A file that cannot be opened reads as empty.
  static std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The registry every test of persistence writes.
  void WriteSample() {
    // The ASSERT macros here return from this helper only; the calling test goes on after a
    // failure.
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Vex\\Settings");
    ASSERT_EQ(SetString(key, L"Units", L"millimetres"), ERROR_SUCCESS);
    const DWORD precision = 3;
    ASSERT_EQ(RegSetValueEx(key, L"Precision", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&precision), 4), ERROR_SUCCESS);
    // Holds a zero byte and bytes that are not valid UTF-8, so the value survives only if it is
    // kept by length and not as text.
    const BYTE blob[] = {0, 1, 0xFE, 0xFF};
    ASSERT_EQ(RegSetValueEx(key, L"Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // A null name means the key's default value; the accented letter and the check mark test the
    // file's text encoding.
    ASSERT_EQ(SetString(key, nullptr, L"défaut ✓"), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Acts in a child process, a run of its own on the same registry folder, from the file as
  // this run last flushed it; the child's run ends (and writes) before this returns.
  void InAnotherRun(void (*act)()) {
    // Without this the child would start from a file lacking the changes that still wait in this
    // run's memory.
    RegFlushKey(HKEY_CURRENT_USER);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The fork copied this run's session; replacing it makes the child start from the file as a
      // separate run would.
      win::Host::Reset({folder.Path(), {}});
      act();
      // Ends the child's session so that its changes are written. _exit runs no destructors or
      // exit handlers, so nothing later would do it.
      win::Host::Reset({});
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only when the child exited by itself, so that is tested first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Tells whether a file was written: replacing it by a new file changes the inode, and writing
  // into it changes the modification time.
  struct FileIdentity {
    ino_t inode;
    timespec modified;
  };
  FileIdentity Identity() const {
    struct stat info {};
    EXPECT_EQ(::stat(File().c_str(), &info), 0);
    return {info.st_ino, info.st_mtim};
  }
  // Looks up the key and some names in another case than WriteSample used, so each call also
  // checks that case does not matter. The default value is asked for by an empty name here and was
  // set by a null one.
  void ExpectSample() {
    HKEY key = Open(HKEY_CURRENT_USER, L"software\\VEX\\settings");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(GetString(key, L"units"), L"millimetres");
    EXPECT_EQ(GetString(key, L""), L"défaut ✓");
    DWORD precision = 0, size = sizeof precision, type = 0;
    EXPECT_EQ(RegQueryValueEx(key, L"Precision", nullptr, &type, reinterpret_cast<BYTE*>(&precision), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(precision, 3u);
    BYTE blob[8] = {};
    // The query left the size of the value it read in here, 4, so the buffer's full size must be
    // set again before the next query.
    size = sizeof blob;
    EXPECT_EQ(RegQueryValueEx(key, L"Blob", nullptr, &type, blob, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(blob[2], 0xFE);
    RegCloseKey(key);
  }

  // Belongs to the fixture, so it outlasts each Restart within a test.
  TempFolder folder;
};

TEST_F(WinRegistry, ValuesReadBackWithTypesAndSizes) {
  WriteSample();
  ExpectSample();
  HKEY key = Open(HKEY_CURRENT_USER, L"Software\\Vex\\Settings");
  DWORD size = 0;
  // A query without a buffer succeeds and gives the size: 11 letters of "millimetres" and the
  // terminator make 12.
  EXPECT_EQ(RegQueryValueEx(key, L"Units", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 12 * sizeof(wchar_t));
  BYTE small[4];
  size = sizeof small;
  // A buffer that is too small is an error, but the size needed still comes back.
  EXPECT_EQ(RegQueryValueEx(key, L"Units", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 12 * sizeof(wchar_t)) << "the size needed";
  EXPECT_EQ(RegQueryValueEx(key, L"Nothing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(Open(HKEY_CURRENT_USER, L"Software\\Nobody"), nullptr);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, L"Software\\Vex"), nullptr) << "the hives are separate";
}

TEST_F(WinRegistry, CreateTellsWhetherTheKeyIsNew) {
  DWORD disposition = 0;
  // The missing keys on the way, such as A, are made as well; the second call finds the same key
  // under another spelling.
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"Software\\Vex\\A\\B", &disposition));
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\vex\\a\\b", &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

TEST_F(WinRegistry, EnumerationListsSubkeysAndValues) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Vex");
  RegCloseKey(Create(key, L"Zeta"));
  RegCloseKey(Create(key, L"alpha"));
  SetString(key, L"Second", L"2");
  SetString(key, L"First", L"1");
  wchar_t name[32];
  std::vector<std::wstring> keys, values;
  DWORD length = 32;
  // The length is the buffer's room on entry and the name's length on return, so it is set back to
  // 32 for each round; otherwise a longer name after a short one would not fit.
  for (DWORD i = 0; RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i, length = 32)
    keys.push_back(name);
  // Subkeys are listed by name without regard to case: alpha comes before Zeta although it was
  // made later and a capital Z has the smaller character code.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"alpha", L"Zeta"}));
  length = 32;
  for (DWORD i = 0; RegEnumValue(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i, length = 32)
    values.push_back(name);
  // Values keep the order in which they were first set.
  EXPECT_EQ(values, (std::vector<std::wstring>{L"Second", L"First"}));
  // Index 1 is Zeta, which needs 5 characters with its terminator.
  length = 3;
  EXPECT_EQ(RegEnumKeyEx(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  length = 32;
  // There are two subkeys, so index 2 is past the end.
  EXPECT_EQ(RegEnumKeyEx(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(WinRegistry, DeletingKeysAndValues) {
  HKEY parent = Create(HKEY_CURRENT_USER, L"Software\\Vex");
  HKEY child = Create(parent, L"Child");
  RegCloseKey(Create(child, L"Grandchild"));
  EXPECT_EQ(RegDeleteKey(parent, L"Child"), ERROR_ACCESS_DENIED) << "a key with subkeys stays";
  EXPECT_EQ(RegDeleteKey(parent, L"Child\\Grandchild"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(parent, L"Child"), ERROR_SUCCESS);
  // The handle outlives its key: writing through it reports the deletion, and it must still be
  // closed.
  EXPECT_EQ(SetString(child, L"Late", L"x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKey(parent, L"Child"), ERROR_FILE_NOT_FOUND);
  SetString(parent, L"Gone", L"x");
  EXPECT_EQ(RegDeleteValue(parent, L"gone"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(parent, L"gone"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(child);
  RegCloseKey(parent);
  // A closed handle is refused, not closed a second time.
  EXPECT_EQ(RegCloseKey(parent), ERROR_INVALID_HANDLE);
}

TEST_F(WinRegistry, AReadOnlyHandleCannotWrite) {
  RegCloseKey(Create(HKEY_CURRENT_USER, L"Software\\Vex"));
  HKEY key = Open(HKEY_CURRENT_USER, L"Software\\Vex", KEY_READ);
  EXPECT_EQ(SetString(key, L"Value", L"x"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  // The new key is asked for with read access only, yet the call is refused, because it is the
  // parent handle that may not write.
  EXPECT_EQ(RegCreateKeyEx(key, L"New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST_F(WinRegistry, ClassesRootIsTheMachineClassesKey) {
  // HKEY_CLASSES_ROOT is another name for Software\Classes of the machine hive, so a key or value
  // made through one is found through the other.
  RegCloseKey(Create(HKEY_CLASSES_ROOT, L"Line_Command\\CLSID"));
  HKEY key = Open(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Line_Command\\CLSID");
  EXPECT_NE(key, nullptr);
  RegCloseKey(key);
  // RegSetValue sets the default value of the subkey it names.
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, L"Line_Command\\CLSID", REG_SZ, L"{1234}", 0), ERROR_SUCCESS);
  wchar_t text[16];
  LONG size = sizeof text;
  EXPECT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Line_Command\\CLSID", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, L"{1234}");
  // The first query replaced the size with that of the value it read, so it is set again.
  size = sizeof text;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, L"Line_Command", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, L"") << "a key without a default value reads as empty";
}

TEST_F(WinRegistry, SurvivesANewSessionOnTheSameFolder) {
  WriteSample();
  // Nothing was flushed; the ending session does the writing.
  Restart();
  ExpectSample();
  EXPECT_TRUE(Host().Events().OfType("error").empty());
}

TEST_F(WinRegistry, ABatchWritesOnceAtItsOutermostEnd) {
  {
    win::RegistryBatch outer;
    {
      win::RegistryBatch inner;
      // The sample is written two batches deep, and the end of the inner one must not write the
      // file.
      WriteSample();
    }
    EXPECT_FALSE(std::filesystem::exists(File())) << "still inside the outer batch";
  }
  ASSERT_TRUE(std::filesystem::exists(File()));
  // Reads the file back, to show that the single write held the whole sample.
  Restart();
  ExpectSample();
}

TEST_F(WinRegistry, ASessionEndingInsideABatchWritesWhatIsPending) {
  // Stays open past the Restart below and closes only when the test body ends, by then in a later
  // session than the one it began in.
  win::RegistryBatch batch;
  WriteSample();
  Restart();
  ExpectSample();
}

TEST_F(WinRegistry, InMemoryWhenNoFolderIsGiven) {
  // Replaces the session on the folder with one that has none, so that nothing is stored and the
  // next session starts empty.
  StartSession({});
  WriteSample();
  EXPECT_FALSE(std::filesystem::exists(File()));
  StartSession({});
  EXPECT_EQ(Open(HKEY_CURRENT_USER, L"Software\\Vex"), nullptr);
}

TEST_F(WinRegistry, SurvivesARestartOfTheProcess) {
  const std::string helper = WIN_REGISTRY_HELPER;
  const std::string dir = folder.Path().string();
  // The helper exits 0 on success. The folder and text are quoted for the shell because they may
  // contain spaces.
  ASSERT_EQ(std::system((helper + " write '" + dir + "' 'kept across processes'").c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(std::system((helper + " read '" + dir + "' 'kept across processes'").c_str()), 0);
  EXPECT_NE(std::system((helper + " read '" + dir + "' 'something else'").c_str()), 0) << "the check can fail";
}

TEST_F(WinRegistry, ADamagedFileIsReportedAndReplaced) {
  WriteSample();
  // Makes the file that is cut below and leaves nothing waiting, so the ending session does not
  // write a whole file over the damaged one.
  RegFlushKey(HKEY_CURRENT_USER);
  const auto size = std::filesystem::file_size(File());
  // Half of the file is JSON broken off in the middle, from which no registry can be read.
  std::filesystem::resize_file(File(), size / 2);
  Restart();

  const auto errors = Host().Events().OfType("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find(File().wstring()), std::wstring::npos) << "the report names the file";
  EXPECT_EQ(Open(HKEY_CURRENT_USER, L"Software\\Vex\\Settings"), nullptr) << "the registry starts empty";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "registry.json.damaged"));

  // The damaged file must not hinder later writes: the sample goes into the registry that started
  // empty and is read back without a new report.
  WriteSample();
  Restart();
  EXPECT_TRUE(Host().Events().OfType("error").empty()) << "the next change wrote a whole file";
  ExpectSample();
}

// Bytes after the end of a whole registry (a stray byte, the tail of a longer file) are left
// out, reported and kept aside with the file; everything the file holds is read.
TEST_F(WinRegistry, BytesAfterTheEndOfTheRegistryLoseNothing) {
  WriteSample();
  RegFlushKey(HKEY_CURRENT_USER);
  const std::string whole = ReadText(File());
  const std::filesystem::path damaged = folder.Path() / "registry.json.damaged";
  // The tails range from one stray letter to the beginning of what looks like a second registry.
  for (const std::string tail : {"x", "}", "\n\x01\n", "1", "{\"format\":"}) {
    SCOPED_TRACE(tail);
    std::ofstream(File(), std::ios::trunc | std::ios::binary) << whole << tail;
    Restart();
    const auto errors = Host().Events().OfType("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(L"read in part"), std::wstring::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find(L"after the end of the registry"), std::wstring::npos) << errors[0].text;
    ExpectSample();
    EXPECT_EQ(ReadText(damaged), whole + tail) << "the file as it was is kept aside";
    // Removed so that the next round's comparison sees a copy made in that round.
    std::filesystem::remove(damaged);
  }
  // Reading the damaged file does not by itself have to rewrite it; a real change to a value
  // brings about the whole file checked after the next Restart.
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Vex\\Settings");
  ASSERT_EQ(SetString(key, L"Units", L"inches"), ERROR_SUCCESS);
  RegCloseKey(key);
  Restart();
  EXPECT_TRUE(Host().Events().OfType("error").empty()) << "the next change wrote a whole file";
}

TEST_F(WinRegistry, FilesThatAreNotRegistriesAreRefused) {
  // From nothing at all to nearly right: an empty file, an empty object, an array, a heading
  // without hives, and a full registry in which one binary value is not hexadecimal. Each gives
  // exactly one report.
  for (const std::string text : {"", "{}", "[1,2]", "{\"format\":\"drafting2d-registry\",\"version\":1}",
                                 "{\"format\":\"drafting2d-registry\",\"version\":1,\"HKEY_CURRENT_USER\":"
                                 "{\"values\":[{\"name\":\"a\",\"type\":3,\"hex\":\"zz\"}],\"keys\":[]},"
                                 "\"HKEY_LOCAL_MACHINE\":{\"values\":[],\"keys\":[]}}"}) {
    std::ofstream(File(), std::ios::trunc) << text;
    Restart();
    EXPECT_EQ(Host().Events().OfType("error").size(), 1u) << text;
  }
}

// Changes wait in memory: a change costs no write; the file is written once the change has
// waited the interval on the session's clock, at a flush, and when the session ends.
TEST_F(WinRegistry, ChangesAreWrittenWhenDueOnFlushAndAtTheEnd) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Vex");
  ASSERT_EQ(SetString(key, L"A", L"1"), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(File())) << "a change alone writes nothing";
  // Advance moves the session's clock without real waiting. One millisecond short of the interval
  // nothing is written, and the next one reaches it exactly.
  Host().Advance(win::kRegistryWriteIntervalMs - 1);
  EXPECT_FALSE(std::filesystem::exists(File())) << "not yet due";
  Host().Advance(1);
  ASSERT_TRUE(std::filesystem::exists(File())) << "due";
  const auto written = std::filesystem::last_write_time(File());

  // The value already holds this text, so even a whole interval later there is nothing to write
  // and the file time stays.
  ASSERT_EQ(SetString(key, L"A", L"1"), ERROR_SUCCESS);
  Host().Advance(win::kRegistryWriteIntervalMs);
  EXPECT_EQ(std::filesystem::last_write_time(File()), written) << "setting the value it holds is no change";

  ASSERT_EQ(SetString(key, L"B", L"2"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_NE(ReadText(File()).find("\"B\""), std::string::npos) << "a flush writes at once";
  ASSERT_EQ(SetString(key, L"C", L"3"), ERROR_SUCCESS);
  RegCloseKey(key);
  // The closed handle cannot flush, so the value C is still waiting when Restart ends the session.
  EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
  Restart();
  key = Open(HKEY_CURRENT_USER, L"Software\\Vex");
  EXPECT_EQ(GetString(key, L"C"), L"3") << "the session's end wrote the last change";
  RegCloseKey(key);
}

// Two runs on one registry, each from the file as it was when it started: each keeps its own
// changes (values set and deleted, keys made) and the other's.
TEST_F(WinRegistry, TwoRunsOnOneFileKeepEachOthersChanges) {
  WriteSample();
  // Opened before the other run acts, so this run's memory holds the sample as it was, Blob
  // included.
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Vex\\Settings");
  // The action is passed as a plain function pointer, so the lambda cannot capture and opens its
  // own handles.
  InAnotherRun([] {
    HKEY other = Create(HKEY_CURRENT_USER, L"Software\\Vex\\Settings");
    SetString(other, L"Theirs", L"set by the other run");
    RegDeleteValue(other, L"Blob");
    RegCloseKey(other);
    RegSetValue(HKEY_CLASSES_ROOT, L"Their_Class\\CLSID", REG_SZ, L"{2}", 0);
  });
  // This run has not seen the other's changes; they must be joined when Restart writes, neither
  // side overwriting the other.
  ASSERT_EQ(SetString(key, L"Mine", L"set by this run"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValue(key, L"Precision"), ERROR_SUCCESS);
  RegCloseKey(key);
  RegSetValue(HKEY_CLASSES_ROOT, L"My_Class\\CLSID", REG_SZ, L"{1}", 0);
  Restart();

  EXPECT_TRUE(Host().Events().OfType("error").empty());
  key = Open(HKEY_CURRENT_USER, L"Software\\Vex\\Settings");
  EXPECT_EQ(GetString(key, L"Mine"), L"set by this run");
  EXPECT_EQ(GetString(key, L"Theirs"), L"set by the other run");
  EXPECT_EQ(GetString(key, L"Units"), L"millimetres") << "what neither changed";
  DWORD size = 0;
  // This run still held Blob in memory, so writing must not bring it back. Precision is the
  // reverse: it was still in the file, and this run's deletion must remove it.
  EXPECT_EQ(RegQueryValueEx(key, L"Blob", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND) << "theirs deleted";
  EXPECT_EQ(RegQueryValueEx(key, L"Precision", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND) << "mine deleted";
  RegCloseKey(key);
  // Each run made a key below Classes, so two sets of new keys under one parent must be joined as
  // well.
  for (const wchar_t* registered : {L"My_Class\\CLSID", L"Their_Class\\CLSID"}) {
    HKEY clsid = Open(HKEY_CLASSES_ROOT, registered);
    EXPECT_NE(clsid, nullptr) << registered;
    RegCloseKey(clsid);
  }
}

// Runs writing one registry at once, each making its key and flushing again and again: every
// write of every run is in the file.
TEST_F(WinRegistry, RunsWritingAtOnceEachKeepEveryChange) {
  constexpr int kRuns = 8;
  constexpr DWORD kWrites = 12;
  std::vector<pid_t> children;
  // All children are started before the first is waited for, so that their writes overlap.
  for (int run = 0; run < kRuns; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      win::Host::Reset({folder.Path(), {}});
      const std::wstring path = L"Software\\Vex\\Run" + std::to_wstring(run);
      for (DWORD write = 0; write < kWrites; ++write) {
        HKEY key = nullptr;
        // Any result but zero is a failure. It is passed on through the exit code, since a test
        // assertion in the child would not reach the parent's results.
        if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr))
          ::_exit(1);
        const std::wstring name = L"W" + std::to_wstring(write);
        RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&write), sizeof write);
        // Flushing after each value makes 8 times 12, or 96, separate writes compete for the file.
        RegFlushKey(key);
        RegCloseKey(key);
      }
      win::Host::Reset({});
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Restart();
  EXPECT_TRUE(Host().Events().OfType("error").empty());
  int kept = 0;
  for (int run = 0; run < kRuns; ++run) {
    HKEY key = Open(HKEY_CURRENT_USER, (L"Software\\Vex\\Run" + std::to_wstring(run)).c_str());
    // A run whose key is absent adds nothing to the count, so the total below shows the loss.
    for (DWORD write = 0; key && write < kWrites; ++write) {
      DWORD value = 0, size = sizeof value;
      const std::wstring name = L"W" + std::to_wstring(write);
      // The value must equal its own number, so a name that is there with other data does not
      // count.
      if (RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
              ERROR_SUCCESS &&
          value == write)
        ++kept;
    }
    if (key) RegCloseKey(key);
  }
  EXPECT_EQ(kept, kRuns * static_cast<int>(kWrites));
}

// A key this run deleted that another run has since given a subkey stays, and this run says
// that its change could not be kept.
TEST_F(WinRegistry, ADeletionAnotherRunOverlaidIsReported) {
  // InAnotherRun flushes this key first, so both runs start with Shared and without subkeys.
  RegCloseKey(Create(HKEY_CURRENT_USER, L"Software\\Vex\\Shared"));
  InAnotherRun([] { RegCloseKey(Create(HKEY_CURRENT_USER, L"Software\\Vex\\Shared\\Theirs")); });
  // Succeeds because this run's memory shows no subkey; the conflict appears only when the flush
  // meets the file with Theirs in it.
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Vex\\Shared"), ERROR_SUCCESS);
  RegFlushKey(HKEY_CURRENT_USER);
  const auto errors = Host().Events().OfType("error");
  ASSERT_EQ(errors.size(), 1u);
  // One report covers the change that was dropped and names the key, so a user can tell what was
  // not done.
  EXPECT_NE(errors[0].text.find(L"could not be kept"), std::wstring::npos) << errors[0].text;
  EXPECT_NE(errors[0].text.find(L"Software\\Vex\\Shared"), std::wstring::npos) << errors[0].text;
  Restart();
  HKEY theirs = Open(HKEY_CURRENT_USER, L"Software\\Vex\\Shared\\Theirs");
  EXPECT_NE(theirs, nullptr) << "the other run's key is kept";
  RegCloseKey(theirs);
}

// A run whose changes leave the registry as the file holds it (a value changed and changed
// back, a key made and deleted again, keys that exist opened for writing) does not write the
// file.
TEST_F(WinRegistry, ARunThatChangesNothingLeavesTheFileUntouched) {
  WriteSample();
  RegFlushKey(HKEY_CURRENT_USER);
  const FileIdentity before = Identity();
  // Starts a run from the file, so that the sample itself is not among its changes.
  Restart();
  // The key exists already; opening it through a create call with full access is no change.
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Vex\\Settings");
  // Each of the next steps really changes the registry in memory and then undoes the change, so
  // what counts is the result compared with the file and not the number of calls.
  ASSERT_EQ(SetString(key, L"Units", L"inches"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, L"Units", L"millimetres"), ERROR_SUCCESS);
  RegCloseKey(Create(key, L"Passing"));
  ASSERT_EQ(RegDeleteKey(key, L"Passing"), ERROR_SUCCESS);
  RegCloseKey(key);
  // Both chances to write, this flush and the session's end in Restart, must leave the file alone.
  RegFlushKey(HKEY_CURRENT_USER);
  Restart();
  const FileIdentity after = Identity();
  EXPECT_EQ(after.inode, before.inode) << "not replaced";
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
  ExpectSample();
}

// A process killed while it writes leaves the file of its last whole write: every value it
// flushed is there, and the file is never a mix of two writes.
TEST_F(WinRegistry, AKilledProcessLeavesTheFileOfItsLastFlush) {
  // Carries the number of each finished flush from the child to the parent.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe[0]);
    win::Host::Reset({folder.Path(), {}});
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Vex\\Killed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const std::wstring padding(4000, L'x');  // files large enough that a kill lands inside a write
    // Has no end of its own: the child runs until the parent kills it or the pipe fails.
    for (DWORD count = 1;; ++count) {
      // The names repeat after 50, so the file levels off at about 200,000 characters of padding
      // and does not grow with each round.
      SetString(key, (L"Padding" + std::to_wstring(count % 50)).c_str(), padding);
      RegSetValueEx(key, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
      // The number is sent only after the flush has returned, so whatever the parent reads is
      // already promised to be in the file.
      if (count % 3 == 0) {
        RegFlushKey(key);
        if (::write(pipe[1], &count, sizeof count) != sizeof count) ::_exit(1);
      }
    }
  }
  ::close(pipe[1]);
  // With its own copy of the write end closed, the parent's read ends if the child dies early;
  // otherwise it would wait without end.
  DWORD flushed = 0;
  // Waits for 20 flushes, one for each third count up to 60, and then kills the child while it
  // goes on writing.
  while (flushed < 60 && ::read(pipe[0], &flushed, sizeof flushed) == sizeof flushed) {
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipe[0]);
  // The child must have died by the signal; an exit of its own would mean that a pipe write
  // failed.
  ASSERT_TRUE(WIFSIGNALED(status));

  // This run changed nothing itself, so ending its session puts nothing over the child's file.
  Restart();
  EXPECT_TRUE(Host().Events().OfType("error").empty()) << "the file is whole";
  HKEY key = Open(HKEY_CURRENT_USER, L"Software\\Vex\\Killed");
  ASSERT_NE(key, nullptr);
  DWORD count = 0, size = sizeof count;
  ASSERT_EQ(RegQueryValueEx(key, L"Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size), ERROR_SUCCESS);
  // The child may have finished another flush before the signal came, so the count can be higher
  // than the last one read but never lower.
  EXPECT_GE(count, flushed) << "nothing flushed is lost";
  RegCloseKey(key);
  // A kill may leave the lock file or a temporary file behind. A .damaged copy is not among the
  // names allowed, as it would mean the file had been found broken.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_TRUE(entry.path().filename() == "registry.json" || entry.path().filename() == "registry.json.lock" ||
                entry.path().extension() == ".tmp")
        << entry.path();
}

// A key deeper than a file can keep is refused when it is made; a file holding one (written
// by an older program or by hand) is read but for that key, which is reported and kept aside.
TEST_F(WinRegistry, KeysDeeperThanTheFileKeepsAreRefusedAndLeftOutWhenRead) {
  // Builds a path of the given number of levels from one repeated name: a depth of 3 gives K\K\K.
  auto path = [](int depth, const wchar_t* name = L"K") {
    std::wstring text = name;
    for (int i = 1; i < depth; ++i) text += std::wstring(L"\\") + name;
    return text;
  };
  struct DepthCase {
    HKEY root;
    int depth;  // levels below the root given
    LONG result;
  };
  // HKEY_CLASSES_ROOT already lies two levels down, at Software\Classes, so two fewer levels fit
  // below it: with the limit of 512 reported further down, 510 succeed and 511 are refused.
  for (const DepthCase& c : {DepthCase{HKEY_CURRENT_USER, win::kRegistryMaxKeyDepth, ERROR_SUCCESS},
                             DepthCase{HKEY_CURRENT_USER, win::kRegistryMaxKeyDepth + 1, ERROR_BADKEY},
                             DepthCase{HKEY_CLASSES_ROOT, win::kRegistryMaxKeyDepth - 2, ERROR_SUCCESS},
                             DepthCase{HKEY_CLASSES_ROOT, win::kRegistryMaxKeyDepth - 1, ERROR_BADKEY},
                             DepthCase{HKEY_LOCAL_MACHINE, 5000, ERROR_BADKEY}}) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(c.root, path(c.depth).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              c.result)
        << c.depth;
    // A refused creation leaves the handle null, so there is nothing to close.
    if (key) RegCloseKey(key);
  }
  // This key is one level short of the limit, so a single K would still fit below it and K\K is
  // one too many.
  HKEY deep = Create(HKEY_CURRENT_USER, path(win::kRegistryMaxKeyDepth - 1).c_str());
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(deep, L"K\\K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_BADKEY)
      << "counted from the hive, not from the handle";
  RegCloseKey(deep);

  std::string nested = "{\"name\":\"Deep\",\"values\":[{\"name\":\"v\",\"type\":4,\"dword\":7}],\"keys\":[]}";
  // Wraps the key Deep in 600 keys named D. The D at level 513 is the first too deep, and all
  // below it goes with it, which is why the report counts one key.
  for (int i = 0; i < 600; ++i) nested = "{\"name\":\"D\",\"values\":[],\"keys\":[" + nested + "]}";
  // Beside the deep branch stands a key with one good and one unreadable value, to show that each
  // loss is counted separately and costs only itself.
  const std::string text =
      "{\"format\":\"drafting2d-registry\",\"version\":1,\"HKEY_CURRENT_USER\":{\"values\":[],\"keys\":[" + nested +
      ",{\"name\":\"Kept\",\"values\":[{\"name\":\"v\",\"type\":1,\"text\":\"here\"},{\"name\":\"bad\",\"type\":3,"
      "\"hex\":\"zz\"}],\"keys\":[]}]},\"HKEY_LOCAL_MACHINE\":{\"values\":[],\"keys\":[]}}";
  RegFlushKey(HKEY_CURRENT_USER);  // nothing waits to overwrite the file below
  std::ofstream(File(), std::ios::trunc) << text;
  Restart();
  const auto errors = Host().Events().OfType("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find(L"1 key nested deeper than 512 levels"), std::wstring::npos) << errors[0].text;
  EXPECT_NE(errors[0].text.find(L"1 key or value that cannot be read"), std::wstring::npos) << errors[0].text;
  key = Open(HKEY_CURRENT_USER, L"Kept");
  EXPECT_EQ(GetString(key, L"v"), L"here") << "the rest of the file is kept";
  RegCloseKey(key);
  // The D at level 512 is still there although its only subkey was left out; the check one level
  // further down finds nothing.
  key = Open(HKEY_CURRENT_USER, path(win::kRegistryMaxKeyDepth, L"D").c_str());
  EXPECT_NE(key, nullptr) << "the deepest key a file keeps";
  RegCloseKey(key);
  EXPECT_EQ(Open(HKEY_CURRENT_USER, path(win::kRegistryMaxKeyDepth + 1, L"D").c_str()), nullptr);
  EXPECT_EQ(ReadText(folder.Path() / "registry.json.damaged"), text) << "what was left out is kept aside";
}

// registry.json or its damaged copy's place taken by a link, a pipe or a folder: the registry
// neither follows nor replaces it, never waits on it, and says so; the session goes on with a
// registry in memory.
TEST_F(WinRegistry, ARegistryFileThatIsNoRegularFileIsNeitherFollowedNorReplaced) {
  // What the links below point to. Its text shows afterwards whether anything was written through
  // a link.
  const std::filesystem::path victim = folder.Path() / "victim.txt";
  // One way to occupy a place the registry uses: make sets it up, and reported is a part of the
  // message expected for it.
  struct SpecialCase {
    const char* what;
    void (*make)(const std::filesystem::path& file, const std::filesystem::path& victim);
    const wchar_t* reported;
  };
  const SpecialCase cases[] = {
      {"a link", [](const auto& file, const auto& victim) { std::filesystem::create_symlink(victim, file); }, L"is a link"},
      {"a pipe", [](const auto& file, const auto&) { ::mkfifo(file.c_str(), 0600); }, L"is a pipe"},
      {"a folder", [](const auto& file, const auto&) { std::filesystem::create_directory(file); }, L"is a folder"},
      {"a damaged file whose copy's place is a link",
       [](const auto& file, const auto& victim) {
         // Here the registry file itself is regular but broken; the trouble is that the copy to be
         // kept aside would land on a link.
         std::ofstream(file) << "{ cut";
         std::filesystem::create_symlink(victim, file.string() + ".damaged");
       },
       L"could not be kept aside"},
  };
  for (const SpecialCase& c : cases) {
    std::ofstream(victim, std::ios::trunc) << "victim";
    c.make(File(), victim);
    // symlink_status looks at the entry itself, so a link counts as a link and not as the file it
    // points to.
    const auto kind = std::filesystem::symlink_status(File()).type();
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a session
    // that simply opened the file would hang at this point.
    Restart();
    const auto errors = Host().Events().OfType("error");
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].text.find(c.reported), std::wstring::npos) << c.what << ": " << errors[0].text;
    // The session still takes changes in memory. The Restart that follows gives it the chance to
    // write them, and the victim's text shows that it did not do so through the link.
    WriteSample();
    Restart();
    EXPECT_EQ(ReadText(victim), "victim") << c.what << ": the linked file is untouched";
    // Only the link, the pipe and the folder must stay in place; the broken regular file is not
    // held to that.
    if (kind != std::filesystem::file_type::regular) {
      EXPECT_EQ(std::filesystem::symlink_status(File()).type(), kind) << c.what << ": left in place";
    }
    // Clears the place for the next case. Removing a link removes the link alone, never its
    // target.
    std::filesystem::remove_all(File());
    std::filesystem::remove(std::filesystem::path(File().string() + ".damaged"));
  }
}

// What code wrote into the registry, recorded, is written again in another session as it was
// written: keys below an opened key, values of every type, keys without values.
TEST_F(WinRegistry, RecordedWritesAreRepeatedInAnotherSession) {
  // Records from its construction until Finish, which hands the writes over once and has nothing
  // to give on a second call.
  win::RegistryRecording recording;
  WriteSample();
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, L"CLSID\\{1}\\InprocServer32", REG_SZ, L"sample.dcx", 0), ERROR_SUCCESS);
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"Software\\Empty"));
  const auto writes = recording.Finish();
  ASSERT_TRUE(writes.has_value());
  EXPECT_FALSE(recording.Finish().has_value()) << "finished once";

  TempFolder other;
  // The other folder starts empty, so whatever is found from here on comes from the repeated
  // writes.
  StartSession({other.Path(), {}});
  ASSERT_EQ(win::RepeatRegistryWrites(*writes), ERROR_SUCCESS);
  ExpectSample();
  HKEY server = Open(HKEY_CLASSES_ROOT, L"CLSID\\{1}\\InprocServer32");
  EXPECT_EQ(GetString(server, nullptr), L"sample.dcx");
  RegCloseKey(server);
  HKEY empty = Open(HKEY_LOCAL_MACHINE, L"software\\empty");
  // The key holds no values, so it is there only if the making of keys is recorded as well as the
  // setting of values.
  EXPECT_NE(empty, nullptr);
  RegCloseKey(empty);
}

// Writes that may depend on what the code read, or that follow a deletion, are no record to
// repeat by themselves.
TEST_F(WinRegistry, ARecordingThatReadOrDeletedCannotBeRepeated) {
  // Written before any recording begins, so that the first case has a key to open.
  WriteSample();
  // Most of these name something that does not exist: asking is enough to spoil a recording, even
  // when the call finds or deletes nothing.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a key opened", [] { RegCloseKey(Open(HKEY_CURRENT_USER, L"Software\\Vex\\Settings")); }},
      {"a value read", [] { GetString(HKEY_CURRENT_USER, L"none"); }},
      {"keys listed", [] {
         wchar_t name[64];
         DWORD length = 64;
         RegEnumKeyEx(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
       }},
      {"a value deleted", [] { RegDeleteValue(HKEY_CURRENT_USER, L"none"); }},
      {"a key deleted", [] { RegDeleteKey(HKEY_CURRENT_USER, L"none"); }},
  };
  for (const auto& [name, act] : cases) {
    win::RegistryRecording recording;
    // The same writes were recorded and repeated in the test before, so a refusal here can only
    // come from the act that follows.
    WriteSample();
    act();
    EXPECT_FALSE(recording.Finish().has_value()) << name;
  }
}

}  // namespace
}  // namespace wintest
