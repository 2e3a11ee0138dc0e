// A session for the symbol commands: the built module reached through the registry and the
// command manager, the paper library's file dialog answered by the scripted user, symbol
// files in a folder of the test's own, and what a saved file holds read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/document_format.h"
#include "drawcore/select_set.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/views/commandstate.h"
#include "shell/moduletest.h"
#include "shell/sessiontest.h"
#include "stampverbsids.h"
#include "storage/storage.h"
#include "symbol/symboldoc.h"
#include "symbol/symbolplace.h"
#include "win/api.h"
#include "win/file_answers.h"
#include "win/host.h"

namespace stampverbs_testing {


class StampVerbsSession : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    folder = std::make_unique<shell::testing::TempFolder>("stampverbs");
  }
  void TearDown() override {
    SessionTest::TearDown();
    folder.reset();
  }

  void Start(const char* command) { StartCommand(command); }
  IUnknown* Running() { return session->ActiveCommand(); }
  std::filesystem::path File(const char* name) const { return folder->Path() / name; }
  std::wstring WideFile(const char* name) const { return File(name).wstring(); }

  // The user's answer to the next file dialog: the path, or cancel for an empty one.
  void AnswerFileDialog(const std::wstring& path) { win::Host::Current().User().Queue(win::FileDialogAnswer(path)); }
  size_t FileDialogs() { return session->Events().OfType("fileDialog").size(); }

  LONG SelectedCount() {
    LONG count = 0;
    Doc()->Selection()->GetCount(&count);
    return count;
  }

  // Saves the selection as a symbol file at path with its origin picked at (x, y).
  void CreateSymbol(const std::wstring& path, double x, double y) {
    Start("Symbol_Origin");
    AnswerFileDialog(path);
    Move(x, y);
    Click(x, y);
  }

  // The third word (and the first two) of a file's "DocVersion2".
  static std::vector<std::uint32_t> VersionWords(const std::filesystem::path& file) {
    com::Ref<IStorage> storage;
    if (FAILED(StgOpenStorage(file.wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                              storage.put())))
      return {};
    com::Ref<IStream> stream;
    if (FAILED(storage->OpenStream(drawcore::kVersionStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   stream.put())))
      return {};
    std::uint32_t words[3] = {};
    ULONG read = 0;
    stream->Read(words, sizeof words, &read);
    return read == sizeof words ? std::vector<std::uint32_t>(words, words + 3) : std::vector<std::uint32_t>{};
  }
  static CLSID ClassOf(const std::filesystem::path& file) {
    com::Ref<IStorage> storage;
    CLSID clsid{};
    if (SUCCEEDED(StgOpenStorage(file.wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                 storage.put()))) {
      STATSTG stat{};
      if (SUCCEEDED(storage->Stat(&stat, STATFLAG_NONAME))) clsid = stat.clsid;
    }
    return clsid;
  }
  // The kinds of the elements of the file opened as a document.
  static std::vector<std::string> KindsInFile(const std::filesystem::path& file) {
    com::Ref<IUnknown> manager;
    com::Ref<IStorage> storage;
    BYTE readOnly = 0;
    std::vector<std::string> kinds;
    if (FAILED(GetPersistMgrInNamedDocument(file.wstring().c_str(), manager.put(), storage.put(), &readOnly)))
      return kinds;
    for (drawcore::Element* element : drawcore::Document::From(manager.get())->Elements())
      kinds.push_back(element->KindName());
    return kinds;
  }

  // A symbol placed at (x, y) that shows the symbol file at path.
  drawcore::Symbol* PlaceSymbol(const std::wstring& path, double x, double y, double scale = 1.0) {
    drawcore::Symbol* symbol = PutDirectly(drawcore::Symbol::Create({x, y}, {}, 1.0));
    drawcore::Symbol::Settings settings = symbol->GetSettings();
    settings.kindFlags = 1;
    settings.path = path;
    settings.scale = scale;
    EXPECT_EQ(symbol->SetSettings(settings), S_OK);
    return symbol;
  }

  // The module's answer to VexDllCommandActive for the class id.
  LONG CommandState(REFCLSID clsid) {
    HMODULE module = LoadLibrary(L"stampverbs.dcx");
    EXPECT_NE(module, nullptr);
    auto active = reinterpret_cast<VexDllCommandActiveProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
    const LONG state = active ? active(nullptr, nullptr, nullptr, clsid, nullptr, 0, 0, 0, 0) : -1;
    FreeLibrary(module);
    return state;
  }

  std::unique_ptr<shell::testing::TempFolder> folder;
};

}  // namespace stampverbs_testing
