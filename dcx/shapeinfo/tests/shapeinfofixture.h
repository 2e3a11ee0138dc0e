// A session in which the user selects elements and runs a geometry properties command, doing
// steps in its sheet; what the sheet showed is read from the steps `Look` records.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "shell/drawingsessiontest.h"
#include "win/host.h"

namespace shapeinfo_testing {

using Step = win::SheetStep;
using Action = win::SheetStep::Action;

// The user attribute page: its template, set combo box and attribute editor.
constexpr unsigned kAttrPage = 6054;
constexpr int IDC_ATTR_SET_COMBO = 20333;
constexpr int IDC_ATTR_NAME_COMBO = 20335;
constexpr int IDC_ATTR_TYPE_COMBO = 20336;
constexpr int IDC_ATTR_VALUE_EDIT = 20337;
constexpr int IDC_ATTR_ADD = 20338;
constexpr int IDC_ATTR_STORE_SET = 20343;

inline Step Look() { return {Action::Look, 0, {}}; }
inline Step Page(int index) { return {Action::Page, index, {}}; }
inline Step Press(int button) { return {Action::Press, button, {}}; }
inline Step Choose(int id, const std::wstring& entry) { return {Action::Choose, id, entry}; }
inline Step TypeIn(int id, const std::wstring& text) { return {Action::Type, id, text}; }
inline Step Key(int vk) { return {Action::Key, vk, {}}; }

// One control of the page that was active at a Look.
struct ShownControl {
  std::wstring text;
  unsigned style = 0;
  int entries = 0;
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool ReadOnly() const { return (style & ES_READONLY) != 0; }
};

class ShapeInfoSession : public shell::testing::DrawingSessionTest {
 protected:
  // Queues the user's steps in the next sheet, then starts the command by program id.
  void Run(const std::string& command, std::vector<Step> steps) {
    QueueSheet(std::move(steps));
    StartCommand(command);
    session->Pump();
  }
  void QueueSheet(std::vector<Step> steps) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(std::move(answer));
  }
  void Select(drawcore::Element* element) { Doc()->Selection()->Add(element->Identity()); }

  // The sheets shown: their captions and results, in order.
  std::vector<win::Event> Sheets() { return session->Events().OfType("dialog"); }
  // The template ids of the pages of the sheet, at each Look.
  std::vector<std::wstring> PagesSeen() {
    std::vector<std::wstring> pages;
    for (const win::Event& event : session->Events().OfType("sheetPages")) pages.push_back(event.text);
    return pages;
  }
  // At each Look, the controls of the page of the template (when it was active), by id.
  std::vector<std::map<int, ShownControl>> Looks(unsigned templateId) {
    std::vector<std::map<int, ShownControl>> looks;
    const std::wstring page = std::to_wstring(templateId);
    for (const win::Event& event : session->Events().Events()) {
      if (event.type == "sheetPages") looks.emplace_back();
      if (event.type == "sheetPageControl" && event.caption == page && !looks.empty())
        looks.back()[event.textId] = {event.text, event.flags, event.answer};
    }
    return looks;
  }
  // The controls of the page of the template at the last Look.
  std::map<int, ShownControl> Shown(unsigned templateId) {
    auto looks = Looks(templateId);
    return looks.empty() ? std::map<int, ShownControl>() : looks.back();
  }
  // How many elements carry an attribute set of the name.
  size_t SetsNamed(const std::string& name) {
    size_t count = 0;
    const nlohmann::json elements = Dump()["elements"];
    for (const auto& element : elements)
      for (const auto& set : element.value("attributeSets", nlohmann::json::array()))
        if (set["name"] == name) ++count;
    return count;
  }
  // A text of the drafting resource library.
  static std::wstring ResourceText(UINT id) {
    HMODULE resources = LoadLibrary((shell::testing::ModulesFolder() / "2D.DRX").wstring().c_str());
    wchar_t text[256] = {};
    LoadString(resources, id, text, 256);
    FreeLibrary(resources);
    return text;
  }
  // How often the engine function was called since the log was last cleared.
  static size_t EngineCalls(const std::string& name, const std::string& arguments = "*") {
    size_t calls = 0;
    for (const auto& call : drawcore::EngineCallLog())
      if (call.name == name && (arguments == "*" || call.arguments == arguments)) ++calls;
    return calls;
  }
};

}  // namespace shapeinfo_testing
