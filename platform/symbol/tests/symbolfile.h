// A symbol file of one element, written for a test into a folder of its own under a fresh
// application; the folder goes when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/testing/freshapplication.h"
#include "storage/storage.h"

namespace symbol_testing {

class SymbolFileTest : public drawcore::testing::FreshApplicationTest {
 protected:
  // The folder's name starts with stem.
  explicit SymbolFileTest(std::string stem) : stem_(std::move(stem)) {}

  void SetUp() override {
    FreshApplicationTest::SetUp();
    folder = std::filesystem::temp_directory_path() / (stem_ + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    file = (folder / "part.sym").wstring();
  }
  void TearDown() override {
    FreshApplicationTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  // Writes the file: a document "Part" holding element, whose reference it takes over.
  void WriteSymbolFile(drawcore::Element* element) {
    drawcore::Document* source = drawcore::Application::Get().NewDocument(L"Part");
    ASSERT_EQ(source->AddMember(source->Root(), element), S_OK);
    element->Release();
    com::Ref<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, storage.put()),
              S_OK);
    ASSERT_EQ(static_cast<IPersistStorage*>(source)->Save(storage.get(), FALSE), S_OK);
    ASSERT_EQ(storage->Commit(0), S_OK);
  }

  std::filesystem::path folder;
  std::wstring file;

 private:
  std::string stem_;
};

}  // namespace symbol_testing
