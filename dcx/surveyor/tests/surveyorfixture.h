// What the measuring tests share: the session with a command started, the labels and the
// clipboard as the dump shows them, the lengths as basekit formats them, and the document's
// own part of the dump (which a measurement never changes).
#pragma once

#include <string>
#include <vector>

#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "shell/script.h"
#include "shell/sessiontest.h"
#include "win/api.h"

namespace surveyor_testing {

inline constexpr char kMeasureDistance[] = "MeasureDist_Command";
inline constexpr char kMeasureAlong[] = "MeasureDistanceAlong_Command";
inline constexpr char kMeasureFence[] = "MeasureArea_Command";
inline const std::wstring kFirstPrompt = L"Click the first point to measure from.";
inline const std::wstring kNextPrompt = L"Click the next point to measure to.";
inline const std::wstring kMorePrompt = L"Click the next point to measure to, or right-click to end.";

class SurveyorTest : public shell::testing::SessionTest {
 public:
  // What a table of elements builds its element with.
  using SessionTest::AddArc;
  using SessionTest::AddCircle;
  using SessionTest::AddEllipse;
  using SessionTest::AddLine;
  using SessionTest::PutDirectly;
  shell::Session* Shell() { return session.get(); }

 protected:
  // A length as the labels and the clipboard show it.
  static std::string Length(double value) {
    GUserText text;
    FormatUnit(UOM_TYPE_LENGTH, value, text);
    return text.Utf8();
  }
  nlohmann::json Labels() { return Dump()["display"]["labels"]; }
  std::vector<std::string> LabelTexts() {
    std::vector<std::string> texts;
    for (const auto& label : Labels()) texts.push_back(label["text"]);
    return texts;
  }
  // The label showing text (null json when none does).
  nlohmann::json LabelWith(const std::string& text) {
    for (const auto& label : Labels())
      if (label["text"] == text) return label;
    return nullptr;
  }
  nlohmann::json Clipboard() { return Dump()["clipboard"]; }
  // The document's own fields of the dump.
  nlohmann::json Document() {
    nlohmann::json dump = Dump();
    for (const char* session : {"activeCommand", "events", "prompt", "display", "ribbon", "clipboard", "handles"})
      dump.erase(session);
    return dump;
  }
  // The document's active fill style, whose look the fill command gives new fills.
  com::Ref<IVexAreaSymbology> ActiveFillStyle() {
    com::Ref<IVexStyleLibrarian> librarian;
    static_cast<IVexDocument*>(Doc())->GetService(IID_IVexStyleLibrarian, reinterpret_cast<void**>(librarian.put()));
    LONG id = 0;
    com::Ref<IUnknown> style;
    if (!librarian || librarian->GetActiveStyleId(FillStyleTypeId, &id, 1) != S_OK ||
        FAILED(librarian->GetStyleByKey(id, style.put())))
      return {};
    return COM_QUERY_AS(IVexAreaSymbology, style.get());
  }
  void Tab() { session->Key(VK_TAB); }
  void Chars(const std::wstring& text) { session->Chars(text); }
  void CopyWithCtrl() { session->Key('C', shell::kCtrl); }
  void HoldCtrl(bool down) {
    if (down) session->KeyDown(VK_CONTROL);
    else session->KeyUp(VK_CONTROL);
    session->Pump();
  }
  std::string ActiveCommand() { return session->ActiveCommandName(); }
  // The labels' text colour that marks the active value.
  static constexpr const char* kActiveText = "#FFFFFF";
};

}  // namespace surveyor_testing
