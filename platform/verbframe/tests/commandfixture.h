// A session for command tests: one document shown in a 400 x 300 pixel view at 0.5 model
// units per pixel, and a resource library of prompts, an undo text and a value ribbon
// (length field 1008, angle field 1009, button 1040) that the test commands use.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/views/view.h"
#include "planar/lines.h"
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

class CommandFixture : public ::testing::Test {
 protected:
  static constexpr double kScale = 0.5;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "verbframe-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    win::HostOptions options;
    options.modulesFolder = folder;
    win::Host::Reset(options);
    drawcore::Application::Reset();
    resources = WriteResources();
    ASSERT_NE(resources, nullptr);
    document = drawcore::Application::Get().NewDocument(L"Draft1");
    view = drawcore::View::Create(document, 400, 300, kScale, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    view->Close();
    view->Release();
    drawcore::Application::Reset();
    win::Host::Reset(win::HostOptions{});
    std::filesystem::remove_all(folder);
  }

  HINSTANCE WriteResources() {
    resfile::ResourceTable table;
    table.strings[kFirstPrompt] = L"First point";
    table.strings[kSecondPrompt] = L"Second point";
    table.strings[kUndoText] = L"Line";
    resfile::Dialog ribbon;
    ribbon.id = kRibbonId;
    ribbon.caption = L"Line";
    ribbon.cx = 240, ribbon.cy = 24;
    auto add = [&](int id, const char* kind, const wchar_t* text) {
      resfile::Control c;
      c.id = id, c.kind = kind, c.text = text, c.cx = 60, c.cy = 14;
      ribbon.controls.push_back(c);
    };
    add(kLengthField, "edit", L"");
    add(kAngleField, "edit", L"");
    add(kApplyButton, "button", L"Apply");
    table.dialogs[kRibbonId] = ribbon;
    table.bitmaps[L"MARK"] = resfile::Image{"bitmap", L"MARK", 2, 2, 0, 0, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}};
    std::string error;
    EXPECT_TRUE(resfile::WriteLibrary(table, folder / "test.drx", error)) << error;
    return LoadLibrary(L"test.drx");
  }

  // A line from (x0, y0) to (x1, y1) in the document (the document holds it).
  drawcore::Line* PlaceLine(double x0, double y0, double x1, double y1) {
    G2dLine record{};
    tagGPosition2d a{x0, y0}, b{x1, y1};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    drawcore::Line* line = drawcore::Line::Create(record);
    EXPECT_EQ(document->AddMember(document->Root(), line), S_OK);
    line->Release();
    return line;
  }

  size_t Beeps() const { return win::Host::Current().Events().OfType("beep").size(); }

  std::filesystem::path folder;
  HINSTANCE resources = nullptr;
  drawcore::Document* document = nullptr;
  drawcore::View* view = nullptr;
};

}  // namespace verbframe_testing
