// A session with a view of 0.4 x 0.3 model units (frames of pictures are a few centimetres),
// picture files in a folder of its own, two insertable classes registered, the scripted
// user's answers to the insert-object dialog, and the creation library's test switch.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "com/guid.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/persist_interfaces.h"
#include "drawcore/testing/picturefiles.h"
#include "embedrt/embedrt.h"
#include "resfile/utf8.h"
#include "shell/moduletest.h"
#include "shell/paperfilessessiontest.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "win/api.h"
#include "win/host.h"

namespace enclosure_testing {

VEX_IID(CLSID_TestSketchPad, 8A6F3E10-1B2C-4D3E-9F40-5A6B7C8D9E01);
VEX_IID(CLSID_TestChart, 8A6F3E10-1B2C-4D3E-9F40-5A6B7C8D9E02);

// A PNG of 2 x 1 pixels, red then blue.
inline const std::string kTwoPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\x00\x04\xff\x01\x07\x00\x01\xff\x3d\x7d"
    "\x8c\x49\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);
// A PNG of 96 x 48 pixels: a frame of 1 x 0.5 inch (0.0254 x 0.0127).
inline const std::string kInchPng = drawcore::testing::Png(96, 48);
constexpr double kInch = 0.0254;

class EnclosureSession : public shell::testing::PaperFilesSessionTest {
 protected:
  EnclosureSession() : PaperFilesSessionTest("enclosure_test") {}
  void SetUp() override {
    PaperFilesSessionTest::SetUp();
    RegisterClass(CLSID_TestSketchPad, L"Sketch Pad");
    RegisterClass(CLSID_TestChart, L"Chart");
    RegisterClass(CLSID_DrawingDocument, L"Drawing");
    library = LoadLibraryA(kEmbedrtLibrary);
    ASSERT_NE(library, nullptr);
    setMode = reinterpret_cast<EmbedrtSetTestModeFunction>(GetProcAddress(library, kEmbedrtSetTestMode));
    ASSERT_NE(setMode, nullptr);
    setMode(EmbedrtTestMode::kNormal, 0);
  }
  void TearDown() override {
    if (library) FreeLibrary(library);
    library = nullptr;
    PaperFilesSessionTest::TearDown();
  }

  static void RegisterClass(const CLSID& clsid, const wchar_t* userType) {
    const std::wstring key = L"CLSID\\" + com::FormatGuid(clsid);
    RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, userType, 0);
    RegSetValue(HKEY_CLASSES_ROOT, (key + L"\\Insertable").c_str(), REG_SZ, L"", 0);
  }
  // The user's next insert-object dialog: a file embedded or linked, or a new object of the
  // class listed with that user type, or Cancel.
  void AnswerFile(const std::string& path, bool link) {
    Answer({{2101, L"1"}, {2106, resfile::Utf8ToWideLossy(path)}, {2102, link ? L"1" : L"0"}}, IDOK);
  }
  void AnswerNewObject(const wchar_t* userType) { Answer({{2100, L"1"}, {2103, userType}}, IDOK); }
  void AnswerCancel() { Answer({}, IDCANCEL); }
  void Answer(std::vector<std::pair<int, std::wstring>> controls, int button) {
    shell::testing::AnswerDialog(*session, 1000, {}, button, std::move(controls));
  }
  std::vector<win::Event> Descriptors() { return session->Events().OfType("oleCreate"); }
  nlohmann::json Frames() { return Elements("oleFrame"); }
  // The frame element itself (no reference), the last one made.
  drawcore::OleFrame* LastFrame() {
    drawcore::OleFrame* last = nullptr;
    for (drawcore::Element* element : Doc()->Elements())
      if (auto* frame = dynamic_cast<drawcore::OleFrame*>(element)) last = frame;
    return last;
  }
  // A frame put into the document directly: an embedded picture of w x h at (x, y).
  drawcore::OleFrame* AddFrame(double x, double y, double w, double h, DWORD capabilities = kVexCanStretch | kVexCanCrop) {
    drawcore::OleFrame::Object object;
    object.bytes = drawcore::OleFrame::Share(kTwoPixelPng);
    object.label = L"two.png";
    object.fromFile = true;
    drawcore::OleFrame* frame = drawcore::OleFrame::Create(object, w, h, {x, y});
    frame->SetCapabilities(capabilities);
    return PutDirectly(frame);
  }
  // A fresh session for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }
  void StartPlacement() { StartCommand("Place_Holdframe_Command"); }
  bool CommandRuns() { return session->ActiveCommand() != nullptr; }

  HMODULE library = nullptr;
  EmbedrtSetTestModeFunction setMode = nullptr;
};

}  // namespace enclosure_testing
