// A session with a dimension placement command running, as the user drives it: pointer input
// to the view (SessionTest: 0.1 model units per pixel), ribbon buttons, choices from the
// ribbon's lists and value sets, text typed into the ribbons' edit fields.
#pragma once

#include <string>
#include <vector>

#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "gaugingids.h"
#include "planar/bsplines.h"
#include "shell/drawingsessiontest.h"
#include "shell/sessiontest.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace gauging_testing {


class DimensionSession : public shell::testing::RibbonSessionTest<shell::testing::DrawingSessionTest> {
 protected:
  nlohmann::json Cursor() { return Display()["cursor"]; }

  // Whether an awake ribbon of the running command shows the control.
  static bool Shown(int control) { return VexRibbon::AwakeWith(static_cast<UINT>(control)) != nullptr; }
  // The entries of a list control of the awake ribbons, and the text its edit field shows.
  std::vector<std::wstring> Entries(int control) const;
  std::wstring Text(int control) const;
  // The control as the user sees it: on an awake ribbon, else on the command's open dialog
  // (a visible window owned by the view).
  HWND Control(int control) const {
    if (VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(control)))
      return ::GetDlgItem(ribbon->GetSafeHwnd(), control);
    HWND view = session->ViewWindow();
    HWND top = view;
    while (::GetParent(top)) top = ::GetParent(top);
    for (HWND w = ::GetWindow(top, GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT))
      if (::GetWindow(w, GW_OWNER) == view && ::IsWindowVisible(w) && ::GetDlgItem(w, control))
        return ::GetDlgItem(w, control);
    return nullptr;
  }
  bool Enabled(int control) const { return Control(control) && ::IsWindowEnabled(Control(control)); }
  bool Checked(int control) const { return SendMessage(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  // ---- The drawing ---------------------------------------------------------------------------
  // The upper half of an ellipse with half axes a (along x) and b.
  drawcore::EllipticalArc* AddEllipticalArc(double x, double y, double a, double b) {
    return PutDirectly(drawcore::EllipticalArc::Create(G2dArc{{{x, y}, {a, 0}, {0, b}}, 0.0, 0.5}));
  }
  // A quadratic curve through three poles (open, uniform knots).
  drawcore::BsplineCurve* AddCurve(tagGPosition2d a, tagGPosition2d b, tagGPosition2d c) {
    drawcore::BsplineCurve::Curve curve;
    curve.order = 3;
    curve.poles = {a, b, c};
    curve.knots = {0, 0, 0, 1, 1, 1};
    G2dBspline* record = drawcore::BsplineCurve::Allocate(curve);
    drawcore::BsplineCurve* element = drawcore::BsplineCurve::Create(*record);
    int status = 0;
    G2dBsplineDelete(record, &status);
    return PutDirectly(element);
  }
  // Two parallel lines 20 apart: y = 10 and y = 30, from x = 10 to 40.
  void AddParallelLines() {
    AddLine(10, 10, 40, 10);
    AddLine(10, 30, 40, 30);
  }
  // The command started on the two parallel lines, both taken, the dimension following the
  // pointer at (50, 20); Click(50, 20) places it.
  void TakeParallelLines(const std::string& command) {
    AddParallelLines();
    Begin(command);
    Click(20, 10);
    Click(20, 30);
    Move(50, 20);
  }
  nlohmann::json Dimensions() { return Elements("dimension"); }
  // The one dimension of the drawing (a failure when there is not exactly one).
  nlohmann::json OnlyDimension() {
    nlohmann::json found = Dimensions();
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nlohmann::json::object() : found[0];
  }
  static double ValueOf(const nlohmann::json& dimension) { return dimension["geometry"]["value"].get<double>(); }
  // The geometry the dump gives an element (null when it is not in the drawing).
  static nlohmann::json GeometryOf(const nlohmann::json& dump, IUnknown* element) {
    const long id = drawcore::Element::From(element)->Id();
    for (const auto& e : dump["elements"])
      if (e["id"] == id) return e["geometry"];
    return nullptr;
  }
  nlohmann::json Geometry(IUnknown* element) { return GeometryOf(Dump(), element); }
};

inline std::vector<std::wstring> DimensionSession::Entries(int control) const {
  std::vector<std::wstring> entries;
  HWND list = Control(control);
  wchar_t kind[32] = {};
  if (!list || GetClassName(list, kind, 32) <= 0) return entries;
  const bool combo = std::wstring(kind) == L"ComboBox" || std::wstring(kind) == L"COMBOBOX";
  const auto count = static_cast<int>(SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.emplace_back(text);
  }
  return entries;
}

inline std::wstring DimensionSession::Text(int control) const {
  wchar_t text[128] = {};
  if (HWND window = Control(control)) GetWindowText(window, text, 128);
  return text;
}

}  // namespace gauging_testing
