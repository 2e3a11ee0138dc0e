// The style name page's description: the working style's values in words, as the sheet holds
// them now: after a change on another page and after a based-on style was picked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawcore/eng.h"
#include "dimmillimetres.h"
#include "style/styleeditor.h"

namespace gaugestyle_testing {
namespace {

// The same id as CLSID_EditDimensionStyle, under a name of its own.
VEX_IID(CLSID_DimStyleEditorForNamePage, 5BCA0C20-6594-11CF-A6D9-080036C28E02);
constexpr int kNamePageDescription = 1174;
constexpr int kNamePageBasedOn = 1190;
// One higher than on the parameter command's sheet, because the name page takes index 0 here.
constexpr int kNamePageTextPage = 4;

Step NamePageLookStep(int control) { return {Action::Look, control, {}}; }

// Drives the editor through its interface and reads the description from look events, since the
// sheet is gone once ModifyStyle returns.
class gaugestyle_NamePage : public DimMillimetreSession {
 protected:
  void SetUp() override {
    DimMillimetreSession::SetUp();
    ASSERT_EQ(CoCreateInstance(CLSID_DimStyleEditorForNamePage, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                               editor.put_void()),
              S_OK);
  }
  void TearDown() override {
    // Lets go of the editor before the session it was created in is torn down.
    editor = {};
    DimStyleSession::TearDown();
  }
  // The descriptions shown, in the order they were looked at.
  std::vector<std::wstring> Descriptions() {
    std::vector<std::wstring> shown;
    for (const win::Event& e : session->Events().OfType("sheetControl"))
      if (e.textId == kNamePageDescription) shown.push_back(e.text);
    return shown;
  }
  static bool Says(const std::wstring& description, const std::wstring& part) {
    return description.find(part) != std::wstring::npos;
  }

  com::Ref<IStyleEditor> editor;
};

// Looks at the description three times in one sheet: as opened, after an edit on the text page,
// and after a base was picked.
TEST_F(gaugestyle_NamePage, TheDescriptionFollowsTheOtherPagesAndThePickedBase) {
  MakeStyle(L"Dotted", [](DimensionStyleData& r) { r.terminatorType = 5; });
  // The start values differ from both later changes: type 1 reads "filled arrow" against the
  // base's dot, and 0.0035 stands against the typed 6 mm, shown as 0.006.
  com::Ref<IUnknown> mine = MakeStyle(L"Mine", [](DimensionStyleData& r) {
    r.terminatorType = 1;
    r.textHeight = 0.0035;
  });
  // The cancel comes last, so the descriptions can only come from the sheet's working values, not
  // from a stored style.
  AnswerSheet({NamePageLookStep(kNamePageDescription), PageStep(kNamePageTextPage), TypeStep(1496, L"6"),
               PageStep(0), NamePageLookStep(kNamePageDescription), ChooseStep(kNamePageBasedOn, L"Dotted"),
               NamePageLookStep(kNamePageDescription), PressStep(IDCANCEL)});
  editor->ModifyStyle(mine.get(), Doc()->Identity());

  const std::vector<std::wstring> shown = Descriptions();
  // Must hold before the indexed checks below, which would otherwise read past the end.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(Says(shown[0], L"0.0035 high")) << resfile::WideToUtf8Lossy(shown[0]);
  EXPECT_TRUE(Says(shown[0], L"terminator: filled arrow")) << resfile::WideToUtf8Lossy(shown[0]);
  EXPECT_TRUE(Says(shown[1], L"0.006 high")) << "the text page's change: " << resfile::WideToUtf8Lossy(shown[1]);
  EXPECT_TRUE(Says(shown[2], L"terminator: dot")) << "the base's values: " << resfile::WideToUtf8Lossy(shown[2]);
}

}  // namespace
}  // namespace gaugestyle_testing
