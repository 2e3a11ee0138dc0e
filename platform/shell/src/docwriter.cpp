#include "shell/docwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "cellsheet/gridshown.h"
#include "dispatchcall.h"
#include "afx/olecontrolsite.h"
#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/display_filter.h"
#include "drawcore/document.h"
#include "drawcore/drawn_symbology.h"
#include "drawcore/sheet.h"
#include "drawcore/mainframe.h"
#include "drawcore/element.h"
#include "drawcore/engine_view.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/select_set.h"
#include "drawcore/json_writer.h"
#include "drawcore/views/view.h"
#include "dumpevents.h"
#include "resfile/utf8.h"
#include "sessiontable.h"
#include "formulacore/formulacore.h"
#include "prefkeeper/prefscolor.h"
#include "solvekit/solvekit.h"
#include "verbframe/displaydump.h"
#include "verbframe/draftingmachine.h"
#include "verbframe/kalmodify.h"
#include "verbframe/vexdisplaybitmap.h"
#include "verbframe/vexdisplayelement.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexdisplaytext.h"
#include "verbframe/vexnwselectedelement.h"
#include "verbframe/vexribbon.h"
#include "win/file_target.h"
#include "win/host.h"
#include "win/gdi.h"
#include "shell/session.h"

namespace shell {
namespace {

using drawcore::JsonWriter;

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

std::string HexBytes(const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

// What the clipboard holds: its formats in the order they were set, each format's bytes (hex)
// in the same order, and the CF_TEXT text (ANSI, which is UTF-8 here, up to its terminating
// zero), or null without one.
nlohmann::json ClipboardJson() {
  nlohmann::json formats = nlohmann::json::array();
  nlohmann::json bytes = nlohmann::json::array();
  nlohmann::json text = nullptr;
  for (const win::ClipboardEntry& entry : win::ClipboardContents()) {
    formats.push_back(entry.format);
    bytes.push_back(HexBytes(entry.bytes));
    if (entry.format != CF_TEXT) continue;
    const auto end = std::find(entry.bytes.begin(), entry.bytes.end(), 0);
    text = std::string(entry.bytes.begin(), end);
  }
  return {{"formats", formats}, {"text", text}, {"bytes", bytes}};
}

// The main frame's bars in order: id, title, visibility and where each is docked or floats.
// The ids of what a preview shows: its active container, else its listed elements (a listed
// object that is no element shows as -1).
nlohmann::json PreviewShownJson(IUnknown* preview) {
  nlohmann::json ids = nlohmann::json::array();
  com::Ref<IVexViewWindow> window;
  com::Ref<IUnknown> container;
  if (SUCCEEDED(preview->QueryInterface(IID_IVexViewWindow, reinterpret_cast<void**>(window.put()))) &&
      SUCCEEDED(window->GetContainer(container.put())) && container) {
    const drawcore::Element* element = drawcore::Element::From(container.get());
    ids.push_back(element ? element->Id() : -1);
    return ids;
  }
  com::Ref<IVexViewElements> elements;
  com::Ref<IEnumUnknown> all;
  if (FAILED(preview->QueryInterface(IID_IVexViewElements, reinterpret_cast<void**>(elements.put()))) ||
      FAILED(elements->EnumElements(all.put())))
    return ids;
  for (;;) {
    com::Ref<IUnknown> listed;
    if (all->Next(1, listed.put(), nullptr) != S_OK) break;
    const drawcore::Element* element = drawcore::Element::From(listed.get());
    ids.push_back(element ? element->Id() : -1);
  }
  return ids;
}

// Each live preview (a view object over an engine view): where its window is, its mapping,
// its background colour, what it shows and how often it was painted.
nlohmann::json PreviewsJson() {
  nlohmann::json previews = nlohmann::json::array();
  for (const drawcore::EngineViewState& state : drawcore::LiveEngineViews()) {
    nlohmann::json entry;
    RECT rect{};
    if (state.window && GetWindowRect(state.window, &rect))
      entry["window"] = {rect.left, rect.top, rect.right, rect.bottom};
    com::Ref<IVexViewTransform> transform;
    double zoom = 1, x = 0, y = 0, scale = 1, a = 0, b = 0;
    if (SUCCEEDED(state.outer->QueryInterface(IID_IVexViewTransform, reinterpret_cast<void**>(transform.put())))) {
      transform->GetZoom(&zoom);
      transform->GetOrigin(&x, &y, nullptr);
    }
    com::Ref<IVexViewPlacement> placement;
    if (SUCCEEDED(state.outer->QueryInterface(IID_IVexViewPlacement, reinterpret_cast<void**>(placement.put())))) {
      placement->GetScale(&scale);
      placement->GetOffset(&a, &b);
    }
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", GetRValue(state.background), GetGValue(state.background),
                  GetBValue(state.background));
    entry["zoom"] = zoom;
    entry["origin"] = {x, y};
    entry["placementScale"] = scale;
    entry["placementOffset"] = {a, b};
    entry["background"] = colour;
    entry["shown"] = PreviewShownJson(state.outer);
    entry["paints"] = state.draws;
    previews.push_back(std::move(entry));
  }
  return previews;
}

// Each grid that exists (the control in a dialog, a grid window): its face, id, columns, the
// current cell and per row its cells as the user reads them, with the row's tree place,
// selection and owner values.
nlohmann::json GridsJson() {
  nlohmann::json grids = nlohmann::json::array();
  for (const cellsheet::GridShown& grid : cellsheet::ShownGrids()) {
    nlohmann::json columns = nlohmann::json::array();
    for (const std::wstring& title : grid.columns) columns.push_back(resfile::WideToUtf8Lossy(title));
    nlohmann::json rows = nlohmann::json::array();
    for (const cellsheet::GridShownRow& row : grid.rows) {
      nlohmann::json cells = nlohmann::json::array();
      for (const std::wstring& cell : row.cells) cells.push_back(resfile::WideToUtf8Lossy(cell));
      nlohmann::json readOnly = nlohmann::json::array();
      for (size_t i = 0; i < row.readOnly.size(); ++i)
        if (row.readOnly[i]) readOnly.push_back(i);
      rows.push_back({{"cells", cells}, {"readOnly", readOnly}, {"level", row.level}, {"expanded", row.expanded},
                      {"visible", row.visible}, {"selected", row.selected}, {"data", row.hasData},
                      {"attribute", row.attribute}});
    }
    grids.push_back({{"face", grid.face}, {"id", grid.id}, {"style", grid.style}, {"columns", columns},
                     {"current", {grid.currentRow, grid.currentColumn}}, {"rows", rows}});
  }
  return grids;
}

// The location a bar's browser shows: the LocationName of the first control of the bar that
// answers one; empty when none does.
std::string HostedLocation(CControlBar* bar) {
  for (HWND child = GetWindow(bar->GetSafeHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    com::Ref<IDispatch> control;
    IUnknown* object = AfxGetControlUnknown(child);
    if (!object || FAILED(object->QueryInterface(IID_IDispatch, control.put_void()))) continue;
    DISPID id = DISPID_UNKNOWN;
    auto* name = const_cast<LPOLESTR>(L"LocationName");
    if (FAILED(control->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) continue;
    VARIANT value;
    VariantInit(&value);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    std::string location;
    if (SUCCEEDED(control->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)) &&
        value.vt == VT_BSTR && value.bstrVal)
      location = resfile::WideToUtf8Lossy(value.bstrVal);
    VariantClear(&value);
    return location;
  }
  return {};
}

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
    if (const std::string location = HostedLocation(bar); !location.empty()) bars.back()["location"] = location;
  }
  return bars;
}

void WriteEvents(JsonWriter& json) {
  json.BeginArray();
  for (const auto& e : win::Host::Current().Events().Events()) json.Value(EventJson(e));
  json.EndArray();
}

// What is drawn on the view's window since its last redraw (rubber lines, bands).
nlohmann::json GdiJson(HWND window) {
  nlohmann::json shapes = nlohmann::json::array();
  for (const win::GdiShape& shape : win::GdiShapes(window)) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", GetRValue(shape.pen.colour), GetGValue(shape.pen.colour),
                  GetBValue(shape.pen.colour));
    shapes.push_back({{"kind", shape.kind},
                      {"rop", win::RopName(shape.rop)},
                      {"pen", {{"style", shape.pen.style}, {"width", shape.pen.width}, {"colour", colour}}},
                      {"brush", shape.brush},
                      {"points", {shape.x1, shape.y1, shape.x2, shape.y2}}});
  }
  return shapes;
}

