// A session with the drafting machine module: the creator run as the engine runs one-shot
// commands, the machine's fields and buttons read and pressed as the user does, and the
// values the machine keeps read back from the precision preferences.
#pragma once

#include <string>
#include <vector>

#include "drawcore/mainframe.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/commandstate.h"
#include "drawcore/views/view.h"
#include "locusmarkids.h"
#include "prefkeeper/prefschange.h"
#include "shell/sessiontest.h"
#include "win/api.h"

namespace locusmark_testing {

class LocusmarkTest : public shell::testing::RibbonSessionTest<> {
 protected:
  // Runs the creator as the engine runs a one-shot command (started, then ended).
  void RunCreator() {
    StartCommand("CreatePermanentKeyspotCmd");
    session->StopActiveCommand();
  }
  void Accelerate(const std::string& action) {
    std::string error;
    session->Start("KeyspotAcceleratorHandler", action, &error);
    session->StopActiveCommand();
  }
  LONG State(const CLSID& clsid) { return session->Commands()->CommandState(clsid, nullptr); }

  // The machine's bar (by its title) among the main frame's bars, null when none.
  CControlBar* BarTitled(const wchar_t* title) {
    VexMainFrame* frame = EngGetMainFrame();
    for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>{}) {
      wchar_t text[80] = {};
      bar->GetWindowText(text, 80);
      if (std::wstring(text) == title) return bar;
    }
    return nullptr;
  }
  CControlBar* MainBar() { return BarTitled(L"Drafting Machine"); }
  CControlBar* TargetBar() { return BarTitled(L"Drafting Machine Target"); }
  static bool Visible(CControlBar* bar) { return bar && (bar->GetStyle() & WS_VISIBLE) != 0; }

  HWND Control(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ::GetDlgItem(ribbon->GetSafeHwnd(), id) : nullptr;
  }
  // A two-state button's pressed bit.
  bool ButtonDown(int id) { return (SendMessage(Control(id), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
  std::wstring FieldText(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ribbon->FieldText(static_cast<UINT>(id)) : L"<no field>";
  }

  int Installed() {
    int installed = -1;
    EXPECT_EQ(KalPrefsPrecision().GetInstallFlag(&installed), S_OK);
    return installed;
  }
  double StoredStep() {
    double step = 0;
    EXPECT_EQ(KalPrefsPrecision().GetStepValue(&step), S_OK);
    return step;
  }
  std::pair<double, int> StoredXLock() {
    double distance = -1;
    int locked = -1;
    EXPECT_EQ(KalPrefsPrecision().GetXLockValue(&distance, &locked), S_OK);
    return {distance, locked};
  }
  std::pair<double, int> StoredYLock() {
    double distance = -1;
    int locked = -1;
    EXPECT_EQ(KalPrefsPrecision().GetYLockValue(&distance, &locked), S_OK);
    return {distance, locked};
  }
  tagGPosition2d StoredTarget() {
    tagGPosition2d point{};
    EXPECT_EQ(KalPrefsPrecision().GetTargetPoint(&point), S_OK);
    return point;
  }
  tagGPosition2d StoredOrigin() {
    tagGPosition2d point{};
    EXPECT_EQ(KalPrefsPrecision().GetOriginPoint(&point), S_OK);
    return point;
  }
  // The calls the machine made on the auxiliary service, as recorded.
  std::vector<std::wstring> ServiceCalls() {
    std::vector<std::wstring> calls;
    for (const win::Event& e : session->Events().OfType("draftingMachine")) calls.push_back(e.text);
    return calls;
  }
};

}  // namespace locusmark_testing
