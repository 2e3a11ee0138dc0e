// The base of tests that act as the user of a session: the built modules registered, one
// document in a view (800 x 600 pixels, 0.1 model units per pixel, origin at the bottom-left
// corner, unless the fixture sets another), and the user's verbs: start a command, point,
// click, type into the ribbon, read what the user sees (fields, prompt, beeps, errors) and
// what the document holds (the dump). Module fixtures derive from it and add only what is
// their command's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_interfaces.h"
#include "planar/lines.h"
#include "resfile/utf8.h"
#include "shell/docwriter.h"
#include "shell/session.h"
#include "shell/sheetsteps.h"
#include "shell/tempfolder.h"
#include "verbframe/vexribbon.h"
#include "win/host.h"
#include "win/types.h"

namespace shell::testing {

// The words a module fixture's namespace takes with `using namespace shell::testing::session_words;`.
inline namespace session_words {

// The folder of the built modules, as the test runner sets it.
inline std::filesystem::path ModulesFolder() {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

// Readers of the dump: a point as (x, y); the start and end of a line.
inline std::pair<double, double> At(const nlohmann::json& point) { return {point[0], point[1]}; }
inline std::pair<double, double> Start(const nlohmann::json& line) { return At(line["geometry"]["start"]); }
inline std::pair<double, double> End(const nlohmann::json& line) { return At(line["geometry"]["end"]); }
// The names of the steps of a dump's undo (or redo) list, the most recent first.
inline std::vector<std::string> StepNames(const nlohmann::json& steps) {
  std::vector<std::string> names;
  for (const auto& step : steps) names.push_back(step["name"]);
  return names;
}

}  // namespace session_words

// One control of the active page of a sheet, as a whole-sheet Look saw it.
struct ShownControl {
  std::wstring text;
  unsigned style = 0;
  int entries = 0;  // of a list or combo box
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool ReadOnly() const { return (style & ES_READONLY) != 0; }
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { NewSession(); }
  void TearDown() override {
    std::string refused;
    EXPECT_TRUE(!session || session->AnswersTaken(&refused)) << "the scripted user could not: " << refused;
    session.reset();
    drawcore::ClearEngineFailures();
  }

  // A fresh session (preferences back to their defaults) showing the fixture's view; no
  // command runs, and no engine failure is injected.
  void NewSession() {
    session.reset();
    drawcore::ClearEngineFailures();
    session = std::make_unique<Session>(SessionOptions{modulesFolder, {}, programPath});
    session->RegisterModules();
    session->SetView(view);
  }
  // A new session for the next case of a table, torn down and set up as the fixture does.
  void Fresh() {
    TearDown();
    SetUp();
  }
  drawcore::Document* Doc() const { return session->Document(); }
  // The next `count` calls of the engine function `name` fail with `result`.
  static void FailEngineCall(const char* name, HRESULT result = E_FAIL, int count = 1) {
    drawcore::FailEngineCall(name, result, count);
  }

  // ---- The user's input --------------------------------------------------------------------
  void StartCommand(const std::string& command) {
    std::string error;
    ASSERT_TRUE(session->Start(command, "", &error)) << error;
  }
  void Click(double x, double y, int modifiers = 0) { session->Click(x, y, modifiers); }
  void Move(double x, double y) { session->Move(x, y); }
  void RightClick(double x, double y) { session->RightClick(x, y); }
  void Type(int field, const std::string& text) {
    std::string error;
    ASSERT_TRUE(session->TypeIntoRibbon(field, text, &error)) << error;
  }
  // Text the field does not take, typed as a user can: a beep, the field shows its old text,
  // and the session says why.
  void TypeRefused(int field, const std::string& text) {
    std::string error;
    ASSERT_FALSE(session->TypeIntoRibbon(field, text, &error)) << text;
    EXPECT_NE(error.find("does not take"), std::string::npos) << error;
  }
  void Unlock(int field) {
    std::string error;
    ASSERT_TRUE(session->UnlockRibbonField(field, &error)) << error;
  }
  // Queues the user's steps in the next sheet, then starts the command by program id and lets
  // the session handle what the command posted.
  void Run(const std::string& command, std::vector<win::SheetStep> steps) {
    QueueSheet(std::move(steps));
    StartCommand(command);
    session->Pump();
  }
  void QueueSheet(std::vector<win::SheetStep> steps) { AnswerSheet(*session, std::move(steps)); }
  // The scripted user's answer to the next message box: the button pressed.
  void QueueMessageBoxAnswer(int button = IDOK) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::MessageBox;
    answer.id = button;
    answer.button = button;
    session->QueueAnswer(std::move(answer));
  }
  // Takes back the last undo step; false (and a failure) when it cannot.
  bool Undo() {
    std::string error;
    bool done = session->Undo(1, &error);
    EXPECT_TRUE(done) << error;
    return done;
  }

  // ---- What the user sees ------------------------------------------------------------------
  // The value of a field of the awake ribbon (-1 when none shows it) and its lock.
  double Field(int field, BOOL* locked = nullptr) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(field));
    double value = -1.0;
    if (ribbon) ribbon->GetDoubleValue(static_cast<UINT>(field), &value);
    if (ribbon && locked) ribbon->GetLockValue(static_cast<UINT>(field), locked);
    return value;
  }
  std::wstring Prompt() const { return resfile::Utf8ToWideLossy(session->Prompt()); }
  size_t Beeps() { return session->Events().OfType("beep").size(); }
  size_t Errors() { return session->Events().OfType("error").size(); }
  // The errors reported with result hr: with a code that only an injected failure answers
  // (kInjectedFailure), the errors that carry that failure from the call that failed.
  size_t ErrorsWith(HRESULT hr) {
    size_t count = 0;
    for (const win::Event& e : session->Events().OfType("error")) count += e.hr == hr;
    return count;
  }
  static constexpr HRESULT kInjectedFailure = static_cast<HRESULT>(0x8004FA11);
  // The errors that carry the failure injected into the engine call named `call`
  // (FailEngineCall with result hr): each names the call it came from.
  size_t ErrorsFrom(const char* call, HRESULT hr = kInjectedFailure) {
    const std::wstring name(call, call + std::char_traits<char>::length(call));
    size_t count = 0;
    for (const win::Event& e : session->Events().OfType("error")) count += e.hr == hr && e.caption == name;
    return count;
  }

  // The text ids of the message boxes shown, in order.
  std::vector<long> MessageIds() {
    std::vector<long> ids;
    for (const win::Event& e : session->Events().OfType("messageBox")) ids.push_back(e.textId);
    return ids;
  }
  // Every look of the scripted user at a control of a sheet or dialog, in order; the last
  // one (empty when it never looked).
  std::vector<win::Event> Looks(int control) {
    std::vector<win::Event> seen;
    for (const win::Event& e : session->Events().OfType("sheetControl"))
      if (e.textId == control) seen.push_back(e);
    return seen;
  }
  win::Event Looked(int control) {
    std::vector<win::Event> seen = Looks(control);
    return seen.empty() ? win::Event{} : seen.back();
  }

  // The sheets and dialogs shown: their captions and answers, in order.
  std::vector<win::Event> Sheets() { return session->Events().OfType("dialog"); }
  // The template ids of a sheet's pages, at each whole-sheet Look.
  std::vector<std::wstring> PagesSeen() {
    std::vector<std::wstring> pages;
    for (const win::Event& e : session->Events().OfType("sheetPages")) pages.push_back(e.text);
    return pages;
  }
  // At each whole-sheet Look, the controls of the page of the template (when it was the
  // active one), by id; the controls at the n-th Look (-1: the last).
  std::vector<std::map<int, ShownControl>> PageLooks(unsigned templateId) {
    std::vector<std::map<int, ShownControl>> looks;
    const std::wstring page = std::to_wstring(templateId);
    for (const win::Event& e : session->Events().Events()) {
      if (e.type == "sheetPages") looks.emplace_back();
      if (e.type == "sheetPageControl" && e.caption == page && !looks.empty())
        looks.back()[e.textId] = {e.text, e.flags, e.answer};
    }
    return looks;
  }
  std::map<int, ShownControl> Shown(unsigned templateId, int look = -1) {
    std::vector<std::map<int, ShownControl>> looks = PageLooks(templateId);
    if (looks.empty()) return {};
    return look < 0 ? looks.back() : looks.at(static_cast<size_t>(look));
  }

  // ---- The document --------------------------------------------------------------------------
  com::Ref<IVexStyleLibrarian> Librarian() {
    com::Ref<IVexStyleLibrarian> librarian;
    EXPECT_EQ(static_cast<IVexDocument*>(Doc())->GetService(IID_IVexStyleLibrarian, librarian.put_void()), S_OK);
    return librarian;
  }
  // A line from (x0, y0) to (x1, y1) put into the document directly (no reference for the
  // caller; the document holds it).
  drawcore::Line* AddLine(double x0, double y0, double x1, double y1) {
    G2dLine record{};
    tagGPosition2d a{x0, y0}, b{x1, y1};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    drawcore::Line* line = drawcore::Line::Create(record);
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), line), S_OK);
    line->Release();
    return line;
  }
  // An element put into the root container directly (no reference for the caller).
  template <class E>
  E* PutDirectly(E* element) {
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), element), S_OK);
    element->Release();
    return element;
  }
  // A circular arc around (cx, cy) from the angle start through sweep (radians, counter-
  // clockwise when positive), put into the document directly like AddLine.
  drawcore::Arc* AddArc(double cx, double cy, double r, double start, double sweep) {
    return PutDirectly(drawcore::Arc::Create(drawcore::Arc::Make({cx, cy}, r, start, sweep)));
  }
  drawcore::Circle* AddCircle(double x, double y, double r) {
    return PutDirectly(drawcore::Circle::Create(G2dEllipse{{x, y}, {r, 0}, {0, r}}));
  }
  // An ellipse with half axes a (along x) and b.
  drawcore::Ellipse* AddEllipse(double x, double y, double a, double b) {
    return PutDirectly(drawcore::Ellipse::Create(G2dEllipse{{x, y}, {a, 0}, {0, b}}));
  }

  // Elements added to the select set, as the select tool leaves them.
  void Select(std::initializer_list<drawcore::Element*> elements) {
    for (drawcore::Element* element : elements) Doc()->Selection()->Add(element->Identity());
  }
  // A text box at (x, y) holding text, put into the document directly like AddLine.
  drawcore::TextBox* AddTextBox(double x, double y, const std::wstring& text) {
    drawcore::TextBox* box = PutDirectly(drawcore::TextBox::Create({x, y}));
    com::Bstr content(text);
    EXPECT_EQ(COM_QUERY_AS(IVexTextBox, box->Identity())->SetText(content.get()), S_OK);
    return box;
  }

  // Changes the record of the document's active dimension style, as a style sheet would.
  void ChangeActiveStyle(const std::function<void(DimensionStyleData&)>& change) {
    com::Ref<IVexStyleLibrarian> librarian;
    ASSERT_EQ(static_cast<IVexDocument*>(Doc())->GetService(IID_IVexStyleLibrarian,
                                                            reinterpret_cast<void**>(librarian.put())),
              S_OK);
    LONG id = 0;
    ASSERT_EQ(librarian->GetActiveStyleId(DimensionStyleTypeId, &id, 1), S_OK);
    com::Ref<IUnknown> style;
    ASSERT_EQ(librarian->GetStyleByKey(id, style.put()), S_OK);
    auto data = COM_QUERY_AS(IVexDimensionStyleData, style.get());
    ASSERT_TRUE(data);
    DimensionStyleData record{};
    ASSERT_EQ(data->GetData(&record), S_OK);
    change(record);
    ASSERT_EQ(data->SetData(&record), S_OK);
  }

  nlohmann::json Dump() { return nlohmann::json::parse(session->DumpText()); }
  // The picture of the view as the session saves it (SVG text).
  std::string Svg() { return shell::DocumentSvg(*session); }
  // How often the engine function was called (with the arguments given; "*": with any)
  // since the log was last cleared.
  static size_t EngineCalls(const std::string& name, const std::string& arguments = "*") {
    size_t calls = 0;
    for (const drawcore::EngineCall& call : drawcore::EngineCallLog())
      calls += call.name == name && (arguments == "*" || call.arguments == arguments);
    return calls;
  }
  // The elements of the dump of one kind ("line", "arc", ...), in drawing order.
  nlohmann::json Elements(const std::string& kind) {
    nlohmann::json found = nlohmann::json::array();
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"])
      if (e["kind"] == kind) found.push_back(e);
    return found;
  }
  nlohmann::json Lines() { return Elements("line"); }
  // The ids of the elements the view's highlights of one look ("highlighted", "selected")
  // show, highlight after highlight.
  nlohmann::json ShownAs(const char* look) {
    nlohmann::json ids = nlohmann::json::array();
    const nlohmann::json display = Dump()["display"];
    for (const auto& h : display.value("highlights", nlohmann::json::array()))
      if (h["look"] == look)
        for (const auto& id : h["elements"]) ids.push_back(id);
    return ids;
  }
  nlohmann::json Relationships() { return Dump()["relationships"]; }
  std::vector<std::string> RelationshipKinds() {
    std::vector<std::string> kinds;
    const nlohmann::json relationships = Relationships();
    for (const auto& r : relationships) kinds.push_back(r["kind"]);
    return kinds;
  }
  // The ids of the selected elements, once posted messages are delivered.
  std::vector<long> Selected() {
    session->Pump();
    std::vector<long> ids;
    const nlohmann::json dump = Dump();
    for (const auto& id : dump["selectSet"]) ids.push_back(id);
    return ids;
  }
  size_t UndoSteps() { return Dump()["undo"].size(); }
  // The names of the undo steps, the most recent first.
  std::vector<std::wstring> UndoNames() {
    std::vector<std::wstring> names;
    for (const std::string& name : StepNames(Dump()["undo"])) names.push_back(resfile::Utf8ToWideLossy(name));
    return names;
  }

  ViewGeometry view{800, 600, 0.1, 0.0, 0.0};
  // The folder the session registers and loads modules from (a fixture may name a folder
  // of test modules).
  std::filesystem::path modulesFolder = ModulesFolder();
  // The program's file the session stands for (empty: the test itself).
  std::filesystem::path programPath;
  std::unique_ptr<Session> session;
};

// A session test whose user works the awake ribbons: a button pressed, an entry of a list
// chosen, text typed into a combo box's edit field. Apart from SessionTest, since the tests
// that build sheet steps use these names for the steps.
template <class Base = SessionTest>
class RibbonSessionTest : public Base {
 protected:
  void Press(int button) {
    std::string error;
    ASSERT_TRUE(this->session->PressRibbonButton(button, &error)) << error;
  }
  void Choose(int control, const std::string& entry) {
    std::string error;
    ASSERT_TRUE(this->session->ChooseInRibbon(control, entry, &error)) << error;
  }
  void Edit(int control, const std::string& text) {
    std::string error;
    ASSERT_TRUE(this->session->EditRibbonCombo(control, text, &error)) << error;
  }
};

}  // namespace shell::testing
