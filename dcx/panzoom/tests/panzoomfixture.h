// A session for the navigation commands: pointer input by device pixel, the virtual clock,
// what the view shows (scale, the model point under a pixel, the shapes drawn on its window,
// its redraws) and what the user was told (status prompts, message boxes).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "drawcore/view_navigation_interfaces.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/commandstate.h"
#include "drawcore/views/view.h"
#include "panzoomids.h"
#include "shell/script.h"
#include "shell/sessiontest.h"
#include "win/gdi.h"
#include "win/host.h"

namespace panzoom_testing {


using Point = std::pair<double, double>;

class PanZoomTest : public shell::testing::SessionTest {
 protected:
  drawcore::View& View() { return *session->DocumentView(); }
  const drawcore::ViewTransform& Transform() { return View().Transform(); }
  double Scale() { return Transform().Scale(); }
  Point ModelAt(double px, double py) {
    double x = 0, y = 0;
    Transform().DeviceToModel(px, py, &x, &y);
    return {x, y};
  }
  void SetScale(double scale) {
    view.scale = scale;
    session->SetView(view);
  }

  // Pointer input at device pixels (as the pixel's model point, which the session sends back
  // at that pixel).
  void Press(int px, int py, int modifiers = 0) {
    auto [x, y] = ModelAt(px, py);
    session->Press(x, y, modifiers);
  }
  void MoveTo(int px, int py, int modifiers = 0) {
    auto [x, y] = ModelAt(px, py);
    session->Move(x, y, modifiers);
  }
  void Release(int px, int py, int modifiers = 0) {
    auto [x, y] = ModelAt(px, py);
    session->Release(x, y, modifiers);
  }
  void ClickAt(int px, int py, int modifiers = 0) {
    Press(px, py, modifiers);
    Release(px, py, modifiers);
  }
  void Wait(DWORD ms) { session->Wait(ms); }

  std::string Active() { return session->ActiveCommandName(); }
  std::vector<win::GdiShape> Shapes() { return win::GdiShapes(session->ViewWindow()); }
  int Redraws() { return View().RedrawCount(); }
  LONG Remembered() { return View().Navigation().RememberedViews(); }
  std::vector<std::wstring> StatusPrompts() {
    std::vector<std::wstring> texts;
    for (const win::Event& e : session->Events().OfType("statusPrompt")) texts.push_back(e.text);
    return texts;
  }
  std::vector<win::Event> MessageBoxes() { return session->Events().OfType("messageBox"); }
  LONG State(const CLSID& clsid) { return session->Commands()->CommandState(clsid, nullptr); }
  void Run(const char* progId) {
    StartCommand(progId);
    session->StopActiveCommand();
  }
};

inline bool Near(Point a, Point b, double tolerance = 1e-9) {
  return std::abs(a.first - b.first) <= tolerance && std::abs(a.second - b.second) <= tolerance;
}

}  // namespace panzoom_testing