// What the grid object keeps of its own: its mode, second choice, count and settings E, F.
nlohmann::json GridObjectJson(drawcore::GridSettings& grid) {
  LONG mode = 0, choice = 0, count = 0;
  SHORT e = 0, f = 0;
  grid.GetMode(&mode);
  grid.GetSecondChoice(&choice);
  grid.GetCount(&count);
  grid.GetSettingE(&e);
  grid.GetSettingF(&f);
  return {{"mode", mode}, {"secondChoice", choice}, {"count", count}, {"settingE", e != 0}, {"settingF", f != 0}};
}

// The sheet view's settings A to D and its pixel dust.
nlohmann::json SheetSettingsJson(const drawcore::View::SheetSettings& settings) {
  nlohmann::json onOff = nlohmann::json::array();
  for (SHORT on : settings.onOff) onOff.push_back(on != 0);
  return {{"settings", onOff},
          {"pixelDustSlope", settings.pixelDustSlope},
          {"pixelDustMaxWidth", settings.pixelDustMaxWidth}};
}

// The view's window, scale, origin (the model point at its bottom-left corner), grid flags,
// how many views it remembers, its grid object and its sheet-view settings.
nlohmann::json ViewJson(drawcore::View& view) {
  const drawcore::ViewTransform& t = view.Transform();
  drawcore::GridSettings& grid = view.Navigation().Grid();
  return {{"width", t.Width()},
          {"height", t.Height()},
          {"scale", t.Scale()},
          {"origin", {t.OriginX(), t.OriginY()}},
          {"gridDisplay", grid.DisplayOn()},
          {"gridSnap", grid.SnapOn()},
          {"gridSpacing", grid.Spacing()},
          {"rememberedViews", view.Navigation().RememberedViews()},
          {"grid", GridObjectJson(grid)},
          {"sheetSettings", SheetSettingsJson(view.Settings())}};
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
  fields.push_back({"variables", [&](JsonWriter& json) { formulacore::WriteVariables(document->Identity(), json); }});
  fields.push_back({"handles", [](JsonWriter& json) { json.Value(ShownHandlesJson()); }});
  fields.push_back({"display", [&](JsonWriter& json) {
    nlohmann::json display = verbframe::DisplayJson(session.DocumentView()->Identity());
    display["gdi"] = GdiJson(session.DocumentView()->Window());
    json.Value(display);
  }});
  fields.push_back({"clipboard", [](JsonWriter& json) { json.Value(ClipboardJson()); }});
  fields.push_back({"view", [&](JsonWriter& json) { json.Value(ViewJson(*session.DocumentView())); }});
  // The last enablement answer per command class, once a module gave any.
  if (const auto& states = drawcore::Application::Get().CommandStates(); !states.empty()) {
    nlohmann::json byClass = nlohmann::json::object();
    for (const auto& [clsid, state] : states) byClass[resfile::WideToUtf8Lossy(clsid)] = state;
    fields.push_back({"commandStates", [byClass](JsonWriter& json) { json.Value(byClass); }});
  }
  // The frame's bars once a command put any there.
  if (nlohmann::json bars = BarsJson(); !bars.empty())
    fields.push_back({"bars", [bars](JsonWriter& json) { json.Value(bars); }});
  if (session.VariableTableModule())
    fields.push_back({"variableTable", [&](JsonWriter& json) { json.Value(VariableTableJson(session)); }});
  // The grids open in dialogs and pages.
  if (nlohmann::json grids = GridsJson(); !grids.empty())
    fields.push_back({"grids", [grids](JsonWriter& json) { json.Value(grids); }});
  if (nlohmann::json previews = PreviewsJson(); !previews.empty())
    fields.push_back({"previews", [previews](JsonWriter& json) { json.Value(previews); }});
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
  if ((symbology.styleName != L"Solid" && !symbology.styleName.empty()) || !symbology.dashName.empty()) {
    std::snprintf(text, sizeof text, " stroke-dasharray=\"%g %g\"", 6 * pixel, 4 * pixel);
    attributes += text;
  }
  return attributes;
}

}  // namespace

