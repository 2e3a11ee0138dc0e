// A fresh session whose modules folder holds one resource library written by the test,
// loaded and ready to give its dialog templates.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "afx/afx.h"
#include "resfile/resfile.h"
#include "win/api.h"
#include "win/host.h"

class ResourceSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "afxtest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    win::HostOptions options;
    options.modulesFolder = folder_;
    win::Host::Reset(options);
  }
  void TearDown() override {
    win::Host::Reset(win::HostOptions{});
    std::filesystem::remove_all(folder_);
  }

  // Writes the table as the library file and loads it.
  HINSTANCE Load(const resfile::ResourceTable& table, const char* name = "afxtest.drx") {
    std::string error;
    EXPECT_TRUE(resfile::WriteLibrary(table, folder_ / name, error)) << error;
    HINSTANCE library = LoadLibrary(std::filesystem::path(name).wstring().c_str());
    EXPECT_NE(library, nullptr);
    return library;
  }

  // A template with a control of every kind.
  static resfile::Dialog ValueDialog(int id) {
    resfile::Dialog d;
    d.id = id;
    d.caption = L"Line values";
    d.cx = 240, d.cy = 40;
    auto add = [&](int cid, const char* kind, const wchar_t* text, std::uint32_t style = 0) {
      resfile::Control c;
      c.id = cid, c.kind = kind, c.text = text, c.style = style;
      c.x = 10 * static_cast<int>(d.controls.size()), c.cx = 30, c.cy = 12;
      d.controls.push_back(c);
    };
    add(1008, "edit", L"25");
    add(1009, "edit", L"3");
    add(1010, "checkbox", L"Lock");
    add(1011, "combobox", L"", CBS_DROPDOWNLIST);
    add(1012, "listbox", L"");
    add(1020, "radio", L"Open", WS_GROUP);
    add(1021, "radio", L"Closed");
    add(1022, "static", L"Length:", WS_GROUP);
    add(1040, "button", L"Apply");
    add(IDOK, "defbutton", L"OK");
    add(IDCANCEL, "button", L"Cancel");
    return d;
  }

  std::filesystem::path folder_;
};

// The value template's controls past the length, as a dialog and a bar over it exchange them:
// the count (1 to 10), the lock, the style and the shape.
inline void ExchangeValueChoices(CDataExchange* dx, int& count, int& lock, CString& style, int& shape) {
  DDX_Text(dx, 1009, count);
  DDV_MinMaxInt(dx, count, 1, 10);
  DDX_Check(dx, 1010, lock);
  DDX_CBString(dx, 1011, style);
  DDX_Radio(dx, 1020, shape);
}
