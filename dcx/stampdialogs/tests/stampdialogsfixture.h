// A session for the symbol dialogs: the module loaded from the modules folder, its ordinal 3
// called as the symbol commands call it with the document and a placed symbol, the sheet
// answered by the scripted user, and the symbol read back.
#pragma once

#include <string>
#include <vector>

#include "afx/propertysheet.h"
#include "drawcore/document.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/eng.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "symbol/userprops.h"
#include "win/api.h"
#include "win/host.h"

namespace stampdialogs_testing {

using namespace shell::testing::steps;

constexpr int kInfoPage = 0;
constexpr int kBehaviorPage = 1;
constexpr int kUserPage = 2;
constexpr HRESULT kCancelled = 1223;

inline Step GridStep(int control, int row, int column = -1, const std::wstring& text = {}) {
  Step step{Step::Action::Grid, control, text};
  step.row = row;
  step.column = column;
  return step;
}

class StampDialogsSession : public shell::testing::SessionTest {
 protected:
  using Process = HRESULT (*)(IUnknown*, IUnknown*);

  void SetUp() override {
    SessionTest::SetUp();
    module = LoadLibrary(L"stampdialogs.dcx");
    ASSERT_NE(module, nullptr);
    process = reinterpret_cast<Process>(GetProcAddress(module, reinterpret_cast<LPCSTR>(3)));
    ASSERT_NE(process, nullptr) << "ordinal 3";
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
    SessionTest::TearDown();
  }

  // A symbol at (10, 10) with one connection point, its settings as given.
  drawcore::Symbol* AddSymbol(drawcore::Symbol::Settings settings = {}) {
    drawcore::Symbol* symbol = PutDirectly(drawcore::Symbol::Create({10, 10}, {{20, 10}}, 1.0));
    EXPECT_EQ(symbol->SetSettings(settings), S_OK);
    return symbol;
  }
  IUnknown* Document() { return static_cast<IVexPersistManager*>(Doc()); }

  void AnswerSheet(std::vector<Step> steps) { shell::testing::AnswerSheet(*session, std::move(steps)); }
  void AnswerMessageBox(int button) { shell::testing::AnswerMessageBox(*session, button); }
  HRESULT Run(drawcore::Symbol* symbol, std::vector<Step> steps) {
    AnswerSheet(std::move(steps));
    return process(Document(), symbol->Identity());
  }
  // What the last look at a control recorded.
  win::Event Looked(size_t back = 0) {
    std::vector<win::Event> looks = session->Events().OfType("sheetControl");
    return looks.size() > back ? looks[looks.size() - 1 - back] : win::Event{};
  }
  std::vector<std::wstring> MessageBoxes() {
    std::vector<std::wstring> texts;
    for (const win::Event& e : session->Events().OfType("messageBox")) texts.push_back(e.text);
    return texts;
  }
  static std::wstring Property(drawcore::Symbol* symbol, const wchar_t* set, const wchar_t* name) {
    std::wstring value;
    return SUCCEEDED(GetUserProperty(symbol->Identity(), set, name, &value)) ? value : L"<missing>";
  }
  static HRESULT Write(drawcore::Symbol* symbol, const wchar_t* set, const wchar_t* name, const wchar_t* type,
                       const wchar_t* value, BYTE flags = 0) {
    AttrDef definition{};
    HRESULT hr = GetPropertyType(type, &definition);
    definition.flags |= flags;
    return FAILED(hr) ? hr : SetUserProperty(symbol->Identity(), set, name, definition, value);
  }

  HMODULE module = nullptr;
  Process process = nullptr;
};

}  // namespace stampdialogs_testing