namespace {

// The elements of the views' highlighted set are drawn in the highlight colour.
class HighlightLook {
 public:
  explicit HighlightLook(const drawcore::Document& document) : set_(document.Highlighted()) {
    KalPrefsColor().GetColor(kHighlightColour, &colour_);
  }
  void Apply(const drawcore::Element& element, drawcore::Symbology& symbology) const {
    if (!set_) return;
    const std::vector<IUnknown*>& items = set_->Items();
    if (std::any_of(items.begin(), items.end(), [&](IUnknown* item) { return drawcore::Element::From(item) == &element; }))
      symbology.color = colour_;
  }

 private:
  static constexpr int kHighlightColour = 1;  // the preferences' colour of highlighted elements
  const drawcore::SelectSet* set_;
  COLORREF colour_ = RGB(255, 128, 0);
};

}  // namespace

// The grid's points over the view's model rectangle, when the view shows its grid and the
// points lie at least kGridMinimumPixels apart (a denser grid is not drawn, as on a screen).
std::string GridSvg(drawcore::View& view) {
  constexpr double kGridMinimumPixels = 4;
  const drawcore::ViewTransform& t = view.Transform();
  const drawcore::GridSettings& grid = view.Navigation().Grid();
  const double spacing = grid.Spacing();
  if (!grid.DisplayOn() || spacing / t.Scale() < kGridMinimumPixels) return {};
  const double x0 = t.OriginX(), y0 = t.OriginY(), x1 = x0 + t.Width() * t.Scale(), y1 = y0 + t.Height() * t.Scale();
  // A point of two pixels, one where the points lie closer: a picture is seen smaller than
  // a screen, where one pixel would vanish.
  const double dot = (spacing / t.Scale() >= 2 * kGridMinimumPixels ? 2.0 : 1.0) * t.Scale();
  std::string svg;
  char text[160];
  for (double gy = std::ceil(y0 / spacing) * spacing; gy <= y1; gy += spacing)
    for (double gx = std::ceil(x0 / spacing) * spacing; gx <= x1; gx += spacing) {
      std::snprintf(text, sizeof text, "    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"/>\n", gx - dot / 2,
                    gy - dot / 2, dot, dot);
      svg += text;
    }
  return svg;
}

