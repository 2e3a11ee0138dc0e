// A session for command tests: one document shown in a 400 x 300 pixel view at 0.5 model
// units per pixel, and a resource library of prompts, an undo text and a value ribbon
// (length field 1008, angle field 1009, button 1040) that the test commands use.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "documentviewfixture.h"
#include "resfile/resfile.h"
#include "win/api.h"
#include "win/host.h"

namespace verbframe_testing {

constexpr UINT kRibbonId = 6022;
constexpr UINT kLengthField = 1008;
constexpr UINT kAngleField = 1009;
constexpr UINT kApplyButton = 1040;
constexpr UINT kUndoText = 12493;
constexpr UINT kFirstPrompt = 12410;
constexpr UINT kSecondPrompt = 12411;

class CommandFixture : public DocumentViewFixture {
 protected:
  static constexpr double kScale = 0.5;

  CommandFixture() : DocumentViewFixture(kScale) {}
  // The order matters: the folder must exist before the host is given it, the host must be reset
  // before the library is loaded through it, and the view is opened last. A failed ASSERT returns
  // early and leaves the later members null, which TearDown has to cope with.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "verbframe-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    win::HostOptions options;
    options.modulesFolder = folder;
    win::Host::Reset(options);
    resources = WriteResources();
    ASSERT_NE(resources, nullptr);
    OpenView();
  }
  // Closes the view while the host it was opened under still stands, then resets the host to
  // default options, and deletes the folder once the host no longer names it.
  void TearDown() override {
    DocumentViewFixture::TearDown();
    win::Host::Reset(win::HostOptions{});
    std::filesystem::remove_all(folder);
  }

  // Writes the library to the session's folder and loads it by bare name, which relies on
  // modulesFolder. Answers null when loading fails, and SetUp checks for that.
  HINSTANCE WriteResources() {
    resfile::ResourceTable table;
    table.strings[kFirstPrompt] = L"First point";
    table.strings[kSecondPrompt] = L"Second point";
    table.strings[kUndoText] = L"Line";
    resfile::Dialog ribbon;
    ribbon.id = kRibbonId;
    ribbon.caption = L"Line";
    ribbon.cx = 240, ribbon.cy = 24;
    // Every control gets the same size and no position, as the tests address controls by id.
    auto add = [&](int id, const char* kind, const wchar_t* text) {
      resfile::Control c;
      c.id = id, c.kind = kind, c.text = text, c.cx = 60, c.cy = 14;
      ribbon.controls.push_back(c);
    };
    add(kLengthField, "edit", L"");
    add(kAngleField, "edit", L"");
    add(kApplyButton, "button", L"Apply");
    table.dialogs[kRibbonId] = ribbon;
    // Four pixel values for the 2 x 2 image, one for each pixel.
    table.bitmaps[L"MARK"] = resfile::Image{"bitmap", L"MARK", 2, 2, 0, 0, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}};
    std::string error;
    EXPECT_TRUE(resfile::WriteLibrary(table, folder / "test.drx", error)) << error;
    return LoadLibrary(L"test.drx");
  }

  // Counts the beeps logged by the current host; a test compares the count before and after an
  // action.
  size_t Beeps() const { return win::Host::Current().Events().OfType("beep").size(); }

  std::filesystem::path folder;
  HINSTANCE resources = nullptr;
};

}  // namespace verbframe_testing
