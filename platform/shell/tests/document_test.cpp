/*
 * Drives a whole session from outside and checks it by its JSON dump, its SVG picture, its error
 * texts and its files. The first fixture draws a line and a circle as two undo steps, and the
 * tests build on those two. The second saves that drawing, adds parts through the storage API and
 * keeps the file's bytes; its tests then change the file on disk and check what opens, what the
 * user is told and when a save is refused. Events pile up in the session, so tests clear them
 * before counting message boxes. Temporary names carry the process id to keep parallel runs apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "drawcore/document.h"
#include "picturex/picturex.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "resfile/utf8.h"
#include "shell/scriptplayer.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"
#include "storage/storage.h"
#include "win/file_replacement.h"

namespace shell {
namespace {

// A session's document with a line and a circle placed through picturex, each its own
// undo step, played back and forth by a script and written out.
class SessionDocumentTest : public ::testing::Test {
 protected:
  SessionDocumentTest() : session_({std::filesystem::temp_directory_path(), {}}) {
    // Later tests count on these numbers: the width of 200 must outlast opening a file, and the
    // picture's viewBox follows from the size and the scale.
    session_.SetView({200, 100, 0.5, 0, 0});
    auto& undo = session_.Document()->Undo();
    tagGPosition2d a{10, 10}, b{60, 10}, c{30, 30};
    int status = 0;
    G2dLine line{};
    G2dLineFromPoints(&line, &a, &b, &status);
    undo.BeginGroup(12493, L"Line");
    Place(PixCreateLine(nullptr, &line, 0, &element_, 0));
    undo.EndGroup(false);
    G2dEllipse circle{};
    G2dEllipseFromCenterAxes(&c, 10, 10, 0, &circle, &status);
    undo.BeginGroup(12499, L"Circle");
    Place(PixCreateCircle(nullptr, &circle, 0, &element_, 0));
    undo.EndGroup(false);
  }

  // A separate void function because ASSERT_EQ returns from the function it stands in, which a
  // constructor does not allow. It gives up the reference the create call handed out and clears
  // the pointer for the next one; the element lives on in the document.
  void Place(HRESULT hr) {
    ASSERT_EQ(hr, S_OK);
    element_->Release();
    element_ = nullptr;
  }

  // An empty script gives the dump of the session as it stands. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  nlohmann::json Play(const std::string& text) {
    std::istringstream script(text);
    std::ostringstream errors;
    EXPECT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
    return nlohmann::json::parse(session_.DumpText());
  }

  Session session_;
  IUnknown* element_ = nullptr;
};

TEST_F(SessionDocumentTest, TheDumpFollowsTheSchema) {
  nlohmann::json dump = Play("");
  for (const char* key : {"elements", "relationships", "selectSet", "undo", "redo", "openUndoGroup", "activeCommand",
                          "prompt", "ribbon", "events"})
    EXPECT_TRUE(dump.contains(key)) << key;
  // Asserted, not merely expected, since the lines below index both elements.
  ASSERT_EQ(dump["elements"].size(), 2u);
  const auto& line = dump["elements"][0];
  EXPECT_EQ(line["kind"], "line");
  EXPECT_EQ(line["layer"], "Default");
  EXPECT_EQ(line["hidden"], false);
  EXPECT_EQ(line["geometry"]["start"], nlohmann::json::array({10.0, 10.0}));
  EXPECT_EQ(line["geometry"]["end"], nlohmann::json::array({60.0, 10.0}));
  const auto& circle = dump["elements"][1];
  EXPECT_EQ(circle["kind"], "circle");
  EXPECT_DOUBLE_EQ(circle["geometry"]["radius"].get<double>(), 5.0);  // full axis lengths make a radius of 5
  ASSERT_EQ(dump["undo"].size(), 2u);
  EXPECT_EQ(dump["undo"][0]["textId"], 12499);  // the most recent step first
  EXPECT_TRUE(dump["openUndoGroup"].is_null());
  EXPECT_TRUE(dump["activeCommand"].is_null());
}

TEST_F(SessionDocumentTest, UndoThenRedoGivesTheSameDump) {
  nlohmann::json before = Play("");
  nlohmann::json undone = Play("undo 2\n");
  EXPECT_TRUE(undone["elements"].empty());
  EXPECT_EQ(undone["redo"].size(), 2u);
  nlohmann::json redone = Play("redo 2\n");
  // Elements and undo steps are compared rather than whole dumps, because other parts, such as the
  // events, may differ after the scripts have run.
  EXPECT_EQ(redone["elements"], before["elements"]);
  EXPECT_EQ(redone["undo"], before["undo"]);
}

// The dump file is streamed in chunks; with enough elements for several of them it is
// still byte for byte the dump text.
TEST_F(SessionDocumentTest, TheDumpFileIsTheDumpText) {
  auto& undo = session_.Document()->Undo();
  undo.BeginGroup(12493, L"Lines");
  for (int i = 0; i < 1000; ++i) {
    tagGPosition2d a{i * 1.0, 0}, b{i * 1.0, 5};
    int status = 0;
    G2dLine line{};
    G2dLineFromPoints(&line, &a, &b, &status);
    Place(PixCreateLine(nullptr, &line, 0, &element_, 0));
  }
  undo.EndGroup(false);
  const std::string text = session_.DumpText();
  // 3 << 16 is 196608 bytes. A shorter dump might fit in too few chunks to test the streaming, so
  // the test stops here instead of passing for nothing.
  ASSERT_GT(text.size(), size_t{3} << 16);
  const auto file = std::filesystem::temp_directory_path() / ("dumpfile-" + std::to_string(::getpid()) + ".json");
  std::string error;
  // Nothing touches the session between DumpText and this call, so the two outputs may be compared
  // byte for byte.
  ASSERT_TRUE(session_.Dump(file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(written, text);
}

TEST_F(SessionDocumentTest, TooManyStepsAreCountedInTheMessage) {
  std::string error;
  EXPECT_FALSE(session_.Undo(3, &error));
  EXPECT_EQ(error, "there are only 2 steps to undo");
  // Works because the refused undo of 3 took back nothing. One step is then left to redo, which
  // also brings out the singular form of the message.
  ASSERT_TRUE(session_.Undo(1, &error)) << error;
  EXPECT_FALSE(session_.Redo(2, &error));
  EXPECT_EQ(error, "there is only 1 step to redo");
}

TEST_F(SessionDocumentTest, ThePictureDrawsEveryShownElement) {
  auto file = std::filesystem::temp_directory_path() / ("session_picture_" + std::to_string(::getpid()) + ".svg");
  std::string error;
  ASSERT_TRUE(session_.SaveSvg(file, &error)) << error;
  std::ifstream in(file);
  std::string svg((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The view of 200 by 100 at a scale of 0.5 covers 100 by 50 drawing units. SVG's y axis points
  // down, so heights 0 to 50 of the drawing become -50 to 0.
  EXPECT_NE(svg.find("viewBox=\"0 -50 100 50\""), std::string::npos) << svg;
  size_t shapes = 0;
  // The tag a shape is written with does not matter, only that there are two in all. The leading
  // bracket keeps a polyline from being counted as a line too.
  for (const char* tag : {"<line", "<circle", "<path", "<ellipse", "<polyline"})
    for (size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++shapes;
  EXPECT_EQ(shapes, 2u) << svg;
}


// The document's content as the dump shows it: what a document file keeps.
std::string Content(const nlohmann::json& dump) {
  // Undo steps, events and view are left out, so a document can be compared before and after an
  // open that resets its history.
  return nlohmann::json{{"elements", dump["elements"]}, {"layers", dump["layers"]},
                        {"relationships", dump["relationships"]}}
      .dump();
}

// A file that cannot be opened reads as an empty string.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(SessionDocumentTest, ASavedDocumentFileOpensWithTheSameContentNoHistoryAndTheViewKept) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("doc-" + std::to_string(getpid()) + ".vxd");
  const nlohmann::json before = Play("savedocument " + file.string() + "\n");
  // Both steps are undone first, so the document is empty and whatever the dump shows afterwards
  // must have come from the file.
  const nlohmann::json after = Play("undo 2\nopendocument " + file.string() + "\n");
  EXPECT_EQ(Content(after), Content(before));
  EXPECT_TRUE(after["undo"].empty());
  EXPECT_TRUE(after["redo"].empty());
  EXPECT_EQ(session_.View().width, 200);
  EXPECT_EQ(session_.Document()->IsDirty(), S_FALSE);
  std::filesystem::remove(file);
}

TEST_F(SessionDocumentTest, AFailedSaveLeavesTheEarlierFileAndAFailedOpenTheDocument) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("keep-" + std::to_string(getpid()) + ".vxd");
  std::string error;
  ASSERT_TRUE(session_.SaveDocumentFile(file, &error)) << error;
  const std::string earlier = FileBytes(file);
  // The document now differs from the file, so a save that wrongly got through would change the
  // bytes compared below.
  session_.Document()->Undo().Undo(1);
  for (int failure : {ENOSPC, EIO}) {
    win::testing::FailWritesAfter(100, failure);
    EXPECT_FALSE(session_.SaveDocumentFile(file, &error));
    // Switched off before the checks so that the failure does not reach later writes.
    win::testing::StopFailingWrites();
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(FileBytes(file), earlier);
  }
  // The target here is a folder, which is refused with a message of its own.
  EXPECT_FALSE(session_.SaveDocumentFile(std::filesystem::temp_directory_path(), &error));
  EXPECT_NE(error.find("no regular file"), std::string::npos) << error;

  const std::string kept = Content(nlohmann::json::parse(session_.DumpText()));
  const std::filesystem::path text = file.string() + ".txt";
  std::ofstream(text) << "not a document file";
  // One file exists but holds something else, the other does not exist; neither may disturb the
  // open document.
  for (const std::filesystem::path& bad : {text, file.parent_path() / "no-such-file.vxd"}) {
    EXPECT_FALSE(session_.OpenDocumentFile(bad, &error)) << bad;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_EQ(Content(nlohmann::json::parse(session_.DumpText())), kept);
  }
  std::filesystem::remove(file);
  std::filesystem::remove(text);
}

// A saved document file with elements of other parts of the program beside the drawing's
// own: a stream "Notes" and a storage "Extra" holding a stream "Item".
class SessionDocumentFileTest : public SessionDocumentTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(session_.SaveDocumentFile(file_, &error)) << error;
    com::Ref<IStorage> root, extra;
    // Opened transacted, so the additions reach the file at the Commit below. The Extra storage is
    // released before that.
    ASSERT_EQ(StgOpenStorage(file_.wstring().c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED,
                             nullptr, 0, root.put()), S_OK);
    ASSERT_EQ(PutStream(root.get(), L"Notes", "a note"), S_OK);
    ASSERT_EQ(root->CreateStorage(L"Extra", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, extra.put()), S_OK);
    ASSERT_EQ(PutStream(extra.get(), L"Item", "an item"), S_OK);
    extra.reset();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // The sound bytes from which the tests make their damaged copies.
    saved_ = FileBytes(file_);
    content_ = Content(nlohmann::json::parse(session_.DumpText()));
  }
  void TearDown() override {
    // Removes by the start of the name, so copies and leftover temporary files made beside the
    // document go too.
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path()))
      if (entry.path().filename().string().starts_with(file_.filename().string())) std::filesystem::remove(entry.path());
  }

  // Returns the first failure, whether from creating the stream or from writing it; the stream is
  // released on return.
  static HRESULT PutStream(IStorage* storage, const wchar_t* name, const std::string& bytes) {
    com::Ref<IStream> stream;
    HRESULT hr = storage->CreateStream(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, stream.put());
    return SUCCEEDED(hr) ? stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr) : hr;
  }
  // The saved file's 128-byte directory entry of the name.
  size_t Entry(const std::u16string& name) const {
    // Directory names are stored as UTF-16 with a terminating NUL, so "Item" is searched as 8
    // bytes and 2 zero bytes. A hit counts only at a multiple of 128, where an entry begins; the
    // same letters inside other data are passed over in nearly all cases.
    std::string pattern(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    pattern.append(2, '\0');
    for (size_t at = saved_.find(pattern); at != std::string::npos; at = saved_.find(pattern, at + 1))
      if (at % 128 == 0) return at;
    return std::string::npos;
  }
  // Every element a document file holds, storages' members as "storage/member".
  static std::vector<std::wstring> Elements(const std::filesystem::path& file) {
    com::Ref<IStorage> root;
    std::vector<std::wstring> names;
    // A file that does not open gives an empty list, which is why tests first assert that known
    // names are in it.
    if (FAILED(StgOpenStorage(file.wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                              root.put())))
      return names;
    List(root.get(), L"", &names);
    return names;
  }
  static void List(IStorage* storage, const std::wstring& prefix, std::vector<std::wstring>* names) {
    com::Ref<IEnumSTATSTG> items;
    if (FAILED(storage->EnumElements(0, nullptr, 0, items.put()))) return;
    STATSTG stat{};
    while (items->Next(1, &stat, nullptr) == S_OK) {
      const std::wstring name = stat.pwcsName;
      // The enumerator allocates the name and the caller frees it, so it is copied on the line
      // before.
      CoTaskMemFree(stat.pwcsName);
      names->push_back(prefix + name);
      com::Ref<IStorage> child;
      // A storage that cannot be opened is still listed by its own name, without its members.
      if (stat.type == STGTY_STORAGE &&
          SUCCEEDED(storage->OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, child.put())))
        List(child.get(), prefix + name + L"/", names);
    }
  }
  // Gives the boxes shown since the events were last cleared, in the order they came.
  std::vector<win::Event> MessageBoxes() { return session_.Events().OfType("messageBox"); }
  static bool Has(const std::vector<std::wstring>& names, const std::wstring& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("saved-" + std::to_string(getpid()) + ".vxd");
  std::string saved_;
  std::string content_;
};

// Copies in the machine's own byte order, which matches the file's on a little-endian machine;
// Word reads the same way. Neither checks the offset, so it must lie inside the bytes.
void SetHalf(std::string& bytes, size_t at, char16_t value) { std::memcpy(bytes.data() + at, &value, 2); }
std::uint32_t Word(const std::string& bytes, size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Each damaged form of the saved file opens with what could be read, and the user is told
// which file and what of it was left out; damage to the drawing's own elements leaves nothing
// sound to open, and the open is refused naming what did not read.
TEST_F(SessionDocumentFileTest, ADamagedFileOpensWithWhatReadsAndSaysWhatWasLeftOut) {
  // The offsets count from the start of a directory entry. "Notes" takes 10 bytes and its NUL 2
  // more, so a sound length at 0x40 is 12 and 13 is odd; offset 10 is the NUL itself, and an X
  // there makes the name read NotesX. "Elements" has 8 letters, which puts its NUL at 16. The byte
  // at 0x42 is the kind, 1 for a storage and 2 for a stream.
  struct Form {
    const char* what;
    std::u16string entry;
    std::function<void(std::string&, size_t)> damage;
    std::wstring leftOut;  // empty: the open is refused
  } forms[] = {
      {"an odd name length", u"Notes", [](std::string& b, size_t at) { SetHalf(b, at + 0x40, 13); },
       L"Notes: its name length is odd"},
      {"no name length", u"Notes", [](std::string& b, size_t at) { SetHalf(b, at + 0x40, 0); },
       L"Notes: its name length is missing"},
      {"a name without its NUL", u"Notes", [](std::string& b, size_t at) { SetHalf(b, at + 10, u'X'); },
       L"NotesX: its name has no terminating NUL"},
      {"a stream marked a storage", u"Notes", [](std::string& b, size_t at) { b[at + 0x42] = 1; },
       L"Notes: it is marked a storage but holds stream data"},
      {"a storage marked a stream", u"Extra", [](std::string& b, size_t at) { b[at + 0x42] = 2; },
       L"Extra: it is marked a stream but holds elements"},
      {"an unknown kind", u"Item", [](std::string& b, size_t at) { b[at + 0x42] = 3; },
       L"Extra/Item: its kind is unknown (3)"},
      {"the drawing's elements without their name's NUL", u"Elements",
       [](std::string& b, size_t at) { SetHalf(b, at + 16, u'X'); }, L""},
  };
  const std::vector<std::wstring> all = Elements(file_);
  ASSERT_TRUE(Has(all, L"Notes") && Has(all, L"Extra/Item") && Has(all, L"Elements"));
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    const size_t entry = Entry(form.entry);
    ASSERT_NE(entry, std::string::npos);
    // Each form starts from the sound bytes, so damage does not add up from one round to the next.
    std::string bytes = saved_;
    form.damage(bytes, entry);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;
    const std::string before = Content(nlohmann::json::parse(session_.DumpText()));
    // Cleared so that the message boxes counted below belong to this open alone.
    session_.Events().Clear();
    std::string error;
    if (form.leftOut.empty()) {
      EXPECT_FALSE(session_.OpenDocumentFile(file_, &error));
      // One changed character gives two complaints: the entry now reads as ElementsX with no NUL,
      // and the Elements stream the drawing needs is missing.
      EXPECT_EQ(error, "cannot open '" + file_.string() +
                           "': the file is damaged (0x80030109); it could not read:\n  ElementsX: its name has no "
                           "terminating NUL\n  Elements: it was not found");
      EXPECT_EQ(Content(nlohmann::json::parse(session_.DumpText())), before) << "the document as it was";
      EXPECT_TRUE(MessageBoxes().empty());
      continue;
    }
    ASSERT_TRUE(session_.OpenDocumentFile(file_, &error)) << error;
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, L"\"" + file_.wstring() + L"\" is damaged. What could not be read was left out:\n  " +
                                          form.leftOut + L"\nThe rest of the drawing is open.");
    // The damage lies in parts beside the drawing, so the drawing must match what was saved.
    EXPECT_EQ(Content(nlohmann::json::parse(session_.DumpText())), content_) << "the drawing is whole";
    const std::filesystem::path copy = file_.string() + ".copy";
    // Goes to another path, so the damaged file is not being replaced and no answer has to be
    // queued.
    ASSERT_TRUE(session_.SaveDocumentFile(copy, &error)) << error;
    // Everything else saved is kept (a save may add parts of its own, such as empty tables).
    const std::wstring lost = form.leftOut.substr(0, form.leftOut.find(L':'));
    const std::vector<std::wstring> copied = Elements(copy);
    for (const std::wstring& name : all) {
      // The lost name is the text before the colon. If Extra is lost, its member Extra/Item goes
      // with it; if only Extra/Item is lost, Extra itself must remain. NotesX is what the damaged
      // file calls Notes, so that pair is matched by hand.
      const bool leftOut = name == lost || name.starts_with(lost + L"/") || (lost == L"NotesX" && name == L"Notes");
      EXPECT_EQ(Has(copied, name), !leftOut) << resfile::WideToUtf8Lossy(name);
    }
  }
}

// The damaged file is replaced only when the user says so: with no answer (No is the
// default) nothing is written; Yes replaces it, after which it opens without a word.
TEST_F(SessionDocumentFileTest, TheDamagedFileIsReplacedOnlyWhenTheUserSaysSo) {
  std::string bytes = saved_;
  SetHalf(bytes, Entry(u"Notes") + 0x40, 13);
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;
  std::string error;
  ASSERT_TRUE(session_.OpenDocumentFile(file_, &error)) << error;
  session_.Events().Clear();
  // No answer is queued, so the question is settled by its default.
  EXPECT_FALSE(session_.SaveDocumentFile(file_, &error));
  EXPECT_EQ(error, "'" + file_.string() + "' was damaged when opened and is kept as it is: nothing written");
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_NE(MessageBoxes()[0].text.find(L"Notes: its name length is odd"), std::wstring::npos);
  EXPECT_EQ(FileBytes(file_), bytes);

  // Must be queued before the save, which asks its question while it runs.
  session_.QueueAnswer({.kind = win::UserAnswer::Kind::MessageBox, .id = IDYES, .controls = {}, .button = IDYES,
                        .steps = {}, .text = {}, .path = {}});
  ASSERT_TRUE(session_.SaveDocumentFile(file_, &error)) << error;
  // The events were not cleared in between, so the refused save's question is counted along with
  // this one.
  EXPECT_EQ(MessageBoxes().size(), 2u);
  session_.Events().Clear();
  ASSERT_TRUE(session_.OpenDocumentFile(file_, &error)) << error;
  EXPECT_TRUE(MessageBoxes().empty());
  // The replacement holds what had been read: Notes was left out at the open and is gone for good,
  // while Extra/Item was carried over.
  EXPECT_FALSE(Has(Elements(file_), L"Notes"));
  EXPECT_TRUE(Has(Elements(file_), L"Extra/Item"));
  EXPECT_EQ(Content(nlohmann::json::parse(session_.DumpText())), content_);
}

// The drawing's own streams are known from the file: one renamed, unlinked from the directory
// or with a byte changed after the save is named when the file opens, the rest of the drawing
// opens, and the file is replaced only when the user says so.
TEST_F(SessionDocumentFileTest, ADrawingStreamMissingOrChangedIsNamedAndTheRestOpens) {
  IUnknown* line = session_.Document()->Elements()[0]->Identity();
  // The line already runs level from (10, 10) to (60, 10), so the relationship holds as drawn.
  ASSERT_EQ(RelAddHorizontal(line, nullptr, nullptr, 0), S_OK);
  std::string error;
  ASSERT_TRUE(session_.SaveDocumentFile(file_, &error)) << error;
  // Taken again because the bytes from SetUp were saved before the relationship existed, and Entry
  // searches these bytes.
  saved_ = FileBytes(file_);
  const nlohmann::json drawing = nlohmann::json::parse(session_.DumpText());
  ASSERT_EQ(drawing["relationships"].size(), 1u);
  const size_t entry = Entry(u"Relationships");
  ASSERT_NE(entry, std::string::npos);
  // Reads the stream through the storage API to learn its bytes. The storage and stream are
  // released when the lambda returns, before the file is rewritten below.
  const std::string relationships = [&] {
    com::Ref<IStorage> root;
    com::Ref<IStream> stream;
    EXPECT_EQ(StgOpenStorage(file_.wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                             root.put()), S_OK);
    EXPECT_EQ(root->OpenStream(L"Relationships", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put()), S_OK);
    std::string bytes(4096, '\0');
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    // Cut to the length actually read, so that no padding spoils the search for these bytes in the
    // file.
    bytes.resize(read);
    return bytes;
  }();
  // The flip below finds its place by searching for these bytes, and a second copy could send it
  // to the wrong one.
  ASSERT_EQ(saved_.find(relationships), saved_.rfind(relationships)) << "its bytes are found once in the file";
  // The entry linking to the relationships' entry links past it instead.
  auto unlink = [&](std::string& b) {
    // Sectors are 512 bytes and the header fills the first 512, so sector n starts at (n + 1) *
    // 512; a directory in sector 1 starts at 1024. An entry's id is its place in the directory:
    // one at 1408 would be (1408 - 1024) / 128 = 3. This holds while the directory's sectors lie
    // one after another up to the entry.
    const size_t directory = (Word(b, 0x30) + 1) * 512;
    const std::uint32_t id = static_cast<std::uint32_t>((entry - directory) / 128);
    int links = 0;
    // Looks at the three link fields of each 128-byte block and puts the entry's own link at 0x48
    // in place of a link to it. The scan runs on to the end of the file, past the directory, so
    // the count checked below shows that exactly one place was changed.
    for (size_t at = directory; at + 128 <= b.size(); at += 128)
      for (size_t link : {0x44, 0x48, 0x4C})
        if (Word(b, at + link) == id && ++links) std::memcpy(b.data() + at + link, b.data() + entry + 0x48, 4);
    EXPECT_EQ(links, 1);
  };
  // Offset 2 is the second letter, so the stream is then called RXlationships. The flip changes
  // one bit in the middle of the stream and leaves its length alone, so only the checksum can show
  // it.
  struct Change {
    const char* what;
    std::function<void(std::string&)> change;
    std::wstring named;
  } changes[] = {
      {"a letter of its name changed", [&](std::string& b) { SetHalf(b, entry + 2, u'X'); },
       L"Relationships: it was not found"},
      {"unlinked from the directory", unlink, L"Relationships: it was not found"},
      {"a byte of it flipped", [&](std::string& b) { b[saved_.find(relationships) + relationships.size() / 2] ^= 0x08; },
       L"Relationships: its bytes are not those saved (their checksum differs)"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::string bytes = saved_;
    c.change(bytes);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;
    session_.Events().Clear();
    ASSERT_TRUE(session_.OpenDocumentFile(file_, &error)) << error;
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, L"\"" + file_.wstring() + L"\" is damaged. What could not be read was left out:\n  " +
                                          c.named + L"\nThe rest of the drawing is open.");
    const nlohmann::json opened = nlohmann::json::parse(session_.DumpText());
    EXPECT_EQ(opened["elements"], drawing["elements"]);
    // What was lost stays lost in the open document, which is why saving over the file has to ask
    // first.
    EXPECT_TRUE(opened["relationships"].empty());
    EXPECT_FALSE(session_.SaveDocumentFile(file_, &error));
    // The first box came with the open, the second is the question of the refused save.
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_NE(MessageBoxes()[1].text.find(c.named), std::wstring::npos);
    EXPECT_EQ(FileBytes(file_), bytes) << "kept as it is";
  }
}

// A file longer than its own directory can reach (here a sound one made sparse to 64 MB) is
// refused from its first bytes, naming the file and what is wrong.
TEST_F(SessionDocumentFileTest, AFileLongerThanItsDirectoryReachesIsRefusedSayingWhy) {
  // Extends the file with a hole, so the 67108864 bytes take up next to no disk space.
  ASSERT_EQ(::truncate(file_.c_str(), 64 << 20), 0);
  const std::string before = Content(nlohmann::json::parse(session_.DumpText()));
  std::string error;
  EXPECT_FALSE(session_.OpenDocumentFile(file_, &error));
  // The word at 0x2C counts the sectors of the allocation table. Each holds 128 entries of 4
  // bytes, one per 512-byte sector of the file, and the header adds one more 512. With a single
  // table sector the reach is (1 + 128) * 512 = 66048 bytes.
  const std::string reach = std::to_string((1 + Word(saved_, 0x2C) * 128) * 512);
  EXPECT_EQ(error, "cannot open '" + file_.string() + "': the file is damaged (0x80030109); it could not read:\n  it is " +
                       std::to_string(64 << 20) + " bytes long, past the " + reach + " its allocation table reaches");
  EXPECT_EQ(Content(nlohmann::json::parse(session_.DumpText())), before) << "the document as it was";
}

// A read-only document file is refused as a read-only folder is (access denied), even for a
// process the system lets write anything, and keeps its bytes and its mode.
TEST_F(SessionDocumentFileTest, AReadOnlyFileIsRefusedAndKeepsItsMode) {
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(session_.SaveDocumentFile(file_, &error));
  EXPECT_EQ(error, "cannot write '" + file_.string() + "': access denied (0x80030005)");
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  // The mask drops the file type bits that stat reports along with the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(FileBytes(file_), saved_);
  // Writable again, with a mode unlike the usual 0644 of a new file, so a save that did not carry
  // the mode over would show.
  ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
  ASSERT_TRUE(session_.SaveDocumentFile(file_, &error)) << error;
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "a save keeps the file's mode";
}

// A save killed mid-write leaves its file beside the document; the next save removes it.
TEST_F(SessionDocumentFileTest, TheNextSaveRemovesWhatAKilledSaveLeftBeside) {
  // The child gets its own copy of the session and the file name, and does nothing but start a
  // replacement and leave it unfinished.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    win::FileReplacement replacement(file_);
    // The _exit that follows runs no destructors, so the replacement cannot tidy up its temporary
    // file, and the child does not go on into the rest of the test.
    if (replacement.Begin()) replacement.Write(saved_.substr(0, 100));
    ::_exit(0);  // as a kill would: nothing cleaned up
  }
  int status = 0;
  // Waits until the child is gone, so the file it left is complete and belongs to a process that
  // no longer runs.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::filesystem::path left = file_.string() + "." + std::to_string(child) + "-0.tmp";
  // Without this check the test would also pass if the child had left nothing, or had left it
  // under another name.
  ASSERT_TRUE(std::filesystem::exists(left));
  std::string error;
  ASSERT_TRUE(session_.SaveDocumentFile(file_, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(left));
}

}  // namespace
}  // namespace shell
