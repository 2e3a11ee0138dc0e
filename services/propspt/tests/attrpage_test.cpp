// The user attribute page driven as the user drives it: a properties sheet of the library's
// test command over the select set, the page last, the scripted user typing, choosing,
// pressing and working the grid; what the page shows is recorded when OK asks the pages, and
// what it stores is read from the element's attribute sets.
#include "propspt/attrpage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/locale.h"
#include "drawcore/attributes.h"
#include "drawcore/elements/line.h"
#include "drawcore/select_set.h"
#include "propsptfixture.h"

namespace {

// What the page showed when OK asked the pages.
struct AttrShown {
  std::map<int, std::wstring> text;
  std::map<int, bool> enabled;
  std::map<int, unsigned> entries;  // combo boxes
  std::vector<std::wstring> rows;   // "NAME|TYPE|VALUE"
  std::vector<int> selectedRows;
};

class propspt_UserAttrPage : public PropsptSession {
 protected:
  void TearDown() override {
    com::SetUserDefaultLCID(1033);
    PropsptSession::TearDown();
  }

  static Step Type(int id, const std::wstring& text) { return {Action::Type, id, text}; }
  static Step Choose(int id, const std::wstring& entry) { return {Action::Choose, id, entry}; }
  static Step Press(int id) { return {Action::Press, id, {}}; }
  static Step ClickRow(int row) {
    Step step{Action::Grid, IDC_ATTR_GRID, {}};
    step.row = row;
    return step;
  }
  static Step TypeInCell(int row, int column, const std::wstring& text) {
    Step step{Action::Grid, IDC_ATTR_GRID, text};
    step.row = row;
    step.column = column;
    return step;
  }
  // The steps that add an attribute with the editor: its name, its type (the type combo's
  // entry index), its value, and the add button.
  static std::vector<Step> AddAttribute(const std::wstring& name, int typeIndex, const std::wstring& value) {
    return {Type(IDC_ATTR_NAME_COMBO, name), Choose(IDC_ATTR_TYPE_COMBO, L"#" + std::to_wstring(typeIndex)),
            Type(IDC_ATTR_VALUE_EDIT, value), Press(IDC_ATTR_ADD)};
  }
  static void Append(std::vector<Step>& steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
  }

  drawcore::Line* LineWithSets(const drawcore::AttributeSets& sets) {
    drawcore::Line* line = AddLine(0, 0, 10, 0);
    EXPECT_EQ(line->SetAttributes(sets), S_OK);
    Doc()->Selection()->Add(line->Identity());
    return line;
  }
  static drawcore::AttributeValue Value(const wchar_t* name, VARIANT value, BYTE extraFlags = 0) {
    drawcore::AttributeDescription description = drawcore::DescribeVariantType(value.vt);
    description.flags |= extraFlags;
    drawcore::AttributeValue attribute(name, value, description);
    VariantClear(&value);
    return attribute;
  }
  static VARIANT Text(const wchar_t* text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
  }
  static VARIANT Long(LONG number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
  }

  // Shows a sheet of a recording test page and the user attribute page (made active first),
  // does the steps and, unless told otherwise, presses OK; the message boxes raised meanwhile
  // take the answers given, in order.
  void RunPage(std::vector<Step> steps, std::vector<int> messageAnswers = {}, bool pressOk = true) {
    steps.insert(steps.begin(), Step{Action::Page, 1, {}});
    if (pressOk) steps.push_back(Press(IDOK));
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(std::move(answer));
    for (int button : messageAnswers) {
      win::UserAnswer box;
      box.kind = win::UserAnswer::Kind::MessageBox;
      box.id = button;
      session->QueueAnswer(std::move(box));
    }
    std::string error;
    ASSERT_TRUE(session->Start("PropSheetTest_Command", "snap 6061 attr", &error)) << error;
    session->Pump();
  }
  // The page as it was when OK last asked the pages.
  AttrShown Shown() {
    AttrShown shown;
    for (const win::Event& event : session->Events().OfType("propsptTestControl")) {
      if (event.caption != L"6054") continue;
      shown.text[event.textId] = event.text;
      shown.entries[event.textId] = event.flags;
    }
    for (const win::Event& event : session->Events().OfType("propsptTestEnabled"))
      if (event.caption == L"6054") shown.enabled[event.textId] = event.answer == 1;
    for (const win::Event& event : session->Events().OfType("propsptTestGridRow")) {
      if (event.caption != L"6054") continue;
      if (event.textId == 0) shown.rows.clear(), shown.selectedRows.clear();
      shown.rows.push_back(event.text);
      if (event.answer) shown.selectedRows.push_back(static_cast<int>(event.textId));
    }
    return shown;
  }
  // The element's sets as the dump shows them: set name -> {attribute name -> value}.
  std::map<std::string, nlohmann::json> SetsOf(drawcore::Element* element) {
    nlohmann::json entry;
    element->WriteDump(entry);
    std::map<std::string, nlohmann::json> sets;
    for (const nlohmann::json& set : entry.value("attributeSets", nlohmann::json::array()))
      sets[set["name"].get<std::string>()] = set["values"];
    return sets;
  }
  std::vector<long> Messages() {
    std::vector<long> ids;
    for (const win::Event& event : session->Events().OfType("messageBox")) ids.push_back(event.textId);
    return ids;
  }
};

TEST_F(propspt_UserAttrPage, IsBuiltWithItsTemplateAndHelpIdAndShownInASheet) {
  CKalUserAttrPage page;
  EXPECT_EQ(page.GetTemplateId(), 6054u);
  EXPECT_EQ(page.m_nIDHelp, 6054u);
  EXPECT_NE(page.m_psp.dwFlags & PSP_HASHELP, 0u);
  EXPECT_TRUE(page.IsKindOf(RUNTIME_CLASS(CKalPropertyPage)));

  drawcore::Line* line = LineWithSets({});
  RunPage({});
  AttrShown shown = Shown();
  EXPECT_EQ(shown.text[IDC_ATTR_SET_COMBO], L"New Set");
  EXPECT_EQ(shown.entries[IDC_ATTR_TYPE_COMBO], 17u);
  EXPECT_TRUE(SetsOf(line).empty());
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
