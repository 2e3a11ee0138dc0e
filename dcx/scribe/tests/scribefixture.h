// A session with the text placement command running (the view of SessionTest: 0.1 model
// units per pixel) and the ribbon's character size set to 5 units, so that a line of text
// is some 60 pixels high. The test acts as the user does: pointer input to the view,
// characters typed, text typed into the ribbons.
#pragma once

#include <string>

#include "render/text_measure.h"
#include "scribeids.h"
#include "shell/drawingsessiontest.h"
#include "shell/sessiontest.h"

namespace scribe_testing {

constexpr double kCharSize = 5.0;
constexpr const wchar_t* kPlacingPrompt = L"Click to place a text box, or drag its size.";
constexpr const wchar_t* kTypingPrompt = L"Type the text; right-click or click outside the text to finish the box.";

class TextSession : public shell::testing::RibbonSessionTest<shell::testing::DrawingSessionTest> {
 protected:
  void SetUp() override {
    NewSession();
    StartCommand("Text_Command");
    Type(IDC_TEXT_SIZE, "5 m");
  }

  void Chars(const std::wstring& text) { session->Chars(text); }
  void Drag(double x1, double y1, double x2, double y2) { session->Drag(x1, y1, x2, y2, 4); }
  nlohmann::json Boxes() { return Elements("textBox"); }
  static std::string Text(const nlohmann::json& box) { return box["geometry"]["text"]; }
  static double BoxField(const nlohmann::json& box, const char* name) { return box["geometry"]["box"][name]; }
  static double Width(std::wstring_view text, bool bold = false) {
    return render::RunWidth({"DejaVu Sans", bold}, text, kCharSize);
  }
  static double LineHeight() { return render::FaceMetrics({"DejaVu Sans"}, kCharSize).LineHeight(); }
};

}  // namespace scribe_testing
