// A session for the line style module: the line style editor created by class id and driven
// through IStyleEditor, its sheet answered by the scripted user, line styles and elements put
// into the document directly, and the document's line styles read back.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/eng.h"
#include "drawcore/guid.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_interfaces.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "style/style.h"
#include "style/styleeditor.h"
#include "win/host.h"

namespace strokestyle_testing {

VEX_IID(kLineStyleEditorClass, 40B04AB0-B472-11CE-93A1-08003601BE52);
VEX_IID(kTextStyleEditorClass, 89462540-DF17-11CE-A7B1-080036D40102);
VEX_IID(kLineStyleType, BE6FEAF0-19F0-11CF-9947-08003601B103);
constexpr int kNameEdit = 1098;
constexpr int kBasedOnCombo = 1101;
constexpr int kPropertiesPage = 1;
constexpr int kDashCombo = 1540;
constexpr int kWidthCombo = 1347;
constexpr int kColourCombo = 1338;
constexpr int kDescription = 1583;
constexpr wchar_t kWorkingStyle[] = L"{WORKINGSTYLE}";

using shell::testing::ChooseStep;
using shell::testing::LookStep;
using shell::testing::PageStep;
using shell::testing::PressStep;
using shell::testing::Step;
using shell::testing::TypeStep;

class LineStyleSession : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(CoCreateInstance(kLineStyleEditorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                               editor.put_void()),
              S_OK);
  }
  void TearDown() override {
    editor = {};
    SessionTest::TearDown();
  }
  IUnknown* Document() { return Doc()->Identity(); }

  void AnswerSheet(std::vector<Step> steps) { shell::testing::AnswerSheet(*session, std::move(steps)); }

  com::Ref<IVexStyleLibrarian> Librarian() {
    com::Ref<IVexStyleLibrarian> librarian;
    EXPECT_EQ(static_cast<IVexDocument*>(Doc())->GetService(IID_IVexStyleLibrarian, librarian.put_void()), S_OK);
    return librarian;
  }
  com::Ref<IUnknown> LineStyle(const std::wstring& name) {
    com::Ref<IUnknown> style;
    HGetLinearStyle(Document(), name.c_str(), style.put());
    return style;
  }
  com::Ref<IUnknown> ActiveStyle() {
    com::Ref<IUnknown> style;
    EXPECT_EQ(HGetActiveLinearStyle(Document(), style.put()), S_OK);
    return style;
  }
  static com::Ref<IVexLinearStyle> Linear(IUnknown* style) { return COM_QUERY_AS(IVexLinearStyle, style); }
  static std::wstring NameOf(IUnknown* style) {
    com::Bstr name;
    if (auto linear = Linear(style)) linear->GetLinearName(name.put());
    return name.Text();
  }
  static std::wstring DashOf(IUnknown* style, HRESULT* answer = nullptr) {
    com::Bstr dash;
    HRESULT hr = Linear(style)->GetDashName(dash.put());
    if (answer) *answer = hr;
    return dash.Text();
  }
  static double WidthOf(IUnknown* style) {
    double width = -1;
    Linear(style)->GetWidth(&width);
    return width;
  }
  static COLORREF ColourOf(IUnknown* style) {
    COLORREF colour = 0;
    Linear(style)->GetColor(&colour);
    return colour;
  }
  // A line style of that name made in the document's librarian with those values.
  com::Ref<IUnknown> MakeStyle(const std::wstring& name, COLORREF colour, double width, const wchar_t* dash = nullptr) {
    com::Ref<IUnknown> style;
    EXPECT_EQ(HCreateStyleInLib(Document(), CLSID_VexLinearStyle, name.c_str(), LinearStyleTypeId, 0, nullptr,
                                style.put()),
              S_OK);
    auto linear = Linear(style.get());
    linear->SetColor(colour);
    linear->SetWidth(width);
    if (dash) linear->SetDashName(dash);
    return style;
  }
  LONG CountOf(const GUID& type) {
    LONG count = 0;
    EXPECT_EQ(Librarian()->CountStyles(type, &count), S_OK);
    return count;
  }
  bool WorkingStyleExists() { return LineStyle(kWorkingStyle).get() != nullptr; }
  drawcore::TextBox* AddTextBox(double x, double y, const std::wstring& text) {
    drawcore::TextBox* box = PutDirectly(drawcore::TextBox::Create({x, y}));
    com::Bstr content(text);
    EXPECT_EQ(COM_QUERY_AS(IVexTextBox, box->Identity())->SetText(content.get()), S_OK);
    return box;
  }
  // How many times the engine was asked to open and to close an undo step by handle.
  static std::pair<int, int> StepCalls() {
    int begun = 0, ended = 0;
    for (const drawcore::EngineCall& call : drawcore::EngineCallLog()) {
      begun += call.name == "EngBeginUndoStep";
      ended += call.name == "EngEndUndoStep";
    }
    return {begun, ended};
  }
  bool StepOpen() {
    return EngIsUndoStepOpen(static_cast<IVexPersistManager*>(Doc())) == S_OK;
  }

  std::vector<long> MessageIds() {
    std::vector<long> ids;
    for (const win::Event& event : session->Events().OfType("messageBox")) ids.push_back(event.textId);
    return ids;
  }
  // What the scripted user saw of a control (its last Look).
  win::Event Looked(int control) {
    win::Event seen;
    for (const win::Event& event : session->Events().OfType("sheetControl"))
      if (event.textId == control) seen = event;
    return seen;
  }

  com::Ref<IStyleEditor> editor;
};

}  // namespace strokestyle_testing
