// A session with the layer bar module: the creator run as the engine runs one-shot
// commands, the bar's combo box typed into and chosen from as the user does, the
// change-layer dialog answered by the scripted user, and the layers, elements and undo
// steps read back from the dump.
#pragma once

#include <string>
#include <vector>

#include "drawcore/document_interfaces.h"
#include "drawcore/select_set.h"
#include "drawcore/mainframe.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "layerids.h"
#include "shell/sessiontest.h"
#include "shell/sheetsteps.h"
#include "win/api.h"

namespace layer_testing {

using namespace shell::testing::steps;

class LayerTest : public shell::testing::RibbonSessionTest<> {
 protected:
  // Runs the creator as the engine runs a one-shot command.
  void RunCreator() {
    StartCommand("CreatePermanentLayerCmd");
    session->StopActiveCommand();
  }
  LONG State(const CLSID& clsid) { return session->Commands()->CommandState(clsid, nullptr); }
  CControlBar* Bar() {
    VexMainFrame* frame = EngGetMainFrame();
    return frame ? frame->GetControlBar(kLayerBarId) : nullptr;
  }
  static bool Visible(CWnd* window) { return window && (window->GetStyle() & WS_VISIBLE) != 0; }

  HWND Control(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ::GetDlgItem(ribbon->GetSafeHwnd(), id) : nullptr;
  }
  bool Enabled(int id) { return Control(id) && IsWindowEnabled(Control(id)); }
  // The combo box's entries and the text its field shows.
  std::vector<std::wstring> Entries() {
    std::vector<std::wstring> entries;
    HWND combo = Control(IDC_LAYER_COMBO);
    const LRESULT count = combo ? SendMessage(combo, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t text[256] = {};
      SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.push_back(text);
    }
    return entries;
  }
  std::wstring Shown() {
    wchar_t text[256] = {};
    if (HWND combo = Control(IDC_LAYER_COMBO)) GetWindowText(combo, text, 256);
    return text;
  }
  // Types text into the combo box's field (after clearing it) and presses a key.
  void TypeIntoCombo(const std::wstring& text, int key = VK_RETURN) {
    HWND combo = Control(IDC_LAYER_COMBO);
    ASSERT_NE(combo, nullptr);
    SetFocus(combo);
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    SendMessage(combo, WM_KEYDOWN, VK_DELETE, 0);
    for (wchar_t c : text) SendMessage(combo, WM_CHAR, c, 1);
    session->Key(key);
    session->Pump();
  }
  void Choose(const std::string& entry) { RibbonSessionTest::Choose(IDC_LAYER_COMBO, entry); }
  void Idle() { drawcore::IdleUpdateMainFrameBars(); }

  // The dump without the event log: what the document, the view and the bars hold.
  std::string DocumentState() {
    nlohmann::json dump = Dump();
    dump.erase("events");
    return dump.dump(1);
  }
  std::vector<std::string> LayerNames() { return Dump()["layers"]["names"]; }
  std::string ActiveLayer() { return Dump()["layers"]["active"]; }
  std::vector<std::string> ElementLayers() {
    std::vector<std::string> names;
    const nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"]) names.push_back(element["layer"]);
    return names;
  }
  void Select(std::initializer_list<drawcore::Element*> elements) {
    for (drawcore::Element* element : elements) ASSERT_EQ(Doc()->Selection()->Add(element->Identity()), S_OK);
  }
  // The scripted user's answer to the change-layer dialog: looks at the current layers' text,
  // picks the entry (-1: none), looks at the list and the text again, presses the button.
  void AnswerChangeLayer(int entry, int button = IDOK) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = IDD_CHANGE_LAYER;
    answer.steps.push_back(LookStep(IDC_CURRENT_LAYERS));
    if (entry >= 0) {
      Step pick{Step::Action::Grid, IDC_ALL_LAYERS, {}};
      pick.row = entry;
      answer.steps.push_back(pick);
    }
    answer.steps.push_back(LookStep(IDC_ALL_LAYERS));
    answer.steps.push_back(LookStep(IDC_CURRENT_LAYERS));
    answer.button = button;
    session->QueueAnswer(std::move(answer));
  }
  std::vector<win::Event> Looks() { return session->Events().OfType("sheetControl"); }
};

}  // namespace layer_testing
