// A session for the style manager module: the command started through the command manager,
// its dialog, the editors' sheets and message boxes answered by the scripted user in the order
// they come, styles and elements put into the document directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_interfaces.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "style/style.h"
#include "swatchbookids.h"
#include "win/host.h"

namespace swatchbook_testing {


using namespace shell::testing::steps;

class StyleManagerSession : public shell::testing::SessionTest {
 protected:
  IUnknown* Document() { return Doc()->Identity(); }

  void AnswerDialog(int id, std::vector<Step> steps, int button = IDCANCEL) {
    shell::testing::AnswerDialog(*session, id, std::move(steps), button);
  }
  void AnswerSheet(std::vector<Step> steps) { shell::testing::AnswerSheet(*session, std::move(steps)); }
  void AnswerMessageBox(int button) { shell::testing::AnswerMessageBox(*session, button); }
  // The manager opened, worked by the steps, and closed with Cancel.
  void RunManager(std::vector<Step> steps) {
    AnswerDialog(IDD_STYLE_MANAGER, std::move(steps));
    StartCommand("StyleManager_command");
  }

  com::Ref<IUnknown> LineStyle(const std::wstring& name) {
    com::Ref<IUnknown> style;
    HGetLinearStyle(Document(), name.c_str(), style.put());
    return style;
  }
  com::Ref<IUnknown> MakeLineStyle(const std::wstring& name, COLORREF colour = 0, const wchar_t* dash = nullptr) {
    com::Ref<IUnknown> style;
    EXPECT_EQ(HCreateStyleInLib(Document(), CLSID_VexLinearStyle, name.c_str(), LinearStyleTypeId, 0, nullptr,
                                style.put()),
              S_OK);
    auto linear = COM_QUERY_AS(IVexLinearStyle, style.get());
    linear->SetColor(colour);
    if (dash) linear->SetDashName(dash);
    return style;
  }
  // A line drawn in a line style, in the document (no reference).
  drawcore::Line* LineIn(const std::wstring& style, double y) {
    drawcore::Line* line = AddLine(0, y, 10, y);
    COM_QUERY_AS(IVexLinearSymbology, line->Identity())->SetStyleName(style.c_str());
    return line;
  }

  // The selected entry of a list a look saw (empty when none).
  static std::wstring SelectedOf(const win::Event& look) {
    const std::vector<std::wstring> entries = EntriesOf(look);
    return look.y >= 0 && static_cast<size_t>(look.y) < entries.size() ? entries[static_cast<size_t>(look.y)] : L"";
  }
  static std::vector<std::wstring> EntriesOf(const win::Event& look) {
    std::vector<std::wstring> entries;
    std::wstring entry;
    for (wchar_t c : look.caption) {
      if (c == L'\n') {
        entries.push_back(entry);
        entry.clear();
      } else {
        entry += c;
      }
    }
    if (!entry.empty()) entries.push_back(entry);
    return entries;
  }
};

}  // namespace swatchbook_testing
