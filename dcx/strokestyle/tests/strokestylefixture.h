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
#include "shell/sheetsteps.h"
#include "shell/styleeditortest.h"
#include "strokestyleids.h"
#include "style/style.h"
#include "style/styleeditor.h"
#include "win/host.h"

namespace strokestyle_testing {

VEX_IID(kTextStyleEditorClass, 89462540-DF17-11CE-A7B1-080036D40102);
constexpr int kPropertiesPage = 1;
constexpr wchar_t kWorkingStyle[] = L"{WORKINGSTYLE}";

using namespace shell::testing::steps;

class LineStyleSession : public shell::testing::StyleEditorTest {
 protected:
  LineStyleSession() : StyleEditorTest(CLSID_EditLineStyle, HGetLinearStyle, HGetActiveLinearStyle) {}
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
  bool WorkingStyleExists() { return StyleNamed(kWorkingStyle).get() != nullptr; }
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

};

}  // namespace strokestyle_testing
