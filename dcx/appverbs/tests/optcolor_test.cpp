// The colour options page: the default entry of each colour box and the use-system flag it
// writes, colour 5 written only when it changed, and the sample drawing's square.
#include <sstream>

#include "appverbsfixture.h"

namespace appverbs_testing {
namespace {

constexpr int kBoxes[] = {1001, 1003, 1005, 1007, 1009, 1010};
constexpr int IDC_PREVIEW_FRAME = 1014;
constexpr const char* kDefaults[] = {"#FFFFFF", "#FF8000", "#0000FF", "#00A000", "#FF00FF", "#808080"};

class appverbs_Color : public AppverbsSession {
 protected:
  std::string Color(int index) { return Pref("Color" + std::to_string(index)); }
  std::string UseSystem(int index) { return Pref("UseSystemColor" + std::to_string(index)); }
};

TEST_F(appverbs_Color, TheDefaultEntryWritesTheSystemFlagForColoursZeroThreeFourAndAChangedFive) {
  struct Case {
    int index;
    const char* stored;
    const char* storedFlag;
    bool chooseDefault;
    const char* color;  // after OK
    const char* flag;
  } cases[] = {
      {0, "#FFFFFF", "0", false, "#FFFFFF", "0"},  // equal to its default, flag 0: a plain colour
      {0, "#FFFFFF", "1", false, "#FFFFFF", "1"},  // shown as the default entry
      {0, "#FF0000", "0", true, "#FFFFFF", "1"},
      {1, "#FF0000", "0", true, "#FF8000", "0"},
      {2, "#FF0000", "0", true, "#0000FF", "0"},
      {3, "#FF0000", "0", true, "#00A000", "1"},
      {4, "#FF0000", "0", true, "#FF00FF", "1"},
      {5, "#FF0000", "0", true, "#808080", "1"},  // changed: written
      {5, "#808080", "0", true, "#808080", "0"},  // the default's colour already: not written
  };
  for (const Case& c : cases) {
    NewSession();
    const std::string index = std::to_string(c.index);
    SetPref("Color" + index, c.stored);
    SetPref("UseSystemColor" + index, c.storedFlag);
    std::vector<Step> steps;
    if (c.chooseDefault) steps.push_back(Choose(kBoxes[c.index], L"Default"));
    steps.push_back(Press(IDOK));
    Run("KalOptions", steps);
    EXPECT_EQ(Color(c.index), c.color) << "colour " << c.index << " stored " << c.stored;
    EXPECT_EQ(UseSystem(c.index), c.flag) << "colour " << c.index << " stored " << c.stored;
  }
}

TEST_F(appverbs_Color, AColourChosenIsWrittenAsAPlainColour) {
  Run("KalOptions", {Choose(kBoxes[1], L"#3"), Press(IDOK)});
  EXPECT_NE(Color(1), kDefaults[1]);
  EXPECT_EQ(UseSystem(1), "0");
}

// The sample drawing: its first shape fills the square with colour 0.
struct Box {
  int left, top, right, bottom;
};
Box FirstFill(const std::wstring& drawing) {
  std::wistringstream lines(drawing);
  std::wstring kind;
  Box box{};
  lines >> kind >> box.left >> box.top >> box.right >> box.bottom;
  EXPECT_EQ(kind, L"fill");
  return box;
}

TEST_F(appverbs_Color, ThePreviewIsASquareCentredOnTheFramesLongerAxis) {
  Run("KalOptions", {Look(), Press(IDCANCEL)});
  std::wstring drawing;
  for (const win::Event& event : Recorded("sheetPageDrawing"))
    if (event.textId == IDC_PREVIEW_FRAME) drawing = event.text;
  ASSERT_FALSE(drawing.empty()) << "the frame shows the sample drawing";
  const Box square = FirstFill(drawing);
  EXPECT_EQ(square.right - square.left, square.bottom - square.top) << "a square";
  // The frame is 93 x 120: the square is as wide as the frame less 10 pixels each side and
  // centred in the height left below the top's 15.
  EXPECT_EQ(square.left, 10);
  EXPECT_EQ(square.right, 83);
  EXPECT_EQ(square.top, 15 + (120 - 25 - 73) / 2);
  EXPECT_NE(drawing.find(L"ellipse"), std::wstring::npos);
  EXPECT_NE(drawing.find(L"#ff8000"), std::wstring::npos) << "the circle in the highlight colour";
  EXPECT_NE(drawing.find(L"X : -2.5"), std::wstring::npos);
  EXPECT_NE(drawing.find(L"bitmap"), std::wstring::npos);
}

}  // namespace
}  // namespace appverbs_testing
