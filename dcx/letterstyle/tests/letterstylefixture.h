// A session for the text style module: the text style editor created by class id and
// driven through IStyleEditor, its sheet answered by the scripted user, text styles and
// text boxes put into the document directly, and the document's text styles read back.
#pragma once

#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/guid.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_interfaces.h"
#include "drawcore/text_style_interfaces.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "style/style.h"
#include "style/styleeditor.h"
#include "win/host.h"

namespace letterstyle_testing {

VEX_IID(kTextStyleEditorClass, 89462540-DF17-11CE-A7B1-080036D40102);
VEX_IID(kTextStyleEditorType, C47B7D11-EC6B-11CE-A7C0-080036D40102);
constexpr int kNameEdit = 1560;
constexpr int kBasedOnCombo = 1561;
constexpr int kFormatPage = 1;
// The format page's size edit; the border page of an override sheet and its border check box.
constexpr int kSizeEdit = 1612;
constexpr int kBorderPage = 2;
constexpr int kBorderOn = 1604;
constexpr wchar_t kWorkingStyle[] = L"{WORKINGTEXTSTYLE}";
constexpr wchar_t kWorkingFormat[] = L"{WORKINGTEXTCHARSTYLE}";

using shell::testing::Action;
using shell::testing::ChooseStep;
using shell::testing::LookStep;
using shell::testing::PageStep;
using shell::testing::PressStep;
using shell::testing::Step;
using shell::testing::TickStep;
using shell::testing::TypeStep;

class TextStyleSession : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(CoCreateInstance(kTextStyleEditorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                               editor.put_void()),
              S_OK);
  }
  void TearDown() override {
    editor = {};
    SessionTest::TearDown();
  }
  IUnknown* Document() { return Doc()->Identity(); }

  void AnswerSheet(std::vector<Step> steps) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(std::move(answer));
  }

  com::Ref<IVexStyleLibrarian> Librarian() {
    com::Ref<IVexStyleLibrarian> librarian;
    EXPECT_EQ(static_cast<IVexDocument*>(Doc())->GetService(IID_IVexStyleLibrarian, librarian.put_void()), S_OK);
    return librarian;
  }
  // The text style of a name (the active one when two bear it); null when there is none.
  com::Ref<IUnknown> TextStyle(const std::wstring& name) {
    com::Ref<IUnknown> style;
    HGetTextStyle(Document(), name.c_str(), style.put());
    return style;
  }
  com::Ref<IUnknown> ActiveStyle() {
    com::Ref<IUnknown> style;
    EXPECT_EQ(HGetActiveTextStyle(Document(), style.put()), S_OK);
    return style;
  }
  static com::Ref<IVexCharStyle> Text(IUnknown* style) { return COM_QUERY_AS(IVexCharStyle, style); }
  static com::Ref<IVexParaStyle> Format(IUnknown* style) {
    com::Ref<IUnknown> format;
    if (auto text = Text(style)) text->GetCharFormat(format.put());
    return COM_QUERY_AS(IVexParaStyle, format.get());
  }
  static std::wstring NameOf(IUnknown* style) {
    BSTR name = nullptr;
    if (auto text = Text(style)) text->GetName(&name);
    std::wstring shown = name ? name : L"";
    SysFreeString(name);
    return shown;
  }
  static VexTextCharData CharsOf(IUnknown* style) {
    VexTextCharData data{};
    if (auto part = COM_QUERY_AS(IVexTextCharPart, Format(style).get())) part->GetCharData(&data);
    return data;
  }
  static VexTextParaData ParaOf(IUnknown* style) {
    VexTextParaData data{};
    if (auto part = COM_QUERY_AS(IVexTextParaPart, style)) part->GetParaData(&data);
    return data;
  }
  // A text style and its format of that name made from the active one, changed as given.
  com::Ref<IUnknown> MakeStyle(const std::wstring& name, double size, LONG flags = 0) {
    com::Ref<IUnknown> chars, para, active = ActiveStyle();
    EXPECT_EQ(HCreateStyleInLib(Document(), CLSID_VexTextCharStyle, name.c_str(), TextCharStyleTypeId, 0, nullptr,
                                chars.put()),
              S_OK);
    VexTextCharData data = CharsOf(active.get());
    data.size = size;
    data.flags = flags;
    EXPECT_EQ(COM_QUERY_AS(IVexTextCharPart, chars.get())->SetCharData(&data), S_OK);
    EXPECT_EQ(HCreateStyleInLib(Document(), CLSID_VexTextStyle, name.c_str(), TextStyleTypeId, 0, nullptr, para.put()),
              S_OK);
    EXPECT_EQ(Text(para.get())->SetCharFormat(chars.get()), S_OK);
    return para;
  }
  LONG CountOf(const GUID& type) {
    LONG count = 0;
    EXPECT_EQ(Librarian()->CountStyles(type, &count), S_OK);
    return count;
  }
  bool WorkingPairExists() {
    LONG id = 0;
    BSTR style = SysAllocString(kWorkingStyle), format = SysAllocString(kWorkingFormat);
    const bool exists = Librarian()->FindStyleId(style, TextStyleTypeId, &id) == S_OK ||
                        Librarian()->FindStyleId(format, TextCharStyleTypeId, &id) == S_OK;
    SysFreeString(style);
    SysFreeString(format);
    return exists;
  }
  // A text box holding text, in the document (no reference).
  drawcore::TextBox* AddTextBox(double x, double y, const std::wstring& text) {
    drawcore::TextBox* box = PutDirectly(drawcore::TextBox::Create({x, y}));
    BSTR content = SysAllocString(text.c_str());
    EXPECT_EQ(COM_QUERY_AS(IVexTextBox, box->Identity())->SetText(content), S_OK);
    SysFreeString(content);
    return box;
  }

  std::vector<long> MessageIds() {
    std::vector<long> ids;
    for (const win::Event& event : session->Events().OfType("messageBox")) ids.push_back(event.textId);
    return ids;
  }
  std::vector<win::Event> MessagesShown() { return session->Events().OfType("messageBox"); }
  // What the scripted user saw of a control (its last Look).
  win::Event Looked(int control) {
    win::Event seen;
    for (const win::Event& event : session->Events().OfType("sheetControl"))
      if (event.textId == control) seen = event;
    return seen;
  }

  com::Ref<IStyleEditor> editor;
};

}  // namespace letterstyle_testing
