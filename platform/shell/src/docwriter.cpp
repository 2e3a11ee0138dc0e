#include "shell/docwriter.h"

#include "drawcore/mainframe.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/json_writer.h"
#include "drawcore/views/view.h"
#include "resfile/utf8.h"
#include "solvekit/solvekit.h"
#include "verbframe/displaydump.h"
#include "verbframe/draftingmachine.h"
#include "verbframe/kalmodify.h"
#include "verbframe/vexdisplaybitmap.h"
#include "verbframe/vexdisplayelement.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexnwselectedelement.h"
#include "verbframe/vexribbon.h"
#include "win/file_target.h"
#include "shell/session.h"

namespace shell {
namespace {

using drawcore::JsonWriter;

std::string Utf8(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }

nlohmann::json EventJson(const win::Event& e) {
  nlohmann::json j = {{"type", e.type}};
  if (e.type == "beep") {
    j["beepType"] = e.flags;
  } else if (e.type == "messageBox") {
    j["textId"] = e.textId;
    j["text"] = Utf8(e.text);
    j["caption"] = Utf8(e.caption);
    j["flags"] = e.flags;
    j["answer"] = e.answer;
  } else if (e.type == "error") {
    char hr[16];
    std::snprintf(hr, sizeof hr, "0x%08X", static_cast<unsigned>(e.hr));
    j["hr"] = hr;
    j["source"] = e.source;
    j["line"] = e.line;
    if (!e.text.empty()) j["text"] = Utf8(e.text);
  } else if (e.type == "process") {
    j["commandLine"] = Utf8(e.text);
  } else if (e.type == "cursor") {
    j["cursor"] = e.flags;
  } else {
    if (e.textId) j["textId"] = e.textId;
    if (!e.text.empty()) j["text"] = Utf8(e.text);
    if (e.answer) j["answer"] = e.answer;
  }
  return j;
}

// The fields of the awake ribbons (the one woken last wins a shared id): lengths in
// database units, angles in radians.
nlohmann::json RibbonJson() {
  nlohmann::json ribbon = nlohmann::json::object();
  std::vector<VexRibbon*> awake = VexRibbon::Awake();
  for (auto it = awake.rbegin(); it != awake.rend(); ++it) {
    for (UINT id : (*it)->FieldIds()) {
      double value = 0;
      BOOL locked = FALSE;
      (*it)->GetDoubleValue(id, &value);
      (*it)->GetLockValue(id, &locked);
      ribbon[std::to_string(id)] = {{"value", value}, {"locked", locked != FALSE}};
    }
  }
  return ribbon;
}

// Each ribbon field's control: enabled and visible by its own window styles.
void AddRibbonControlStates(nlohmann::json& ribbon) {
  for (VexRibbon* bar : VexRibbon::Awake()) {
    for (UINT id : bar->FieldIds()) {
      CWnd* control = bar->IsBuilt() ? bar->GetDlgItem(static_cast<int>(id)) : nullptr;
      auto entry = ribbon.find(std::to_string(id));
      if (!control || entry == ribbon.end()) continue;
      LONG_PTR style = GetWindowLongPtr(control->GetSafeHwnd(), GWL_STYLE);
      (*entry)["enabled"] = (style & WS_DISABLED) == 0;
      (*entry)["visible"] = (style & WS_VISIBLE) != 0;
    }
  }
}

// The handles that modify commands show: the element (its id) and the handle numbers.
nlohmann::json ShownHandlesJson() {
  nlohmann::json shown = nlohmann::json::array();
  for (const KalModify* command : KalModify::Alive()) {
    const auto& handles = command->HandleDisplay().Shown();
    const drawcore::Element* element = drawcore::Element::From(command->LocatedElement());
    if (handles.empty() || !element) continue;
    nlohmann::json numbers = nlohmann::json::array();
    for (size_t i = 0; i < handles.size(); ++i) numbers.push_back(i);
    shown.push_back({{"element", element->Id()}, {"handles", numbers}, {"active", command->HandleDisplay().ShownActive() != FALSE}});
  }
  return shown;
}

void WriteActiveCommand(JsonWriter& json, const Session& session) {
  std::string active = session.ActiveCommandName();
  if (active.empty()) json.Null();
  else json.Value(active);
}

// The main frame's bars in order: id, title, visibility and where each is docked or floats.
nlohmann::json BarsJson() {
  nlohmann::json bars = nlohmann::json::array();
  VexMainFrame* frame = drawcore::ExistingMainFrame();
  if (!frame) return bars;
  for (CControlBar* bar : frame->ControlBars()) {
    wchar_t title[256] = {};
    bar->GetWindowText(title, 256);
    const VexMainFrame::BarPlace place = frame->PlaceOf(bar);
    const char* side = place.dockBarId == AFX_IDW_DOCKBAR_TOP      ? "top"
                       : place.dockBarId == AFX_IDW_DOCKBAR_BOTTOM ? "bottom"
                       : place.dockBarId == AFX_IDW_DOCKBAR_LEFT   ? "left"
                       : place.dockBarId == AFX_IDW_DOCKBAR_RIGHT  ? "right"
                                                                   : "floating";
    bars.push_back({{"id", bar->GetDlgCtrlID()},
                    {"title", resfile::WideToUtf8Lossy(title)},
                    {"visible", (bar->GetStyle() & WS_VISIBLE) != 0},
                    {"place", side},
                    {"at", {place.point.x, place.point.y}}});
  }
  return bars;
}

void WriteEvents(JsonWriter& json) {
  json.BeginArray();
  for (const auto& e : win::Host::Current().Events().Events()) json.Value(EventJson(e));
  json.EndArray();
}

}  // namespace

// The dump is written as it goes, field by field: the document's own fields (elements,
// select set, layers, undo and redo history), then the session's. A new field is one more
// entry here with a function that writes its value; the writer puts the fields in order.
void WriteDocumentJson(const Session& session, const TextSink& write) {
  drawcore::Document* document = session.Document();
  std::vector<drawcore::JsonField> fields = document->DumpFields();
  fields.push_back({"activeCommand", [&](JsonWriter& json) { WriteActiveCommand(json, session); }});
  fields.push_back({"events", [](JsonWriter& json) { WriteEvents(json); }});
  fields.push_back({"prompt", [&](JsonWriter& json) { json.Value(session.Prompt()); }});
  fields.push_back({"relationships", [&](JsonWriter& json) { solvekit::WriteRelationships(document->Identity(), json); }});
  fields.push_back({"handles", [](JsonWriter& json) { json.Value(ShownHandlesJson()); }});
  fields.push_back({"display", [&](JsonWriter& json) {
    json.Value(verbframe::DisplayJson(session.DocumentView()->Identity()));
  }});
  // The frame's bars once a command put any there.
  if (nlohmann::json bars = BarsJson(); !bars.empty())
    fields.push_back({"bars", [bars](JsonWriter& json) { json.Value(bars); }});
  fields.push_back({"ribbon", [](JsonWriter& json) {
    nlohmann::json ribbon = RibbonJson();
    AddRibbonControlStates(ribbon);
    json.Value(ribbon);
  }});
  std::string buffer;
  buffer.reserve(1 << 17);
  JsonWriter json(buffer, 2, write);
  json.Object(std::move(fields));
  buffer += '\n';
  json.Flush();
}

std::string DocumentJson(const Session& session) {
  // Room for the whole text up front: growing it as it is written would copy it again at
  // every doubling. An element takes about 320 bytes; pages reserved and never written
  // cost nothing.
  std::string text;
  text.reserve(65536 + 1024 * session.Document()->Elements().size());
  WriteDocumentJson(session, [&](std::string_view chunk) { text += chunk; });
  return text;
}

namespace {

std::string StrokeAttributes(const drawcore::Symbology& symbology, double pixel) {
  char text[160];
  std::snprintf(text, sizeof text, "stroke=\"#%02x%02x%02x\" stroke-width=\"%g\"", GetRValue(symbology.color),
                GetGValue(symbology.color), GetBValue(symbology.color), symbology.width > 0 ? symbology.width : pixel);
  std::string attributes = text;
  if (symbology.styleName != L"Solid" && !symbology.styleName.empty()) {
    std::snprintf(text, sizeof text, " stroke-dasharray=\"%g %g\"", 6 * pixel, 4 * pixel);
    attributes += text;
  }
  return attributes;
}

}  // namespace

std::string DocumentSvg(const Session& session) {
  const ViewGeometry& v = session.View();
  double w = v.width * v.scale;
  double h = v.height * v.scale;
  char text[512];
  // Model space, y up: the view box covers the view's model rectangle, flipped so y rises.
  std::snprintf(text, sizeof text,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"%g %g %g %g\">\n"
                "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"white\"/>\n"
                "  <g id=\"drawing\" transform=\"scale(1 -1)\" fill=\"none\" stroke-linecap=\"round\">\n",
                v.width, v.height, v.x0, -(v.y0 + h), w, h, v.x0, -(v.y0 + h), w, h);
  std::string svg = text;
  for (const drawcore::Element* element : session.Document()->Elements()) {
    if (element->IsHidden()) continue;
    svg += "    " + element->SvgShape(StrokeAttributes(element->GetSymbology(), v.scale)) + "\n";
  }
  svg += "  </g>\n  <g id=\"dynamics\" transform=\"scale(1 -1)\" fill=\"none\" stroke=\"#1f6fd0\">\n";
  svg += VexDisplayGType2d::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += VexNWSelectedElement::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += VexDisplayBitmap::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += VexDisplayElement::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += verbframe::DraftingMachineSvg(v.x0, v.y0, w, h);
  svg += "  </g>\n</svg>\n";
  return svg;
}

bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
  return WriteStreamedFile(file, [&](const TextSink& write) { write(text); }, error);
}

bool WriteStreamedFile(const std::filesystem::path& file, const std::function<void(const TextSink&)>& produce,
                       std::string* error) {
  return win::ReplaceFile(file, produce, win::FileDurability::Cached, error);
}

}  // namespace shell
