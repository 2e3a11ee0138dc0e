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
#include "letterstyleids.h"
#include "shell/sheetsteps.h"
#include "shell/styleeditortest.h"
#include "style/style.h"
#include "style/styleeditor.h"
#include "win/host.h"

namespace letterstyle_testing {

constexpr int kFormatPage = 1;
// The format page's size edit; the border page of an override sheet and its border check box.
constexpr int kSizeEdit = 1612;
constexpr int kBorderPage = 2;
constexpr int kBorderOn = 1604;
constexpr wchar_t kWorkingStyle[] = L"{WORKINGTEXTSTYLE}";
constexpr wchar_t kWorkingFormat[] = L"{WORKINGTEXTCHARSTYLE}";

using namespace shell::testing::steps;

class TextStyleSession : public shell::testing::StyleEditorTest {
 protected:
  TextStyleSession() : StyleEditorTest(CLSID_EditTextStyle, HGetTextStyle, HGetActiveTextStyle) {}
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

  std::vector<win::Event> MessagesShown() { return session->Events().OfType("messageBox"); }
};

}  // namespace letterstyle_testing