std::string DocumentSvg(const Session& session) {
  const ViewGeometry v = session.View();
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
  // The view's filter set leaves out the elements of hidden layers and overrides colours.
  const drawcore::LayerLooks looks(session.DocumentView()->Identity(), *session.Document());
  // Below the drawing: the grid's points.
  const std::string grid = GridSvg(*session.DocumentView());
  if (!grid.empty()) {
    svg = svg.substr(0, svg.rfind("  <g id=\"drawing\""));
    svg += "  <g id=\"grid\" transform=\"scale(1 -1)\" fill=\"#808080\" stroke=\"none\">\n" + grid + "  </g>\n";
    svg += "  <g id=\"drawing\" transform=\"scale(1 -1)\" fill=\"none\" stroke-linecap=\"round\">\n";
  }
  drawcore::DrawnSymbology drawn(*session.Document());
  const HighlightLook highlight(*session.Document());
  auto shapes = [&](const std::vector<drawcore::Element*>& elements) {
    for (const drawcore::Element* element : elements) {
      if (element->IsHidden() || !looks.Shown(element->LayerId())) continue;
      drawcore::Symbology symbology = drawn.Of(*element);
      looks.Apply(element->LayerId(), symbology);
      highlight.Apply(*element, symbology);
      svg += "    " + element->SvgShape(StrokeAttributes(symbology, v.scale)) + "\n";
    }
  };
  // The sheet the view shows, and behind it its background sheet when that is shown.
  drawcore::Sheet* shown = session.Document()->ActiveSheet();
  if (drawcore::Sheet* background = shown->Background(); background && shown->BackgroundVisible()) {
    const std::string drawing = "  <g id=\"drawing\"";
    svg = svg.substr(0, svg.rfind(drawing));
    svg += "  <g id=\"background\" transform=\"scale(1 -1)\" fill=\"none\" stroke-linecap=\"round\">\n";
    shapes(background->Members().Members());
    svg += "  </g>\n  <g id=\"drawing\" transform=\"scale(1 -1)\" fill=\"none\" stroke-linecap=\"round\">\n";
  }
  shapes(shown->Members().Members());
  svg += "  </g>\n  <g id=\"dynamics\" transform=\"scale(1 -1)\" fill=\"none\" stroke=\"#1f6fd0\">\n";
  svg += VexDisplayGType2d::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += VexNWSelectedElement::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += VexDisplayBitmap::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += VexDisplayElement::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += VexDisplayText::SvgOfShown(session.DocumentView()->Identity(), v.scale);
  svg += verbframe::DraftingMachineSvg(v.x0, v.y0, w, h, v.scale);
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
